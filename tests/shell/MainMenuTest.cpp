#include "dispatch/FmFixPrint.h"
#include "platform/ui/MdiTabBar.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFront.h"
#include "shell/DM.h"
#include "shell/FmID.h"
#include "shell/FmMain.h"
#include "shell/LoginState.h"
#include "shell/Placeholder.h"
#include "support/AppFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using qz::ui::MessageBox;

namespace {

const QString kOptionsGrade = QStringLiteral("옵션설정은 'A급 사용자' 이상만 접근을 허용합니다.");
const QString kOptionsOpenWindows =
    QStringLiteral("작업창이 열려 있어서 옵션 설정 메뉴로 들어갈 수 없습니다. \r이미 열려있는 작업창을 모두 닫아 주세요");
const QString kIdGrade = QStringLiteral("관리자 등록은 최고관리자만 접근을 허용합니다.");
const QString kConnectionLost = QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 불러오세요.");

// Modal dialogs opened while it lives: each is recorded as it comes up and then
// closed, as the user would close it.
class ModalWatcher {
public:
    struct Seen {
        QString className;
        bool tab;
        QString status;
        int rgPrint;
    };

    explicit ModalWatcher(TFmMain *main) {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, main] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || m_closing.contains(modal)) return;
            m_closing.append(modal);
            auto *ph = qobject_cast<TFmPlaceholder *>(modal);
            seen.append({ph ? ph->className() : QString::fromLatin1(modal->metaObject()->className()),
                         main->MDITab->tabIndexOf(modal) >= 0, ph ? ph->LbStatus->text() : QString(),
                         ph ? ph->RgPrintItemIndex() : -1});
            modal->close();
        });
        m_timer.start();
    }

    QStringList classes() const {
        QStringList c;
        for (const Seen &s : seen) c.append(s.className);
        return c;
    }

    QList<Seen> seen;

private:
    QTimer m_timer;
    QList<QPointer<QWidget>> m_closing;
};

