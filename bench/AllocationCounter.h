#pragma once

// Counts every allocation made through operator new, so that a benchmark can prove its measured loop allocates
// nothing. It replaces the global operators: include it in exactly one source file of a benchmark program.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bw::bench {

inline std::atomic<std::size_t> s_allocationCount{0};

inline std::size_t AllocationCount()
{
    return s_allocationCount.load(std::memory_order_relaxed);
}

inline void* CountedAllocation(std::size_t size)
{
    s_allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

} // namespace bw::bench

void* operator new(std::size_t size)
{
    return bw::bench::CountedAllocation(size);
}

void* operator new[](std::size_t size)
{
    return bw::bench::CountedAllocation(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
