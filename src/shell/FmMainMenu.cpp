// The main window's menu and speed bar. Each entry is one row of the entries' table
// (MainEntries), which names what it checks and the window it opens; the handlers
// only run their row.

#include "shell/FmMain.h"

#include "shell/MainEntries.h"
#include "platform/ui/Fonts.h"

#include <QFrame>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

constexpr int kGlyphSize = 20;

enum class Vis {
    Shown,
    Hidden,   // never shown; the handler works all the same
    Switch,   // shown only while vehicle management is on
};

} // namespace

QString TFmMain::WindowOfEntry(const QString &name) { return MainEntries::WindowOf(name); }

void TFmMain::RunEntry(const char16_t *name) { m_entries->Run(QString::fromUtf16(name)); }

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
    const auto item = [&](QMenu *menu, const char16_t *name, const char16_t *caption, Vis vis) {
        QAction *a = menu ? menu->addAction(QString::fromUtf16(caption)) : MainMenu1->addAction(QString::fromUtf16(caption));
        a->setObjectName(QString::fromUtf16(name));
        connect(a, &QAction::triggered, this, [this, name] { RunEntry(name); });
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
    NBase = item(MnBase, u"NBase", u"옵션 설정", Vis::Shown);
    N2 = item(MnBase, u"N2", u"회사 등록", Vis::Shown);
    N17 = item(MnBase, u"N17", u"기사 등록", Vis::Hidden);
    N38 = item(MnBase, u"N38", u"거래처 등록", Vis::Shown);
    N15 = item(MnBase, u"N15", u"관리자 등록", Vis::Shown);
    N4 = separator(MnBase, u"N4", Vis::Hidden);
    N5 = item(MnBase, u"N5", u"차량 등록", Vis::Hidden);
    N10 = item(MnBase, u"N10", u"알람 등록", Vis::Hidden);
    N11 = item(MnBase, u"N11", u"차량별 알람 등록", Vis::Hidden);
    N18 = separator(MnBase, u"N18", Vis::Switch);
    N3 = item(MnBase, u"N3", u"수리점/주유소/연료 등록", Vis::Switch);
    N16 = item(MnBase, u"N16", u"수리 내용 등록", Vis::Switch);
    N37 = item(MnBase, u"N37", u"경비 항목 등록", Vis::Switch);

    MnCar = topMenu(u"MnCar", u"차량 관리", Vis::Shown);
    N6 = item(MnCar, u"N6", u"일일 배차", Vis::Shown);
    N8 = item(MnCar, u"N8", u"연료 현황", Vis::Hidden);
    N9 = item(MnCar, u"N9", u"정비 현황", Vis::Hidden);
    N29 = item(MnCar, u"N29", u"공제 현황", Vis::Hidden);
    N43 = item(MnCar, u"N43", u"지급 현황", Vis::Hidden);
    N32 = item(MnCar, u"N32", u"수입지출현황(전체차량)", Vis::Hidden);
    N36 = item(MnCar, u"N36", u"수입지출현황(차량별)", Vis::Hidden);
    N42 = item(MnCar, u"N42", u"차량별 세부 공제내역서", Vis::Hidden);
    N44 = item(MnCar, u"N44", u"차량 발송용 공제내역서", Vis::Hidden);
    t1 = item(MnCar, u"t1", u"수금관리(일괄)", Vis::Shown);
    N46 = item(MnCar, u"N46", u"지급관리(일괄)", Vis::Shown);

    MnBoHeom = topMenu(u"MnBoHeom", u"보험 관리", Vis::Hidden);
    N13 = item(MnBoHeom, u"N13", u"차량 보험", Vis::Shown);
    N33 = item(MnBoHeom, u"N33", u"보험 가입 현황", Vis::Shown);

    MnParts = topMenu(u"MnParts", u"부품 관리", Vis::Switch);
    N20 = item(MnParts, u"N20", u"부품 등록", Vis::Shown);
    N21 = item(MnParts, u"N21", u"부품 매입처 등록", Vis::Shown);
    N22 = item(MnParts, u"N22", u"부품 매입", Vis::Shown);
    N25 = item(MnParts, u"N25", u"부품 출고", Vis::Shown);
    N23 = item(MnParts, u"N23", u"부품별 재고 현황", Vis::Shown);
    N24 = item(MnParts, u"N24", u"매입 현황", Vis::Shown);
    N26 = item(MnParts, u"N26", u"출고 현황", Vis::Shown);
    N35 = item(MnParts, u"N35", u"부품별 매입/출고 현황", Vis::Shown);

    MnExpiry = topMenu(u"MnExpiry", u"만기일 관리", Vis::Switch);
    N28 = item(MnExpiry, u"N28", u"검사 만기 현황", Vis::Shown);
    N30 = item(MnExpiry, u"N30", u"보험 만기 현황", Vis::Shown);
    N31 = item(MnExpiry, u"N31", u"보험 분납 현황", Vis::Shown);
    N34 = item(MnExpiry, u"N34", u"보험 납부일 조회", Vis::Shown);

    N47 = item(nullptr, u"N47", u"엑셀업로드", Vis::Shown);

    MnResults = topMenu(u"MnResults", u"실적 현황", Vis::Hidden);
    N40 = item(MnResults, u"N40", u"개인별 실적현황", Vis::Shown);
    N41 = item(MnResults, u"N41", u"실적 현황 종합", Vis::Shown);

    MnSystem = topMenu(u"MnSystem", u"시스템정보", Vis::Shown);
    NBackup = item(MnSystem, u"NBackup", u"자료 백업/복구", Vis::Shown);
    NCheck = item(MnSystem, u"NCheck", u"자료 검사/압축", Vis::Shown);   // FormCreate hides it

    N45 = item(nullptr, u"N45", u"상황판", Vis::Hidden);
}

