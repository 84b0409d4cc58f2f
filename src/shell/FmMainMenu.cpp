// The main window's menu and speed bar. Each entry names its caption, whether it shows,
// and the window it opens with what it checks first (MenuEntries runs that).

#include "shell/FmMain.h"

#include "shell/MenuEntries.h"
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
    Hidden,   // never shown; the entry works all the same
    Switch,   // shown only while vehicle management is on
};

const char16_t *const kUserIdsRefusal = u"관리자 등록은 최고관리자만 접근을 허용합니다.";
const char16_t *const kDayResultRefusal = u"개인별 실적현황은 최고관리자만 접근을 허용합니다.";
const char16_t *const kYearResultRefusal = u"실적 현황 종합은 최고관리자만 접근을 허용합니다.";
// A restore must not pull the data away from under an open window; from the menu
// the window only restores, backups are made when the program closes.
const char16_t *const kBackupRefusal =
    u"주의) 작업하고 있는 창이 열려 있어서 백업/복구 작업을 진행 할 수 없습니다. \r먼저 작업하고 있는 창을 닫아주세요.";
const char16_t *const kBackupStatus = u"프로그램 종료시에 자동 백업됩니다.";

} // namespace

// Gives the window class that item() or entry() recorded under an action's or button's object
// name, for menu entries and speed buttons alike.
QString TFmMain::WindowOfEntry(const QString &name) const { return m_entryWindows.value(name); }

