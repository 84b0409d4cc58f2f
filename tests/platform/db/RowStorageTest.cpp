// Fetched rows live in chunks that are filled one after another and kept for the
// next fetch. These cases aim where that can go wrong: a row that does not fit in
// what is left of a chunk, a row larger than any chunk, a reopen that returns
// fewer or more rows than the last, a fetch that fails half-way, and the pool's bound.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RowMemory.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <gtest/gtest.h>

using namespace qz::db;
using qz::test::TempDb;

namespace {

// :N numbered rows (0 to :N - 1, at most 100,000) made by the server, with a Korean
// text of varying length, an amount and a short text, each NULL on its own pattern;
// 1 / (i - :Z) fails at row :Z; :O is 1 for rising order, -1 for falling. (A marker
// whose type the server cannot derive needs a cast.)
const QString kGenerated = QStringLiteral(
    "with d(x) as (select 0 from rdb$database union all select 1 from rdb$database union all "
    "select 2 from rdb$database union all select 3 from rdb$database union all select 4 from rdb$database union all "
    "select 5 from rdb$database union all select 6 from rdb$database union all select 7 from rdb$database union all "
    "select 8 from rdb$database union all select 9 from rdb$database), "
    "n(i) as (select a.x + 10 * b.x + 100 * c.x + 1000 * e.x + 10000 * f.x "
    "from d a cross join d b cross join d c cross join d e cross join d f) "
    "select i, "
    "case when mod(i, 7) = 0 then null else cast(rpad('', mod(i, 97) * 2, cast(:K as varchar(2))) as varchar(200)) end as t, "
    "case when mod(i, 5) = 0 then null else cast(i as numeric(15, 2)) / 4 end as m, "
    "case when mod(i, 11) = 0 then null else 'n' || i end as tail, "
    "1 / (i - cast(:Z as integer)) as probe "
    "from n where i < :N order by i * cast(:O as integer)");

// Checks row `row` of kGenerated, whose number is i (the row itself unless given),
// reading its columns out of order (a row is decoded only as far as the column asked for).
void expectGeneratedRow(const Query &q, int row, int i = -1) {
    if (i < 0) i = row;
    SCOPED_TRACE(row);
    const Field tail = q.at(row, 3);
    if (i % 11 == 0) EXPECT_TRUE(tail.isNull());
    else EXPECT_EQ(tail.asText(), QStringLiteral("n%1").arg(i));
    const Field t = q.at(row, 1);
    if (i % 7 == 0) {
        EXPECT_TRUE(t.isNull());
    } else {
        EXPECT_FALSE(t.isNull());
        EXPECT_EQ(t.asText(), QStringLiteral("가").repeated(i % 97));
    }
    EXPECT_EQ(q.at(row, 0).asInt(), i);
    const Field m = q.at(row, 2);
    if (i % 5 == 0) EXPECT_TRUE(m.isNull());
    else EXPECT_DOUBLE_EQ(m.asDouble(), i / 4.0);
}

class RowStorage : public ::testing::Test {
protected:
    void openGenerated(Query &q, int rows, int failAt = -1, bool falling = false) {
        q.bind(QStringLiteral("K"), QStringLiteral("가")).bindInt(QStringLiteral("N"), rows).bindInt(QStringLiteral("Z"), failAt);
        q.bindInt(QStringLiteral("O"), falling ? -1 : 1);
        q.open();
    }
    TempDb db;
};

} // namespace

TEST_F(RowStorage, RowsAcrossChunkBoundariesReadBackWhole) {
    // About 7.5 MB of rows: the small, the medium and two large chunks, eight index chunks.
    const int rows = 60000;
    Query q(db.conn(), qz::db::kStatementKey, kGenerated);
    openGenerated(q, rows);
    ASSERT_EQ(q.rowCount(), rows);
    EXPECT_GT(size_t(q.memoryUsage()), rowmem::SmallChunk + rowmem::MediumChunk + rowmem::LargeChunk);
    for (int r = 0; r < rows; ++r) expectGeneratedRow(q, r);
    for (int r = rows - 1; r >= 0; r -= 97) expectGeneratedRow(q, r);   // and backwards, across the chunks
    q.last();
    EXPECT_EQ(q.field(QStringLiteral("I")).asInt(), rows - 1);
}

