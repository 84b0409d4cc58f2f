/*
 * Checks the main window's menu bar and speed bar against fixed tables, and how each entry opens
 * its window. makeMain writes the vehicle-management setting to KELM.INI before building and
 * showing TFmMain. login sets the current user's grade, and choose reaches an entry as the user
 * would, then flushes deferred deletes. ModalWatcher polls on a zero-interval timer for the active
 * modal widget, records what the main window shows meanwhile and closes the widget, so entries
 * that open dialogs return to the test. Outcomes are read from the opener's window lookup, the
 * MDITab bar and the texts MessageBox::Script recorded.
 */
#include "accounts/FMCarGongJae.h"
#include "accounts/FMCarTotStatus.h"
#include "accounts/FmCarAcc.h"
#include "support/Typing.h"
#include "accounts/FmCarSupply.h"
#include "accounts/FmCarYong.h"
#include "accounts/FmLedgerPeriod.h"
#include "accounts/FmTotal.h"
#include "accounts/FmCarPay.h"
#include "accounts/FmCarAccTot.h"
#include "accounts/FmTotalBiz.h"
#include "fleet/FmAlArmAdd.h"
#include "fleet/FmBoHeom.h"
#include "fleet/FmBoHeomSt.h"
#include "fleet/FmBoNapbuDate.h"
#include "fleet/FmCarAlarm.h"
#include "fleet/FmCarFee.h"
#include "fleet/FmCarFeeCalc.h"
#include "fleet/FmCarFix.h"
#include "fleet/FmCarOil.h"
#include "parts/FMBupumInOutSt.h"
#include "parts/FMBupumState.h"
#include "fleet/FmExpirCheck.h"
#include "parts/FMJubsu.h"
#include "parts/FMKeoRaeNaeYeok.h"
#include "parts/FmJaeKo.h"
#include "parts/FmCodeAdd.h"
#include "parts/FmPumMok.h"
#include "parts/FmUpChe.h"
#include "dispatch/FmCarBaeChaSt.h"
#include "dispatch/FmCarRun.h"
#include "dispatch/FmExcelDb.h"
#include "dispatch/FmFixPrint.h"
#include "dispatch/FmMaeMonth.h"
#include "dispatch/StatisticsForm.h"
#include "platform/ui/MdiTabBar.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFront.h"
#include "registers/FmAddConsul.h"
#include "registers/FmBaljucher.h"
#include "registers/FmBusiness.h"
#include "registers/FmCarAdd.h"
#include "registers/FmCarMemo.h"
#include "registers/FmCodeLists.h"
#include "registers/FmOil.h"
#include "registers/FmUser.h"
#include "app/DM.h"
#include "registers/FmID.h"
#include "shell/FMOption.h"
#include "shell/FmBackup.h"
#include "shell/FmPack.h"
#include "shell/FmMain.h"
#include "shell/WindowTable.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"
#include "support/AppFixture.h"
#include "support/MainEntry.h"
#include "support/Opened.h"

#include <QAction>
#include <QCheckBox>
#include <QTabWidget>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

using qz::ui::MessageBox;

namespace {

// Refusal messages are compared whole, including the \r line break in the open-windows text.
// kMainMenuConnectionLost is what the probing entries show once the connection is gone.
const QString kOptionsGrade = QStringLiteral("옵션설정은 'A급 사용자' 이상만 접근을 허용합니다.");
const QString kOptionsOpenWindows =
    QStringLiteral("작업창이 열려 있어서 옵션 설정 메뉴로 들어갈 수 없습니다. \r이미 열려있는 작업창을 모두 닫아 주세요");
const QString kIdGrade = QStringLiteral("관리자 등록은 최고관리자만 접근을 허용합니다.");
const QString kMainMenuConnectionLost = QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 불러오세요.");

// The open window of a class, as the opener keeps it.
QWidget *workWindow(const QString &cls) {
    // An unknown class adds a failure but does not stop the test, and the lookup still runs.
    if (!qz::app::WindowRegistered(cls)) ADD_FAILURE() << "no window class " << cls.toStdString();
    return qz::app::OpenedWindow(cls);
}

// Modal dialogs opened while it lives: each is recorded as it comes up and then
// closed, as the user would close it.
class ModalWatcher {
public:
    // A snapshot taken while the dialog is up, before it is closed. rgPrint is -1 unless the
    // dialog is a TFmCarFeeCalc. status is empty and backupEnabled false unless it is a TFmBackup.
    // tab tells whether the tab bar holds a tab for the dialog.
    struct Seen {
        QString className;
        bool tab;
        int selectedTab;            // the tab bar's selection while the dialog is up
        QWidget *activeChild;       // the window the work area shows meanwhile
        QString status;
        int rgPrint;
        bool backupEnabled;
    };

