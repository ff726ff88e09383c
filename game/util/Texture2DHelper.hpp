#pragma once
// Pictures by resource path, kept once loaded. Only real pictures are kept: a path that names
// nothing, or something that is not a picture, is looked up again on the next call.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Texture2D;
}

namespace game {

class Texture2DHelper {
  public:
    static Texture2DHelper& GetInstance();

    // Null when there is no picture at the path.
    std::shared_ptr<engine::Texture2D> GetTextrue(std::string_view path);
    void ClearData() { datas.clear(); }

    std::map<std::string, std::shared_ptr<engine::Texture2D>, std::less<>> datas;
};

}  // namespace game
