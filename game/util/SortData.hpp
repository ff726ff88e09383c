#pragma once
// A sort key and where the record came from.
namespace game {

struct SortData {
    float SortPoint = 0;
    int IndexBeforeSort = 0;
};

}  // namespace game