    // A zero-interval timer fires whenever the event loop runs idle, including inside a dialog's
    // own modal loop, so each dialog is seen and closed while it is up.
    explicit ModalWatcher(TFmMain *main) {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, main] {
            QWidget *modal = QApplication::activeModalWidget();
            // m_closing holds dialogs already closed once, so a dialog still up on a later tick is
            // neither recorded nor closed twice. Its QPointer goes null once the dialog is freed.
            if (!modal || m_closing.contains(modal)) return;
            m_closing.append(modal);
            auto *backup = qobject_cast<TFmBackup *>(modal);
            const QString status = backup ? backup->LbStatus->text() : QString();
            int rgPrint = -1;
            if (auto *costs = qobject_cast<TFmCarFeeCalc *>(modal)) rgPrint = costs->RgPrint->itemIndex();
            // The work area may have no active sub-window; activeChild is then null.
            QMdiSubWindow *active = main->MdiArea->activeSubWindow();
            seen.append({QString::fromLatin1(modal->metaObject()->className()),
                         main->MDITab->tabIndexOf(modal) >= 0, main->MDITab->currentIndex(),
                         active ? active->widget() : nullptr, status, rgPrint,
                         backup && backup->Btn_Backup->isEnabled()});
            modal->close();
        });
        m_timer.start();
    }

    // Class names in the order the dialogs came up.
    QStringList classes() const {
        QStringList c;
        for (const Seen &s : seen) c.append(s.className);
        return c;
    }

    QList<Seen> seen;

private:
    // Destroyed with the watcher, so a watcher scoped to a block stops closing dialogs when the
    // block ends.
    QTimer m_timer;
    QList<QPointer<QWidget>> m_closing;
};

class MainMenuTest : public ::testing::Test {
protected:
    void TearDown() override {
        // main may already be null, and deleting null does nothing. Deferred deletes are then run,
        // so windows that closed themselves are gone before the script is checked.
        delete main.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    TFmMain *makeMain(bool vehicleManagement = true) {
        // CARMANAGE is written before the window is built, so the window made here lays out its
        // menu and speed bar for that setting.
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"),
                   vehicleManagement ? QStringLiteral("YES") : QStringLiteral("NO"));
        main = new TFmMain;
        main->resize(1400, 700);
        main->show();
        QApplication::setActiveWindow(main);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
        return main;
    }

    void login(const QString &grade) {
        // The static counter gives each login a new ID, U1, U2 and so on, across every test in the
        // program, so no login reuses an ID added earlier.
        static int n = 0;
        app.loginAs(QStringLiteral("U%1").arg(++n), grade);
    }

