// The main window's menu and speed bar, and what each entry opens.

#include "shell/FmMain.h"

#include "dispatch/FmCarRun.h"
#include "dispatch/FmFixPrint.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBox.h"
#include "registers/FmBaljucher.h"
#include "registers/FmBusiness.h"
#include "registers/FmCarAdd.h"
#include "registers/FmUser.h"
#include "shell/DM.h"
#include "shell/FmID.h"
#include "shell/LoginState.h"
#include "shell/Placeholder.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

using qz::ui::MessageBox;
using Reuse = KindBOptions::Reuse;

namespace {

constexpr int kGlyphSize = 20;

enum class Vis {
    Shown,
    Hidden,   // never shown; the handler works all the same
    Switch,   // shown only while vehicle management is on
};

// The parts and deduction lists get their tab before they show.
KindAOptions tabBeforeShow() {
    KindAOptions o;
    o.tabBeforeShow = true;
    return o;
}

KindAOptions withoutTab() {
    KindAOptions o;
    o.tab = false;
    return o;
}

KindAOptions tabCaption(const QString &caption) {
    KindAOptions o;
    o.tabCaption = caption;
    return o;
}

} // namespace

void TFmMain::BuildMenu() {
    QMenuBar *MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    const auto apply = [this](QAction *a, Vis vis) {
        if (vis == Vis::Hidden) a->setVisible(false);
        if (vis == Vis::Switch) m_switchedActions.append(a);
    };
    const auto topMenu = [&](const char16_t *name, const char16_t *caption, Vis vis) {
        QMenu *m = MainMenu1->addMenu(QString::fromUtf16(caption));
        m->setObjectName(QString::fromUtf16(name));
        m->menuAction()->setObjectName(QString::fromUtf16(name));
        apply(m->menuAction(), vis);
        return m;
    };
    // menu null: an entry of the menu bar itself.
    const auto item = [&](QMenu *menu, const char16_t *name, const char16_t *caption, void (TFmMain::*handler)(), Vis vis) {
        QAction *a = menu ? menu->addAction(QString::fromUtf16(caption)) : MainMenu1->addAction(QString::fromUtf16(caption));
        a->setObjectName(QString::fromUtf16(name));
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        apply(a, vis);
        return a;
    };
    const auto separator = [&](QMenu *menu, const char16_t *name, Vis vis) {
        QAction *a = menu->addSeparator();
        a->setObjectName(QString::fromUtf16(name));
        apply(a, vis);
        return a;
    };

    MnBase = topMenu(u"MnBase", u"기초자료", Vis::Shown);
    NBase = item(MnBase, u"NBase", u"옵션 설정", &TFmMain::NBaseClick, Vis::Shown);
    N2 = item(MnBase, u"N2", u"회사 등록", &TFmMain::N2Click, Vis::Shown);
    N17 = item(MnBase, u"N17", u"기사 등록", &TFmMain::N17Click, Vis::Hidden);
    N38 = item(MnBase, u"N38", u"거래처 등록", &TFmMain::N38Click, Vis::Shown);
    N15 = item(MnBase, u"N15", u"관리자 등록", &TFmMain::N15Click, Vis::Shown);
    N4 = separator(MnBase, u"N4", Vis::Hidden);
    N5 = item(MnBase, u"N5", u"차량 등록", &TFmMain::N5Click, Vis::Hidden);
    N10 = item(MnBase, u"N10", u"알람 등록", &TFmMain::N10Click, Vis::Hidden);
    N11 = item(MnBase, u"N11", u"차량별 알람 등록", &TFmMain::N11Click, Vis::Hidden);
    N18 = separator(MnBase, u"N18", Vis::Switch);
    N3 = item(MnBase, u"N3", u"수리점/주유소/연료 등록", &TFmMain::N3Click, Vis::Switch);
    N16 = item(MnBase, u"N16", u"수리 내용 등록", &TFmMain::N16Click, Vis::Switch);
    N37 = item(MnBase, u"N37", u"경비 항목 등록", &TFmMain::N37Click, Vis::Switch);

    MnCar = topMenu(u"MnCar", u"차량 관리", Vis::Shown);
    N6 = item(MnCar, u"N6", u"일일 배차", &TFmMain::N6Click, Vis::Shown);
    N8 = item(MnCar, u"N8", u"연료 현황", &TFmMain::N8Click, Vis::Hidden);
    N9 = item(MnCar, u"N9", u"정비 현황", &TFmMain::N9Click, Vis::Hidden);
    N29 = item(MnCar, u"N29", u"공제 현황", &TFmMain::N29Click, Vis::Hidden);
    N43 = item(MnCar, u"N43", u"지급 현황", &TFmMain::N43Click, Vis::Hidden);
    N32 = item(MnCar, u"N32", u"수입지출현황(전체차량)", &TFmMain::N32Click, Vis::Hidden);
    N36 = item(MnCar, u"N36", u"수입지출현황(차량별)", &TFmMain::N36Click, Vis::Hidden);
    N42 = item(MnCar, u"N42", u"차량별 세부 공제내역서", &TFmMain::N42Click, Vis::Hidden);
    N44 = item(MnCar, u"N44", u"차량 발송용 공제내역서", &TFmMain::N44Click, Vis::Hidden);
    t1 = item(MnCar, u"t1", u"수금관리(일괄)", &TFmMain::t1Click, Vis::Shown);
    N46 = item(MnCar, u"N46", u"지급관리(일괄)", &TFmMain::N46Click, Vis::Shown);

    MnBoHeom = topMenu(u"MnBoHeom", u"보험 관리", Vis::Hidden);
    N13 = item(MnBoHeom, u"N13", u"차량 보험", &TFmMain::N13Click, Vis::Shown);
    N33 = item(MnBoHeom, u"N33", u"보험 가입 현황", &TFmMain::N33Click, Vis::Shown);

    MnParts = topMenu(u"MnParts", u"부품 관리", Vis::Switch);
    N20 = item(MnParts, u"N20", u"부품 등록", &TFmMain::N20Click, Vis::Shown);
    N21 = item(MnParts, u"N21", u"부품 매입처 등록", &TFmMain::N21Click, Vis::Shown);
    N22 = item(MnParts, u"N22", u"부품 매입", &TFmMain::N22Click, Vis::Shown);
    N25 = item(MnParts, u"N25", u"부품 출고", &TFmMain::N25Click, Vis::Shown);
    N23 = item(MnParts, u"N23", u"부품별 재고 현황", &TFmMain::N23Click, Vis::Shown);
    N24 = item(MnParts, u"N24", u"매입 현황", &TFmMain::N24Click, Vis::Shown);
    N26 = item(MnParts, u"N26", u"출고 현황", &TFmMain::N26Click, Vis::Shown);
    N35 = item(MnParts, u"N35", u"부품별 매입/출고 현황", &TFmMain::N35Click, Vis::Shown);

    MnExpiry = topMenu(u"MnExpiry", u"만기일 관리", Vis::Switch);
    N28 = item(MnExpiry, u"N28", u"검사 만기 현황", &TFmMain::N28Click, Vis::Shown);
    N30 = item(MnExpiry, u"N30", u"보험 만기 현황", &TFmMain::N30Click, Vis::Shown);
    N31 = item(MnExpiry, u"N31", u"보험 분납 현황", &TFmMain::N31Click, Vis::Shown);
    N34 = item(MnExpiry, u"N34", u"보험 납부일 조회", &TFmMain::N34Click, Vis::Shown);

    N47 = item(nullptr, u"N47", u"엑셀업로드", &TFmMain::N47Click, Vis::Shown);

    MnResults = topMenu(u"MnResults", u"실적 현황", Vis::Hidden);
    N40 = item(MnResults, u"N40", u"개인별 실적현황", &TFmMain::N40Click, Vis::Shown);
    N41 = item(MnResults, u"N41", u"실적 현황 종합", &TFmMain::N41Click, Vis::Shown);

    MnSystem = topMenu(u"MnSystem", u"시스템정보", Vis::Shown);
    NBackup = item(MnSystem, u"NBackup", u"자료 백업/복구", &TFmMain::NBackupClick, Vis::Shown);
    NCheck = item(MnSystem, u"NCheck", u"자료 검사/압축", &TFmMain::NCheckClick, Vis::Shown);   // FormCreate hides it

    N45 = item(nullptr, u"N45", u"상황판", &TFmMain::N45Click, Vis::Hidden);
}

