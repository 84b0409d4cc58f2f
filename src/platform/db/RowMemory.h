#pragma once

#include <QtGlobal>
#include <cstddef>
#include <vector>

namespace qz::db {

// Memory for fetched rows, in chunks that never move once written.
//
// Growing one block by reallocation moved or remapped it as a result grew, and
// freeing it on every close handed its pages back to the system, so that the next
// fetch faulted every page in again (each fault and unmap costs far more on a busy
// machine). Chunks given back are kept in a process-wide pool, bounded by
// retainLimit(), and the next fetch writes into pages that are already mapped.
namespace rowmem {

// A query's first chunk is small (most results are a few rows), the second
// medium, the rest large; a row larger than its chunk's size gets one of its own.
constexpr size_t SmallChunk = size_t(64) << 10;
constexpr size_t MediumChunk = size_t(512) << 10;
constexpr size_t LargeChunk = size_t(4) << 20;

struct Chunk {
    char *data = nullptr;
    size_t size = 0;
};

// The size a query's chunk number `position` gets when it needs `need` bytes.
size_t chunkSize(size_t position, size_t need);

// A chunk of exactly `size` bytes (one of the sizes above, or larger for a large
// row); from the pool when it holds one, else from the system. `reused` says which.
Chunk acquire(size_t size, bool *reused = nullptr);
// Back into the pool, or to the system when the pool is full or the size is not one it keeps.
void release(Chunk chunk) noexcept;

// Bytes the pool may keep for reuse (default 128 MiB); lowering it frees the excess.
size_t retainLimit();
void setRetainLimit(size_t bytes);

struct PoolCounts {
    size_t retainedBytes = 0;     // held for reuse now
    qint64 fromSystem = 0;        // chunks mapped since start
    qint64 reused = 0;            // chunks handed out again from the pool
    qint64 returnedToSystem = 0;  // chunks unmapped since start
};
PoolCounts counts();

} // namespace rowmem

// Packed rows of one query: each row whole in one chunk, and an index of where
// each row starts (kept in small chunks too). rewind() keeps the chunks for the
// next fetch of the same query; clear() gives them back to the pool.
class RowChunks {
public:
    RowChunks() = default;
    RowChunks(const RowChunks &) = delete;
    RowChunks &operator=(const RowChunks &) = delete;
    ~RowChunks() { clear(); }

    // Where a row of at most `need` bytes can be written; see rowDone().
    char *room(size_t need) {
        if (size_t(m_end - m_pos) < need) nextChunk(need);
        return m_pos;
    }
    // The row written at room() ends at `end`.
    void rowDone(char *end) {
        if ((m_count & (IndexPerChunk - 1)) == 0) nextIndexChunk();
        m_indexAt[m_count & (IndexPerChunk - 1)] = m_pos;
        ++m_count;
        m_pos = end;
    }

    int count() const { return int(m_count); }
    const char *row(int i) const {
        const size_t r = size_t(i);
        return reinterpret_cast<const char *const *>(m_index[r / IndexPerChunk].data)[r % IndexPerChunk];
    }

    // Forgets the rows and keeps the chunks for the next fetch.
    void rewind();
    // Gives the chunks the last fetch did not reach back to the pool.
    void trim() noexcept;
    void clear() noexcept;

    size_t bytesHeld() const;
    size_t chunkCount() const { return m_chunks.size(); }

    // Chunks this store took since resetCounts(): from the system, from the pool,
    // and the time spent getting them.
    struct Counts {
        int fromSystem = 0;
        int reused = 0;
        qint64 acquireNs = 0;
    };
    const Counts &counts() const { return m_counts; }
    void resetCounts() { m_counts = Counts(); }

private:
    static constexpr size_t IndexPerChunk = rowmem::SmallChunk / sizeof(char *);
    void nextChunk(size_t need);
    void nextIndexChunk();
    rowmem::Chunk take(size_t size);

    std::vector<rowmem::Chunk> m_chunks;   // in the order they are filled
    size_t m_next = 0;                     // the first chunk this fetch has not reached
    char *m_pos = nullptr, *m_end = nullptr;
    std::vector<rowmem::Chunk> m_index;    // row starts, IndexPerChunk a chunk
    size_t m_indexNext = 0;
    const char **m_indexAt = nullptr;      // the index chunk being filled
    size_t m_count = 0;
    Counts m_counts;
};

} // namespace qz::db
