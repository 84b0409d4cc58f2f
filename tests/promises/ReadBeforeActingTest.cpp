// What a window could not read while the server was away is read before its next action
// once the server is back, whichever way the window learned that it shows something
// unread: a read in its constructor, a refresh, a check before a save, a search that gave
// up, its first show while the connection was known lost. Each case lets that way alone
// meet the lost server while another PC changes the rows, and the window's next action
// then works on the rows as they are now. The connection probe's reopen reads what is
// unread before its caller goes on.

#include "SavingWindows.h"

#include "platform/ui/Guarded.h"
#include "platform/ui/ItemCombo.h"
#include "platform/ui/WindowFront.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>

#include <algorithm>
#include <memory>

namespace {

using qz::test::SavingWindow;
using qz::test::SavingWindowsFixture;
using qz::test::settle;
using qz::test::WriteKind;
using qz::ui::MessageBox;

class ReadBeforeActing;

// One way a window learns it shows something unread, walked on a window where it occurs.
struct Way {
    const char *name;
    // The window shown with what it reads, and that way alone meeting the server away
    // (which stays away). Null where the window is opened once the server is back.
    std::function<QWidget *(ReadBeforeActing &)> meet;
    // What another PC writes while the server is away.
    QString otherPc;
    // Once the server is back, before the user's next action: the window as the user has
    // it then (default: as `meet` left it).
    std::function<QWidget *(ReadBeforeActing &, QWidget *)> back = {};
    // The next action, and what it finds.
    std::function<void(ReadBeforeActing &, QWidget *)> next;
};

void PrintTo(const Way &w, std::ostream *os) { *os << w.name; }

class ReadBeforeActing : public SavingWindowsFixture, public ::testing::WithParamInterface<Way> {
public:
    void TearDown() override {
        m_workspace.reset();
        SavingWindowsFixture::TearDown();
    }

    // The case of the table of writing windows that has the window's rows and moves.
    static SavingWindow caseOf(const char *className, const char *what = "") {
        const QList<SavingWindow> all = qz::test::AllSavingWindows();
        const auto found = std::find_if(all.begin(), all.end(), [&](const SavingWindow &c) {
            return QLatin1String(c.className) == QLatin1String(className) && QLatin1String(c.what) == QLatin1String(what);
        });
        EXPECT_NE(found, all.end()) << className << " " << what;
        return found == all.end() ? SavingWindow{} : *found;
    }

    // A window of the table, made (not yet shown) as the opener makes it.
    QWidget *make(const char *className, const qz::app::WindowArgs &args = {}) {
        QWidget *w = MakeTableWindow(QString::fromLatin1(className), args);
        EXPECT_NE(w, nullptr) << className;
        if (w) windows << w;
        return w;
    }
    // Shown in a workspace, as the main window shows it (its tab aside).
    QWidget *showInWorkspace(QWidget *w) {
        if (!w) return nullptr;
        if (!m_workspace) {
            m_workspace = std::make_unique<QMdiArea>();
            m_workspace->resize(1400, 900);
            m_workspace->show();
            QApplication::setActiveWindow(m_workspace.get());
            EXPECT_TRUE(QTest::qWaitForWindowExposed(m_workspace.get()));
        }
        qz::ui::addToWorkspace(m_workspace.get(), w)->show();
        settle();
        return w;
    }
    QWidget *openInWorkspace(const char *className) { return showInWorkspace(make(className)); }
    // A dialog, shown over nothing.
    QWidget *showDialog(QWidget *w) {
        if (!w) return nullptr;
        showWindow(w);
        settle();
        return w;
    }

