/*
 * Checks the code-list row functions straight against a temporary database, apart from any window.
 * An add returns the new row's key, and a change returns the key or nothing when the loaded row is
 * gone. A name lookup ignores trailing blanks and the row being changed, and a key held by two
 * rows is neither changed nor deleted. Writes run inside a Transaction that each test commits or
 * leaves uncommitted; a MessageBox::Script records that these functions show no message.
 */
#include "data/registers/CodeRows.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageBox.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using qz::ui::MessageBox;

namespace {

QStringList rowsOf(qz::db::Connection &conn, const QString &sql) {
    qz::db::Query q(conn, qz::db::kStatementKey, sql);
    q.open();
    QStringList out;
    // Each value is trimmed, so padded columns compare as plain text.
    for (int r = 0; r < q.rowCount(); ++r) out << q.at(r, 0).asText().trimmed();
    return out;
}

// The code-list writes take values and say what happened; they show nothing: the window does.
TEST(CodeRows, AWriteReturnsTheKeyOrNothingForARowGone) {
    struct Case {
        const char *what;
        std::function<void(qz::db::Connection &)> before;
        CodeList list;
        CodeValues values;
        QString loadedKey;            // empty: an add
        // std::nullopt when no row had the loaded key.
        std::optional<QString> key;   // what the write returns
        QString rowsSql;
        QStringList rowsAfter;        // after the commit
    };
    MessageBox::Script script;
    // RepairContents rows are keyed by the database's AUTOINC value, the other lists by their
    // name.
    const Case cases[] = {
        {"a new row keyed by the database", {}, CodeList::RepairContents, {QStringLiteral("엔진 오일 교환"), {}, {}, {}}, {},
         QStringLiteral("1"), QStringLiteral("select AUTOINC || ':' || DOCUMENT from CarRepair"), {QStringLiteral("1:엔진 오일 교환")}},
        {"a new row keyed by its name, with its price as decimal text", {}, CodeList::FuelPrices,
         {QStringLiteral("LPG"), {}, {}, QStringLiteral("1650.5")}, {}, QStringLiteral("LPG"),
         QStringLiteral("select OIL || ':' || DANGA from Oil"), {QStringLiteral("LPG:1650.50")}},
        {"a shop with its phone and address", {}, CodeList::RepairShops,
         {QStringLiteral("한길정비"), QStringLiteral("02-1"), QStringLiteral("서울"), {}}, {}, QStringLiteral("한길정비"),
         QStringLiteral("select DOCUMENT || TEL || ADDR from CarFixCom"), {QStringLiteral("한길정비02-1서울")}},
        {"a loaded row renamed (keyed by its name)",
         [](qz::db::Connection &c) { c.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarGubun (GUBUN) values ('오전')")); },
         CodeList::WorkTimes, {QStringLiteral("오후"), {}, {}, {}}, QStringLiteral("오전"), QStringLiteral("오후"),
         QStringLiteral("select GUBUN from CarGubun"), {QStringLiteral("오후")}},
        {"a loaded row renamed (keyed by the database)",
         [](qz::db::Connection &c) { c.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarRepair (DOCUMENT) values ('타이어')")); },
         CodeList::RepairContents, {QStringLiteral("타이어 교체"), {}, {}, {}}, QStringLiteral("1"), QStringLiteral("1"),
         QStringLiteral("select AUTOINC || ':' || DOCUMENT from CarRepair"), {QStringLiteral("1:타이어 교체")}},
        {"a loaded row deleted meanwhile", {}, CodeList::WorkTimes, {QStringLiteral("오후"), {}, {}, {}}, QStringLiteral("오전"),
         std::nullopt, QStringLiteral("select GUBUN from CarGubun"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh database per case, so in both RepairContents cases the first row gets key "1".
        qz::test::TempDb db;
        if (c.before) c.before(db.conn());
        std::optional<QString> key;
        {
            qz::db::Transaction t(db.conn());
            // An empty loaded key selects an add; the add's key is wrapped so both branches yield
            // std::optional<QString>.
            key = c.loadedKey.isEmpty() ? std::optional<QString>(AddCodeRow(db.conn(), c.list, c.values))
                                        : ChangeCodeRow(db.conn(), c.list, c.loadedKey, {}, c.values);
            t.commit();
        }
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(rowsOf(db.conn(), c.rowsSql), c.rowsAfter);
    }
    // Nothing was shown across all six cases.
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

TEST(CodeRows, ANameIsFoundOnAnotherRowTrailingBlanksApart) {
    qz::test::TempDb db;
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into Oil (OIL, DANGA) values ('LPG', 900)"));
    // Returns the stored name of the matching row: "LPG " finds "LPG".
    EXPECT_EQ(FindCodeNamed(db.conn(), CodeList::FuelPrices, QStringLiteral("LPG ")), QStringLiteral("LPG"));
    // Passing the changed row's own key excludes it, so no other row is found.
    EXPECT_FALSE(FindCodeNamed(db.conn(), CodeList::FuelPrices, QStringLiteral("LPG"), QStringLiteral("LPG")))
        << "the row being changed does not count";
    EXPECT_FALSE(FindCodeNamed(db.conn(), CodeList::FuelPrices, QStringLiteral("경유")));
}

// A key that two rows of an older database share is no row to change or delete: the
// change is refused, the delete says so and the caller rolls it back.
TEST(CodeRows, AKeyTwoRowsShareIsNeitherChangedNorDeleted) {
    qz::test::TempDb db;
    qz::db::Connection &c = db.conn();
    // Without the primary key, two rows can share the name "한길정비".
    c.executeRaw(qz::db::kStatementKey, QStringLiteral("alter table CarFixCom drop constraint PK_CARFIXCOM"));
    c.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarFixCom (DOCUMENT, TEL) values ('한길정비', '1')"));
    c.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarFixCom (DOCUMENT, TEL) values ('한길정비', '2')"));
    const QString sql = QStringLiteral("select DOCUMENT || TEL from CarFixCom order by TEL");
    {
        qz::db::Transaction t(c);
        // The change throws DbError; the transaction is never committed, so nothing is kept.
        EXPECT_THROW(ChangeCodeRow(c, CodeList::RepairShops, QStringLiteral("한길정비"), {}, {QStringLiteral("새길정비"), {}, {}, {}}),
                     qz::db::DbError);
    }
    {
        qz::db::Transaction t(c);
        // The delete reports false instead of throwing.
        EXPECT_FALSE(DeleteCodeRow(c, CodeList::RepairShops, QStringLiteral("한길정비"), {}));
    }
    // Both rows are still there with their original TEL values.
    EXPECT_EQ(rowsOf(c, sql), (QStringList{QStringLiteral("한길정비1"), QStringLiteral("한길정비2")}));
}

TEST(CodeRows, ADeleteSaysWhetherExactlyOneRowWent) {
    qz::test::TempDb db;
    db.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarGubun (GUBUN) values ('오전')"));
    const auto remove = [&](const QString &key) {
        qz::db::Transaction t(db.conn());
        const bool gone = DeleteCodeRow(db.conn(), CodeList::WorkTimes, key, {});
        // Commits only when exactly one row went; the second call finds none and returns false.
        if (gone) t.commit();
        return gone;
    };
    EXPECT_TRUE(remove(QStringLiteral("오전")));
    EXPECT_FALSE(remove(QStringLiteral("오전")));
    EXPECT_TRUE(rowsOf(db.conn(), QStringLiteral("select GUBUN from CarGubun")).isEmpty());
}

} // namespace
