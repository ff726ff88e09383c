/*
 * Reads, writes and looks for files, and cuts names out of paths. The functions share no state:
 * each opens its own stream, and failures come back as false or empty text instead of exceptions
 * from the stream.
 */
#include "game/data/FileReadAndWrightHelper.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/store/KeyValueStore.hpp"

namespace game {

std::string FileReadAndWrightHelper::GetDataPath() {
    return engine::KeyValueStore::DataDir().string();
}

std::string FileReadAndWrightHelper::GetFileNameInPath(std::string_view filePath, std::string_view strFind1,
                                                       std::string_view strFind2) {
    // An empty marker counts as absent; rfind would otherwise match it at the end of the path and
    // leave nothing to return.
    const auto first = strFind1.empty() ? std::string_view::npos : filePath.rfind(strFind1);
    const std::size_t start = first == std::string_view::npos ? 0 : first + strFind1.size();
    auto end = strFind2.empty() ? std::string_view::npos : filePath.rfind(strFind2);
    // In "maps/a.b/level" the last dot is at 6 but the name starts at 9, so the end moves to the
    // size and the result is "level".
    if (end == std::string_view::npos || end < start) end = filePath.size();
    return std::string(filePath.substr(start, end - start));
}

std::string FileReadAndWrightHelper::GetFileNameInPath(std::string_view filePath) {
    return GetFileNameInPath(filePath, "/", ".");
}

bool FileReadAndWrightHelper::WriteFileByLine(const std::filesystem::path& file_path,
                                              std::string_view str_info) {
    std::ofstream out(file_path, std::ios::binary | std::ios::app);
    out << str_info << '\n';
    // A failed open makes the output above fail too, so this one test covers both.
    if (!out) engine::log::Error("cannot append to \"{}\"", file_path.string());
    return bool(out);
}

bool FileReadAndWrightHelper::IsHaveFile(const std::filesystem::path& file_path) {
    std::error_code ec;
    // With the error code, a path that cannot be queried gives false instead of throwing; a
    // directory gives false too.
    return std::filesystem::is_regular_file(file_path, ec);
}

std::string FileReadAndWrightHelper::fsReadFileByLine(const std::filesystem::path& file_path,
                                                      std::string_view) {
    std::ifstream in(file_path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileReadAndWrightHelper::fsWriteFileByLine(const std::filesystem::path& file_path,
                                                std::string_view str_info) {
    std::error_code ec;
    // The result is ignored: a file that was not there is no error, and trunc empties one that is
    // still there.
    std::filesystem::remove(file_path, ec);
    std::ofstream out(file_path, std::ios::binary | std::ios::trunc);
    out << str_info;
    if (!out) engine::log::Error("cannot write \"{}\"", file_path.string());
    return bool(out);
}

}  // namespace game
