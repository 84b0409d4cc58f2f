/*
 * Hands out memory chunks for packed query rows and keeps returned ones in one process-wide pool,
 * guarded by a single mutex and bounded by a byte limit. acquire takes a spare chunk of the
 * matching size class, else maps or allocates a new one; release puts a chunk back unless the pool
 * would pass its limit or the size is not one of the three classes, and then the chunk goes back
 * to the system. RowChunks builds on these: it first reuses the chunks it kept from an earlier
 * fetch, takes more only when they run out or are too small, and trim returns whatever the last
 * fetch did not reach.
 */
#include "platform/db/RowMemory.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace qz::db {
namespace rowmem {

namespace {

constexpr size_t HugePage = size_t(2) << 20;
constexpr size_t Sizes[] = {SmallChunk, MediumChunk, LargeChunk};

// Only exact class sizes match; a chunk sized for one oversized row gets -1, so the pool never
// keeps it.
int classOf(size_t size) {
    for (int i = 0; i < 3; ++i)
        if (Sizes[i] == size) return i;
    return -1;
}

size_t pageRounded(size_t n) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages, e.g. with 4096-byte pages 5000 becomes 8192.
    return (n + page - 1) / page * page;
}

// Small chunks come from the heap (a few of them per query, and many queries);
// larger ones are mapped on their own, the large ones on huge-page boundaries so
// that the system may back them with huge pages: fewer faults and TLB misses
// when a long result is written and read through.
char *fromSystem(size_t size) {
    if (size == SmallChunk) {
        void *p = std::aligned_alloc(64, size);
        if (!p) throw std::bad_alloc();
        return static_cast<char *>(p);
    }
    if (size == LargeChunk) {
        // Maps one extra huge page so that a 2 MiB-aligned start with `size` bytes after it always
        // fits, then unmaps the unused head and tail; the mapping left is exactly `size` bytes,
        // which is what toSystem unmaps.
        const size_t span = size + HugePage;
        void *m = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) throw std::bad_alloc();
        char *base = static_cast<char *>(m);
        char *aligned = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(base) + HugePage - 1) & ~(HugePage - 1));
        if (aligned > base) munmap(base, size_t(aligned - base));
        char *tail = aligned + size;
        if (tail < base + span) munmap(tail, size_t(base + span - tail));
#ifdef MADV_HUGEPAGE
        madvise(aligned, size, MADV_HUGEPAGE);
#endif
        return aligned;
    }
    // Medium and oversized chunks; toSystem unmaps the same page-rounded length.
    void *m = mmap(nullptr, pageRounded(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    return static_cast<char *>(m);
}

void toSystem(Chunk c) noexcept {
    if (c.size == SmallChunk) std::free(c.data);
    else munmap(c.data, pageRounded(c.size));
}

struct Pool {
    std::mutex lock;
    std::vector<char *> spare[3];
    size_t retained = 0;
    size_t limit = size_t(128) << 20;
    PoolCounts counts;

    // Frees what is over the limit, largest chunks first. Called with the lock held.
    void shrinkTo(size_t bytes) noexcept {
        // Largest class first, so the fewest chunks are freed to get under `bytes`.
        for (int cls = 2; cls >= 0 && retained > bytes; --cls) {
            while (retained > bytes && !spare[cls].empty()) {
                toSystem(Chunk{spare[cls].back(), Sizes[cls]});
                spare[cls].pop_back();
                retained -= Sizes[cls];
                ++counts.returnedToSystem;
            }
        }
    }
};

// Never destroyed: queries in static storage may give chunks back after the
// pool would have been torn down.
Pool &pool() {
    static Pool *p = new Pool;
    return *p;
}

} // namespace

size_t chunkSize(size_t position, size_t need) {
    // Position 0 gets SmallChunk, 1 MediumChunk, 2 and later LargeChunk; a bigger need gets its
    // own page-rounded size, e.g. 5 MiB at position 2 gives 5 MiB.
    const size_t cls = Sizes[position < 2 ? position : 2];
    return need <= cls ? cls : pageRounded(need);
}