class MainMenuTest : public ::testing::Test {
protected:
    void TearDown() override {
        delete FmMain;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    TFmMain *makeMain(bool vehicleManagement = true) {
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
        static int n = 0;
        app.loginAs(QStringLiteral("U%1").arg(++n), grade);
    }

    // An entry as the user reaches it: a menu item, or a speed button.
    void choose(const QString &name) {
        if (auto *a = main->findChild<QAction *>(name)) {
            a->trigger();
        } else if (auto *b = main->findChild<QToolButton *>(name)) {
            if (b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
            else b->click();   // never shown; its handler works all the same
        } else {
            ADD_FAILURE() << "no entry " << name.toStdString();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void closeAllWorkWindows() {
        for (const QString &cls : TFmPlaceholder::KnownClasses()) delete TFmPlaceholder::Ref(cls).data();
        delete FmID.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    qz::test::AppFixture app;
    MessageBox::Script script;
    QPointer<TFmMain> main;
};

enum class Vis { Shown, Hidden, Switch };

struct VisCase {
    const char *name;
    Vis vis;
};

// Every menu, item and speed button with its visibility.
const VisCase kVisibility[] = {
    {"MnBase", Vis::Shown},      {"NBase", Vis::Shown},      {"N2", Vis::Shown},       {"N17", Vis::Hidden},
    {"N38", Vis::Shown},         {"N15", Vis::Shown},        {"N4", Vis::Hidden},      {"N5", Vis::Hidden},
    {"N10", Vis::Hidden},        {"N11", Vis::Hidden},       {"N18", Vis::Switch},     {"N3", Vis::Switch},
    {"N16", Vis::Switch},        {"N37", Vis::Switch},       {"MnCar", Vis::Shown},    {"N6", Vis::Shown},
    {"N8", Vis::Hidden},         {"N9", Vis::Hidden},        {"N29", Vis::Hidden},     {"N43", Vis::Hidden},
    {"N32", Vis::Hidden},        {"N36", Vis::Hidden},       {"N42", Vis::Hidden},     {"N44", Vis::Hidden},
    {"t1", Vis::Shown},          {"N46", Vis::Shown},        {"MnBoHeom", Vis::Hidden}, {"MnParts", Vis::Switch},
    {"MnExpiry", Vis::Switch},   {"N47", Vis::Shown},        {"MnResults", Vis::Hidden}, {"MnSystem", Vis::Shown},
    {"NBackup", Vis::Shown},     {"NCheck", Vis::Hidden},    {"N45", Vis::Hidden},
    {"sbBusiness", Vis::Shown},  {"RxSbCarAdd", Vis::Shown}, {"sbBaljucher", Vis::Shown}, {"SbCarRun", Vis::Shown},
    {"RxSpeedButton1", Vis::Shown}, {"RxSpeedButton6", Vis::Shown}, {"RxSpeedButton5", Vis::Shown},
    {"RxSpeedButton7", Vis::Shown}, {"SbFix", Vis::Switch},  {"SbCarOil", Vis::Switch}, {"sbCarFee", Vis::Switch},
    {"SpBoHeom", Vis::Switch},   {"sbCarFind", Vis::Switch}, {"RxSpClose", Vis::Shown},
    {"RxSpeedButton3", Vis::Hidden}, {"RxSpeedButton4", Vis::Hidden}, {"RxSpeedButton2", Vis::Hidden},
    {"SbOil", Vis::Hidden},
};

TEST_F(MainMenuTest, VisibilityOfEveryEntryBySwitchForEveryGrade) {
    const QString grades[] = {QStringLiteral("HI"), GradeA(), GradeB(), GradeC()};
    for (const QString &grade : grades) {
        login(grade);
        for (const bool on : {false, true}) {
            SCOPED_TRACE(grade.toStdString() + (on ? " on" : " off"));
            makeMain(on);
            for (const VisCase &c : kVisibility) {
                SCOPED_TRACE(c.name);
                const QString name = QString::fromLatin1(c.name);
                bool visible = false;
                if (auto *b = main->findChild<QToolButton *>(name)) {
                    visible = b->isVisible();
                } else if (auto *a = main->findChild<QAction *>(name)) {
                    visible = a->isVisible();
                } else {
                    ADD_FAILURE() << "missing";
                    continue;
                }
                const bool expected = c.vis == Vis::Shown || (c.vis == Vis::Switch && on);
                EXPECT_EQ(visible, expected);
            }
            delete main;
        }
    }
}

TEST_F(MainMenuTest, MenuCaptionsInOrder) {
    login(QStringLiteral("HI"));
    makeMain();
    QStringList top;
    for (QAction *a : main->menuBar()->actions()) top.append(a->text());
    EXPECT_EQ(top, (QStringList{QStringLiteral("기초자료"), QStringLiteral("차량 관리"), QStringLiteral("보험 관리"),
                                QStringLiteral("부품 관리"), QStringLiteral("만기일 관리"), QStringLiteral("엑셀업로드"),
                                QStringLiteral("실적 현황"), QStringLiteral("시스템정보"), QStringLiteral("상황판")}));
    QStringList base;
    for (QAction *a : main->MnBase->actions()) base.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(base, (QStringList{QStringLiteral("옵션 설정"), QStringLiteral("회사 등록"), QStringLiteral("기사 등록"),
                                 QStringLiteral("거래처 등록"), QStringLiteral("관리자 등록"), QStringLiteral("-"),
                                 QStringLiteral("차량 등록"), QStringLiteral("알람 등록"), QStringLiteral("차량별 알람 등록"),
                                 QStringLiteral("-"), QStringLiteral("수리점/주유소/연료 등록"), QStringLiteral("수리 내용 등록"),
                                 QStringLiteral("경비 항목 등록")}));
}

enum class Opens { Child, Window, Modal };

struct OpenCase {
    const char *entry;
    const char *className;
    Opens opens;
    bool tab;
    const char16_t *tabCaption = nullptr;   // null: the window's caption
};

// What every entry opens, as the top administrator with vehicle management on.
const OpenCase kOpens[] = {
    {"NBase", "TFMOption", Opens::Modal, false},
    {"N2", "TFmUser", Opens::Modal, false},
    {"N17", "TFmAddConsul", Opens::Child, true},
    {"N38", "TFmBusiness", Opens::Child, true},
    {"N15", "TFmID", Opens::Modal, false},
    {"N5", "TFmCarAdd", Opens::Child, true},
    {"N10", "TFmAlArmAdd", Opens::Modal, true},
    {"N11", "TFmCarAlarm", Opens::Child, true, u"차량별 알람 목록"},
    {"N3", "TFmOil", Opens::Modal, true},
    {"N16", "TFmBaseSet", Opens::Window, true},
    {"N37", "TFmCarFeeList", Opens::Modal, true},
    {"N6", "TFmCarRun", Opens::Child, true},
    {"N8", "TFmCarOil", Opens::Child, true},
    {"N9", "TFmCarFix", Opens::Child, true},
    {"N29", "TFmCarFee", Opens::Child, true},
    {"N43", "TFmCarPay", Opens::Child, true},
    {"N32", "TFmTotal", Opens::Window, true},
    {"N36", "TFMCarTotStatus", Opens::Child, true},
    {"N42", "TFMCarGongJae", Opens::Modal, false},
    {"N44", "TFMCarTotStatus", Opens::Child, true},
    {"t1", "TFmCarAcc", Opens::Child, true},
    {"N46", "TFmCarSupply", Opens::Child, true},
    {"N13", "TFmBoHeom", Opens::Child, true},
    {"N33", "TFmBoHeomSt", Opens::Window, true},
    {"N20", "TFmPumMok", Opens::Child, true},
    {"N21", "TFmUpChe", Opens::Child, true},
    {"N22", "TFMJubsu", Opens::Child, true},
    {"N25", "TFmCarFix", Opens::Child, true},
    {"N23", "TFmJaeKo", Opens::Child, true},
    {"N24", "TFMKeoRaeNaeYeok", Opens::Child, true},
    {"N26", "TFMBupumState", Opens::Child, true},
    {"N35", "TFMBupumInOutSt", Opens::Child, true},
    {"N28", "TFmExpirCheck", Opens::Child, true},
    {"N30", "TFmExpirCheck", Opens::Child, true},
    {"N31", "TFmExpirCheck", Opens::Child, true},
    {"N34", "TFmBoNapbuDate", Opens::Child, true},
    {"N47", "TfmExcelDb", Opens::Modal, false},
    {"N40", "TfmCarBaeChaSt", Opens::Modal, true},
    {"N41", "TFMMaeMonth", Opens::Modal, false},
    {"NBackup", "TFmBackup", Opens::Modal, false},
    {"NCheck", "TFmPack", Opens::Modal, false},
    {"N45", "TfmCarMemo", Opens::Window, false},
    {"sbBusiness", "TFmBusiness", Opens::Child, true},
    {"RxSbCarAdd", "TFmCarAdd", Opens::Child, true},
    {"sbBaljucher", "TFmBaljucher", Opens::Child, true},
    {"SbCarRun", "TFmCarRun", Opens::Child, true},
    {"RxSpeedButton6", "TFmTotalBiz", Opens::Modal, false},
    {"RxSpeedButton5", "TFmTotalBizSupp", Opens::Modal, false},
    {"RxSpeedButton7", "TfmExcelDb", Opens::Modal, false},
    {"SbFix", "TFmCarFix", Opens::Child, true},
    {"SbCarOil", "TFmCarOil", Opens::Child, true},
    {"sbCarFee", "TFmCarFee", Opens::Child, true},
    {"SpBoHeom", "TFmBoHeom", Opens::Child, true},
    {"sbCarFind", "TFmCarFeeCalc", Opens::Modal, true},
    {"RxSpeedButton3", "TFmCarYong", Opens::Child, true},
    {"RxSpeedButton4", "TFmCarPay", Opens::Child, true},
    {"RxSpeedButton2", "TfmCarMemo", Opens::Window, false},
    {"SbOil", "TFmAddConsul", Opens::Child, true},
};

TEST_F(MainMenuTest, EveryEntryOpensItsWindowTheWayListed) {
    login(QStringLiteral("HI"));
    makeMain(true);
    for (const OpenCase &c : kOpens) {
        SCOPED_TRACE(c.entry);
        const QString cls = QString::fromLatin1(c.className);
        MessageBox::Script::clear();
        if (c.opens == Opens::Modal) {
            ModalWatcher watcher(main);
            choose(QString::fromLatin1(c.entry));
            ASSERT_EQ(watcher.classes(), QStringList{cls});
            EXPECT_EQ(watcher.seen.first().tab, c.tab);
            // The dialog freed itself and its tab went with it.
            EXPECT_TRUE(cls == QLatin1String("TFmID") ? FmID.isNull() : TFmPlaceholder::Ref(cls).isNull());
            EXPECT_EQ(main->MDITab->count(), 0);
        } else {
            choose(QString::fromLatin1(c.entry));
            TFmPlaceholder *w = TFmPlaceholder::Ref(cls);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->className(), cls);
            EXPECT_TRUE(w->LbNote->text().contains(TFmPlaceholder::PreparingNote()));
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(qz::ui::mdiSubWindowOf(w) != nullptr, c.opens == Opens::Child);
            EXPECT_EQ(w->isWindow(), c.opens == Opens::Window);
            const int tab = main->MDITab->tabIndexOf(w);
            EXPECT_EQ(tab >= 0, c.tab);
            if (c.tab && tab >= 0) {
                EXPECT_EQ(main->MDITab->tabText(tab), c.tabCaption ? QString::fromUtf16(c.tabCaption) : w->windowTitle());
            }
        }
        EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
        closeAllWorkWindows();
        EXPECT_EQ(main->MDITab->count(), 0);
    }
}

TEST_F(MainMenuTest, GradeRefusals) {
    struct Case {
        const char *entry;
        QString grade;
        QString message;      // empty: the window opens
        const char *opens;
    };
    const QString hi = QStringLiteral("HI");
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
        EXPECT_FALSE(main->OtherWindowsOpen());
    }
}

TEST_F(MainMenuTest, OptionsAreRefusedWhileAnotherWindowIsOpen) {
    login(GradeA());
    makeMain(true);
    ModalWatcher watcher(main);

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
    login(GradeB());   // would be refused by grade, were the connection there
    makeMain();
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.dir() + QStringLiteral("/NOWHERE/"));
    DM->AdoConnR.disconnect();
    ModalWatcher watcher(main);
    choose(QStringLiteral("N15"));
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kConnectionLost});
    EXPECT_TRUE(watcher.seen.isEmpty());
    EXPECT_TRUE(FmID.isNull());