void TFmMain::BuildSpeedBar() {
    const QFont captionFont = qz::ui::Fonts::gulim(12, true);
    // Glyphs are icons of the desktop's icon theme, by their standard names.
    const auto button = [&](const char16_t *name, const char16_t *caption, const char *glyph, void (TFmMain::*handler)(),
                            int left, int width, int height, Vis vis) {
        auto *b = new QToolButton(SpeedBar1);
        b->setObjectName(QString::fromUtf16(name));
        b->setText(QString::fromUtf16(caption));
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(glyph)));
        b->setIconSize(QSize(kGlyphSize, kGlyphSize));
        b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFont(captionFont);
        b->setGeometry(left, (SpeedBar1->height() - height) / 2, width, height);
        connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
        if (vis == Vis::Hidden) b->setVisible(false);
        if (vis == Vis::Switch) m_switchedButtons.append(b);
        return b;
    };

    sbBusiness = button(u"sbBusiness", u"거래처 등록", "x-office-address-book", &TFmMain::sbBusinessClick, 4, 81, 40, Vis::Shown);
    RxSbCarAdd = button(u"RxSbCarAdd", u"차량 등록", "document-properties", &TFmMain::RxSbCarAddClick, 92, 70, 40, Vis::Shown);
    sbBaljucher = button(u"sbBaljucher", u"협력사 등록", "system-users", &TFmMain::sbBaljucherClick, 170, 81, 40, Vis::Shown);
    SbCarRun = button(u"SbCarRun", u"일일 배차", "x-office-calendar", &TFmMain::SbCarRunClick, 257, 77, 40, Vis::Shown);
    RxSpeedButton1 = button(u"RxSpeedButton1", u"배차 통계", "x-office-presentation", &TFmMain::RxSpeedButton1Click, 335, 78, 44, Vis::Shown);
    RxSpeedButton6 = button(u"RxSpeedButton6", u"수금 현황", "go-down", &TFmMain::RxSpeedButton6Click, 417, 73, 40, Vis::Shown);
    RxSpeedButton5 = button(u"RxSpeedButton5", u"지급 현황", "go-up", &TFmMain::RxSpeedButton5Click, 496, 79, 40, Vis::Shown);
    RxSpeedButton7 = button(u"RxSpeedButton7", u"엑셀업로드", "x-office-spreadsheet", &TFmMain::RxSpeedButton7Click, 577, 85, 40, Vis::Shown);
    SbFix = button(u"SbFix", u"정비 현황", "preferences-system", &TFmMain::SbFixClick, 665, 73, 40, Vis::Switch);
    SbCarOil = button(u"SbCarOil", u"연료 현황", "battery", &TFmMain::SbCarOilClick, 742, 72, 40, Vis::Switch);
    sbCarFee = button(u"sbCarFee", u"기타 경비", "accessories-calculator", &TFmMain::sbCarFeeClick, 819, 71, 40, Vis::Switch);
    SpBoHeom = button(u"SpBoHeom", u"차량 보험", "system-lock-screen", &TFmMain::SpBoHeomClick, 895, 72, 40, Vis::Switch);
    sbCarFind = button(u"sbCarFind", u"차량 통계", "utilities-system-monitor", &TFmMain::sbCarFindClick, 973, 80, 40, Vis::Switch);
    // Its left edge follows the vehicle-management switch.
    RxSpClose = button(u"RxSpClose", u"종료(F12)", "system-log-out", &TFmMain::RxSpCloseClick, 0, 77, 43, Vis::Shown);
    RxSpeedButton3 = button(u"RxSpeedButton3", u"지급현황(협력사)", "go-up", &TFmMain::RxSpeedButton3Click, 1169, 121, 40, Vis::Hidden);
    RxSpeedButton4 = button(u"RxSpeedButton4", u"지급 현황", "go-up", &TFmMain::RxSpeedButton4Click, 1291, 63, 40, Vis::Hidden);
    RxSpeedButton2 = button(u"RxSpeedButton2", u"상황판", "accessories-text-editor", &TFmMain::RxSpeedButton2Click, 1355, 62, 40, Vis::Hidden);
    SbOil = button(u"SbOil", u"기사 등록", "contact-new", &TFmMain::SbOilClick, 1420, 81, 40, Vis::Hidden);
}

