#pragma once
// Plain file reading and writing. Paths come from game code, not from players or the network.
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

class FileReadAndWrightHelper {
  public:
    static std::string GetDataPath();
    // The part of filePath between the last strFind1 and the last strFind2; from the start when
    // strFind1 is absent, to the end when strFind2 is absent or comes before it.
    static std::string GetFileNameInPath(std::string_view filePath, std::string_view strFind1,
                                         std::string_view strFind2);
    // The bare file name without its extension.
    static std::string GetFileNameInPath(std::string_view filePath);
    // Appends str_info and a line break, creating the file when needed; false when it cannot.
    static bool WriteFileByLine(const std::filesystem::path& file_path, std::string_view str_info);
    static bool IsHaveFile(const std::filesystem::path& file_path);
    // The whole file as text; empty when the file does not exist. `str_info` is not used.
    static std::string fsReadFileByLine(const std::filesystem::path& file_path,
                                        std::string_view str_info = {});
    // Replaces the file by str_info (UTF-8, no byte-order mark); false when it cannot.
    static bool fsWriteFileByLine(const std::filesystem::path& file_path, std::string_view str_info);
};

}  // namespace game