    // The other probing entries open nothing either.
    for (const char *entry : {"N10", "N11", "N3", "N16", "N37"}) {
        SCOPED_TRACE(entry);
        MessageBox::Script::clear();
        choose(QString::fromLatin1(entry));
        EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kConnectionLost});
        EXPECT_FALSE(main->OtherWindowsOpen());
    }
    EXPECT_TRUE(watcher.seen.isEmpty());
}

TEST_F(MainMenuTest, DailyDispatchFromMenuThenSpeedBarIsOneWindowOneTab) {
    login(GradeC());
    makeMain();
    choose(QStringLiteral("N6"));
    QPointer<TFmPlaceholder> run = TFmPlaceholder::Ref(QStringLiteral("TFmCarRun"));
    choose(QStringLiteral("SbCarRun"));
    EXPECT_EQ(TFmPlaceholder::Ref(QStringLiteral("TFmCarRun")).data(), run.data());
    EXPECT_EQ(main->MdiArea->subWindowList().size(), 1);
    EXPECT_EQ(main->MDITab->count(), 1);
}

TEST_F(MainMenuTest, StatisticsKeepsTheUsersPrintKindWhenOpenedAgain) {
    login(GradeB());
    makeMain();
    choose(QStringLiteral("RxSpeedButton1"));
    QPointer<TFmFixPrint> stats = FmFixPrint;
    ASSERT_FALSE(stats.isNull());
    EXPECT_TRUE(stats->isVisible());
    ASSERT_NE(qz::ui::mdiSubWindowOf(stats), nullptr);
    EXPECT_TRUE(qz::ui::mdiSubWindowOf(stats)->isMaximized());
    EXPECT_EQ(main->MDITab->tabText(main->MDITab->tabIndexOf(stats)), QStringLiteral("배차통계"));
    EXPECT_EQ(stats->RgPrint->itemIndex(), 0);
    stats->SetRgPrintItemIndex(2);

    choose(QStringLiteral("RxSpeedButton1"));
    EXPECT_EQ(FmFixPrint.data(), stats.data());
    EXPECT_EQ(stats->RgPrint->itemIndex(), 2);
    EXPECT_EQ(main->MDITab->count(), 1);

    // The cost report selector is new each time and always starts at the first kind.
    ModalWatcher watcher(main);
    choose(QStringLiteral("sbCarFind"));
    choose(QStringLiteral("sbCarFind"));
    ASSERT_EQ(watcher.seen.size(), 2);
    EXPECT_EQ(watcher.seen[0].rgPrint, 0);
    EXPECT_EQ(watcher.seen[1].rgPrint, 0);
}

