// The largest single allocation of the process (FFmpeg's and Qt's included)
// while an instance lives, as AddressSanitizer's allocator reports each: a
// test shows that a picture of a crafted size was never allocated. -1 in a
// build without the sanitizer.
#pragma once

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define DUNMAR_ALLOCATIONS_SEEN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUNMAR_ALLOCATIONS_SEEN 1
#endif
#endif
#ifdef DUNMAR_ALLOCATIONS_SEEN
// The sanitizer runtime's own (its header comes with clang only).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*seen)(const volatile void*, std::size_t),
                                                         void (*freed)(const volatile void*));
#endif

class LargestAllocation
{
public:
    LargestAllocation()
    {
#ifdef DUNMAR_ALLOCATIONS_SEEN
        // Hooks cannot be taken out again: installed once, they record
        // only while an instance lives.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&Seen, &Freed) != 0;
        sAvailable = installed;
#endif
        sLargest = 0;
        sRecording = true;
    }
    ~LargestAllocation() { sRecording = false; }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;
    long long Bytes() const { return sAvailable ? static_cast<long long>(sLargest.load()) : -1; }

private:
    static void Seen(const volatile void*, std::size_t size)
    {
        if (!sRecording)
            return;
        std::size_t was = sLargest.load();
        while (size > was && !sLargest.compare_exchange_weak(was, size))
        {
        }
    }
    static void Freed(const volatile void*) {}
    static inline std::atomic<bool> sRecording{false};
    static inline std::atomic<std::size_t> sLargest{0};
    static inline bool sAvailable = false;
};

