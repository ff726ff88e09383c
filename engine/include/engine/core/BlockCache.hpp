#pragma once
// Heap blocks of one size kept per thread for the next request: things made and freed by the
// dozen every cut (objects' lifetime tokens, sparks) skip the allocator's round trip. A block may
// be given back on another thread than the one that took it; each thread frees what it holds when
// it ends.
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

template <std::size_t Size>
class BlockCache {
  public:
    static constexpr std::size_t kBlockSize = Size;

    static void* Take() {
        if (!gone_) {
            std::vector<void*>& free = Blocks().free;
            if (!free.empty()) {
                void* p = free.back();
                free.pop_back();
                return p;
            }
        }
        return ::operator new(Size);
    }

    static void Give(void* p) noexcept {
        if (!gone_) {
            std::vector<void*>& free = Blocks().free;
            if (free.size() < kKept) {
                // Reserved whole at first, so keeping a block never allocates.
                if (free.capacity() < kKept) free.reserve(kKept);
                free.push_back(p);
                return;
            }
        }
        ::operator delete(p);
    }

  private:
    static constexpr std::size_t kKept = 4096;
    struct List {
        std::vector<void*> free;
        ~List() {
            for (void* p : free) ::operator delete(p);
            gone_ = true;  // blocks given back later (other thread-locals' destructors) are freed
        }
    };
    static List& Blocks() {
        thread_local List list;
        return list;
    }
    static inline thread_local bool gone_ = false;
};

}  // namespace engine