TEST_F(MainMenuTest, ExpiryWindowKeepsTheListItWasCreatedWith) {
    login(QStringLiteral("HI"));
    makeMain(true);
    choose(QStringLiteral("N28"));
    QPointer<TFmPlaceholder> expiry = TFmPlaceholder::Ref(QStringLiteral("TFmExpirCheck"));
    EXPECT_EQ(expiry->ExpiryList(), QStringLiteral("검사만기일"));
    choose(QStringLiteral("N30"));
    EXPECT_EQ(DM->ExpiryMode, QStringLiteral("BOHEOM"));
    EXPECT_EQ(TFmPlaceholder::Ref(QStringLiteral("TFmExpirCheck")).data(), expiry.data());
    EXPECT_EQ(expiry->ExpiryList(), QStringLiteral("검사만기일"));
    closeAllWorkWindows();
    choose(QStringLiteral("N31"));
    EXPECT_EQ(TFmPlaceholder::Ref(QStringLiteral("TFmExpirCheck"))->ExpiryList(), QStringLiteral("보험분납일"));
}

TEST_F(MainMenuTest, ModalVariants) {
    login(QStringLiteral("HI"));
    makeMain(true);
    ModalWatcher watcher(main);

    // The import window already open: the entry does nothing.
    QPointer<TFmPlaceholder> import = new TFmPlaceholder(QStringLiteral("TfmExcelDb"), main);
    choose(QStringLiteral("RxSpeedButton7"));
    EXPECT_TRUE(watcher.seen.isEmpty());
    delete import.data();

    // A minimised expense-item list is restored, not shown a second time.
    QPointer<TFmPlaceholder> feeList = new TFmPlaceholder(QStringLiteral("TFmCarFeeList"), main);
    feeList->setAttribute(Qt::WA_DeleteOnClose);
    feeList->showMinimized();
    ASSERT_TRUE(feeList->isMinimized());
    choose(QStringLiteral("N37"));
    EXPECT_TRUE(watcher.seen.isEmpty());
    EXPECT_FALSE(feeList->isMinimized());
    EXPECT_EQ(TFmPlaceholder::Ref(QStringLiteral("TFmCarFeeList")).data(), feeList.data());
    delete feeList.data();

    // Backup from the menu: refused while a child window is open; otherwise restore only.
    choose(QStringLiteral("t1"));
    choose(QStringLiteral("NBackup"));
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{QStringLiteral("주의) 작업하고 있는 창이 열려 있어서 백업/복구 작업을 진행 할 수 없습니다. \r"
                                         "먼저 작업하고 있는 창을 닫아주세요.")});
    EXPECT_TRUE(watcher.seen.isEmpty());
    closeAllWorkWindows();
    choose(QStringLiteral("NBackup"));
    ASSERT_EQ(watcher.classes(), QStringList{QStringLiteral("TFmBackup")});
    EXPECT_EQ(watcher.seen.first().status, QStringLiteral("프로그램 종료시에 자동 백업됩니다."));
}

} // namespace