    static void click(QWidget *window, const char *button) {
        if (auto *b = qobject_cast<QAbstractButton *>(child(window, button))) QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    static QString textOf(QWidget *window, const char *name) {
        QWidget *w = child(window, name);
        if (auto *e = qobject_cast<QLineEdit *>(w)) return e->text().trimmed();
        if (auto *l = qobject_cast<QLabel *>(w)) return l->text().trimmed();
        return {};
    }
    static int rowsOf(QWidget *window, const char *list) {
        auto *grid = qobject_cast<qz::ui::DataGrid *>(child(window, list));
        return grid ? grid->rowCount() : -1;
    }
    // The one notice since the script was cleared names the network.
    static void toldTheNetworkIsAway() {
        const QStringList said = notices();
        EXPECT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        for (const QString &s : said) EXPECT_TRUE(s.contains(QStringLiteral("네트웍"))) << s.toStdString();
        MessageBox::Script::clear();
    }

    // Another window the case needs beside its own (the daily window beside the editor).
    QPointer<QWidget> beside;

private:
    std::unique_ptr<QMdiArea> m_workspace;
};

// What another PC saves while the server is away: the operator the user then looks up.
const QString kOperatorOfOtherPc =
    QStringLiteral("insert into CONSULTANT (CONSULNO, NAME, SCODE, USERNO) values (902, '박기사', '003', 'KIM')");

QWidget *openOperators(ReadBeforeActing &f) {
    ReadBeforeActing::caseOf("TFmAddConsul", "operators").seed(f);
    QWidget *w = f.openInWorkspace("TFmAddConsul");
    if (w) {
        EXPECT_EQ(ReadBeforeActing::rowsOf(w, "Grid_Consul"), 1);
    }
    MessageBox::Script::clear();
    return w;
}

// The user looks the other PC's operator up by name: the lookup's search opens the
// connection again, and the operator found is taken from the register's list into the
// fields, so that list must have been read first.
void looksUpTheOtherPcsOperator(ReadBeforeActing &, QWidget *w, int rows) {
    SavingWindowsFixture::typeInto(w, "Ed_SeName", QStringLiteral("박기사"));
    QTest::keyClick(SavingWindowsFixture::child(w, "Ed_SeName"), Qt::Key_Return);
    settle();
    EXPECT_TRUE(SavingWindowsFixture::notices().isEmpty()) << SavingWindowsFixture::notices().join(u'|').toStdString();
    EXPECT_EQ(ReadBeforeActing::rowsOf(w, "Grid_Consul"), rows) << "the list as it is now";
    EXPECT_EQ(ReadBeforeActing::textOf(w, "Ed_Name"), QStringLiteral("박기사"));
    EXPECT_EQ(ReadBeforeActing::textOf(w, "Lb_ConsulCode"), QStringLiteral("902"));
}

// What another PC buys of the part, today, from a supplier of the given code and name.
QString otherPcBuys(const char *supplier, const char *name, int quantity) {
    return QStringLiteral("insert into BupumOrder (WORKDAY, CUSTNO, CUSTCOM, SBUNRYU, SCODE, SNAME, SNUM, SDANGA, SKEUM) "
                          "values ('%1', '%2', '%3', '유압', 'P-001', '호스', %4, 5000, %5)")
        .arg(qz::test::kToday.toString(Qt::ISODate), QLatin1String(supplier), QString::fromUtf8(name))
        .arg(quantity)
        .arg(quantity * 5000);
}

const Way kWays[] = {
    {
        .name = "ReadInItsConstructor",
        // The dispatch editor is made while the server is away: its read of the work times
        // meets the loss (and says so). Before it is first shown, the daily window, which
        // shares its reconnects, opens the connection again: the editor is not spared that
        // reopen for what its making could not read, and reads its row once shown.
        .meet = [](ReadBeforeActing &f) -> QWidget * {
            f.makeClient(QStringLiteral("대한건설"), QStringLiteral("C-대한건설"));
            f.makeDispatch(qz::test::kToday.toString(Qt::ISODate), QStringLiteral("대한건설"), 1000, QStringLiteral("KIM"), 7101);
            f.beside = f.openInWorkspace("TFmCarRun");
            MessageBox::Script::clear();
            f.serverAway();
            QWidget *editor = f.make("TFmCarRunEdit", {{QStringLiteral("rowId"), 7101}});
            ReadBeforeActing::toldTheNetworkIsAway();
            return editor;
        },
        .otherPc = QStringLiteral("update CarMile set WorkMan='박기사' where ID=7101"),
        .back = [](ReadBeforeActing &f, QWidget *editor) -> QWidget * {
            if (f.beside) ReadBeforeActing::click(f.beside, "BtnSearch");
            EXPECT_TRUE(SavingWindowsFixture::notices().isEmpty()) << SavingWindowsFixture::notices().join(u'|').toStdString();
            return f.showDialog(editor);
        },
        .next = [](ReadBeforeActing &f, QWidget *editor) {
            EXPECT_EQ(ReadBeforeActing::textOf(editor, "edWorkMan"), QStringLiteral("박기사")) << "the row as it is now";
            const qz::test::Write save{.button = "BtnESave"};
            SavingWindowsFixture::typeInto(editor, "EdJobSpot", QStringLiteral("분당 현장"));
            SavingWindowsFixture::focusWrite(editor, save);
            EXPECT_EQ(f.clickWrite(editor, save), QStringList{QStringLiteral("수정하였습니다.")});
            EXPECT_EQ(f.stored(QStringLiteral("select WorkMan || '|' || JobSpot from CarMile where ID=7101")),
                      QStringLiteral("박기사|분당 현장"));
        },
    },
    {
        .name = "ARefresh",
        // Another window of this program saves an operator (a commit on the program's own
        // connection); before the register reads its list again the server goes away: that
        // refresh meets the loss, quietly, and leaves the list empty.
        .meet = [](ReadBeforeActing &f) -> QWidget * {
            QWidget *w = openOperators(f);
            f.exec(QStringLiteral("insert into CONSULTANT (CONSULNO, NAME, SCODE, USERNO) values (901, '이기사', '002', 'KIM')"));
            f.serverAway();
            settle();
            EXPECT_TRUE(SavingWindowsFixture::notices().isEmpty()) << SavingWindowsFixture::notices().join(u'|').toStdString();
            return w;
        },
        .otherPc = kOperatorOfOtherPc,
        .next = [](ReadBeforeActing &f, QWidget *w) { looksUpTheOtherPcsOperator(f, w, 3); },
    },
    {
        .name = "ACheckBeforeTheSave",
        // The repair loaded and changed; the save's check of the vehicle meets the server
        // away. Meanwhile another PC issues parts to the repair, which writes only the
        // repair's parts link: once back, the save goes through on the repair as it is now,
        // without a refusal over a change that is not the user's concern.
        .meet = [](ReadBeforeActing &f) -> QWidget * {
            const SavingWindow c = ReadBeforeActing::caseOf("TFmCarFix");
            c.seed(f);
            QWidget *w = f.openInWorkspace("TFmCarFix");
            if (!w) return nullptr;
            c.change.prepare(f, w);
            SavingWindowsFixture::focusWrite(w, c.change);
            f.serverAway();
            EXPECT_EQ(f.clickWrite(w, c.change),
                      QStringList{SavingWindowsFixture::lostMessageOf({c, WriteKind::Change})});
            return w;
        },
        .otherPc = QStringLiteral("update CarFix set ID='2026-04-30-00001' where FIXID=900"),
        .next = [](ReadBeforeActing &f, QWidget *w) {
            const SavingWindow c = ReadBeforeActing::caseOf("TFmCarFix");
            EXPECT_EQ(f.clickWrite(w, c.change), QStringList{});
            EXPECT_EQ(f.stored(c.change.check), c.change.expected);
            EXPECT_EQ(f.stored(QStringLiteral("select ID from CarFix where FIXID=900")), QStringLiteral("2026-04-30-00001"));
        },
    },
    {
        .name = "ASearchThatGaveUp",
        // The user searches the register while the server is away: the search gives up,
        // says so, and leaves the list empty.
        .meet = [](ReadBeforeActing &f) -> QWidget * {
            QWidget *w = openOperators(f);
            f.serverAway();
            ReadBeforeActing::click(w, "BtnSearch");
            ReadBeforeActing::toldTheNetworkIsAway();
            return w;
        },
        .otherPc = kOperatorOfOtherPc,
        .next = [](ReadBeforeActing &f, QWidget *w) { looksUpTheOtherPcsOperator(f, w, 2); },
    },
    {
        .name = "TheFirstShowWhileTheConnectionIsKnownLost",
        // An action met the server away and said so; the server is back when the user opens
        // the monthly payments. The window's reading of its payment items meets the dead
        // connection (and keeps quiet); its first search opens the connection again.
        .meet = [](ReadBeforeActing &f) -> QWidget * {
            ReadBeforeActing::caseOf("TFmCarPay").seed(f);
            f.serverAway();
            f.conn().markLost();
            return nullptr;
        },
        .otherPc = QStringLiteral("insert into CarPayList (FeeList) values ('보험료')"),
        .back = [](ReadBeforeActing &f, QWidget *) -> QWidget * {
            QWidget *w = f.openInWorkspace("TFmCarPay");
            EXPECT_TRUE(SavingWindowsFixture::notices().isEmpty()) << SavingWindowsFixture::notices().join(u'|').toStdString();
            return w;
        },
        .next = [](ReadBeforeActing &f, QWidget *w) {
            // A payment as the table's add makes it, of the item the other PC added.
            ReadBeforeActing::caseOf("TFmCarPay").add.prepare(f, w);
            auto *items = qobject_cast<qz::ui::ItemCombo *>(SavingWindowsFixture::child(w, "CbFeeList"));
            ASSERT_NE(items, nullptr);
            EXPECT_TRUE(items->chooseText(QStringLiteral("보험료"))) << items->items().join(u',').toStdString();
            const qz::test::Write add{.button = "btnASave"};
            SavingWindowsFixture::focusWrite(w, add);
            EXPECT_EQ(f.clickWrite(w, add), QStringList{});
            EXPECT_EQ(f.stored(QStringLiteral("select count(*) from CarPay where FeeList='보험료'")), QStringLiteral("1"));
        },
    },
    {
        .name = "TheConnectionProbesReopen",
        // The delete's question is answered while the server goes away: its check meets
        // the loss. Meanwhile another PC changes the user's row. The next delete's probe
        // opens the connection again and reads the list before the row is taken as shown,
        // so the delete goes through instead of being refused over that change.
        .meet = [](ReadBeforeActing &f) -> QWidget * {
            const SavingWindow c = ReadBeforeActing::caseOf("TFmID");
            c.seed(f);
            QWidget *w = f.showDialog(f.make("TFmID"));
            if (!w) return nullptr;
            c.remove.prepare(f, w);
            MessageBox::Script::clear();
            MessageBox::Script::queueAnswer(QMessageBox::Yes, [&f] { f.serverAway(); });
            ReadBeforeActing::click(w, c.remove.button);
            EXPECT_EQ(SavingWindowsFixture::notices(), QStringList{qz::ui::Guarded::DeleteLostText()});
            return w;
        },
        .otherPc = QStringLiteral("update USERID set DEPARTMENT='정비' where ID='LEE'"),
        .next = [](ReadBeforeActing &f, QWidget *w) {
            const SavingWindow c = ReadBeforeActing::caseOf("TFmID");
            EXPECT_EQ(f.clickWrite(w, c.remove), QStringList{});
            EXPECT_EQ(f.stored(c.remove.check), c.remove.expected);
        },
    },
    {
        .name = "APurchaseListSearchThatGaveUp",
        // The purchases list, a window of the workspace (where its top-level is the frame),
        // searches while the server is away: the search gives up and says so, and what the
        // window shows beside its rows (the suppliers it takes a supplier from) is unread too.
        // Meanwhile another PC registers a supplier and buys from it.
        .meet = [](ReadBeforeActing &f) -> QWidget * {
            f.makeClass(QStringLiteral("유압"));
            f.makeSupplier(QStringLiteral("S01"), QStringLiteral("한성상사"));
            f.makePart(QStringLiteral("P-001"), QStringLiteral("유압"), QStringLiteral("호스"), QString(), 5000, QStringLiteral("S01"));
            f.makePurchase(qz::test::kToday.toString(Qt::ISODate), QStringLiteral("P-001"), 2, 5000);
            QWidget *w = f.openInWorkspace("TFMKeoRaeNaeYeok");
            if (!w) return nullptr;
            EXPECT_EQ(ReadBeforeActing::rowsOf(w, "MaeIbGrid"), 1) << "today's purchases";
            EXPECT_EQ(ReadBeforeActing::rowsOf(w, "KeRaeGrid"), 1);
            MessageBox::Script::clear();
            f.serverAway();
            ReadBeforeActing::click(w, "SearchBtn");
            ReadBeforeActing::toldTheNetworkIsAway();
            return w;
        },
        .otherPc = QStringLiteral("execute block as begin "
                                  "insert into BupumCom (CUSTNO, CUSTCOM) values ('S02', '대성상사'); ")
                   + otherPcBuys("S02", "대성상사", 3) + QStringLiteral("; end"),
        .next = [](ReadBeforeActing &f, QWidget *w) {
            // The search opens the connection again and reads what the window could not,
            // before it goes on: when it is done the suppliers have the other PC's.
            auto *search = qobject_cast<QAbstractButton *>(SavingWindowsFixture::child(w, "SearchBtn"));
            ASSERT_NE(search, nullptr);
            QTest::mouseClick(search, Qt::LeftButton);
            EXPECT_TRUE(SavingWindowsFixture::notices().isEmpty()) << SavingWindowsFixture::notices().join(u'|').toStdString();
            EXPECT_EQ(ReadBeforeActing::rowsOf(w, "KeRaeGrid"), 2) << "the suppliers read before the search";
            EXPECT_EQ(ReadBeforeActing::rowsOf(w, "MaeIbGrid"), 2) << "the purchases as they are now";
            // The reconnect was the search's own, and the search read the list: it is not read
            // again on a later turn, so what another PC buys meanwhile waits for the next search.
            f.otherPcRuns(otherPcBuys("S01", "한성상사", 4));
            settle();
            EXPECT_EQ(ReadBeforeActing::rowsOf(w, "MaeIbGrid"), 2) << "the list as its search found it";
            EXPECT_EQ(ReadBeforeActing::textOf(w, "MaeIb1Edit"), QStringLiteral("5"));
        },
    },
};

TEST_P(ReadBeforeActing, TheNextActionWorksOnTheRowsAsTheyAreNow) {
    const Way &way = GetParam();
    QWidget *window = way.meet(*this);
    if (HasFatalFailure()) return;
    otherPcRuns(way.otherPc);
    serverBack();
    MessageBox::Script::clear();
    if (way.back) window = way.back(*this, window);
    ASSERT_NE(window, nullptr);
    way.next(*this, window);
}

INSTANTIATE_TEST_SUITE_P(Ways, ReadBeforeActing, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way> &info) { return std::string(info.param.name); });

} // namespace