void TFmMain::BuildMenu() {
    QMenuBar *MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    // Shown needs no call because new actions are visible. Switch actions are only collected in
    // m_switchedActions; their visibility is left as it is here.
    const auto apply = [this](QAction *a, Vis vis) {
        if (vis == Vis::Hidden) a->setVisible(false);
        if (vis == Vis::Switch) m_switchedActions.append(a);
    };
    // The object name goes on both the QMenu and its menu action, so either can be found by name.
    // Visibility is applied to the menu action, so a Hidden top menu takes its whole submenu off
    // the bar, whatever its items say.
    const auto topMenu = [&](const char16_t *name, const char16_t *caption, Vis vis) {
        QMenu *m = MainMenu1->addMenu(QString::fromUtf16(caption));
        m->setObjectName(QString::fromUtf16(name));
        m->menuAction()->setObjectName(QString::fromUtf16(name));
        apply(m->menuAction(), vis);
        return m;
    };
    // menu null: an entry of the menu bar itself.
    const auto item = [&](QMenu *menu, const char16_t *name, const char16_t *caption, Vis vis, const EntryOpens &opens) {
        // A null menu puts the action straight on the menu bar, between the top menus, at the
        // point where item() is called (N47 after MnExpiry, N45 last).
        QAction *a = menu ? menu->addAction(QString::fromUtf16(caption)) : MainMenu1->addAction(QString::fromUtf16(caption));
        a->setObjectName(QString::fromUtf16(name));
        // Recorded for WindowOfEntry. Each menu and speed-bar object name is distinct, so no row
        // overwrites another.
        m_entryWindows.insert(a->objectName(), QString::fromUtf16(opens.window));
        // The lambda copies opens, because the braced EntryOpens at each call is a temporary that
        // ends with the call. Its pointers are string literals or namespace constants, so the copy
        // stays valid for as long as the action lives.
        connect(a, &QAction::triggered, this, [this, opens] { m_entries->Run(opens); });
        apply(a, vis);
    };
    // Separators get object names and visibility too. N18 is a Switch, so it goes into the
    // switched list with the three Switch entries below it.
    const auto separator = [&](QMenu *menu, const char16_t *name, Vis vis) {
        QAction *a = menu->addSeparator();
        a->setObjectName(QString::fromUtf16(name));
        apply(a, vis);
    };

    MnBase = topMenu(u"MnBase", u"기초자료", Vis::Shown);
    // Gate::Options carries no refusal, because MenuEntries::Run words that refusal itself.
    item(MnBase, u"NBase", u"옵션 설정", Vis::Shown, {u"TFMOption", Gate::Options});
    item(MnBase, u"N2", u"회사 등록", Vis::Shown, {u"TFmUser"});
    item(MnBase, u"N17", u"기사 등록", Vis::Hidden, {u"TFmAddConsul"});
    item(MnBase, u"N38", u"거래처 등록", Vis::Shown, {u"TFmBusiness"});
    // The positional fields are window, gate, refusal. The refusal is shown over the frame when
    // UserIds refuses.
    item(MnBase, u"N15", u"관리자 등록", Vis::Shown, {u"TFmID", Gate::UserIds, kUserIdsRefusal});
    separator(MnBase, u"N4", Vis::Hidden);
    item(MnBase, u"N5", u"차량 등록", Vis::Hidden, {u"TFmCarAdd"});
    item(MnBase, u"N10", u"알람 등록", Vis::Hidden, {u"TFmAlArmAdd", Gate::Probe});
    item(MnBase, u"N11", u"차량별 알람 등록", Vis::Hidden, {u"TFmCarAlarm", Gate::Probe});
    separator(MnBase, u"N18", Vis::Switch);
    item(MnBase, u"N3", u"수리점/주유소/연료 등록", Vis::Switch, {u"TFmOil", Gate::Probe});
    item(MnBase, u"N16", u"수리 내용 등록", Vis::Switch, {u"TFmBaseSet", Gate::Probe});
    item(MnBase, u"N37", u"경비 항목 등록", Vis::Switch, {u"TFmCarFeeList", Gate::Probe});

    MnCar = topMenu(u"MnCar", u"차량 관리", Vis::Shown);
    item(MnCar, u"N6", u"일일 배차", Vis::Shown, {u"TFmCarRun"});
    item(MnCar, u"N8", u"연료 현황", Vis::Hidden, {u"TFmCarOil"});
    item(MnCar, u"N9", u"정비 현황", Vis::Hidden, {u"TFmCarFix"});
    item(MnCar, u"N29", u"공제 현황", Vis::Hidden, {u"TFmCarFee"});
    item(MnCar, u"N43", u"지급 현황", Vis::Hidden, {u"TFmCarPay"});
    item(MnCar, u"N32", u"수입지출현황(전체차량)", Vis::Hidden, {u"TFmTotal"});
    item(MnCar, u"N36", u"수입지출현황(차량별)", Vis::Hidden, {u"TFMCarTotStatus"});
    item(MnCar, u"N42", u"차량별 세부 공제내역서", Vis::Hidden, {u"TFMCarGongJae"});
    item(MnCar, u"N44", u"차량 발송용 공제내역서", Vis::Hidden, {u"TFMCarTotStatus"});
    item(MnCar, u"t1", u"수금관리(일괄)", Vis::Shown, {u"TFmCarAcc"});
    item(MnCar, u"N46", u"지급관리(일괄)", Vis::Shown, {u"TFmCarSupply"});

    MnBoHeom = topMenu(u"MnBoHeom", u"보험 관리", Vis::Hidden);
    item(MnBoHeom, u"N13", u"차량 보험", Vis::Shown, {u"TFmBoHeom"});
    item(MnBoHeom, u"N33", u"보험 가입 현황", Vis::Shown, {u"TFmBoHeomSt"});

    // Parts are issued from the repair window: "부품 출고" opens that.
    MnParts = topMenu(u"MnParts", u"부품 관리", Vis::Switch);
    item(MnParts, u"N20", u"부품 등록", Vis::Shown, {u"TFmPumMok"});
    item(MnParts, u"N21", u"부품 매입처 등록", Vis::Shown, {u"TFmUpChe"});
    item(MnParts, u"N22", u"부품 매입", Vis::Shown, {u"TFMJubsu"});
    item(MnParts, u"N25", u"부품 출고", Vis::Shown, {u"TFmCarFix"});
    item(MnParts, u"N23", u"부품별 재고 현황", Vis::Shown, {u"TFmJaeKo"});
    item(MnParts, u"N24", u"매입 현황", Vis::Shown, {u"TFMKeoRaeNaeYeok"});
    item(MnParts, u"N26", u"출고 현황", Vis::Shown, {u"TFMBupumState"});
    item(MnParts, u"N35", u"부품별 매입/출고 현황", Vis::Shown, {u"TFMBupumInOutSt"});

    MnExpiry = topMenu(u"MnExpiry", u"만기일 관리", Vis::Switch);
    // The three expiry entries open the same window class and differ only in the "mode" argument.
    // Because mode is the fourth field, gate and refusal are given explicitly as None and nullptr.
    item(MnExpiry, u"N28", u"검사 만기 현황", Vis::Shown, {u"TFmExpirCheck", Gate::None, nullptr, u"GUMSA"});
    item(MnExpiry, u"N30", u"보험 만기 현황", Vis::Shown, {u"TFmExpirCheck", Gate::None, nullptr, u"BOHEOM"});
    item(MnExpiry, u"N31", u"보험 분납 현황", Vis::Shown, {u"TFmExpirCheck", Gate::None, nullptr, u"BUNNAP"});
    item(MnExpiry, u"N34", u"보험 납부일 조회", Vis::Shown, {u"TFmBoNapbuDate"});

    item(nullptr, u"N47", u"엑셀업로드", Vis::Shown, {u"TfmExcelDb"});

    MnResults = topMenu(u"MnResults", u"실적 현황", Vis::Hidden);
    item(MnResults, u"N40", u"개인별 실적현황", Vis::Shown, {u"TfmCarBaeChaSt", Gate::TopOnly, kDayResultRefusal});
    item(MnResults, u"N41", u"실적 현황 종합", Vis::Shown, {u"TFMMaeMonth", Gate::TopOnly, kYearResultRefusal});

    MnSystem = topMenu(u"MnSystem", u"시스템정보", Vis::Shown);
    // Both refusal and status are given. status reaches the window as its "status" argument, and
    // the refusal is shown when a work window is open.
    item(MnSystem, u"NBackup", u"자료 백업/복구", Vis::Shown,
         {u"TFmBackup", Gate::NoChildWindows, kBackupRefusal, nullptr, kBackupStatus});
    item(MnSystem, u"NCheck", u"자료 검사/압축", Vis::Hidden, {u"TFmPack"});

    item(nullptr, u"N45", u"상황판", Vis::Hidden, {u"TfmCarMemo"});
}