    // An entry as the user reaches it: a menu item, or a speed button.
    void choose(const QString &name) {
        qz::test::chooseEntry(main, name);
        // Runs deferred deletes, so windows that closed and asked to be deleted are gone before
        // the caller looks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every window of the window table, as the user would close them all.
    void closeAllWorkWindows() {
        // A class with no open window gives null, and deleting null does nothing.
        for (const TableWindow &w : TableWindows()) delete qz::app::OpenedWindow(w.className);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    qz::test::AppFixture app;
    MessageBox::Script script;
    QPointer<TFmMain> main;
};

// Shown is visible whatever the setting. Hidden is never visible. Switch is visible only with
// vehicle management on, as expectedVisible decides.
enum class Vis { Shown, Hidden, Switch };

// The whole menu as the user knows it, in order: the menu bar's entries, and under
// each menu its items and separators (caption null).
struct MenuRow {
    const char *menu;   // object name of the menu the entry is in; null: the menu bar
    const char *name;
    // Null marks a separator, written "-" in the compared lines.
    const char16_t *caption;
    Vis vis;
};

// Within each menu, rows must keep the order its actions appear in, since expectedMenu keeps table
// order and the menu is compared line by line.
const MenuRow kMenu[] = {
    {nullptr, "MnBase", u"기초자료", Vis::Shown},
    {"MnBase", "NBase", u"옵션 설정", Vis::Shown},
    {"MnBase", "N2", u"회사 등록", Vis::Shown},
    {"MnBase", "N17", u"기사 등록", Vis::Hidden},
    {"MnBase", "N38", u"거래처 등록", Vis::Shown},
    {"MnBase", "N15", u"관리자 등록", Vis::Shown},
    {"MnBase", "N4", nullptr, Vis::Hidden},
    {"MnBase", "N5", u"차량 등록", Vis::Hidden},
    {"MnBase", "N10", u"알람 등록", Vis::Hidden},
    {"MnBase", "N11", u"차량별 알람 등록", Vis::Hidden},
    {"MnBase", "N18", nullptr, Vis::Switch},
    {"MnBase", "N3", u"수리점/주유소/연료 등록", Vis::Switch},
    {"MnBase", "N16", u"수리 내용 등록", Vis::Switch},
    {"MnBase", "N37", u"경비 항목 등록", Vis::Switch},
    {nullptr, "MnCar", u"차량 관리", Vis::Shown},
    {"MnCar", "N6", u"일일 배차", Vis::Shown},
    {"MnCar", "N8", u"연료 현황", Vis::Hidden},
    {"MnCar", "N9", u"정비 현황", Vis::Hidden},
    {"MnCar", "N29", u"공제 현황", Vis::Hidden},
    {"MnCar", "N43", u"지급 현황", Vis::Hidden},
    {"MnCar", "N32", u"수입지출현황(전체차량)", Vis::Hidden},
    {"MnCar", "N36", u"수입지출현황(차량별)", Vis::Hidden},
    {"MnCar", "N42", u"차량별 세부 공제내역서", Vis::Hidden},
    {"MnCar", "N44", u"차량 발송용 공제내역서", Vis::Hidden},
    {"MnCar", "t1", u"수금관리(일괄)", Vis::Shown},
    {"MnCar", "N46", u"지급관리(일괄)", Vis::Shown},
    {nullptr, "MnBoHeom", u"보험 관리", Vis::Hidden},
    {"MnBoHeom", "N13", u"차량 보험", Vis::Shown},
    {"MnBoHeom", "N33", u"보험 가입 현황", Vis::Shown},
    {nullptr, "MnParts", u"부품 관리", Vis::Switch},
    {"MnParts", "N20", u"부품 등록", Vis::Shown},
    {"MnParts", "N21", u"부품 매입처 등록", Vis::Shown},
    {"MnParts", "N22", u"부품 매입", Vis::Shown},
    {"MnParts", "N25", u"부품 출고", Vis::Shown},
    {"MnParts", "N23", u"부품별 재고 현황", Vis::Shown},
    {"MnParts", "N24", u"매입 현황", Vis::Shown},
    {"MnParts", "N26", u"출고 현황", Vis::Shown},
    {"MnParts", "N35", u"부품별 매입/출고 현황", Vis::Shown},
    {nullptr, "MnExpiry", u"만기일 관리", Vis::Switch},
    {"MnExpiry", "N28", u"검사 만기 현황", Vis::Shown},
    {"MnExpiry", "N30", u"보험 만기 현황", Vis::Shown},
    {"MnExpiry", "N31", u"보험 분납 현황", Vis::Shown},
    {"MnExpiry", "N34", u"보험 납부일 조회", Vis::Shown},
    {nullptr, "N47", u"엑셀업로드", Vis::Shown},
    {nullptr, "MnResults", u"실적 현황", Vis::Hidden},
    {"MnResults", "N40", u"개인별 실적현황", Vis::Shown},
    {"MnResults", "N41", u"실적 현황 종합", Vis::Shown},
    {nullptr, "MnSystem", u"시스템정보", Vis::Shown},
    {"MnSystem", "NBackup", u"자료 백업/복구", Vis::Shown},
    {"MnSystem", "NCheck", u"자료 검사/압축", Vis::Hidden},
    {nullptr, "N45", u"상황판", Vis::Hidden},
};

// The speed bar left to right: left edge (with vehicle management off and on), width, height.
struct SpeedRow {
    const char *name;
    const char16_t *caption;
    // leftOn differs from leftOff only for RxSpClose, which moves to follow the switchable
    // buttons.
    int leftOff, leftOn, width, height;
    Vis vis;
};

// RxSpClose, traced: with vehicle management off, 엑셀업로드 ends at 577 + 85 = 662, and the gap of 3
// gives 665. With it on, 차량 통계 ends at 973 + 80 = 1053, and the gap of 2 gives 1055. Rows follow
// the buttons' child order, since they are compared by index.
const SpeedRow kSpeedBar[] = {
    {"sbBusiness", u"거래처 등록", 4, 4, 81, 40, Vis::Shown},
    {"RxSbCarAdd", u"차량 등록", 92, 92, 70, 40, Vis::Shown},
    {"sbBaljucher", u"협력사 등록", 170, 170, 81, 40, Vis::Shown},
    {"SbCarRun", u"일일 배차", 257, 257, 77, 40, Vis::Shown},
    {"RxSpeedButton1", u"배차 통계", 335, 335, 78, 44, Vis::Shown},
    {"RxSpeedButton6", u"수금 현황", 417, 417, 73, 40, Vis::Shown},
    {"RxSpeedButton5", u"지급 현황", 496, 496, 79, 40, Vis::Shown},
    {"RxSpeedButton7", u"엑셀업로드", 577, 577, 85, 40, Vis::Shown},
    {"SbFix", u"정비 현황", 665, 665, 73, 40, Vis::Switch},
    {"SbCarOil", u"연료 현황", 742, 742, 72, 40, Vis::Switch},
    {"sbCarFee", u"기타 경비", 819, 819, 71, 40, Vis::Switch},
    {"SpBoHeom", u"차량 보험", 895, 895, 72, 40, Vis::Switch},
    {"sbCarFind", u"차량 통계", 973, 973, 80, 40, Vis::Switch},
    // Right of "엑셀업로드" + 3 when off, of "차량 통계" + 2 when on.
    {"RxSpClose", u"종료(F12)", 665, 1055, 77, 43, Vis::Shown},
    {"RxSpeedButton3", u"지급현황(협력사)", 1169, 1169, 121, 40, Vis::Hidden},
    {"RxSpeedButton4", u"지급 현황", 1291, 1291, 63, 40, Vis::Hidden},
    {"RxSpeedButton2", u"상황판", 1355, 1355, 62, 40, Vis::Hidden},
    {"SbOil", u"기사 등록", 1420, 1420, 81, 40, Vis::Hidden},
};

// Switch gives true only when on is true; Hidden gives false either way.
bool expectedVisible(Vis vis, bool on) { return vis == Vis::Shown || (vis == Vis::Switch && on); }

// One line per entry, so that a difference shows exactly which entry and what.
QStringList describeMenu(const QList<QAction *> &actions, const QString &menu) {
    // Each line reads menu/name caption shown or hidden, for example "MainMenu1/MnBase 기초자료
    // shown". An action holding a sub-menu gets its own line, and then its items follow under its
    // objectName.
    QStringList lines;
    for (QAction *a : actions) {
        const QString caption = a->isSeparator() ? QStringLiteral("-") : a->text();
        lines << menu + QLatin1Char('/') + a->objectName() + QLatin1Char(' ') + caption + QLatin1Char(' ')
                     + (a->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
        if (QMenu *sub = a->menu()) lines << describeMenu(sub->actions(), a->objectName());
    }
    return lines;
}

QStringList expectedMenu(bool on) {
    // Builds the same lines from kMenu: each menu-bar row under "MainMenu1", then the rows naming
    // it as their menu, in table order. A row is matched to its menu by name alone.
    QStringList lines;
    const auto add = [&](const MenuRow &r) {
        lines << QString::fromLatin1(r.menu ? r.menu : "MainMenu1") + QLatin1Char('/') + QString::fromLatin1(r.name)
                     + QLatin1Char(' ') + (r.caption ? QString::fromUtf16(r.caption) : QStringLiteral("-")) + QLatin1Char(' ')
                     + (expectedVisible(r.vis, on) ? QStringLiteral("shown") : QStringLiteral("hidden"));
    };
    for (const MenuRow &top : kMenu) {
        if (top.menu) continue;
        add(top);
        for (const MenuRow &r : kMenu)
            if (r.menu && qstrcmp(r.menu, top.name) == 0) add(r);
    }
    return lines;
}

TEST_F(MainMenuTest, MenuAndSpeedBarAreAsListedWithAndWithoutVehicleManagement) {
    // Each grade is checked, so each grade must get the same menu and speed bar; only the
    // vehicle-management switch changes them.
    const QString grades[] = {QStringLiteral("HI"), GradeA(), GradeB(), GradeC()};
    for (const QString &grade : grades) {
        login(grade);
        for (const bool on : {false, true}) {
            SCOPED_TRACE(grade.toStdString() + (on ? ", vehicle management on" : ", vehicle management off"));
            makeMain(on);
            EXPECT_EQ(describeMenu(main->menuBar()->actions(), QStringLiteral("MainMenu1")).join(u'\n').toStdString(),
                      expectedMenu(on).join(u'\n').toStdString());

            // Direct children only, compared by position with kSpeedBar, so a new or reordered
            // button breaks the count or the names.
            const QList<QToolButton *> buttons = main->SpeedBar1->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
            ASSERT_EQ(buttons.size(), int(std::size(kSpeedBar)));
            for (int i = 0; i < buttons.size(); ++i) {
                const SpeedRow &r = kSpeedBar[i];
                const QToolButton *b = buttons[i];
                SCOPED_TRACE(r.name);
                EXPECT_EQ(b->objectName(), QString::fromLatin1(r.name));
                EXPECT_EQ(b->text(), QString::fromUtf16(r.caption));
                EXPECT_EQ(b->x(), on ? r.leftOn : r.leftOff);
                EXPECT_EQ(b->width(), r.width);
                EXPECT_EQ(b->height(), r.height);
                EXPECT_EQ(b->isVisible(), expectedVisible(r.vis, on));
                // A glyph of the icon theme over the caption.
                EXPECT_FALSE(b->icon().isNull());
                EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            }
            // Deleted so the next pass builds a fresh window with the other setting.
            delete main;
        }
    }
}

// Every entry of the main window as the user finds it: the menus' items in their
// order, then the speed bar's buttons but the exit.
QStringList entriesOf(const TFmMain *main) {
    QStringList names;
    // An action counts only if it is named, is neither a separator nor a sub-menu holder, and
    // belongs to a QMenu or the menu bar, so actions made elsewhere under the main window are left
    // out. Tool buttons are then searched recursively under SpeedBar1.
    for (QAction *a : main->findChildren<QAction *>()) {
        if (a->isSeparator() || a->menu() || a->objectName().isEmpty()) continue;
        if (!qobject_cast<QMenu *>(a->parent()) && a->parent() != main->menuBar()) continue;
        names.append(a->objectName());
    }
    for (QToolButton *b : main->SpeedBar1->findChildren<QToolButton *>())
        if (b != main->RxSpClose) names.append(b->objectName());
    return names;
}

// The window table's row of a class.
std::optional<TableWindow> tableRow(const QString &className) {
    // The first row of that class, or none when the table has no such class.
    for (const TableWindow &w : TableWindows())
        if (w.className == className) return w;
    return std::nullopt;
}

// Every entry opens its window as the window table says, as the top administrator with
// vehicle management on: in the workspace, as a window of its own or as a dialog, with
// its tab or none.
TEST_F(MainMenuTest, EveryEntryOpensItsWindowAsTheTableSays) {
    login(QStringLiteral("HI"));
    makeMain(true);
    const QStringList entries = entriesOf(main);
    // More than 50 guards against entriesOf quietly finding almost nothing.
    ASSERT_GT(entries.size(), 50);
    for (const QString &entry : entries) {
        SCOPED_TRACE(entry.toStdString());
        // The entry's class is looked up in the window table, and the way the window opened is
        // checked against that row.
        const QString cls = main->WindowOfEntry(entry);
        const std::optional<TableWindow> row = tableRow(cls);
        ASSERT_TRUE(row) << "no row of the window table for " << cls.toStdString();
        MessageBox::Script::clear();
        // A new watcher for each entry, destroyed at the end of each pass, so its timer only sees
        // this entry's dialog.
        ModalWatcher watcher(main);
        choose(entry);
        // A dialog must be the only modal seen. It has no tab and is freed when closed, taking any
        // tab with it.
        if (row->shows == WindowShows::Dialog) {
            ASSERT_EQ(watcher.classes(), QStringList{cls});
            EXPECT_FALSE(watcher.seen.first().tab);
            // The dialog freed itself and its tab went with it.
            EXPECT_EQ(workWindow(cls), nullptr);
            EXPECT_EQ(main->MDITab->count(), 0);
        } else {
            ASSERT_NE(row->shows, WindowShows::Nothing);
            ASSERT_TRUE(watcher.seen.isEmpty()) << cls.toStdString() << " opened modally";
            QWidget *w = workWindow(cls);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()), cls);
            EXPECT_TRUE(w->isVisible());
            // InWorkspace means a sub-window of the work area and OwnWindow a top-level window;
            // together the two checks tell the three kinds apart.
            EXPECT_EQ(qz::ui::mdiSubWindowOf(w) != nullptr, row->shows == WindowShows::InWorkspace);
            EXPECT_EQ(w->isWindow(), row->shows == WindowShows::OwnWindow);
            const int tab = main->MDITab->tabIndexOf(w);
            EXPECT_EQ(tab >= 0, row->tab);
            if (row->tab && tab >= 0) {
                // An empty tabCaption in the row means the tab shows the window's title.
                EXPECT_EQ(main->MDITab->tabText(tab), row->tabCaption.isEmpty() ? w->windowTitle() : row->tabCaption);
            }
        }
        EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
        // Every pass starts with no work window open and no tab.
        closeAllWorkWindows();
        EXPECT_EQ(main->MDITab->count(), 0);
    }
}

TEST_F(MainMenuTest, AModalWindowGetsNoTabAndTheBarKeepsShowingTheWorkAreasWindow) {
    login(QStringLiteral("HI"));
    makeMain(true);
    choose(QStringLiteral("N6"));   // the daily dispatch window, a child of the work area
    const QPointer<TFmCarRun> run = qz::test::opened<TFmCarRun>();
    ASSERT_NE(run.data(), nullptr);
    const int runTab = main->MDITab->tabIndexOf(run);
    ASSERT_EQ(runTab, 0);
    // While each modal window is up, the recorded tab selection and active child still name the
    // dispatch window. Once it is closed, one tab remains and stays selected.
    for (const char *entry : {"sbCarFind", "N3", "N40"}) {
        SCOPED_TRACE(entry);
        ModalWatcher watcher(main);
        choose(QString::fromLatin1(entry));
        ASSERT_EQ(watcher.seen.size(), 1);
        const ModalWatcher::Seen &up = watcher.seen.first();
        EXPECT_FALSE(up.tab);
        EXPECT_EQ(up.selectedTab, runTab);
        EXPECT_EQ(up.activeChild, run.data());
        // Closed again: the bar and the area still agree.
        EXPECT_EQ(main->MDITab->count(), 1);
        EXPECT_EQ(main->MDITab->currentIndex(), runTab);
        EXPECT_EQ(main->MdiArea->activeSubWindow()->widget(), run.data());
    }
    closeAllWorkWindows();
}


// A dialog goes over the window that asked for it, as though that window had made it:
// it is that window's child (centred on it, gone with it); asked for from anywhere
// else, it goes over the main window.
TEST_F(MainMenuTest, ADialogGoesOverTheWindowThatAskedForIt) {
    login(QStringLiteral("HI"));
    makeMain(true);
    choose(QStringLiteral("N20"));
    const QPointer<TFmPumMok> parts = qz::test::opened<TFmPumMok>();
    ASSERT_FALSE(parts.isNull());
    // Over(parts) makes the part register the dialog's parent; empty args fall back to the main
    // window.
    const struct {
        const char *what;
        qz::app::WindowArgs args;
        QWidget *over;
    } cases[] = {
        {"asked for by the part register", qz::app::Over(parts), parts},
        {"asked for by no window", {}, main},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget *parent = nullptr;
        QTimer closer;
        closer.setInterval(0);
        // The parent is read while the dialog is up, and the timer stops so that only this dialog
        // is checked.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<TFmCodeAdd *>(QApplication::activeModalWidget());
            if (!dialog) return;
            closer.stop();
            parent = dialog->parentWidget();
            dialog->close();
        });
        closer.start();
        ASSERT_TRUE(qz::app::OpenWindow(QStringLiteral("TFmCodeAdd"), c.args));
        EXPECT_EQ(parent, c.over);
        // The closed dialog is freed by its deferred delete, after which the opener no longer
        // finds it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(qz::test::opened<TFmCodeAdd>().isNull());
    }
    closeAllWorkWindows();
}