// Menu "기초자료"

void TFmMain::NBaseClick() {
    if (!CurrentUserIsTop() && CurrentUserGrade != GradeA()) {
        MessageBox::information(this, QStringLiteral("옵션설정은 'A급 사용자' 이상만 접근을 허용합니다."));
        return;
    }
    // The options switch the frame under the open windows' feet.
    if (OtherWindowsOpen()) {
        MessageBox::information(this, QStringLiteral("작업창이 열려 있어서 옵션 설정 메뉴로 들어갈 수 없습니다. \r"
                                                     "이미 열려있는 작업창을 모두 닫아 주세요"));
        return;
    }
    OpenPlaceholderB(QStringLiteral("TFMOption"), {});
}

void TFmMain::N2Click() { OpenKindB(FmUser, KindBOptions{}); }

void TFmMain::N17Click() { OpenPlaceholderA(QStringLiteral("TFmAddConsul")); }

void TFmMain::N38Click() { OpenKindA(FmBusiness, WindowPlace::Child); }

void TFmMain::N15Click() {
    if (!ProbeConnection()) return;
    if (!(SeeAllUsers && CurrentUserIsTop())) {
        MessageBox::information(this, QStringLiteral("관리자 등록은 최고관리자만 접근을 허용합니다."));
        return;
    }
    OpenKindB(FmID, KindBOptions{});
}

