#include "DispatchFixture.h"

#include "dispatch/FmCarRun.h"
#include "dispatch/FmCarRunEdit.h"
#include "dispatch/MainForm.h"
#include "platform/db/RowVersion.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MoneyEdit.h"
#include "support/TempDb.h"

#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using qz::db::RowChangedText;
using qz::db::RowPurpose;
using qz::test::kDay;
using qz::ui::MessageBox;

namespace {

const QString kOwnNo = u"123-45-67891"_s;
const QString kClientNo = u"606-86-12346"_s;
const QString kSaveQuestion = u"입력한 자료를 저장 하겠습니까?"_s;

// Two PCs on one database: this PC's dispatch windows, each showing a row it loaded, and
// another PC (a second attachment to the same file) that changes the row and commits
// meanwhile. A save or delete of the row as loaded must not go over that change unseen.
class LoadedRowSaveTest : public qz::test::DispatchFixture {
protected:
    void SetUp() override {
        app.loginAs(u"KIM"_s, u"HI"_s);
        makeClient(u"대한건설"_s, u"2026-01-02-00001"_s);
        other.setParams(qz::test::embeddedParams(app.databaseFile()));
        other.connect();
    }
    void TearDown() override {
        delete daily.data();
        delete editor.data();
        delete invoice.data();
        other.disconnect();
        DispatchFixture::TearDown();
    }

    // The other PC's change, committed at once.
    void otherPcWrites(const QString &sql) { qz::db::Query(other, qz::db::kStatementKey, sql).exec(); }

    QString text(const QString &sql) { return app.scalar(sql).trimmed(); }

    // The daily window on the test's day, in front.
    void openDaily() {
        delete daily.data();
        daily = new TFmCarRun;
        daily->resize(1300, 800);
        daily->DeStartDay->setDateText(kDay);
        daily->show();
        QApplication::setActiveWindow(daily);
        ASSERT_TRUE(QTest::qWaitForWindowActive(daily));
    }