TEST_F(MainMenuTest, GradeRefusals) {
    struct Case {
        const char *entry;
        QString grade;
        QString message;      // empty: the window opens
        const char *opens;
    };
    const QString hi = QStringLiteral("HI");
    // HI opens all four entries. Grade A opens only the options. B and C open none. Each refusal
    // shows its one message and opens nothing.
    const Case cases[] = {
        {"NBase", hi, {}, "TFMOption"},
        {"NBase", GradeA(), {}, "TFMOption"},
        {"NBase", GradeB(), kOptionsGrade, nullptr},
        {"NBase", GradeC(), kOptionsGrade, nullptr},
        {"N15", hi, {}, "TFmID"},
        {"N15", GradeA(), kIdGrade, nullptr},
        {"N15", GradeB(), kIdGrade, nullptr},
        {"N15", GradeC(), kIdGrade, nullptr},
        {"N40", hi, {}, "TfmCarBaeChaSt"},
        {"N40", GradeA(), QStringLiteral("개인별 실적현황은 최고관리자만 접근을 허용합니다."), nullptr},
        {"N40", GradeB(), QStringLiteral("개인별 실적현황은 최고관리자만 접근을 허용합니다."), nullptr},
        {"N40", GradeC(), QStringLiteral("개인별 실적현황은 최고관리자만 접근을 허용합니다."), nullptr},
        {"N41", hi, {}, "TFMMaeMonth"},
        {"N41", GradeA(), QStringLiteral("실적 현황 종합은 최고관리자만 접근을 허용합니다."), nullptr},
        {"N41", GradeB(), QStringLiteral("실적 현황 종합은 최고관리자만 접근을 허용합니다."), nullptr},
        {"N41", GradeC(), QStringLiteral("실적 현황 종합은 최고관리자만 접근을 허용합니다."), nullptr},
    };
    // One main window for every case; only the logged-in user's grade changes between cases.
    makeMain(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.grade.toStdString());
        login(c.grade);
        MessageBox::Script::clear();
        ModalWatcher watcher(main);
        choose(QString::fromLatin1(c.entry));
        if (c.opens) {
            EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
            EXPECT_EQ(watcher.classes(), QStringList{QString::fromLatin1(c.opens)});
        } else {
            EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{c.message});
            EXPECT_TRUE(watcher.seen.isEmpty());
        }
        // Nothing the entry opened may stay open into the next case.
        EXPECT_FALSE(main->OtherWindowsOpen());
    }
}

