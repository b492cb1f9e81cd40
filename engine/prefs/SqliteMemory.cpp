#include "engine/prefs/SqliteMemory.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/core/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#define QC_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QC_POOL_ASAN 1
#endif
#endif
#ifdef QC_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define QC_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QC_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QC_POOL_POISON(p, n) ((void)(p), (void)(n))
#define QC_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace eng {

namespace {

// Before each block: its class, or the size of a large block. 16 bytes keeps SQLite's 8-byte alignment
// (and malloc's 16).
struct alignas(16) Header {
    std::uint32_t sizeClass;
    std::uint32_t unused;
    std::size_t largeBytes;
};
static_assert(sizeof(Header) == 16);

constexpr std::size_t kSmallestShift = 5;  // 32-byte blocks, header included
constexpr std::size_t kClasses = 14;       // up to 256 KiB; larger blocks come and go from the heap
constexpr std::uint32_t kLarge = kClasses;

constexpr std::size_t classBytes(std::size_t sizeClass) {
    return std::size_t{1} << (kSmallestShift + sizeClass);
}

// The smallest class whose blocks hold `bytes` after their header; kLarge when none does.
std::uint32_t classFor(std::size_t bytes) {
    const std::size_t total = bytes + sizeof(Header);
    for (std::uint32_t c = 0; c < kClasses; ++c)
        if (total <= classBytes(c)) return c;
    return kLarge;
}

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;  // SQLite may be used from any thread
    std::array<FreeBlock*, kClasses> free{};
    std::size_t pooledBytes = 0;
    bool installed = false;
};

Pool& pool() {
    static Pool instance;
    return instance;
}

Header* headerOf(void* p) {
    return static_cast<Header*>(p) - 1;
}

void* allocate(int requested) {
    const std::size_t bytes = requested > 0 ? static_cast<std::size_t>(requested) : 1;
    const std::uint32_t c = classFor(bytes);
    Header* h = nullptr;
    if (c == kLarge) {
        h = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
        if (!h) return nullptr;
        h->largeBytes = bytes;
    } else {
        Pool& p = pool();
        const std::lock_guard lock(p.mutex);
        if (FreeBlock* block = p.free[c]) {
            QC_POOL_UNPOISON(block, classBytes(c));
            p.free[c] = block->next;
            h = reinterpret_cast<Header*>(block);
        } else {
            h = static_cast<Header*>(std::malloc(classBytes(c)));
            if (!h) return nullptr;
            p.pooledBytes += classBytes(c);
        }
        h->largeBytes = 0;
    }
    h->sizeClass = c;
    return h + 1;
}

void release(void* block) {
    if (!block) return;
    Header* h = headerOf(block);
    if (h->sizeClass == kLarge) {
        std::free(h);
        return;
    }
    Pool& p = pool();
    const std::lock_guard lock(p.mutex);
    // Read before the link is written: the link takes the header's place.
    const std::uint32_t c = h->sizeClass;
    auto* freed = reinterpret_cast<FreeBlock*>(h);
    freed->next = p.free[c];
    p.free[c] = freed;
    // A pooled block is never freed, so the address sanitizer would not see SQLite touch it again. The
    // link stays readable for the leak checker.
    QC_POOL_POISON(h + 1, classBytes(c) - sizeof(Header));
}

int usableSize(void* block) {
    if (!block) return 0;
    const Header* h = headerOf(block);
    const std::size_t bytes =
        h->sizeClass == kLarge ? h->largeBytes : classBytes(h->sizeClass) - sizeof(Header);
    return static_cast<int>(bytes);
}

void* reallocate(void* block, int requested) {
    if (!block) return allocate(requested);
    if (requested <= usableSize(block)) return block;
    void* grown = allocate(requested);
    if (!grown) return nullptr;  // SQLite keeps the old block, as with realloc
    std::memcpy(grown, block, static_cast<std::size_t>(usableSize(block)));
    release(block);
    return grown;
}

int roundUp(int requested) {
    const std::size_t bytes = requested > 0 ? static_cast<std::size_t>(requested) : 1;
    const std::uint32_t c = classFor(bytes);
    if (c == kLarge) return static_cast<int>((bytes + 7) / 8 * 8);
    return static_cast<int>(classBytes(c) - sizeof(Header));
}

int initialize(void*) {
    return SQLITE_OK;
}

void shutdown(void*) {}

}  // namespace

bool SqliteMemory::install() {
    Pool& p = pool();
    if (p.installed) return true;
    static const sqlite3_mem_methods methods{allocate, release,    reallocate, usableSize,
                                             roundUp,  initialize, shutdown,   nullptr};
    const int code = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
    if (code != SQLITE_OK) {
        QC_LOG_INFO("Preferences: SQLite keeps the system allocator ({}); each save allocates",
                    sqlite3_errstr(code));
        return false;
    }
    p.installed = true;
    return true;
}

bool SqliteMemory::installed() {
    return pool().installed;
}

std::size_t SqliteMemory::pooledBytes() {
    Pool& p = pool();
    const std::lock_guard lock(p.mutex);
    return p.pooledBytes;
}

}  // namespace eng