    qz::db::Connection other;
    QPointer<TFmCarRun> daily;
    QPointer<TFmCarRunEdit> editor;
    QPointer<TMainForm> invoice;
};

// One kind of window: how it is opened on the row, how this PC types into its field and
// saves, what a save says, and where each PC's change lands in the row.
struct WindowCase {
    const char *name;
    std::function<void()> open;              // the row made and loaded into the window's fields
    std::function<QLineEdit *()> field;       // the field this PC changes
    std::function<void()> save;
    QStringList saved;                        // what a save that goes through says
    std::function<void()> reopen;             // the editor closes after a save: opened again on the row
    QString otherPcSql;                       // the other PC's change of another column
    std::function<QString()> mine, theirs;    // the two columns as stored
    std::function<void()> reload;             // the row as the other PC left it, into the fields
    std::function<void()> remove;             // a delete of the loaded row, where the window has one
    std::function<int()> rows;
};

TEST_F(LoadedRowSaveTest, ASaveOrDeleteOverARowAnotherPcChangedSinceItWasLoadedIsRefused) {
    qint64 id = 0;
    const auto dispatchRow = [&] {
        exec(u"delete from CarMile"_s);
        id = makeDispatch(kDay, u"대한건설"_s, 1000);
    };
    const auto openDailyOnTheRow = [&] {
        ASSERT_NO_FATAL_FAILURE(openDaily());
        ASSERT_EQ(daily->Panel3->LoadedId(), id);
    };
    const auto openEditor = [&] {
        delete editor.data();
        editor = new TFmCarRunEdit(id);
        editor->show();
        QApplication::setActiveWindow(editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        ASSERT_EQ(editor->Panel3->LoadedId(), id);
    };
    const auto openInvoice = [&] {
        delete invoice.data();
        TaxInvoiceOpening o;
        o.supplier = {kOwnNo, u"대한중기(주)"_s, u"김대표"_s, QString(), QString(), QString()};
        o.recipient = {kClientNo, u"동해토건"_s, u"이사장"_s, QString(), QString(), QString()};
        o.date = QDate(2009, 3, 5);
        o.billedTotal = 1050;
        o.vatSeparate = false;
        invoice = new TMainForm(o);
        invoice->setModal(false);
        invoice->show();
        QApplication::setActiveWindow(invoice);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(invoice));
    };
    const auto storedInvoice = [&](const char *column) {
        return text(u"select %1 from taxmain"_s.arg(QLatin1String(column)));
    };

    const WindowCase cases[] = {
        {"the daily dispatch window",
         [&] {
             dispatchRow();
             openDailyOnTheRow();
         },
         [&] { return daily->Panel3->edSmBigo; },
         [&] { click(daily->Panel3->BtnESave); },
         {},
         {},
         u"update CarMile set JobDetail='다른 PC의 작업내용'"_s,
         [&] { return text(u"select SmBigo from CarMile"_s); },
         [&] { return text(u"select JobDetail from CarMile"_s); },
         // Chosen again from its list, which the refusal read again.
         [&] { loadRow(daily->GridCarFix, id); },
         {},
         [&] { return app.count(u"CarMile"_s); }},
        {"the dispatch record editor",
         [&] {
             dispatchRow();
             openEditor();
         },
         [&] { return editor->Panel3->edSmBigo; },
         [&] { click(editor->BtnESave); },
         {u"수정하였습니다."_s},
         [&] { openEditor(); },
         u"update CarMile set JobDetail='다른 PC의 작업내용'"_s,
         [&] { return text(u"select SmBigo from CarMile"_s); },
         [&] { return text(u"select JobDetail from CarMile"_s); },
         [&] { QTest::keyClick(editor->Panel3->edTon, Qt::Key_F2); },
         {},
         [&] { return app.count(u"CarMile"_s); }},
        {"a stored tax invoice",
         [&] {
             exec(u"delete from taxmain"_s);
             openInvoice();
             // Stored once, so that the window shows a stored invoice.
             MessageBox::Script::queueYes();
             invoice->ToolButton2->click();
             ASSERT_EQ(app.count(u"taxmain"_s), 1);
             MessageBox::Script::clear();
         },
         [&] { return invoice->t_remark; },
         [&] {
             MessageBox::Script::queueYes();
             invoice->ToolButton2->click();
         },
         {kSaveQuestion},
         {},
         u"update taxmain set t_president='다른 PC의 대표'"_s,
         [&] { return storedInvoice("t_remark"); },
         [&] { return storedInvoice("t_president"); },
         // Found again on the history page.
         [&] {
             QTest::keyClick(invoice->t_remark, Qt::Key_L, Qt::ControlModifier);
             QTest::mouseClick(invoice->ToolButton6, Qt::LeftButton);
             invoice->DBGridEh1->setCurrentRow(1);
             invoice->DBGridEh1->view()->setFocus();
             QTest::keyClick(invoice->DBGridEh1->view(), Qt::Key_Return);
             ASSERT_EQ(invoice->PageControl1->currentWidget(), invoice->TabSheet1);
         },
         [&] {
             MessageBox::Script::queueYes();
             invoice->ToolButton4->click();
         },
         [&] { return app.count(u"taxmain"_s); }},
    };

    for (const WindowCase &c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox::Script::clear();
        c.open();
        ASSERT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();

        // Saved, then saved again with nothing in between: both go through.
        for (const QString &typed : {u"첫 비고"_s, u"둘째 비고"_s}) {
            if (c.reopen && typed != u"첫 비고"_s) c.reopen();
            MessageBox::Script::clear();
            type(c.field(), typed);
            c.save();
            EXPECT_EQ(shown(), c.saved);
            EXPECT_EQ(c.mine(), typed);
        }
        if (c.reopen) c.reopen();

        // The other PC changes another column of the row this PC shows as it loaded it.
        otherPcWrites(c.otherPcSql);
        MessageBox::Script::clear();
        type(c.field(), u"셋째 비고"_s);
        c.save();
        QStringList refused = c.saved.mid(0, c.saved.contains(kSaveQuestion) ? 1 : 0);
        refused << RowChangedText(RowPurpose::Change);
        ASSERT_EQ(shown(), refused);
        EXPECT_EQ(c.mine(), u"둘째 비고"_s) << "nothing is written";
        EXPECT_TRUE(c.theirs().startsWith(u"다른 PC"_s)) << "the other PC's change stays";
        EXPECT_EQ(c.field()->text(), u"셋째 비고"_s) << "what was typed stays";
        qz::test::settle();
        EXPECT_EQ(c.field()->text(), u"셋째 비고"_s) << "a refresh leaves what was typed";

        if (c.remove) {
            MessageBox::Script::clear();
            c.remove();
            ASSERT_TRUE(shown().contains(RowChangedText(RowPurpose::Delete))) << shown().join(u'|').toStdString();
            EXPECT_EQ(c.rows(), 1);
            EXPECT_EQ(c.field()->text(), u"셋째 비고"_s);
        }

        // Loaded again, the row as the other PC left it is saved over.
        MessageBox::Script::clear();
        c.reload();
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        type(c.field(), u"넷째 비고"_s);
        c.save();
        EXPECT_EQ(shown(), c.saved);
        EXPECT_EQ(c.mine(), u"넷째 비고"_s);
        EXPECT_TRUE(c.theirs().startsWith(u"다른 PC"_s));
        EXPECT_EQ(c.rows(), 1);
    }
}

// The case as the office met it: two PCs show the same row of the day; the first
// saves its work description, the second its remark over the row as it loaded it.
TEST_F(LoadedRowSaveTest, TheSecondPcsRemarkDoesNotWipeTheFirstPcsWorkDescription) {
    const qint64 id = makeDispatch(kDay, u"대한건설"_s, 1000);
    ASSERT_NO_FATAL_FAILURE(openDaily());
    ASSERT_EQ(daily->Panel3->LoadedId(), id);

    otherPcWrites(u"update CarMile set JobDetail='철골 양중' where ID=%1"_s.arg(id));
    type(daily->Panel3->edSmBigo, u"오후 작업"_s);
    click(daily->Panel3->BtnESave);
    ASSERT_EQ(shown(), QStringList{RowChangedText(RowPurpose::Change)});
    EXPECT_EQ(dbRow(id)->JobDetail, u"철골 양중"_s);
    EXPECT_EQ(dbRow(id)->SmBigo, QString());
    EXPECT_EQ(daily->Panel3->edSmBigo->text(), u"오후 작업"_s);
    // The list shows the first PC's work description; chosen again, it is saved with the remark.
    const int row = daily->GridCarFix->model()->rowOfKey(QString::number(id));
    EXPECT_EQ(daily->GridCarFix->model()->field(row, u"JOBDETAIL"_s).asText(), u"철골 양중"_s);
}

} // namespace

