#pragma once
// Base of everything that lives in a scene (objects and components): a name and a lifetime token
// that weak Ref<T> handles watch, so a handle reads as empty once its target is gone.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

namespace detail {
// A small number per dynamic type (1, 2, ...), the same for one type wherever its type_info lives
// (types are told apart by name, as type_index does). Looked up once per object, so type checks
// afterwards compare numbers instead of type names.
std::uint32_t TypeSlotOf(std::type_index type);
}  // namespace detail

// The slot of exactly T.
template <class T>
std::uint32_t TypeSlot() {
    static const std::uint32_t slot = detail::TypeSlotOf(typeid(T));
    return slot;
}

// The entry for `slot` in a table kept per type slot (usually the caller's thread_local one),
// grown with default entries as new types come.
template <class T>
T& SlotEntry(std::vector<T>& table, std::uint32_t slot) {
    if (slot >= table.size()) table.resize(slot + 16);
    return table[slot];
}

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const { return id_; }
    // True from the Destroy call until the object is really freed at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    const std::shared_ptr<Object*>& LifeToken() const { return token_; }

    // The slot of this object's dynamic type (see TypeSlotOf): kept from when the object joined
    // its scene (fully built by then), worked out afresh before that.
    std::uint32_t typeSlot() const { return typeSlot_ ? typeSlot_ : detail::TypeSlotOf(typeid(*this)); }

    // Whether this object is a T, as dynamic_cast answers; the answer is kept per dynamic type.
    template <class T>
    bool Is() const {
        const std::uint32_t slot = typeSlot();
        if constexpr (std::is_final_v<T>) {
            return slot == TypeSlot<T>();
        } else {
            // Per thread: engines on other threads ask too. 0 = not asked yet, 1 = no, 2 = yes.
            thread_local std::vector<std::uint8_t> isT;
            std::uint8_t& known = SlotEntry(isT, slot);
            if (!known) known = dynamic_cast<const T*>(this) ? 2 : 1;
            return known == 2;
        }
    }

  private:
    friend class Engine;
    friend class GameObject;  // keeps the slot as an object or component joins the scene

    std::shared_ptr<Object*> token_;
    std::uint64_t id_;
    std::uint32_t typeSlot_ = 0;  // 0 until kept
    bool destroyPending_ = false;
};

}  // namespace engine
