#pragma once
// Weak handle to an Object (or a subclass). It never keeps its target alive and reads as empty
// once the target has been destroyed: `if (ref)` means "it still exists".
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Object.hpp"

namespace engine {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (!target) return;
        const std::shared_ptr<Object*>& token = static_cast<const Object*>(target)->LifeToken();
        token_ = token;
        slot_ = token.get();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        // The handle's share keeps the token's block, so its slot can be read while the token
        // lives; whether it lives is one load of its count, where lock() would update the count
        // twice (handles are read all through a frame). The target clears the slot as it goes.
        if (!slot_ || token_.expired()) return nullptr;
        Object* p = *slot_;
        if (!p) return nullptr;
        if constexpr (std::is_same_v<std::remove_cv_t<T>, Object>)
            return p;
        else if constexpr (std::is_base_of_v<Object, T>)
            return p->template Is<std::remove_cv_t<T>>() ? static_cast<T*>(p) : nullptr;
        else
            return dynamic_cast<T*>(p);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        token_.reset();
        slot_ = nullptr;
    }

  private:
    std::weak_ptr<Object*> token_;
    Object* const* slot_ = nullptr;  // the token's pointer to the target
};

}  // namespace engine