TEST_F(MainMenuTest, OptionsAreRefusedWhileAnotherWindowIsOpen) {
    login(GradeA());
    makeMain(true);
    // Watching from the start, so an options dialog opened by mistake would be recorded.
    ModalWatcher watcher(main);

    // A workspace window blocks the options, and below an ordinary window does too. Only with all
    // closed do the options open.
    choose(QStringLiteral("N6"));   // the daily dispatch window
    choose(QStringLiteral("NBase"));
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kOptionsOpenWindows});
    closeAllWorkWindows();

    // An ordinary window counts as well.
    MessageBox::Script::clear();
    choose(QStringLiteral("N16"));
    choose(QStringLiteral("NBase"));
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kOptionsOpenWindows});
    EXPECT_TRUE(watcher.seen.isEmpty());
    closeAllWorkWindows();

    choose(QStringLiteral("NBase"));
    EXPECT_EQ(watcher.classes(), QStringList{QStringLiteral("TFMOption")});
}

TEST_F(MainMenuTest, UserIdsWithALostConnectionShowOnlyTheConnectionMessage) {
    // The connection is checked before the grade: this B user sees only the connection message,
    // not the grade refusal.
    login(GradeB());   // would be refused by grade, were the connection there
    makeMain();
    // DATAPATH leads nowhere and the connection is dropped, so the entry cannot reconnect.
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.dir() + QStringLiteral("/NOWHERE/"));
    DM->AdoConnR.disconnect();
    ModalWatcher watcher(main);
    choose(QStringLiteral("N15"));
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kMainMenuConnectionLost});
    EXPECT_TRUE(watcher.seen.isEmpty());
    EXPECT_TRUE(qz::test::opened<TFmID>().isNull());

    // The other probing entries open nothing either.
    for (const char *entry : {"N10", "N11", "N3", "N16", "N37"}) {
        SCOPED_TRACE(entry);
        MessageBox::Script::clear();
        choose(QString::fromLatin1(entry));
        EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kMainMenuConnectionLost});
        EXPECT_FALSE(main->OtherWindowsOpen());
    }
    EXPECT_TRUE(watcher.seen.isEmpty());
}

