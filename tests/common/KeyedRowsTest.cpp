#include "common/KeyedRows.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageBox.h"
#include "support/TempDb.h"

#include <QDate>
#include <gtest/gtest.h>

using qz::ui::MessageBox;

namespace {

// A client written the way the register windows write one, with their duplicate check.
KeyedRowSave clientSave(qz::db::Connection &conn, const QString &name) {
    KeyedRowSave save;
    save.table = QStringLiteral("Business");
    save.keyColumn = QStringLiteral("CUSTNO");
    save.insertSql = QStringLiteral("insert into Business (CUSTNO, CARNO) values (:CUSTNO, :CARNO)");
    save.updateSql = QStringLiteral("update Business set CARNO=:CARNO where CUSTNO=:CUSTNO");
    save.bind = [name](qz::db::Query &q) { q.bind(QStringLiteral("CARNO"), name); };
    save.check = [&conn, name] {
        qz::db::Query q(conn, QStringLiteral("select count(*) from Business where CARNO=:CARNO"));
        q.bind(QStringLiteral("CARNO"), name);
        q.open();
        return q.field(0).asInt() > 0 ? QStringLiteral("같은 이름의 거래처가 있습니다.") : QString();
    };
    return save;
}

QStringList clients(qz::db::Connection &conn) {
    qz::db::Query q(conn, QStringLiteral("select CUSTNO || ':' || CARNO from Business order by CUSTNO"));
    q.open();
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r) out << q.at(r, 0).asText();
    return out;
}

// The register's writes say what happened and show nothing: the window does.
TEST(KeyedRows, AWriteReturnsTheKeyOrWhyNothingWasWritten) {
    MessageBox::Script script;
    qz::test::TempDb db;
    qz::db::Connection &c = db.conn();
    const QString first = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("-00001");
    const auto write = [&](const QString &name, const QString &loaded) {
        qz::db::Transaction t(c);
        const KeyedRowWrite w = WriteKeyedRow(c, clientSave(c, name), loaded);
        t.commit();
        return w;
    };

    KeyedRowWrite w = write(QStringLiteral("대한건설"), QString());
    EXPECT_EQ(w.key, first);
    EXPECT_TRUE(w.refusal.isEmpty());

    w = write(QStringLiteral("대한건설"), QString());
    EXPECT_TRUE(w.key.isEmpty());
    EXPECT_EQ(w.refusal, QStringLiteral("같은 이름의 거래처가 있습니다."));
    EXPECT_FALSE(w.gone);

    w = write(QStringLiteral("민국건설"), first);
    EXPECT_EQ(w.key, first);
    EXPECT_EQ(clients(c), QStringList{first + QStringLiteral(":민국건설")});

    w = write(QStringLiteral("만세건설"), QStringLiteral("2001-01-01-00001"));
    EXPECT_TRUE(w.key.isEmpty());
    EXPECT_TRUE(w.gone);
    EXPECT_EQ(w.refusal, QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다."));
    EXPECT_EQ(clients(c), QStringList{first + QStringLiteral(":민국건설")});

    EXPECT_TRUE(RemoveKeyedRow(c, QStringLiteral("Business"), QStringLiteral("CUSTNO"), first));
    EXPECT_FALSE(RemoveKeyedRow(c, QStringLiteral("Business"), QStringLiteral("CUSTNO"), first));
    EXPECT_TRUE(clients(c).isEmpty());
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

} // namespace
