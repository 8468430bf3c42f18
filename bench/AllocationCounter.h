// Counts the heap allocations of the program it is included in (once, by the program's only
// source file): the global operator new is replaced by one that counts, in all and per thread
// (a test that reads the main thread's figure is not disturbed by a server or worker thread).
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> allocations{0};
inline thread_local long threadAllocations = 0;
}  // namespace bench

namespace bench {
inline void* CountedAlloc(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    return std::malloc(size ? size : 1);
}
}  // namespace bench

// Every form is replaced, not only the plain one: under AddressSanitizer the forms left out are
// the sanitizer's own, which do not forward to the plain one, so their blocks would reach the
// free() below from an allocator that is not malloc (and go uncounted).
void* operator new(std::size_t size) {
    if (void* p = bench::CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = bench::CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return bench::CountedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return bench::CountedAlloc(size);
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
