#pragma once
// The one way the game reads and writes values that survive a restart. Booleans, arrays, vectors and
// quaternions are spread over derived keys of the store's three kinds (int, float, text):
//   K + "Bool" ("True"/"False"); K + "IntArray" + i and the count under K + "IntArray" (likewise
//   "FloatArray", "StringArray"); K + "Vector2X"/"Y", "Vector3X"/"Y"/"Z", "QuaternionX"/"Y"/"Z"/"W".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/data/Quaternion.hpp"

namespace engine {
class KeyValueStore;
}

namespace game {

class GameDataSave {
  public:
    // Every setter gives false (after the store's log line) when the store refused the write.
    // Multi-key values (arrays, vectors, quaternions) are written in one transaction: a crash
    // leaves the old value or the new one, never a mix.
    // Runs `writes` (calls of the setters) as one transaction; false when any was refused.
    static bool SaveTogether(const std::function<void()>& writes);
    static bool SetBool(std::string_view key, bool value);
    // Any text other than "True" or "False" (a key never written included) gives `defaultValue`.
    static bool GetBool(std::string_view key, bool defaultValue);
    static bool SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key);
    static bool SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key);
    static bool SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int vDef);

    // Reads are bounded by the saved count; an array never saved (or saved empty) reads as one
    // neutral element, not as an empty array.
    static bool SetIntArray(std::string_view key, const std::vector<int>& value);
    static std::vector<int> GetIntArray(std::string_view key);
    static bool SetFloatArray(std::string_view key, const std::vector<float>& value);
    static std::vector<float> GetFloatArray(std::string_view key);
    static bool SetStringArray(std::string_view key, const std::vector<std::string>& value);
    static std::vector<std::string> GetStringArray(std::string_view key);

    static bool SetVector2(std::string_view key, engine::Vec2 value);
    static engine::Vec2 GetVector2(std::string_view key);
    static bool SetVector3(std::string_view key, engine::Vec3 value);
    static engine::Vec3 GetVector3(std::string_view key);
    static bool SetQuaternion(std::string_view key, Quaternion value);
    static Quaternion GetQuaternion(std::string_view key);

  private:
    static engine::KeyValueStore& Store();
};

}  // namespace game
