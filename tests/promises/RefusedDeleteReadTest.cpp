// A register's delete refused over another PC's change reads the window's list again once:
// the refusal has the list read (the row as the other PC left it), and nothing reads it a
// second time on the way. Counted where the reads happen, by the database itself: the rows
// of the list's table that the program's connection read (its monitoring tables), a list
// of N rows read once being N of them.

#include "SavingWindows.h"

#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/key/StatementKey.h"

#include <QPointer>

#include <functional>

namespace {

using qz::test::SavingWindow;
using qz::test::SavingWindowsFixture;

struct RegisterListOfDelete {
    const char *className;
    const char *what;    // as the table of writing windows names the case
    const char *table;   // the table the list shows
    // The statement of one more row of that table, the n-th.
    std::function<QString(int n)> anotherRow;
};

void PrintTo(const RegisterListOfDelete &r, std::ostream *os) { *os << r.className << ' ' << r.what; }

QString numberedRow(const char *format, int n) {
    return QString::fromUtf8(format).arg(n, 3, 10, QLatin1Char('0'));
}

const RegisterListOfDelete kRegisterLists[] = {
    {"TFmBusiness", "", "BUSINESS",
     [](int n) { return numberedRow("insert into Business (CUSTNO, CARNO) values ('2024-01-01-%1', '거래처%1')", n); }},
    {"TFmCarAdd", "vehicles", "CAR", [](int n) { return numberedRow("insert into Car (CARNO) values ('서울%1')", n); }},
    {"TFmAddConsul", "operators", "CONSULTANT",
     [](int n) { return numberedRow("insert into CONSULTANT (NAME, USERNO) values ('기사%1', 'KIM')", n); }},
    {"TFmID", "", "USERID",
     [](int n) { return numberedRow("insert into USERID (ID, PASS, USERNAME, GUBUN) values ('U%1', 'x', '사용자', 'A급 사용자')", n); }},
    {"TFmCarGubun", "", "CARGUBUN", [](int n) { return numberedRow("insert into CarGubun (GUBUN) values ('구분%1')", n); }},
};

// More rows than the delete itself reads (its own row, once or twice), so that the reads
// of the list stand out whole.
constexpr int kMoreListRows = 20;

class RefusedDeleteReadTest : public SavingWindowsFixture, public ::testing::WithParamInterface<RegisterListOfDelete> {
protected:
    // The rows of the table the connection of the attachment has read so far.
    qint64 rowsRead(qint64 attachment, const char *table) {
        return stored(QStringLiteral("select coalesce(sum(r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS), 0) "
                                     "from MON$ATTACHMENTS a join MON$TABLE_STATS t on t.MON$STAT_ID = a.MON$STAT_ID "
                                     "join MON$RECORD_STATS r on r.MON$STAT_ID = t.MON$RECORD_STAT_ID "
                                     "where a.MON$ATTACHMENT_ID = %1 and t.MON$TABLE_NAME = '%2'")
                          .arg(attachment)
                          .arg(QLatin1String(table)))
            .toLongLong();
    }
    qint64 programsAttachment() {
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("select current_connection from rdb$database"));
        q.open();
        return q.field(0).asInt();
    }
};

TEST_P(RefusedDeleteReadTest, ReadsTheListOnce) {
    const RegisterListOfDelete &r = GetParam();
    SavingWindow c;
    for (const SavingWindow &s : qz::test::RegisterSavingWindows())
        if (QLatin1String(s.className) == QLatin1String(r.className) && QLatin1String(s.what) == QLatin1String(r.what)) c = s;
    ASSERT_TRUE(c.remove.exists() && c.list) << "no delete from a list in the table of writing windows";
    for (int n = 1; n <= kMoreListRows; ++n) exec(r.anotherRow(n));

    const QPointer<QWidget> window = openReadyToWrite(c, c.remove);
    ASSERT_NE(window, nullptr);
    const QPointer<qz::ui::DataGrid> grid = qobject_cast<qz::ui::DataGrid *>(child(window, c.list));
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->rowCount(), kMoreListRows);
    const qint64 attachment = programsAttachment();
    focusWrite(window, c.remove);

    otherPcRuns(c.otherPcChanges);
    const qint64 before = rowsRead(attachment, r.table);
    const QStringList said = clickWrite(window, c.remove);
    const qint64 read = rowsRead(attachment, r.table) - before;
    EXPECT_EQ(said.join(u'|').toStdString(), qz::db::RowChangedText(qz::db::RowPurpose::Delete).toStdString());
    ASSERT_TRUE(stillThere(window, c));
    const int rows = grid->rowCount();
    EXPECT_EQ(read / rows, 1) << read << " rows of " << r.table << " read, the list holding " << rows;
}

INSTANTIATE_TEST_SUITE_P(Registers, RefusedDeleteReadTest, ::testing::ValuesIn(kRegisterLists),
                         [](const ::testing::TestParamInfo<RegisterListOfDelete> &info) {
                             std::string name = info.param.className;
                             if (*info.param.what) name += std::string("_") + info.param.what;
                             return name;
                         });

} // namespace
