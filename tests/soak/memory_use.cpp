/*
 * Measures how much memory the process holds: the resident set read from /proc/self/statm and the
 * heap bytes in use, both divided into mebibytes. Under AddressSanitizer the heap figure comes
 * from the sanitizer's runtime instead of glibc's mallinfo2.
 */
#include "tests/soak/memory_use.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOROMOKA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DOROMOKA_ASAN 1
#endif

#ifdef DOROMOKA_ASAN
// From AddressSanitizer's runtime (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr double kMb = 1024.0 * 1024.0;

double ResidentBytes() {
    // The second field of statm is the resident size in pages, so it is multiplied by the page
    // size; an unreadable file or a short read gives 0.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    long pages = 0;
    long resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE))
                     : 0;
}

double HeapBytes() {
#ifdef DOROMOKA_ASAN
    // AddressSanitizer's allocator replaces malloc's own bookkeeping.
    return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<double>(mallinfo2().uordblks);
#endif
}

}  // namespace

MemoryUse MeasureMemory() {
    return MemoryUse{ResidentBytes() / kMb, HeapBytes() / kMb};
}
