/*
 * Maps the game's typed values onto the entries of one key-value store. Integers, floats and texts
 * go straight through under the caller's key, while the other types are split over keys made by
 * adding a suffix. Each setter and its getter must build the same keys, or saved values are no
 * longer found. Values that need several entries are written inside WriteTogether, whose result is
 * what the caller gets.
 */
#include "game/data/GameDataSave.hpp"

#include <algorithm>

#include "engine/store/KeyValueStore.hpp"

namespace game {

namespace {
// Key("pos", "Vector2X") gives "posVector2X". Changing a suffix cuts the game off from values
// saved under the old one.
std::string Key(std::string_view base, std::string_view suffix) {
    std::string k(base);
    k += suffix;
    return k;
}

// Key("score", "IntArray", 2) gives "scoreIntArray2"; without the index the same base and suffix
// name the count.
std::string Key(std::string_view base, std::string_view suffix, std::size_t index) {
    return Key(base, suffix) + std::to_string(index);
}

// A negative count (never written by the game) reads like a missing one.
std::size_t Count(engine::KeyValueStore& store, const std::string& countKey) {
    const int n = store.GetInt(countKey, 0);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// One array element in the store, by its type.
void Put(engine::KeyValueStore& store, const std::string& key, int value) {
    store.SetInt(key, value);
}
void Put(engine::KeyValueStore& store, const std::string& key, float value) {
    store.SetFloat(key, value);
}
void Put(engine::KeyValueStore& store, const std::string& key, const std::string& value) {
    store.SetString(key, value);
}
// The Take overloads mirror Put and are picked by the element type, which lets one GetArray
// template serve all three kinds. A missing number inside the count reads as 0.
void Take(const engine::KeyValueStore& store, const std::string& key, int& value) {
    value = store.GetInt(key, 0);
}
void Take(const engine::KeyValueStore& store, const std::string& key, float& value) {
    value = store.GetFloat(key, 0.0f);
}
void Take(const engine::KeyValueStore& store, const std::string& key, std::string& value) {
    value = store.GetString(key);
}

// The elements go under K + suffix + index and their count under K + suffix, in one write.
template <class T>
bool SetArray(engine::KeyValueStore& store, std::string_view key, std::string_view suffix,
              const std::vector<T>& value) {
    // The results of the single writes are dropped inside the lambda; a refusal reaches the caller
    // only through the result of WriteTogether.
    return store.WriteTogether([&] {
        for (std::size_t i = 0; i < value.size(); ++i) Put(store, Key(key, suffix, i), value[i]);
        // Elements of a longer earlier array are not removed. Saving 2 values over 5 leaves
        // indexes 2 to 4 in the store, and this count keeps GetArray from reading them.
        store.SetInt(Key(key, suffix), static_cast<int>(value.size()));
    });
}

// A missing or empty array reads as one neutral element (0, 0.0 or the empty text).
template <class T>
std::vector<T> GetArray(engine::KeyValueStore& store, std::string_view key, std::string_view suffix) {
    const std::size_t n = Count(store, Key(key, suffix));
    // The vector starts with neutral values, so with n at 0 the loop does not run and the one
    // element stays as it is.
    std::vector<T> out(std::max<std::size_t>(n, 1));
    for (std::size_t i = 0; i < n; ++i) Take(store, Key(key, suffix, i), out[i]);
    return out;
}
}  // namespace

bool GameDataSave::SaveTogether(const std::function<void()>& writes) {
    // The setters for arrays, vectors and quaternions call WriteTogether themselves, so using them
    // in `writes` nests one call in another.
    return Store().WriteTogether(writes);
}

engine::KeyValueStore& GameDataSave::Store() {
    return engine::KeyValueStore::Default();
}

bool GameDataSave::SetBool(std::string_view key, bool value) {
    // Stored as text, so GetBool can tell a saved false from a key that was never written.
    return Store().SetString(Key(key, "Bool"), value ? "True" : "False");
}

bool GameDataSave::GetBool(std::string_view key, bool defaultValue) {
    const std::string text = Store().GetString(Key(key, "Bool"));
    // The comparison is exact: "true" or "1" gives the default.
    if (text == "True") return true;
    if (text == "False") return false;
    return defaultValue;
}

bool GameDataSave::SetString(std::string_view key, std::string_view value) {
    // The key gets no suffix, so plain and derived keys share one space: SetString("aBool",
    // "True") writes the same entry as SetBool("a", true).
    return Store().SetString(key, value);
}
std::string GameDataSave::GetString(std::string_view key) {
    return Store().GetString(key);
}
bool GameDataSave::SetFloat(std::string_view key, float value) {
    return Store().SetFloat(key, value);
}
float GameDataSave::GetFloat(std::string_view key) {
    return Store().GetFloat(key);
}
bool GameDataSave::SetInt(std::string_view key, int value) {
    return Store().SetInt(key, value);
}
int GameDataSave::GetInt(std::string_view key, int vDef) {
    return Store().GetInt(key, vDef);
}

bool GameDataSave::SetIntArray(std::string_view key, const std::vector<int>& value) {
    // The suffix differs by element type, so an int array and a float array can be saved under the
    // same key without touching each other.
    return SetArray(Store(), key, "IntArray", value);
}
std::vector<int> GameDataSave::GetIntArray(std::string_view key) {
    return GetArray<int>(Store(), key, "IntArray");
}
bool GameDataSave::SetFloatArray(std::string_view key, const std::vector<float>& value) {
    return SetArray(Store(), key, "FloatArray", value);
}
std::vector<float> GameDataSave::GetFloatArray(std::string_view key) {
    return GetArray<float>(Store(), key, "FloatArray");
}
bool GameDataSave::SetStringArray(std::string_view key, const std::vector<std::string>& value) {
    return SetArray(Store(), key, "StringArray", value);
}
std::vector<std::string> GameDataSave::GetStringArray(std::string_view key) {
    return GetArray<std::string>(Store(), key, "StringArray");
}

bool GameDataSave::SetVector2(std::string_view key, engine::Vec2 value) {
    auto& store = Store();
    return store.WriteTogether([&] {
        store.SetFloat(Key(key, "Vector2X"), value.x);
        store.SetFloat(Key(key, "Vector2Y"), value.y);
    });
}

engine::Vec2 GameDataSave::GetVector2(std::string_view key) {
    auto& store = Store();
    // The values are matched to the members by position, so their order here matters. Each
    // component is read on its own, with the store's default for one that is missing.
    return {store.GetFloat(Key(key, "Vector2X")), store.GetFloat(Key(key, "Vector2Y"))};
}

bool GameDataSave::SetVector3(std::string_view key, engine::Vec3 value) {
    auto& store = Store();
    return store.WriteTogether([&] {
        store.SetFloat(Key(key, "Vector3X"), value.x);
        store.SetFloat(Key(key, "Vector3Y"), value.y);
        store.SetFloat(Key(key, "Vector3Z"), value.z);
    });
}

engine::Vec3 GameDataSave::GetVector3(std::string_view key) {
    auto& store = Store();
    return {store.GetFloat(Key(key, "Vector3X")), store.GetFloat(Key(key, "Vector3Y")),
            store.GetFloat(Key(key, "Vector3Z"))};
}

bool GameDataSave::SetQuaternion(std::string_view key, Quaternion value) {
    auto& store = Store();
    return store.WriteTogether([&] {
        store.SetFloat(Key(key, "QuaternionX"), value.x);
        store.SetFloat(Key(key, "QuaternionY"), value.y);
        store.SetFloat(Key(key, "QuaternionZ"), value.z);
        store.SetFloat(Key(key, "QuaternionW"), value.w);
    });
}

// There is no fallback to an identity rotation here: a quaternion never saved is built from the
// store's default float in all four places.
Quaternion GameDataSave::GetQuaternion(std::string_view key) {
    auto& store = Store();
    return {store.GetFloat(Key(key, "QuaternionX")), store.GetFloat(Key(key, "QuaternionY")),
            store.GetFloat(Key(key, "QuaternionZ")), store.GetFloat(Key(key, "QuaternionW"))};
}

}  // namespace game
