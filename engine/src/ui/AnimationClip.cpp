/*
 * Reads animation clips from JSON text and works out track values at a given time. Load answers
 * from a cache keyed by resource path, or reads the file and hands its text to Parse, which checks
 * the structure and builds the clip. Parse keeps the keys of a track in time order, and
 * ClipTrack::Sample relies on that to blend between neighbours. Callers share one read-only clip
 * per path, and get null when it could not be loaded.
 */
#include "engine/ui/AnimationClip.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/resources/JsonText.hpp"
#include "engine/resources/Resources.hpp"

namespace engine {

namespace {
// The transparent std::less<> lets a string_view be looked up without first building a string.
std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> c;
    return c;
}
// Clearing drops only the cache's own references; a clip still held elsewhere lives on.
const StaticReset kReset([] { Cache().clear(); });

// A number a float holds; 1e39 would turn into infinity.
bool Finite(const nlohmann::json& j) {
    float f = 0;
    return JsonToFloat(j, f);
}

// Reads one key's value for a track whose property is already set. The returns use the comma
// operator: the message is stored in `error`, then false is returned.
bool ReadValue(const nlohmann::json& j, ClipTrack& track, Vec3& out, std::string& error) {
    if (track.property == ClipProperty::Alpha) {
        if (!Finite(j)) return error = "alpha values are numbers", false;
        // Alpha travels in x, where the code that applies the track picks it up.
        out = {j.get<float>(), 0, 0};
        return true;
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        return error = "scale and position values are [x, y] or [x, y, z]", false;
    for (auto& v : j)
        if (!Finite(v)) return error = "values must be finite numbers", false;
    int n = int(j.size());
    // The first key fixes whether the track has two or three values, and later keys must match it.
    if (track.keys.empty())
        track.components = n;
    else if (n != track.components)
        return error = "every key of a track has the same number of values", false;
    // For two values z is stored as 0; `components` is what tells a reader that z was not given.
    out = {j[0].get<float>(), j[1].get<float>(), n == 3 ? j[2].get<float>() : 0.0f};
    return true;
}
}  // namespace

// Holds the first value before the first key and the last value after the last. Between keys it
// blends in a straight line: 0 at 0 s and 10 at 2 s give 2.5 at 0.5 s. Two keys at the same time
// make a jump: exactly at that time the earlier one counts, and just after it the later one.
Vec3 ClipTrack::Sample(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const ClipKey &a = keys[i - 1], &b = keys[i];
            float span = b.time - a.time;
            return Vec3::Lerp(a.value, b.value, span > 0 ? (t - a.time) / span : 1.0f);
        }
    }
    return keys.back().value;
}

// Stops at the first problem, returning null with the reason in `error`, so a half-read clip never
// gets out. The name, loop flag and length are optional; the track list is required but may be
// empty.
std::shared_ptr<const AnimationClip> AnimationClip::Parse(std::string_view text, std::string& error) {
    nlohmann::json j;
    if (!ParseJson(text, j, error)) return nullptr;
    if (!j.is_object()) return error = "not a JSON object", nullptr;
    auto clip = std::make_shared<AnimationClip>();
    if (j.contains("name")) {
        if (!j["name"].is_string()) return error = "\"name\" is text", nullptr;
        clip->name = j["name"].get<std::string>();
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return error = "\"loop\" is true or false", nullptr;
        clip->loop = j["loop"].get<bool>();
    }
    if (!j.contains("tracks") || !j["tracks"].is_array()) return error = "\"tracks\" is a list", nullptr;
    float lastKey = 0;
    for (auto& t : j["tracks"]) {
        if (!t.is_object()) return error = "each track is an object", nullptr;
        ClipTrack track;
        if (t.contains("path")) {
            if (!t["path"].is_string()) return error = "a track's \"path\" is text", nullptr;
            track.path = t["path"].get<std::string>();
        }
        // A missing property, or one that is not text, ends up at the unknown-property error
        // below.
        const std::string prop = t.contains("property") && t["property"].is_string()
                                     ? t["property"].get<std::string>()
                                     : std::string();
        if (prop == "scale")
            track.property = ClipProperty::Scale;
        else if (prop == "position")
            track.property = ClipProperty::Position;
        else if (prop == "alpha")
            track.property = ClipProperty::Alpha, track.components = 1;
        else
            return error = "unknown track property \"" + prop + "\" (scale, position or alpha)", nullptr;
        if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
            return error = "a track needs a list of \"keys\"", nullptr;
        for (auto& k : t["keys"]) {
            if (!k.is_object() || !k.contains("time") || !Finite(k["time"]) || !k.contains("value"))
                return error = "each key has a \"time\" and a \"value\"", nullptr;
            ClipKey key;
            key.time = k["time"].get<float>();
            if (key.time < 0) return error = "key times are not negative", nullptr;
            // Equal times are accepted, which is how a track can jump from one value to another.
            if (!track.keys.empty() && key.time < track.keys.back().time)
                return error = "key times must not go backwards", nullptr;
            // The value must be read before the key is added, because ReadValue recognises the
            // first key by the list still being empty.
            if (!ReadValue(k["value"], track, key.value, error)) return nullptr;
            track.keys.push_back(key);
        }
        // Keys are in time order and there is at least one, so the last key is the latest.
        lastKey = std::max(lastKey, track.keys.back().time);
        clip->tracks.push_back(std::move(track));
    }
    // Without a stated length the clip lasts until the latest key of its tracks: tracks ending at
    // 0.5 s and 0.8 s give 0.8 s. A stated length replaces this, whether shorter or longer.
    clip->length = lastKey;
    if (j.contains("length")) {
        if (!Finite(j["length"]) || j["length"].get<float>() < 0)
            return error = "\"length\" is a number of seconds", nullptr;
        clip->length = j["length"].get<float>();
    }
    return clip;
}

// Returns null for a file that is missing or does not parse, so callers must test the result. The
// path is given without the .anim.json ending.
std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view resourcePath) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    std::shared_ptr<const AnimationClip> clip;
    std::string error;
    if (auto text = Resources::ReadFile(resourcePath, ".anim.json", error)) {
        clip = Parse(*text, error);
        if (!clip) log::Error("animation clip {}.anim.json: {}", std::string(resourcePath), error);
    } else {
        log::Error("animation clip {} not found ({})", std::string(resourcePath), error);
    }
    // A bad clip is remembered too, so it is reported once rather than every time it is asked for.
    cache.emplace(std::string(resourcePath), clip);
    return clip;
}

}  // namespace engine
