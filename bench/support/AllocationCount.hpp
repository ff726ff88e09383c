#pragma once
// Counts every heap allocation the process makes, through a replaced global operator new (see
// AllocationCount.cpp), so a benchmark can report allocations per frame.
#include <cstdint>

namespace benchsupport {

// Allocations made so far by any thread.
std::uint64_t AllocationCount();

}  // namespace benchsupport