TEST_F(RowStorage, ReopenKeepsItsChunksAndShowsOnlyTheNewRows) {
    Query q(db.conn(), qz::db::kStatementKey, kGenerated);
    openGenerated(q, 60000);
    const qsizetype full = q.memoryUsage();
    expectGeneratedRow(q, 5);

    // Fewer rows, other values in the same places: written over the first chunks,
    // nothing taken, the rest handed to the pool.
    openGenerated(q, 10, -1, true);
    ASSERT_EQ(q.rowCount(), 10);
    EXPECT_EQ(q.lastFetch().chunksFromSystem, 0);
    EXPECT_EQ(q.lastFetch().chunksReused, 0);
    EXPECT_LT(q.memoryUsage(), full);
    for (int r = 5; r < 15; ++r) expectGeneratedRow(q, r % 10, 9 - r % 10);
    EXPECT_THROW(q.at(10, 0).asInt(), DbError);   // nothing of the longer result shows through

    // More again: the chunks come back from the pool, not from the system.
    openGenerated(q, 60000);
    ASSERT_EQ(q.rowCount(), 60000);
    EXPECT_EQ(q.lastFetch().chunksFromSystem, 0);
    EXPECT_GT(q.lastFetch().chunksReused, 0);
    for (int r = 0; r < 60000; r += 7) expectGeneratedRow(q, r);

    // Nothing: a reopen that finds no row leaves an empty query.
    openGenerated(q, 0);
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
}

TEST_F(RowStorage, AFetchThatFailsHalfWayLeavesNoRowsAndTheQueryStillWorks) {
    Query q(db.conn(), qz::db::kStatementKey, kGenerated);
    openGenerated(q, 60000);
    EXPECT_THROW(openGenerated(q, 60000, 50000), DbError);   // division by zero at row 50,000
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(q.rowCount(), 0);
    EXPECT_EQ(q.memoryUsage(), 0);
    openGenerated(q, 60000);
    ASSERT_EQ(q.rowCount(), 60000);
    for (int r = 0; r < 60000; r += 13) expectGeneratedRow(q, r);
}

