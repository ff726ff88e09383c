#include "engine/core/Object.hpp"

#include "engine/core/BlockCache.hpp"

#include <cstddef>
#include <mutex>
#include <new>
#include <typeindex>
#include <unordered_map>

namespace engine {

namespace {
std::uint64_t g_nextId = 1;

// Lifetime tokens come and go with every object: their blocks (the shared_ptr's control block
// and its one pointer) are reused rather than going back to the heap each time.
template <class T>
struct TokenAllocator {
    using value_type = T;
    TokenAllocator() = default;
    template <class U>
    TokenAllocator(const TokenAllocator<U>&) {}
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    T* allocate(std::size_t n) {
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(BlockCache<sizeof(T)>::Take());
    }
    void deallocate(T* p, std::size_t n) {
        if (n != 1)
            ::operator delete(p);
        else
            BlockCache<sizeof(T)>::Give(p);
    }
    template <class U>
    bool operator==(const TokenAllocator<U>&) const {
        return true;
    }
};
}  // namespace

namespace detail {

std::uint32_t TypeSlotOf(std::type_index type) {
    // Keyed by the address of the type's name first (a hash of one pointer, per thread); a type
    // whose type_info sits elsewhere (another module's copy) is found by name in the shared table.
    thread_local std::unordered_map<const char*, std::uint32_t> byAddress;
    if (auto it = byAddress.find(type.name()); it != byAddress.end()) return it->second;
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::uint32_t> byName;
    std::uint32_t slot;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        slot = byName.emplace(type, static_cast<std::uint32_t>(byName.size() + 1)).first->second;
    }
    byAddress.emplace(type.name(), slot);
    return slot;
}

}  // namespace detail

Object::Object() : token_(std::allocate_shared<Object*>(TokenAllocator<Object*>(), this)), id_(g_nextId++) {}

Object::~Object() {
    *token_ = nullptr;
}

}  // namespace engine