// Buttons are placed by absolute geometry inside SpeedBar1, with no layout. SpeedBar1 must already
// exist and have its final height before this runs, or the vertical centring is off.
void TFmMain::BuildSpeedBar() {
    const QFont captionFont = qz::ui::Fonts::gulim(12, true);
    // Glyphs are icons of the desktop's icon theme, by their standard names.
    const auto button = [&](const char16_t *name, const char16_t *caption, const char *glyph, int left, int width,
                            int height, Vis vis) {
        auto *b = new QToolButton(SpeedBar1);
        b->setObjectName(QString::fromUtf16(name));
        b->setText(QString::fromUtf16(caption));
        // QIcon::fromTheme gives a null icon when the current theme has no such name.
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(glyph)));
        b->setIconSize(QSize(kGlyphSize, kGlyphSize));
        // With no glyph, the button falls back to text only, so its caption still shows in full.
        b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFont(captionFont);
        // Centres the button vertically with integer division. In a 50-pixel bar, a 40-high button
        // starts at y 5 and a 44-high one at y 3.
        b->setGeometry(left, (SpeedBar1->height() - height) / 2, width, height);
        if (vis == Vis::Hidden) b->setVisible(false);
        // Switch buttons are only collected; what toggles them is not here.
        if (vis == Vis::Switch) m_switchedButtons.append(b);
        return b;
    };
    // A button that opens a window.
    const auto entry = [&](const char16_t *name, const char16_t *caption, const char *glyph, int left, int width,
                           int height, Vis vis, const EntryOpens &opens) {
        QToolButton *b = button(name, caption, glyph, left, width, height, vis);
        m_entryWindows.insert(b->objectName(), QString::fromUtf16(opens.window));
        // opens is copied into the slot for the same reason as in BuildMenu. A speed button and a
        // menu entry naming the same window run identical checks.
        connect(b, &QToolButton::clicked, this, [this, opens] { m_entries->Run(opens); });
        return b;
    };

    // The left offsets are fixed pixels in order along the bar. Moving or widening one button
    // means shifting every later left by hand.
    entry(u"sbBusiness", u"거래처 등록", "x-office-address-book", 4, 81, 40, Vis::Shown, {u"TFmBusiness"});
    entry(u"RxSbCarAdd", u"차량 등록", "document-properties", 92, 70, 40, Vis::Shown, {u"TFmCarAdd"});
    entry(u"sbBaljucher", u"협력사 등록", "system-users", 170, 81, 40, Vis::Shown, {u"TFmBaljucher"});
    entry(u"SbCarRun", u"일일 배차", "x-office-calendar", 257, 77, 40, Vis::Shown, {u"TFmCarRun"});
    // This button is 44 high where most are 40, so it reaches 2 pixels further above and below.
    entry(u"RxSpeedButton1", u"배차 통계", "x-office-presentation", 335, 78, 44, Vis::Shown, {u"TFmFixPrint"});
    entry(u"RxSpeedButton6", u"수금 현황", "go-down", 417, 73, 40, Vis::Shown, {u"TFmTotalBiz"});
    entry(u"RxSpeedButton5", u"지급 현황", "go-up", 496, 79, 40, Vis::Shown, {u"TFmTotalBizSupp"});
    // The returned pointer is kept in a member; most buttons are left to their parent SpeedBar1.
    RxSpeedButton7 = entry(u"RxSpeedButton7", u"엑셀업로드", "x-office-spreadsheet", 577, 85, 40, Vis::Shown, {u"TfmExcelDb"});
    SbFix = entry(u"SbFix", u"정비 현황", "preferences-system", 665, 73, 40, Vis::Switch, {u"TFmCarFix"});
    entry(u"SbCarOil", u"연료 현황", "battery", 742, 72, 40, Vis::Switch, {u"TFmCarOil"});
    entry(u"sbCarFee", u"기타 경비", "accessories-calculator", 819, 71, 40, Vis::Switch, {u"TFmCarFee"});
    entry(u"SpBoHeom", u"차량 보험", "system-lock-screen", 895, 72, 40, Vis::Switch, {u"TFmBoHeom"});
    sbCarFind = entry(u"sbCarFind", u"차량 통계", "utilities-system-monitor", 973, 80, 40, Vis::Switch, {u"TFmCarFeeCalc"});
    // Closes the frame; its left edge follows the vehicle-management switch.
    RxSpClose = button(u"RxSpClose", u"종료(F12)", "system-log-out", 0, 77, 43, Vis::Shown);
    // RxSpClose is built with button(), not entry(), so it has no row in m_entryWindows. Its click
    // closes the main window directly, with no gate.
    connect(RxSpClose, &QToolButton::clicked, this, &QWidget::close);
    // The hidden buttons keep real offsets past the close button; they never show, but their
    // clicks still run their entries.
    entry(u"RxSpeedButton3", u"지급현황(협력사)", "go-up", 1169, 121, 40, Vis::Hidden, {u"TFmCarYong"});
    entry(u"RxSpeedButton4", u"지급 현황", "go-up", 1291, 63, 40, Vis::Hidden, {u"TFmCarPay"});
    entry(u"RxSpeedButton2", u"상황판", "accessories-text-editor", 1355, 62, 40, Vis::Hidden, {u"TfmCarMemo"});
    entry(u"SbOil", u"기사 등록", "contact-new", 1420, 81, 40, Vis::Hidden, {u"TFmAddConsul"});
}