TEST_F(MainMenuTest, DailyDispatchFromMenuThenSpeedBarIsOneWindowOneTab) {
    login(GradeC());
    makeMain();
    choose(QStringLiteral("N6"));
    QPointer<TFmCarRun> run = qz::test::opened<TFmCarRun>();
    ASSERT_FALSE(run.isNull());
    EXPECT_EQ(run->windowTitle(), QStringLiteral("일일배차"));
    EXPECT_TRUE(qz::ui::mdiSubWindowOf(run)->isMaximized());
    EXPECT_EQ(main->MDITab->tabText(main->MDITab->tabIndexOf(run)), QStringLiteral("일일배차"));
    // The speed button opens the same class as the menu entry. Choosing it again reuses the
    // existing window, so there is still one sub-window and one tab.
    choose(QStringLiteral("SbCarRun"));
    EXPECT_EQ(qz::test::opened<TFmCarRun>().data(), run.data());
    EXPECT_EQ(main->MdiArea->subWindowList().size(), 1);
    EXPECT_EQ(main->MDITab->count(), 1);
}

TEST_F(MainMenuTest, StatisticsKeepsTheUsersPrintKindWhenOpenedAgain) {
    login(GradeB());
    makeMain();
    choose(QStringLiteral("RxSpeedButton1"));
    QPointer<TFmFixPrint> stats = qz::test::opened<TFmFixPrint>();
    ASSERT_FALSE(stats.isNull());
    EXPECT_TRUE(stats->isVisible());
    ASSERT_NE(qz::ui::mdiSubWindowOf(stats), nullptr);
    EXPECT_TRUE(qz::ui::mdiSubWindowOf(stats)->isMaximized());
    EXPECT_EQ(main->MDITab->tabText(main->MDITab->tabIndexOf(stats)), QStringLiteral("배차통계"));
    EXPECT_EQ(stats->Form->RgPrint->itemIndex(), 0);
    // Set through the window; reopening from the button keeps 2 because the same window is reused,
    // not made anew.
    stats->SetRgPrintItemIndex(2);

    choose(QStringLiteral("RxSpeedButton1"));
    EXPECT_EQ(qz::test::opened<TFmFixPrint>().data(), stats.data());
    EXPECT_EQ(stats->Form->RgPrint->itemIndex(), 2);
    EXPECT_EQ(main->MDITab->count(), 1);

    // The cost report selector is new each time and always starts at the first kind.
    ModalWatcher watcher(main);
    choose(QStringLiteral("sbCarFind"));
    choose(QStringLiteral("sbCarFind"));
    // Each dialog was recorded before being closed, so rgPrint shows the kind it started with.
    ASSERT_EQ(watcher.seen.size(), 2);
    EXPECT_EQ(watcher.seen[0].rgPrint, 0);
    EXPECT_EQ(watcher.seen[1].rgPrint, 0);
}