// The same PC: the daily window holds typed input over a row that the statistics window's
// record editor then saves. The daily window's save is refused all the same (it would go
// over that save unseen), and says the row was changed in another window of this program.
TEST_F(LoadedRowSaveTest, ARowSavedInAnotherWindowOfThisProgramIsToldSo) {
    const qint64 id = makeDispatch(kDay, u"대한건설"_s, 1000);
    ASSERT_NO_FATAL_FAILURE(openDaily());
    ASSERT_EQ(daily->Panel3->LoadedId(), id);
    type(daily->Panel3->edSmBigo, u"일일 비고"_s);

    editor = new TFmCarRunEdit(id);
    editor->show();
    QApplication::setActiveWindow(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    ASSERT_EQ(editor->Panel3->LoadedId(), id);
    type(editor->Panel3->EdJobDetail, u"편집창 작업내용"_s);
    click(editor->BtnESave);
    ASSERT_EQ(shown(), QStringList{u"수정하였습니다."_s});
    delete editor.data();
    qz::test::settle();

    MessageBox::Script::clear();
    QApplication::setActiveWindow(daily);
    ASSERT_TRUE(QTest::qWaitForWindowActive(daily));
    ASSERT_EQ(daily->Panel3->edSmBigo->text(), u"일일 비고"_s) << "the typed input stays over the refresh";
    click(daily->Panel3->BtnESave);
    EXPECT_EQ(shown(), QStringList{RowChangedText(RowPurpose::Change, qz::db::ChangedBy::ThisProgram)});
    EXPECT_EQ(dbRow(id)->JobDetail, u"편집창 작업내용"_s);
    EXPECT_EQ(dbRow(id)->SmBigo, QString());
    EXPECT_EQ(daily->Panel3->edSmBigo->text(), u"일일 비고"_s);
}
