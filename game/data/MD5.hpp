#pragma once
// MD5 digest of a file as 32 lower-case hex digits.
#include <filesystem>
#include <string>

namespace game {

class MD5 {
  public:
    // Empty when the file does not exist; empty with the error line "GetMD5HashFromFile() fail,error:"
    // + the reason when it cannot be read or hashed.
    static std::string GetMD5HashFromFile(const std::filesystem::path& fileName);
};

}  // namespace game