void TFmMain::BuildSpeedBar() {
    const QFont captionFont = qz::ui::Fonts::gulim(12, true);
    // Glyphs are icons of the desktop's icon theme, by their standard names.
    const auto button = [&](const char16_t *name, const char16_t *caption, const char *glyph, int left, int width,
                            int height, Vis vis) {
        // The exit button is the one that opens no window.
        const bool closes = QStringView(name) == u"RxSpClose";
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
        connect(b, &QToolButton::clicked, this, [this, name, closes] {
            if (closes) RxSpCloseClick();
            else RunEntry(name);
        });
        if (vis == Vis::Hidden) b->setVisible(false);
        if (vis == Vis::Switch) m_switchedButtons.append(b);
        return b;
    };

    sbBusiness = button(u"sbBusiness", u"거래처 등록", "x-office-address-book", 4, 81, 40, Vis::Shown);
    RxSbCarAdd = button(u"RxSbCarAdd", u"차량 등록", "document-properties", 92, 70, 40, Vis::Shown);
    sbBaljucher = button(u"sbBaljucher", u"협력사 등록", "system-users", 170, 81, 40, Vis::Shown);
    SbCarRun = button(u"SbCarRun", u"일일 배차", "x-office-calendar", 257, 77, 40, Vis::Shown);
    RxSpeedButton1 = button(u"RxSpeedButton1", u"배차 통계", "x-office-presentation", 335, 78, 44, Vis::Shown);
    RxSpeedButton6 = button(u"RxSpeedButton6", u"수금 현황", "go-down", 417, 73, 40, Vis::Shown);
    RxSpeedButton5 = button(u"RxSpeedButton5", u"지급 현황", "go-up", 496, 79, 40, Vis::Shown);
    RxSpeedButton7 = button(u"RxSpeedButton7", u"엑셀업로드", "x-office-spreadsheet", 577, 85, 40, Vis::Shown);
    SbFix = button(u"SbFix", u"정비 현황", "preferences-system", 665, 73, 40, Vis::Switch);
    SbCarOil = button(u"SbCarOil", u"연료 현황", "battery", 742, 72, 40, Vis::Switch);
    sbCarFee = button(u"sbCarFee", u"기타 경비", "accessories-calculator", 819, 71, 40, Vis::Switch);
    SpBoHeom = button(u"SpBoHeom", u"차량 보험", "system-lock-screen", 895, 72, 40, Vis::Switch);
    sbCarFind = button(u"sbCarFind", u"차량 통계", "utilities-system-monitor", 973, 80, 40, Vis::Switch);
    // Closes the frame; its left edge follows the vehicle-management switch.
    RxSpClose = button(u"RxSpClose", u"종료(F12)", "system-log-out", 0, 77, 43, Vis::Shown);
    RxSpeedButton3 = button(u"RxSpeedButton3", u"지급현황(협력사)", "go-up", 1169, 121, 40, Vis::Hidden);
    RxSpeedButton4 = button(u"RxSpeedButton4", u"지급 현황", "go-up", 1291, 63, 40, Vis::Hidden);
    RxSpeedButton2 = button(u"RxSpeedButton2", u"상황판", "accessories-text-editor", 1355, 62, 40, Vis::Hidden);
    SbOil = button(u"SbOil", u"기사 등록", "contact-new", 1420, 81, 40, Vis::Hidden);
}