Chunk acquire(size_t size, bool *reused) {
    Pool &p = pool();
    const int cls = classOf(size);
    {
        std::lock_guard<std::mutex> g(p.lock);
        if (cls >= 0 && !p.spare[cls].empty()) {
            Chunk c{p.spare[cls].back(), size};
            p.spare[cls].pop_back();
            p.retained -= size;
            ++p.counts.reused;
            if (reused) *reused = true;
            return c;
        }
    }
    // The system call runs outside the lock, so other threads' acquire and release are not held up
    // by it.
    Chunk c{fromSystem(size), size};
    std::lock_guard<std::mutex> g(p.lock);
    ++p.counts.fromSystem;
    if (reused) *reused = false;
    return c;
}

void release(Chunk c) noexcept {
    if (!c.data) return;
    Pool &p = pool();
    const int cls = classOf(c.size);
    {
        std::lock_guard<std::mutex> g(p.lock);
        // A size outside the classes, or one that would pass the limit, skips the pool.
        if (cls >= 0 && p.retained + c.size <= p.limit) {
            try {
                p.spare[cls].push_back(c.data);
                p.retained += c.size;
                return;
            } catch (const std::bad_alloc &) {
                // No room to note it: hand it back instead.
            }
        }
        ++p.counts.returnedToSystem;
    }
    // Unmapping or freeing is done after the lock is dropped.
    toSystem(c);
}

size_t retainLimit() {
    Pool &p = pool();
    std::lock_guard<std::mutex> g(p.lock);
    return p.limit;
}

void setRetainLimit(size_t bytes) {
    Pool &p = pool();
    std::lock_guard<std::mutex> g(p.lock);
    p.limit = bytes;
    p.shrinkTo(bytes);
}

PoolCounts counts() {
    Pool &p = pool();
    std::lock_guard<std::mutex> g(p.lock);
    PoolCounts c = p.counts;
    c.retainedBytes = p.retained;
    return c;
}

} // namespace rowmem

rowmem::Chunk RowChunks::take(size_t size) {
    const auto t0 = std::chrono::steady_clock::now();
    bool reused = false;
    const rowmem::Chunk c = rowmem::acquire(size, &reused);
    m_counts.acquireNs += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
    // These are this store's own counts, kept apart from the pool's process-wide ones.
    ++(reused ? m_counts.reused : m_counts.fromSystem);
    return c;
}

void RowChunks::nextChunk(size_t need) {
    // A kept chunk too small for this row is not dropped: a new one is inserted before it, and it
    // stays for later rows or for trim.
    if (m_next >= m_chunks.size() || m_chunks[m_next].size < need) {
        // Room in the list first, so that a failure cannot lose the chunk.
        m_chunks.reserve(m_chunks.size() + 1);
        m_chunks.insert(m_chunks.begin() + qsizetype(m_next), take(rowmem::chunkSize(m_next, need)));
    }
    const rowmem::Chunk &c = m_chunks[m_next++];
    m_pos = c.data;
    m_end = c.data + c.size;
}

void RowChunks::nextIndexChunk() {
    // Index chunks are all SmallChunk and are reused in order, like the row chunks.
    if (m_indexNext >= m_index.size()) {
        m_index.reserve(m_index.size() + 1);
        m_index.push_back(take(rowmem::SmallChunk));
    }
    m_indexAt = reinterpret_cast<const char **>(m_index[m_indexNext++].data);
}

// Chunks stay in m_chunks and m_index; the next fetch writes over them from the first.
void RowChunks::rewind() {
    m_next = 0;
    m_indexNext = 0;
    m_pos = m_end = nullptr;
    m_indexAt = nullptr;
    m_count = 0;
}

void RowChunks::trim() noexcept {
    // Releases from the back, so only chunks at m_next and after are given back.
    while (m_chunks.size() > m_next) {
        rowmem::release(m_chunks.back());
        m_chunks.pop_back();
    }
    while (m_index.size() > m_indexNext) {
        rowmem::release(m_index.back());
        m_index.pop_back();
    }
}

void RowChunks::clear() noexcept {
    rewind();
    trim();
}

size_t RowChunks::bytesHeld() const {
    size_t n = 0;
    for (const rowmem::Chunk &c : m_chunks) n += c.size;
    for (const rowmem::Chunk &c : m_index) n += c.size;
    return n;
}

} // namespace qz::db
