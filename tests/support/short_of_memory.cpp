/*
 * Replaces every global operator new and delete with versions built on malloc and free, and lets a
 * ShortOfMemory object set a per-thread size from which allocations throw std::bad_alloc. The
 * constructor stores the old limit and the running refusal count, then installs its own limit; the
 * destructor puts the old limit back, so nested objects unwind in order. refused() reports only
 * the refusals made since its own object began.
 */
#include "support/short_of_memory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Plain values, so that reading them from operator new needs no allocation of its own.
thread_local std::size_t refused_from = SIZE_MAX;
thread_local int refused_count = 0;

void* allocate(std::size_t n) {
    // A request of exactly the limit is refused too. With a limit of 1000, a 1000-byte new throws
    // and counts one refusal, while a 999-byte new goes through. The default limit of SIZE_MAX
    // refuses nothing.
    if (n >= refused_from) {
        ++refused_count;
        throw std::bad_alloc();
    }
    for (;;) {
        // A zero-byte request asks malloc for one byte, so it still gets a pointer of its own.
        if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        // An installed new_handler may free memory, and the loop then tries again; with no
        // handler, the failure throws as the standard operator new does.
        handler();
    }
}

void* allocate_or_null(std::size_t n) noexcept {
    try {
        return allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

// Every form the runtime (or a sanitizer's) would otherwise supply: new and delete must pair.
void* operator new(std::size_t n) {
    return allocate(n);
}
void* operator new[](std::size_t n) {
    return allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return allocate_or_null(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return allocate_or_null(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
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

namespace fixture {

ShortOfMemory::ShortOfMemory(std::size_t refused_from_bytes)
    : previous_limit_(refused_from), refused_at_start_(refused_count) {
    refused_from = refused_from_bytes;
}

ShortOfMemory::~ShortOfMemory() {
    refused_from = previous_limit_;
}

int ShortOfMemory::refused() const {
    // Subtracting the count seen at construction leaves out refusals made before this object
    // existed.
    return refused_count - refused_at_start_;
}

}  // namespace fixture
