/*
 * Checks the company-record and status-board data functions on the fixture database. The own firm
 * is a single CarUser row whose saves are checked against the RowVersion the caller loaded.
 * Issuing firms sit in CarUserList under date-and-sequence keys, with their registration number
 * allowed only once, and the board keeps one CarMemo text whose line breaks survive a round trip.
 * Rows are read back with app.rows as '|'-joined texts.
 */
#include "RegisterKit.h"

#include "platform/os/Today.h"
#include "platform/db/DbError.h"
#include "data/registers/CompanyRecords.h"
#include "data/registers/StatusBoard.h"
#include "support/AppFixture.h"
#include "platform/db/key/StatementKey.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

class CompanyRecordsTest : public ::testing::Test {
protected:
    qz::db::Connection &conn() { return app.conn(); }
    QStringList rows(const QString &sql) { return app.rows(sql); }
    // Builds a record with fixed fields; the representative is padded with blanks so the tests can
    // see trimming.
    static CompanyRecord firm(const QString &name, const QString &number, const QByteArray &seal = {}) {
        CompanyRecord f;
        f.tradeName = name;
        f.registrationNo = number;
        f.representative = QStringLiteral(" 홍길동 ");
        f.zipCode = QStringLiteral("12345");
        f.bankAccount = QStringLiteral("국민 123-45");
        f.businessItem = QStringLiteral("중기");
        f.seal = seal;
        return f;
    }
    static const QString columns() {
        // The trailing comma lets callers append the last column. An empty text is stored as ''
        // rather than NULL, so BEONINNO reads back empty, not '-'.
        return QStringLiteral("SANGHO, SAUPNO, DAEPYO, ZIPCODE, JUSO2, JONGMOK, coalesce(BEONINNO, '-'), ");
    }

    qz::test::AppFixture app;
};

TEST_F(CompanyRecordsTest, TheOwnFirmIsOneRowWrittenWhole) {
    const QString sql = QStringLiteral("select ") + columns() + QStringLiteral("coalesce(STAMP, '-') from CarUser");
    // Saves inside a transaction and returns the version written, which the next save passes as
    // the version it loaded.
    const auto store = [&](const CompanyRecord &f, qz::db::RowVersion loaded) {
        qz::db::Transaction t(conn());
        SetOwnFirm(conn(), f, loaded);
        const qz::db::RowVersion written = qz::db::WrittenVersion(conn());
        t.commit();
        return written;
    };
    // RowVersion::none() states that the table was read and held no row.
    const qz::db::RowVersion first = store(firm(QStringLiteral(" 한빛중기 "), QStringLiteral("606-86-12346"), QByteArray("GIF89a")),
                                                  qz::db::RowVersion::none());
    EXPECT_EQ(rows(sql), QStringList{QStringLiteral("한빛중기|606-86-12346|홍길동|12345|국민 123-45|중기||GIF89a")})
        << "texts trimmed, empty ones stored empty";
    // Saving with the version from the first save replaces the row; a record without a seal stores
    // NULL, shown as '-'.
    store(firm(QStringLiteral("한빛중기(주)"), QStringLiteral("606-86-12346")), first);
    EXPECT_EQ(rows(sql), QStringList{QStringLiteral("한빛중기(주)|606-86-12346|홍길동|12345|국민 123-45|중기||-")})
        << "still one row; no seal is NULL";

    // Saved as if no row was there (a window that found the table empty): the row another
    // save added meanwhile stays as it is. That save was this connection's own (another
    // window of this program), and the refusal says so.
    try {
        // Claims no row was there while one exists: refused with a row-changed DbError naming this
        // program as the changer.
        store(firm(QStringLiteral("두리중기"), QStringLiteral("111-11-11111")), qz::db::RowVersion::none());
        ADD_FAILURE() << "written over a row it never saw";
    } catch (const qz::db::DbError &e) {
        EXPECT_TRUE(e.isRowChanged());
        EXPECT_EQ(e.message(), qz::db::RowChangedText(qz::db::RowPurpose::Change, qz::db::ChangedBy::ThisProgram));
    }
    EXPECT_EQ(rows(sql), QStringList{QStringLiteral("한빛중기(주)|606-86-12346|홍길동|12345|국민 123-45|중기||-")});

    // Saved by a window that could not read the table at all (the server was away): it
    // knows of no row and of no missing one, and writes nothing, over a row or beside it.
    for (const bool rowThere : {true, false}) {
        SCOPED_TRACE(rowThere ? "a row there" : "no row");
        // The second pass empties the table first, so the refusal is checked both beside and over
        // a row.
        if (!rowThere) qz::db::Query(conn(), qz::db::kStatementKey, QStringLiteral("delete from CarUser")).exec();
        const QStringList before = rows(sql);
        try {
            // A default RowVersion, unlike none(), means the table was never read; the save is
            // refused with RowUnreadText either way.
            store(firm(QStringLiteral("두리중기"), QStringLiteral("111-11-11111")), {});
            ADD_FAILURE() << "written by a window that never read the table";
        } catch (const qz::db::DbError &e) {
            EXPECT_TRUE(e.isRowChanged());
            EXPECT_EQ(e.message(), qz::db::RowUnreadText());
        }
        EXPECT_EQ(rows(sql), before);
    }
}

