#pragma once
// A pair of texts; str1 is `one`, str2 is `two`.
#include <string>
#include <utility>

namespace game {

struct TwoString {
    TwoString() = default;
    TwoString(std::string vOne, std::string vTwo) : one(std::move(vOne)), two(std::move(vTwo)) {}

    std::string& str1() { return one; }
    std::string& str2() { return two; }
    bool operator==(const TwoString&) const = default;

    std::string one;
    std::string two;
};

}  // namespace game
