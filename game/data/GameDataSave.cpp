#include "game/data/GameDataSave.hpp"

#include "engine/store/KeyValueStore.hpp"

namespace game {

namespace {
std::string Key(std::string_view base, std::string_view suffix) {
    std::string k(base);
    k += suffix;
    return k;
}

std::string Key(std::string_view base, std::string_view suffix, std::size_t index) {
    return Key(base, suffix) + std::to_string(index);
}

// A negative count (never written by the game) reads like a missing one.
std::size_t Count(engine::KeyValueStore& store, const std::string& countKey) {
    const int n = store.GetInt(countKey, 0);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}
}  // namespace

bool GameDataSave::SaveTogether(const std::function<void()>& writes) {
    return Store().WriteTogether(writes);
}

engine::KeyValueStore& GameDataSave::Store() {
    return engine::KeyValueStore::Default();
}

bool GameDataSave::SetBool(std::string_view key, bool value) {
    return Store().SetString(Key(key, "Bool"), value ? "True" : "False");
}

bool GameDataSave::GetBool(std::string_view key, bool defaultValue) {
    const std::string text = Store().GetString(Key(key, "Bool"));
    if (text == "True") return true;
    if (text == "False") return false;
    return defaultValue;
}

bool GameDataSave::SetString(std::string_view key, std::string_view value) {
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
    auto& store = Store();
    return store.WriteTogether([&] {
        for (std::size_t i = 0; i < value.size(); ++i) store.SetInt(Key(key, "IntArray", i), value[i]);
        store.SetInt(Key(key, "IntArray"), static_cast<int>(value.size()));
    });
}

std::vector<int> GameDataSave::GetIntArray(std::string_view key) {
    auto& store = Store();
    const std::size_t n = Count(store, Key(key, "IntArray"));
    if (n == 0) return {0};
    std::vector<int> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = store.GetInt(Key(key, "IntArray", i), 0);
    return out;
}

bool GameDataSave::SetFloatArray(std::string_view key, const std::vector<float>& value) {
    auto& store = Store();
    return store.WriteTogether([&] {
        for (std::size_t i = 0; i < value.size(); ++i) store.SetFloat(Key(key, "FloatArray", i), value[i]);
        store.SetInt(Key(key, "FloatArray"), static_cast<int>(value.size()));
    });
}

std::vector<float> GameDataSave::GetFloatArray(std::string_view key) {
    auto& store = Store();
    const std::size_t n = Count(store, Key(key, "FloatArray"));
    if (n == 0) return {0.0f};
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = store.GetFloat(Key(key, "FloatArray", i), 0.0f);
    return out;
}

bool GameDataSave::SetStringArray(std::string_view key, const std::vector<std::string>& value) {
    auto& store = Store();
    return store.WriteTogether([&] {
        for (std::size_t i = 0; i < value.size(); ++i) store.SetString(Key(key, "StringArray", i), value[i]);
        store.SetInt(Key(key, "StringArray"), static_cast<int>(value.size()));
    });
}

std::vector<std::string> GameDataSave::GetStringArray(std::string_view key) {
    auto& store = Store();
    const std::size_t n = Count(store, Key(key, "StringArray"));
    // The one neutral element of a text array is the empty text.
    if (n == 0) return {std::string()};
    std::vector<std::string> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = store.GetString(Key(key, "StringArray", i));
    return out;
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

Quaternion GameDataSave::GetQuaternion(std::string_view key) {
    auto& store = Store();
    return {store.GetFloat(Key(key, "QuaternionX")), store.GetFloat(Key(key, "QuaternionY")),
            store.GetFloat(Key(key, "QuaternionZ")), store.GetFloat(Key(key, "QuaternionW"))};
}

}  // namespace game
