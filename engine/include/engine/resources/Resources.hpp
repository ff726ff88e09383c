#pragma once
// The resource root and safe resource paths. Paths are relative ("Level/Level1"), use "/", and may
// never leave the root: "..", absolute paths and links that point out are refused with a log line.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
  public:
    // The installed data folder beside the executable, else the repo's assets/ (a build tree);
    // --assets overrides.
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);

    // The file under the root for a resource path plus extension; nullopt (and one error line
    // naming the path) when the path is unsafe. Does not check that the file exists.
    static std::optional<std::filesystem::path> Resolve(std::string_view resourcePath,
                                                        std::string_view extension = "");
    static bool Exists(std::string_view resourcePath, std::string_view extension = "");
    // Resolve without logging: on refusal returns nullopt and sets `error`.
    static std::optional<std::filesystem::path> Check(std::string_view resourcePath,
                                                      std::string_view extension, std::string& error);
    // The bytes of the file for a resource path plus extension; nullopt and `error` when it is
    // unsafe, missing or unreadable.
    static std::optional<std::string> ReadFile(std::string_view resourcePath, std::string_view extension,
                                               std::string& error);

    // Text resources: "X.json" is the file "X.json.txt" (a plain "X.txt" also serves for "X").
    static std::optional<std::string> LoadText(std::string_view resourcePath);
};

}  // namespace engine