void TFmMain::N5Click() { RxSbCarAddClick(); }

void TFmMain::N10Click() {
    if (!ProbeConnection()) return;
    OpenPlaceholderB(QStringLiteral("TFmAlArmAdd"), {.tab = true});
}

void TFmMain::N11Click() {
    if (!ProbeConnection()) return;
    OpenPlaceholderA(QStringLiteral("TFmCarAlarm"), tabCaption(QStringLiteral("차량별 알람 목록")));
}

void TFmMain::N3Click() {
    if (!ProbeConnection()) return;
    OpenPlaceholderB(QStringLiteral("TFmOil"), {.tab = true});
}

void TFmMain::N16Click() {
    if (!ProbeConnection()) return;
    OpenPlaceholderA(QStringLiteral("TFmBaseSet"));
}

void TFmMain::N37Click() {
    if (!ProbeConnection()) return;
    OpenPlaceholderB(QStringLiteral("TFmCarFeeList"), {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true, .tab = true});
}

// Menu "차량 관리"

void TFmMain::N6Click() { OpenKindA(FmCarRun, WindowPlace::Child); }

void TFmMain::N8Click() { OpenPlaceholderA(QStringLiteral("TFmCarOil")); }

void TFmMain::N9Click() { OpenPlaceholderA(QStringLiteral("TFmCarFix")); }

void TFmMain::N29Click() { OpenPlaceholderA(QStringLiteral("TFmCarFee")); }

void TFmMain::N43Click() { OpenPlaceholderA(QStringLiteral("TFmCarPay")); }

void TFmMain::N32Click() { OpenPlaceholderA(QStringLiteral("TFmTotal")); }

void TFmMain::N36Click() { OpenPlaceholderA(QStringLiteral("TFMCarTotStatus"), tabBeforeShow()); }