TEST_F(MainMenuTest, ExpiryWindowKeepsTheListItWasCreatedWith) {
    login(QStringLiteral("HI"));
    makeMain(true);
    choose(QStringLiteral("N28"));
    QPointer<TFmExpirCheck> expiry = qz::test::opened<TFmExpirCheck>();
    ASSERT_FALSE(expiry.isNull());
    EXPECT_EQ(expiry->cBoxFilter->currentText(), QStringLiteral("검사만기일"));
    // Another expiry entry while the window is open reuses the window without changing its list.
    // Only a window made afresh after closing takes the new entry's list.
    choose(QStringLiteral("N30"));
    EXPECT_EQ(qz::test::opened<TFmExpirCheck>().data(), expiry.data());
    EXPECT_EQ(expiry->cBoxFilter->currentText(), QStringLiteral("검사만기일"));
    closeAllWorkWindows();
    choose(QStringLiteral("N31"));
    ASSERT_FALSE(qz::test::opened<TFmExpirCheck>().isNull());
    EXPECT_EQ(qz::test::opened<TFmExpirCheck>()->cBoxFilter->currentText(), QStringLiteral("보험분납일"));
}

TEST_F(MainMenuTest, TheStatisticsWindowAndTheCollectionsLedgerOpenTheirSummaries) {
    login(QStringLiteral("HI"));
    makeMain(true);
    choose(QStringLiteral("N6"));   // any window: the statistics window opens from the main window's workspace
    // Opened by class rather than by entry.
    qz::app::OpenWindow(QStringLiteral("TFmFixPrint"));
    ASSERT_FALSE(qz::test::opened<TFmFixPrint>().isNull());
    {
        // Scoped so this watcher's timer is gone before the second watcher starts.
        ModalWatcher watcher(main);
        QTest::mouseClick(qz::test::opened<TFmFixPrint>()->Form->btnBizAllMisu, Qt::LeftButton);
        EXPECT_EQ(watcher.classes(), QStringList{QStringLiteral("TFmTotalBiz")});
    }
    choose(QStringLiteral("t1"));
    ASSERT_FALSE(qz::test::opened<TFmCarAcc>().isNull());
    ModalWatcher watcher(main);
    QTest::mouseClick(qz::test::opened<TFmCarAcc>()->btnSupplyTot, Qt::LeftButton);
    QTest::mouseClick(qz::test::opened<TFmCarAcc>()->btnCarAmount, Qt::LeftButton);
    EXPECT_EQ(watcher.classes(), (QStringList{QStringLiteral("TFmCarAccBizSt"), QStringLiteral("TFmTotal")}));
    // The first summary freed itself when closed.
    EXPECT_TRUE(qz::test::opened<TFmTotalBiz>().isNull());
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    delete qz::test::opened<TFmFixPrint>().data();
    closeAllWorkWindows();
}