TEST_F(CompanyRecordsTest, FurtherCompanyNamesAreKeyedAndKeepTheirNumbersOnce) {
    const QString sql = QStringLiteral("select SEQNO, SANGHO, SAUPNO, coalesce(STAMP, '-') from CarUserList order by SEQNO");
    // Pinning today makes the keys predictable: the date followed by a five-digit sequence, 00001
    // then 00002.
    const qz::os::FixedToday day(QDate(2026, 4, 30));
    const QString today = QStringLiteral("2026-04-30");
    const QString first = today + QStringLiteral("-00001"), second = today + QStringLiteral("-00002");
    {
        qz::db::Transaction t(conn());
        EXPECT_EQ(AddIssuingFirm(conn(), firm(QStringLiteral("한빛"), QStringLiteral("111-11-11111"))), first);
        EXPECT_EQ(AddIssuingFirm(conn(), firm(QStringLiteral("두리"), QStringLiteral("222-22-22222"), "PNG")), second);
        t.commit();
    }
    EXPECT_EQ(rows(sql), (QStringList{first + QStringLiteral("|한빛|111-11-11111|-"),
                                     second + QStringLiteral("|두리|222-22-22222|PNG")}));
    // The number another row has, in any letter case; the row itself does not count.
    EXPECT_EQ(FindIssuingFirmNumber(conn(), QStringLiteral("111-11-11111"), QString()), QStringLiteral("111-11-11111"));
    // The row's own key is excluded, so its own number does not count.
    EXPECT_FALSE(FindIssuingFirmNumber(conn(), QStringLiteral("111-11-11111"), first));
    EXPECT_FALSE(FindIssuingFirmNumber(conn(), QStringLiteral("333-33-33333"), QString()));
    {
        qz::db::Transaction t(conn());
        const CompanyRecord taken = firm(QStringLiteral("또"), QStringLiteral("111-11-11111"));
        // A registration number already in the list is refused on add and on change alike; the
        // transaction is not committed.
        EXPECT_THROW(AddIssuingFirm(conn(), taken), qz::db::DbError) << "a registration number the list has";
        EXPECT_THROW(ChangeIssuingFirm(conn(), second, {}, taken), qz::db::DbError);
    }
    {
        qz::db::Transaction t(conn());
        EXPECT_TRUE(ChangeIssuingFirm(conn(), second, {}, firm(QStringLiteral("두리상사"), QStringLiteral("222-22-22222"))));
        // A key with no row returns false instead of throwing.
        EXPECT_FALSE(ChangeIssuingFirm(conn(), QStringLiteral("2026-03-10-00009"), {},
                                       firm(QStringLiteral("없음"), QStringLiteral("9"))))
            << "deleted on another PC";
        t.commit();
    }
    EXPECT_EQ(rows(sql), (QStringList{first + QStringLiteral("|한빛|111-11-11111|-"),
                                     second + QStringLiteral("|두리상사|222-22-22222|-")}));
    {
        qz::db::Transaction t(conn());
        EXPECT_TRUE(DeleteIssuingFirm(conn(), first, {}));
        // The second delete finds nothing and returns false.
        EXPECT_FALSE(DeleteIssuingFirm(conn(), first, {}));
        t.commit();
    }
    EXPECT_EQ(rows(sql), QStringList{second + QStringLiteral("|두리상사|222-22-22222|-")});
}

TEST_F(CompanyRecordsTest, TheStatusBoardKeepsItsLineBreaksAndItsFirstRow) {
    // An empty board reads as std::nullopt.
    EXPECT_FALSE(ReadBoard(conn()));
    const qint64 key = AddBoard(conn(), QStringLiteral("[김]오전 배차\n[박]크레인 정비"));
    // A "\n" in the text is stored as "\r\n".
    EXPECT_EQ(regtest::scalar(conn(), QStringLiteral("select CarMent from CarMemo")),
              QStringLiteral("[김]오전 배차\r\n[박]크레인 정비"));
    // A second row an older database may hold does not count.
    qz::db::Query other(conn(), qz::db::kStatementKey, QStringLiteral("insert into CarMemo (CarMent) values ('다른 줄')"));
    other.exec();
    EXPECT_TRUE(ChangeBoard(conn(), key, QStringLiteral("새 내용\n")));
    const std::optional<BoardText> board = ReadBoard(conn());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->key, key);
    // Reading turns "\r\n" back into "\n" and returns the row with the key from AddBoard.
    EXPECT_EQ(board->text, QStringLiteral("새 내용\n"));
    EXPECT_EQ(rows(QStringLiteral("select CarMent from CarMemo order by SEQ_ID")),
              (QStringList{QStringLiteral("새 내용\r\n"), QStringLiteral("다른 줄")}))
        << "the second row is left as it is";
}

} // namespace
