#include "registers/CodeRows.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageBox.h"
#include "support/TempDb.h"

#include <gtest/gtest.h>

#include <functional>

using qz::ui::MessageBox;

namespace {

const QString kFail = QStringLiteral("중복된 이름을 입력하였거나 저장중 오류가 발생하였습니다.");
const QString kGone = QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 저장할 수 없습니다.\r\r"
                                     "화면을 최근 자료로 갱신 하겠습니다.");

const CodeTable kWorkTimes{QStringLiteral("CarGubun"), QStringLiteral("GUBUN"), QStringLiteral("GUBUN")};
const CodeTable kRepairs{QStringLiteral("CarRepair"), QStringLiteral("DOCUMENT"), QStringLiteral("AUTOINC")};
const CodeTable kFuel{QStringLiteral("Oil"), QStringLiteral("OIL"), QStringLiteral("OIL")};
const CodeTable kShops{QStringLiteral("CarFixCom"), QStringLiteral("DOCUMENT"), QStringLiteral("DOCUMENT")};

QStringList rowsOf(qz::db::Connection &conn, const QString &sql) {
    qz::db::Query q(conn, sql);
    q.open();
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r) out << q.at(r, 0).asText().trimmed();
    return out;
}

// The code-list writes say what happened and show nothing: the window does.
TEST(CodeRows, AWriteReturnsTheKeyOrWhyNothingMayStay) {
    struct Case {
        const char *what;
        std::function<void(qz::db::Connection &)> before;
        CodeTable table;
        CodeSave save;
        QString key, refusal;
        QString rowsSql;
        QStringList rowsAfter;   // after the commit, or after the rollback that follows a refusal
    };
    MessageBox::Script script;
    const QString autoinc = QStringLiteral("select DOCUMENT from CarRepair order by AUTOINC");
    const Case cases[] = {
        {"a new row keyed by the database", {}, kRepairs, {QStringLiteral("엔진 오일 교환"), {}, {}, kFail, {}}, QStringLiteral("1"),
         {}, autoinc, {QStringLiteral("엔진 오일 교환")}},
        {"a name another row holds, trailing blanks apart",
         [](qz::db::Connection &c) { c.executeRaw(QStringLiteral("insert into Oil (OIL, DANGA) values ('LPG', 900)")); }, kFuel,
         {QStringLiteral("LPG "), {{QStringLiteral("DANGA"), QStringLiteral("1650.5")}}, {}, kFail, {}}, {}, kFail,
         QStringLiteral("select OIL || ':' || DANGA from Oil"), {QStringLiteral("LPG:900.00")}},
        {"a loaded row renamed (keyed by its name)",
         [](qz::db::Connection &c) { c.executeRaw(QStringLiteral("insert into CarGubun (GUBUN) values ('오전')")); }, kWorkTimes,
         {QStringLiteral("오후"), {}, QStringLiteral("오전"), kFail, {}}, QStringLiteral("오후"), {},
         QStringLiteral("select GUBUN from CarGubun"), {QStringLiteral("오후")}},
        {"a loaded row deleted meanwhile", {}, kWorkTimes, {QStringLiteral("오후"), {}, QStringLiteral("오전"), kFail, {}}, {}, kGone,
         QStringLiteral("select GUBUN from CarGubun"), {}},
        {"a key two rows of an older database share",
         [](qz::db::Connection &c) {
             c.executeRaw(QStringLiteral("alter table CarFixCom drop constraint PK_CARFIXCOM"));
             c.executeRaw(QStringLiteral("insert into CarFixCom (DOCUMENT, TEL) values ('한길정비', '1')"));
             c.executeRaw(QStringLiteral("insert into CarFixCom (DOCUMENT, TEL) values ('한길정비', '2')"));
         },
         kShops, {QStringLiteral("새길정비"), {}, QStringLiteral("한길정비"), kFail, {}}, {}, kFail,
         QStringLiteral("select DOCUMENT || TEL from CarFixCom order by TEL"), {QStringLiteral("한길정비1"), QStringLiteral("한길정비2")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        qz::test::TempDb db;
        if (c.before) c.before(db.conn());
        CodeRowWrite w;
        {
            qz::db::Transaction t(db.conn());
            w = WriteCodeRow(db.conn(), c.table, c.save, {});
            if (w.refusal.isEmpty()) t.commit();
        }
        EXPECT_EQ(w.key, c.key);
        EXPECT_EQ(w.refusal, c.refusal);
        EXPECT_EQ(rowsOf(db.conn(), c.rowsSql), c.rowsAfter);
    }
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

TEST(CodeRows, ARemoveSaysWhetherExactlyOneRowWent) {
    qz::test::TempDb db;
    db.conn().executeRaw(QStringLiteral("insert into CarGubun (GUBUN) values ('오전')"));
    const auto remove = [&](const QString &key) {
        qz::db::Transaction t(db.conn());
        const bool gone = RemoveCodeRow(db.conn(), kWorkTimes, key, {});
        if (gone) t.commit();
        return gone;
    };
    EXPECT_TRUE(remove(QStringLiteral("오전")));
    EXPECT_FALSE(remove(QStringLiteral("오전")));
    EXPECT_TRUE(rowsOf(db.conn(), QStringLiteral("select GUBUN from CarGubun")).isEmpty());
}

} // namespace
