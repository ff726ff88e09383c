#pragma once
// Typed reads from editor JSON that fail with one message naming the file and the JSON place.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::skeleton {

struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Reader {
  public:
    explicit Reader(std::string_view file) : file_(file) {}

    // Pushes a key or an index onto the place named in errors for as long as it lives.
    class Scope {
      public:
        Scope(const Reader& r, std::string_view key) : r_(r) { r_.path_.emplace_back(key); }
        Scope(const Reader& r, std::size_t index) : r_(r) { r_.path_.push_back(std::to_string(index)); }
        ~Scope() { r_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        const Reader& r_;
    };

    std::string Where() const {
        std::string w;
        for (const auto& p : path_) w += "/" + p;
        return w.empty() ? "/" : w;
    }
    [[noreturn]] void Fail(const std::string& message) const {
        throw DataError(file_ + ": " + Where() + ": " + message);
    }
    const nlohmann::json& Object(const nlohmann::json& j) const {
        if (!j.is_object()) Fail("expected an object");
        return j;
    }
    const nlohmann::json& Array(const nlohmann::json& j) const {
        if (!j.is_array()) Fail("expected a list");
        return j;
    }
    // Calls `each` with every object of the list `owner[key]` when there is one; the key and the
    // index are in the place errors name.
    template <class Each>
    void EachObject(const nlohmann::json& owner, const char* key, Each each) const {
        if (!owner.contains(key)) return;
        Scope s(*this, key);
        const nlohmann::json& list = Array(owner[key]);
        for (std::size_t i = 0; i < list.size(); ++i) {
            Scope is(*this, i);
            each(Object(list[i]));
        }
    }
    float Number(const nlohmann::json& j, const char* key, float fallback) const {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_number()) {
            Scope s(*this, key);
            Fail("expected a number");
        }
        return it->get<float>();
    }
    std::string String(const nlohmann::json& j, const char* key, std::string fallback) const {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_string()) {
            Scope s(*this, key);
            Fail("expected a text");
        }
        return it->get<std::string>();
    }
    bool Bool(const nlohmann::json& j, const char* key, bool fallback) const {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_boolean()) {
            Scope s(*this, key);
            Fail("expected true or false");
        }
        return it->get<bool>();
    }

  private:
    std::string file_;
    mutable std::vector<std::string> path_;
};

}  // namespace engine::skeleton