void TFmMain::N42Click() {
    OpenPlaceholderB(QStringLiteral("TFMCarGongJae"), {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
}

void TFmMain::N44Click() { OpenPlaceholderA(QStringLiteral("TFMCarTotStatus"), tabBeforeShow()); }

void TFmMain::t1Click() { OpenPlaceholderA(QStringLiteral("TFmCarAcc")); }

void TFmMain::N46Click() { OpenPlaceholderA(QStringLiteral("TFmCarSupply")); }

// Menu "보험 관리"

void TFmMain::N13Click() { OpenPlaceholderA(QStringLiteral("TFmBoHeom")); }

void TFmMain::N33Click() { OpenPlaceholderA(QStringLiteral("TFmBoHeomSt")); }

// Menu "부품 관리"

void TFmMain::N20Click() { OpenPlaceholderA(QStringLiteral("TFmPumMok")); }

void TFmMain::N21Click() { OpenPlaceholderA(QStringLiteral("TFmUpChe")); }

void TFmMain::N22Click() { OpenPlaceholderA(QStringLiteral("TFMJubsu")); }

// Parts are issued from the repair window.
void TFmMain::N25Click() { OpenPlaceholderA(QStringLiteral("TFmCarFix")); }

void TFmMain::N23Click() { OpenPlaceholderA(QStringLiteral("TFmJaeKo"), tabBeforeShow()); }

void TFmMain::N24Click() { OpenPlaceholderA(QStringLiteral("TFMKeoRaeNaeYeok"), tabBeforeShow()); }

void TFmMain::N26Click() { OpenPlaceholderA(QStringLiteral("TFMBupumState"), tabBeforeShow()); }

void TFmMain::N35Click() { OpenPlaceholderA(QStringLiteral("TFMBupumInOutSt"), tabBeforeShow()); }

// Menu "만기일 관리": the expiry window reads ExpiryMode only when it is created.

void TFmMain::N28Click() {
    DM->ExpiryMode = QStringLiteral("GUMSA");
    OpenPlaceholderA(QStringLiteral("TFmExpirCheck"));
}

void TFmMain::N30Click() {
    DM->ExpiryMode = QStringLiteral("BOHEOM");
    OpenPlaceholderA(QStringLiteral("TFmExpirCheck"));
}

void TFmMain::N31Click() {
    DM->ExpiryMode = QStringLiteral("BUNNAP");
    OpenPlaceholderA(QStringLiteral("TFmExpirCheck"));
}

void TFmMain::N34Click() { OpenPlaceholderA(QStringLiteral("TFmBoNapbuDate")); }

// "엑셀업로드", "실적 현황", "시스템정보", "상황판"

void TFmMain::N47Click() { OpenPlaceholderB(QStringLiteral("TfmExcelDb"), {.reuse = Reuse::NothingWhileOpen}); }

void TFmMain::N40Click() {
    if (!CurrentUserIsTop()) {
        MessageBox::information(this, QStringLiteral("개인별 실적현황은 최고관리자만 접근을 허용합니다."));
        return;
    }
    OpenPlaceholderB(QStringLiteral("TfmCarBaeChaSt"), {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true, .tab = true});
}

void TFmMain::N41Click() {
    if (!CurrentUserIsTop()) {
        MessageBox::information(this, QStringLiteral("실적 현황 종합은 최고관리자만 접근을 허용합니다."));
        return;
    }
    OpenPlaceholderB(QStringLiteral("TFMMaeMonth"), {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
}

void TFmMain::NBackupClick() {
    // A restore must not pull the data away from under an open window.
    if (ChildWindowsOpen()) {
        MessageBox::information(this, QStringLiteral("주의) 작업하고 있는 창이 열려 있어서 백업/복구 작업을 진행 할 수 없습니다. \r"
                                                     "먼저 작업하고 있는 창을 닫아주세요."));
        return;
    }
    // From the menu the window only restores: backups are made when the program closes.
    OpenPlaceholderB(QStringLiteral("TFmBackup"), {}, [](TFmPlaceholder *w) {
        w->LbStatus->setText(QStringLiteral("프로그램 종료시에 자동 백업됩니다."));
    });
}

void TFmMain::NCheckClick() { OpenPlaceholderB(QStringLiteral("TFmPack"), {}); }

void TFmMain::OpenCarGubun() {
    OpenPlaceholderB(QStringLiteral("TFmCarGubun"), {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true, .tab = true});
}

void TFmMain::N45Click() { OpenPlaceholderA(QStringLiteral("TfmCarMemo"), withoutTab()); }

// Speed bar

void TFmMain::sbBusinessClick() { N38Click(); }

void TFmMain::RxSbCarAddClick() { OpenKindA(FmCarAdd, WindowPlace::Child); }

void TFmMain::sbBaljucherClick() { OpenKindA(FmBaljucher, WindowPlace::Child); }

void TFmMain::SbCarRunClick() { N6Click(); }

void TFmMain::RxSpeedButton1Click() {
    // Only a new window starts at the first print kind; an open one keeps the user's choice.
    OpenKindA<TFmFixPrint>(FmFixPrint, WindowPlace::Child, [](QWidget *parent) { return new TFmFixPrint(parent); },
                           [](TFmFixPrint *w) { w->SetRgPrintItemIndex(0); });
}

void TFmMain::RxSpeedButton6Click() {
    OpenPlaceholderB(QStringLiteral("TFmTotalBiz"), {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
}

void TFmMain::RxSpeedButton5Click() {
    OpenPlaceholderB(QStringLiteral("TFmTotalBizSupp"), {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
}

void TFmMain::RxSpeedButton7Click() { N47Click(); }

void TFmMain::SbFixClick() { N9Click(); }

void TFmMain::SbCarOilClick() { N8Click(); }

void TFmMain::sbCarFeeClick() { OpenPlaceholderA(QStringLiteral("TFmCarFee")); }

void TFmMain::SpBoHeomClick() { N13Click(); }

void TFmMain::sbCarFindClick() {
    OpenPlaceholderB(QStringLiteral("TFmCarFeeCalc"), {.tab = true}, [](TFmPlaceholder *w) { w->SetRgPrintItemIndex(0); });
}

void TFmMain::RxSpCloseClick() { close(); }

void TFmMain::RxSpeedButton3Click() { OpenPlaceholderA(QStringLiteral("TFmCarYong")); }

void TFmMain::RxSpeedButton4Click() { OpenPlaceholderA(QStringLiteral("TFmCarPay")); }

void TFmMain::RxSpeedButton2Click() { N45Click(); }

void TFmMain::SbOilClick() { OpenPlaceholderA(QStringLiteral("TFmAddConsul")); }