TEST_F(RowStorage, TextsAndBlobsLargerThanAChunk) {
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral(
        "create table qz_big (id integer not null primary key, s varchar(20), bin blob sub_type 0, memo blob sub_type 1)"));
    QByteArray binary(int(rowmem::LargeChunk) + 1, '\0');
    for (qsizetype i = 0; i < binary.size(); ++i) binary[i] = char(i * 31 + i / 4096);
    const QString memo = QStringLiteral("똠방각하 배차 메모 ").repeated(300000);   // about 5.7 MB in CP949
    struct Row {
        int id;
        QString s;
        QByteArray bin;   // null: NULL
        QString memo;     // null: NULL
    };
    const std::vector<Row> rows = {
        {1, QStringLiteral("앞"), QByteArray("\x01\x02", 2), QStringLiteral("짧은 메모")},
        {2, QStringLiteral("큰 그림"), binary, QString()},
        {3, QString(), QByteArray(), memo},
        {4, QStringLiteral("둘 다"), binary, memo},
        {5, QStringLiteral("뒤"), QByteArray(), QString()},
    };
    Query ins(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into qz_big (id, s, bin, memo) values (:id, :s, :bin, :memo)"));
    for (const Row &r : rows) {
        ins.bindInt(QStringLiteral("id"), r.id).bindBlob(QStringLiteral("bin"), r.bin);
        if (r.s.isNull()) ins.bindNull(QStringLiteral("s"));
        else ins.bind(QStringLiteral("s"), r.s);
        if (r.memo.isNull()) ins.bindNull(QStringLiteral("memo"));
        else ins.bindBlobText(QStringLiteral("memo"), r.memo);
        ins.exec();
    }

    // Each time into the chunks of the time before: a large row after small ones,
    // small rows after large ones, and the same again.
    Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("select id, s, bin, memo from qz_big where id >= :first order by id"));
    for (const int first : {5, 2, 1, 1, 3}) {
        SCOPED_TRACE(first);
        q.bindInt(QStringLiteral("first"), first).open();
        ASSERT_EQ(q.rowCount(), int(rows.size()) - first + 1);
        for (int i = q.rowCount() - 1; i >= 0; --i) {
            const Row &r = rows[size_t(i + first - 1)];
            SCOPED_TRACE(r.id);
            EXPECT_EQ(q.at(i, 3).isNull(), r.memo.isNull());
            EXPECT_EQ(q.at(i, 3).asText(), r.memo.isNull() ? QString() : r.memo);
            EXPECT_EQ(q.at(i, 0).asInt(), r.id);
            EXPECT_EQ(q.at(i, 1).isNull(), r.s.isNull());
            EXPECT_EQ(q.at(i, 1).asText(), r.s.isNull() ? QString() : r.s);
            EXPECT_EQ(q.at(i, 2).isNull(), r.bin.isNull());
            EXPECT_TRUE(q.at(i, 2).asBytes() == r.bin);
        }
    }
}

TEST_F(RowStorage, LongestTextsFillChunksThatHoldOnlyAFewRows) {
    // Each row may take 32 KB: the first chunk holds one, and every later row
    // must notice that what is left of its chunk is too little.
    const QString text = QStringLiteral("가").repeated(int(Query::MaxTextParamBytes / 2));
    Query q(db.conn(), qz::db::kStatementKey, QStringLiteral(
        "with recursive r(i) as (select 0 from rdb$database union all select i + 1 from r where i < 99) "
        "select cast(:T as varchar(32765)) as t, i, case when mod(i, 3) = 0 then null else cast(:T as varchar(32765)) end as again from r"));
    q.bind(QStringLiteral("T"), text).open();
    ASSERT_EQ(q.rowCount(), 100);
    for (int r = 0; r < 100; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(q.at(r, 1).asInt(), r);
        EXPECT_EQ(q.at(r, 0).asText(), text);
        EXPECT_EQ(q.at(r, 2).isNull(), r % 3 == 0);
        EXPECT_EQ(q.at(r, 2).asText(), r % 3 == 0 ? QString() : text);
    }
}

TEST_F(RowStorage, ThePoolKeepsNoMoreThanItsLimit) {
    const size_t limit = rowmem::retainLimit();
    struct Restore {
        size_t limit;
        ~Restore() { rowmem::setRetainLimit(limit); }
    } restore{limit};
    rowmem::setRetainLimit(rowmem::LargeChunk);
    EXPECT_LE(rowmem::counts().retainedBytes, rowmem::LargeChunk);
    const qint64 returned = rowmem::counts().returnedToSystem;
    {
        Query q(db.conn(), qz::db::kStatementKey, kGenerated);
        openGenerated(q, 60000);
        ASSERT_EQ(q.rowCount(), 60000);
        expectGeneratedRow(q, 59999);
    }
    EXPECT_LE(rowmem::counts().retainedBytes, rowmem::LargeChunk);
    EXPECT_GT(rowmem::counts().returnedToSystem, returned);

    // What was kept serves the next query as well as fresh memory does.
    Query q(db.conn(), qz::db::kStatementKey, kGenerated);
    openGenerated(q, 30000);
    ASSERT_EQ(q.rowCount(), 30000);
    for (int r = 0; r < 30000; r += 11) expectGeneratedRow(q, r);
}