void TFmMain::RxSpCloseClick() { close(); }

// The handlers by their names, each running its row of the table.
void TFmMain::NBaseClick() { RunEntry(u"NBase"); }
void TFmMain::N2Click() { RunEntry(u"N2"); }
void TFmMain::N17Click() { RunEntry(u"N17"); }
void TFmMain::N38Click() { RunEntry(u"N38"); }
void TFmMain::N15Click() { RunEntry(u"N15"); }
void TFmMain::N5Click() { RunEntry(u"N5"); }
void TFmMain::N10Click() { RunEntry(u"N10"); }
void TFmMain::N11Click() { RunEntry(u"N11"); }
void TFmMain::N3Click() { RunEntry(u"N3"); }
void TFmMain::N16Click() { RunEntry(u"N16"); }
void TFmMain::N37Click() { RunEntry(u"N37"); }
void TFmMain::N6Click() { RunEntry(u"N6"); }
void TFmMain::N8Click() { RunEntry(u"N8"); }
void TFmMain::N9Click() { RunEntry(u"N9"); }
void TFmMain::N29Click() { RunEntry(u"N29"); }
void TFmMain::N43Click() { RunEntry(u"N43"); }
void TFmMain::N32Click() { RunEntry(u"N32"); }
void TFmMain::N36Click() { RunEntry(u"N36"); }
void TFmMain::N42Click() { RunEntry(u"N42"); }
void TFmMain::N44Click() { RunEntry(u"N44"); }
void TFmMain::t1Click() { RunEntry(u"t1"); }
void TFmMain::N46Click() { RunEntry(u"N46"); }
void TFmMain::N13Click() { RunEntry(u"N13"); }
void TFmMain::N33Click() { RunEntry(u"N33"); }
void TFmMain::N20Click() { RunEntry(u"N20"); }
void TFmMain::N21Click() { RunEntry(u"N21"); }
void TFmMain::N22Click() { RunEntry(u"N22"); }
void TFmMain::N25Click() { RunEntry(u"N25"); }
void TFmMain::N23Click() { RunEntry(u"N23"); }
void TFmMain::N24Click() { RunEntry(u"N24"); }
void TFmMain::N26Click() { RunEntry(u"N26"); }
void TFmMain::N35Click() { RunEntry(u"N35"); }
void TFmMain::N28Click() { RunEntry(u"N28"); }
void TFmMain::N30Click() { RunEntry(u"N30"); }
void TFmMain::N31Click() { RunEntry(u"N31"); }
void TFmMain::N34Click() { RunEntry(u"N34"); }
void TFmMain::N47Click() { RunEntry(u"N47"); }
void TFmMain::N40Click() { RunEntry(u"N40"); }
void TFmMain::N41Click() { RunEntry(u"N41"); }
void TFmMain::NBackupClick() { RunEntry(u"NBackup"); }
void TFmMain::NCheckClick() { RunEntry(u"NCheck"); }
void TFmMain::N45Click() { RunEntry(u"N45"); }
void TFmMain::sbBusinessClick() { RunEntry(u"sbBusiness"); }
void TFmMain::RxSbCarAddClick() { RunEntry(u"RxSbCarAdd"); }
void TFmMain::sbBaljucherClick() { RunEntry(u"sbBaljucher"); }
void TFmMain::SbCarRunClick() { RunEntry(u"SbCarRun"); }
void TFmMain::RxSpeedButton1Click() { RunEntry(u"RxSpeedButton1"); }
void TFmMain::RxSpeedButton6Click() { RunEntry(u"RxSpeedButton6"); }
void TFmMain::RxSpeedButton5Click() { RunEntry(u"RxSpeedButton5"); }
void TFmMain::RxSpeedButton7Click() { RunEntry(u"RxSpeedButton7"); }
void TFmMain::SbFixClick() { RunEntry(u"SbFix"); }
void TFmMain::SbCarOilClick() { RunEntry(u"SbCarOil"); }
void TFmMain::sbCarFeeClick() { RunEntry(u"sbCarFee"); }
void TFmMain::SpBoHeomClick() { RunEntry(u"SpBoHeom"); }
void TFmMain::sbCarFindClick() { RunEntry(u"sbCarFind"); }
void TFmMain::RxSpeedButton3Click() { RunEntry(u"RxSpeedButton3"); }
void TFmMain::RxSpeedButton4Click() { RunEntry(u"RxSpeedButton4"); }
void TFmMain::RxSpeedButton2Click() { RunEntry(u"RxSpeedButton2"); }
void TFmMain::SbOilClick() { RunEntry(u"SbOil"); }