TEST_F(MainMenuTest, ThePaymentLedgersOpenTheirSummariesWithTheirTaxChoice) {
    login(QStringLiteral("HI"));
    makeMain(true);
    // Set after the main window exists but before the ledger opens, and the ledger's cbVat shows
    // it.
    app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("SUKEUMVAT"), QStringLiteral("YES"));
    choose(QStringLiteral("N46"));
    ASSERT_FALSE(qz::test::opened<TFmCarSupply>().isNull());
    ASSERT_TRUE(qz::test::opened<TFmCarSupply>()->cbVat->isChecked());
    struct Opened {
        bool vat = false;
        QString caption;
    } opened;
    // Records the summary's tax choice and first tab caption, then closes it; the summary takes
    // the ledger's VAT choice.
    qz::test::whenModal<TFmTotalSupply>([&](TFmTotalSupply *w) {
        opened = {w->cbVat->isChecked(), w->PageControl1->tabText(0)};
        w->close();
    });
    QTest::mouseClick(qz::test::opened<TFmCarSupply>()->btnCarAmount, Qt::LeftButton);
    EXPECT_TRUE(opened.vat);
    EXPECT_EQ(opened.caption, QStringLiteral("지급차주별 미지급금 현황 (VAT포함)"));
    {
        ModalWatcher watcher(main);
        QTest::mouseClick(qz::test::opened<TFmCarSupply>()->btnSupplyTot, Qt::LeftButton);
        choose(QStringLiteral("RxSpeedButton3"));
        ASSERT_FALSE(qz::test::opened<TFmCarYong>().isNull());
        QTest::mouseClick(qz::test::opened<TFmCarYong>()->btnCarAmount, Qt::LeftButton);
        EXPECT_EQ(watcher.classes(), (QStringList{QStringLiteral("TFmCarSupplyTot"), QStringLiteral("TFmTotalYong")}));
        // Modal summaries get no tab.
        EXPECT_EQ(watcher.seen.first().tab, false);
    }
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
}

TEST_F(MainMenuTest, TheTravelAgencyReportsOpenOnlyFromTheLedgersHiddenPrintButton) {
    login(QStringLiteral("HI"));
    makeMain(true);
    choose(QStringLiteral("t1"));
    ASSERT_FALSE(qz::test::opened<TFmCarAcc>().isNull());
    EXPECT_FALSE(qz::test::opened<TFmCarAcc>()->BtnPrint->isVisible());
    EXPECT_FALSE(qz::test::opened<TFmCarAcc>()->BtnPrint->isEnabled());
    {
        ModalWatcher watcher(main);
        // The print button is hidden and disabled, so its handler is called directly. It opens the
        // report modally.
        qz::test::opened<TFmCarAcc>()->BtnPrintClick();
        ASSERT_EQ(watcher.seen.size(), 1);
        EXPECT_EQ(watcher.seen.first().className, QStringLiteral("TFmCarAccTot"));
        EXPECT_FALSE(watcher.seen.first().tab);   // modal: no tab
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(qz::test::opened<TFmCarAccTot>().isNull());   // closing frees it
    closeAllWorkWindows();
}

TEST_F(MainMenuTest, ModalVariants) {
    login(QStringLiteral("HI"));
    makeMain(true);
    ModalWatcher watcher(main);

    // The import window already open: the entry does nothing.
    QPointer<TfmExcelDb> import = new TfmExcelDb(main);
    qz::app::KeepWindow(import);
    choose(QStringLiteral("RxSpeedButton7"));
    EXPECT_TRUE(watcher.seen.isEmpty());
    delete import.data();

    // A minimised expense-item list is restored, not shown a second time.
    QPointer<TFmCarFeeList> feeList = new TFmCarFeeList(main);
    qz::app::KeepWindow(feeList);
    feeList->showMinimized();
    ASSERT_TRUE(feeList->isMinimized());
    // The entry restores the minimised list rather than opening or showing another.
    choose(QStringLiteral("N37"));
    EXPECT_TRUE(watcher.seen.isEmpty());
    EXPECT_FALSE(feeList->isMinimized());
    EXPECT_EQ(qz::test::opened<TFmCarFeeList>().data(), feeList.data());
    delete feeList.data();

    // Backup from the menu: refused while a child window is open; otherwise restore only.
    choose(QStringLiteral("t1"));
    choose(QStringLiteral("NBackup"));
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{QStringLiteral("주의) 작업하고 있는 창이 열려 있어서 백업/복구 작업을 진행 할 수 없습니다. \r"
                                         "먼저 작업하고 있는 창을 닫아주세요.")});
    EXPECT_TRUE(watcher.seen.isEmpty());
    closeAllWorkWindows();
    // With nothing open, the backup dialog comes up with its status text and the backup button
    // disabled, leaving only restore.
    choose(QStringLiteral("NBackup"));
    ASSERT_EQ(watcher.classes(), QStringList{QStringLiteral("TFmBackup")});
    EXPECT_EQ(watcher.seen.first().status, QStringLiteral("프로그램 종료시에 자동 백업됩니다."));
    EXPECT_FALSE(watcher.seen.first().backupEnabled);
}

} // namespace

// A caption leads to its window in one hop: every entry names a window the opener knows.
TEST_F(MainMenuTest, EveryEntryNamesAWindowTheOpenerKnows) {
    login(QStringLiteral("HI"));
    makeMain(true);
    const QStringList names = entriesOf(main);
    ASSERT_GT(names.size(), 50);
    // No entry is opened here, so a failure points at the entry-to-class mapping rather than at a
    // window.
    for (const QString &name : names) {
        const QString cls = main->WindowOfEntry(name);
        EXPECT_FALSE(cls.isEmpty()) << name.toStdString();
        EXPECT_TRUE(qz::app::WindowRegistered(cls)) << name.toStdString() << " " << cls.toStdString();
    }
}
