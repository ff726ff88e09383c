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
        if (target) token_ = static_cast<const Object*>(target)->LifeToken();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        auto p = token_.lock();
        if (!p || !*p) return nullptr;
        // A final type can only be itself: the exact type answers as the cast would, without its walk.
        if constexpr (std::is_final_v<T>)
            return typeid(**p) == typeid(T) ? static_cast<T*>(*p) : nullptr;
        else if constexpr (std::is_same_v<std::remove_cv_t<T>, Object>)
            return *p;
        else if constexpr (std::is_base_of_v<Object, T>) {
            // Whether an object type is a T never changes: the cast's answer is kept per type.
            thread_local std::unordered_map<const std::type_info*, bool> isT;
            const std::type_info* type = &typeid(**p);
            auto it = isT.find(type);
            if (it == isT.end()) it = isT.emplace(type, dynamic_cast<T*>(*p) != nullptr).first;
            return it->second ? static_cast<T*>(*p) : nullptr;
        } else
            return dynamic_cast<T*>(*p);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { token_.reset(); }

  private:
    std::weak_ptr<Object*> token_;
};

}  // namespace engine
