// The main window's entries: one row of a table per menu entry and speed button, naming
// what it checks and the window it opens.

#include "shell/MainEntries.h"

#include "app/ConnectionProbe.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"
#include "platform/ui/MessageBox.h"
#include "shell/WindowPlacer.h"

using qz::ui::MessageBox;

namespace {

// What an entry checks before it opens its window.
enum class Gate {
    None,
    Probe,            // the connection check first
    Options,          // top administrator or grade A, and no other window open
    UserIds,          // the connection check, then the top administrator alone
    TopOnly,          // the top administrator alone (refusal: the entry's message)
    NoChildWindows,   // no work window open (refusal: the entry's message)
};

struct Entry {
    const char16_t *name;      // object name of the action or speed button
    const char16_t *window;    // the class of the window it opens
    Gate gate = Gate::None;
    const char16_t *refusal = nullptr;
    const char16_t *mode = nullptr;     // "mode" handed to the window
    const char16_t *status = nullptr;   // "status" handed to the window
};

// Every entry of the menu and the speed bar with the window it opens.
const Entry kEntries[] = {
    // Menu "기초자료"
    {u"NBase", u"TFMOption", Gate::Options},
    {u"N2", u"TFmUser"},
    {u"N17", u"TFmAddConsul"},
    {u"N38", u"TFmBusiness"},
    {u"N15", u"TFmID", Gate::UserIds, u"관리자 등록은 최고관리자만 접근을 허용합니다."},
    {u"N5", u"TFmCarAdd"},
    {u"N10", u"TFmAlArmAdd", Gate::Probe},
    {u"N11", u"TFmCarAlarm", Gate::Probe},
    {u"N3", u"TFmOil", Gate::Probe},
    {u"N16", u"TFmBaseSet", Gate::Probe},
    {u"N37", u"TFmCarFeeList", Gate::Probe},
    // Menu "차량 관리"
    {u"N6", u"TFmCarRun"},
    {u"N8", u"TFmCarOil"},
    {u"N9", u"TFmCarFix"},
    {u"N29", u"TFmCarFee"},
    {u"N43", u"TFmCarPay"},
    {u"N32", u"TFmTotal"},
    {u"N36", u"TFMCarTotStatus"},
    {u"N42", u"TFMCarGongJae"},
    {u"N44", u"TFMCarTotStatus"},
    {u"t1", u"TFmCarAcc"},
    {u"N46", u"TFmCarSupply"},
    // Menu "보험 관리"
    {u"N13", u"TFmBoHeom"},
    {u"N33", u"TFmBoHeomSt"},
    // Menu "부품 관리"; parts are issued from the repair window.
    {u"N20", u"TFmPumMok"},
    {u"N21", u"TFmUpChe"},
    {u"N22", u"TFMJubsu"},
    {u"N25", u"TFmCarFix"},
    {u"N23", u"TFmJaeKo"},
    {u"N24", u"TFMKeoRaeNaeYeok"},
    {u"N26", u"TFMBupumState"},
    {u"N35", u"TFMBupumInOutSt"},
    // Menu "만기일 관리"
    {u"N28", u"TFmExpirCheck", Gate::None, nullptr, u"GUMSA"},
    {u"N30", u"TFmExpirCheck", Gate::None, nullptr, u"BOHEOM"},
    {u"N31", u"TFmExpirCheck", Gate::None, nullptr, u"BUNNAP"},
    {u"N34", u"TFmBoNapbuDate"},
    // "엑셀업로드", "실적 현황", "시스템정보", "상황판"
    {u"N47", u"TfmExcelDb"},
    {u"N40", u"TfmCarBaeChaSt", Gate::TopOnly, u"개인별 실적현황은 최고관리자만 접근을 허용합니다."},
    {u"N41", u"TFMMaeMonth", Gate::TopOnly, u"실적 현황 종합은 최고관리자만 접근을 허용합니다."},
    // A restore must not pull the data away from under an open window; from the menu
    // the window only restores, backups are made when the program closes.
    {u"NBackup", u"TFmBackup", Gate::NoChildWindows,
     u"주의) 작업하고 있는 창이 열려 있어서 백업/복구 작업을 진행 할 수 없습니다. \r먼저 작업하고 있는 창을 닫아주세요.",
     nullptr, u"프로그램 종료시에 자동 백업됩니다."},
    {u"NCheck", u"TFmPack"},
    {u"N45", u"TfmCarMemo"},
    // Speed bar
    {u"sbBusiness", u"TFmBusiness"},
    {u"RxSbCarAdd", u"TFmCarAdd"},
    {u"sbBaljucher", u"TFmBaljucher"},
    {u"SbCarRun", u"TFmCarRun"},
    {u"RxSpeedButton1", u"TFmFixPrint"},
    {u"RxSpeedButton6", u"TFmTotalBiz"},
    {u"RxSpeedButton5", u"TFmTotalBizSupp"},
    {u"RxSpeedButton7", u"TfmExcelDb"},
    {u"SbFix", u"TFmCarFix"},
    {u"SbCarOil", u"TFmCarOil"},
    {u"sbCarFee", u"TFmCarFee"},
    {u"SpBoHeom", u"TFmBoHeom"},
    {u"sbCarFind", u"TFmCarFeeCalc"},
    {u"RxSpeedButton3", u"TFmCarYong"},
    {u"RxSpeedButton4", u"TFmCarPay"},
    {u"RxSpeedButton2", u"TfmCarMemo"},
    {u"SbOil", u"TFmAddConsul"},
};

const Entry *entryOf(const QString &name) {
    for (const Entry &e : kEntries)
        if (name == QStringView(e.name)) return &e;
    return nullptr;
}

} // namespace

MainEntries::MainEntries(const WindowPlacer &windows) : m_windows(windows) {}

QString MainEntries::WindowOf(const QString &name) {
    const Entry *e = entryOf(name);
    return e ? QString::fromUtf16(e->window) : QString();
}

void MainEntries::Run(const QString &name) const {
    const Entry *e = entryOf(name);
    Q_ASSERT_X(e, "MainEntries::Run", "entry missing from the table");
    QWidget *frame = m_windows.frame();
    if (!e) return;
    const QString refusal = e->refusal ? QString::fromUtf16(e->refusal) : QString();
    switch (e->gate) {
    case Gate::None: break;
    case Gate::Probe:
        if (!qz::app::ProbeConnection(frame)) return;
        break;
    case Gate::Options:
        if (!CurrentUserIsTop() && CurrentUserGrade != GradeA()) {
            MessageBox::information(frame, QStringLiteral("옵션설정은 'A급 사용자' 이상만 접근을 허용합니다."));
            return;
        }
        // The options switch the frame under the open windows' feet.
        if (m_windows.OtherWindowsOpen()) {
            MessageBox::information(frame, QStringLiteral("작업창이 열려 있어서 옵션 설정 메뉴로 들어갈 수 없습니다. \r"
                                                         "이미 열려있는 작업창을 모두 닫아 주세요"));
            return;
        }
        break;
    case Gate::UserIds:
        if (!qz::app::ProbeConnection(frame)) return;
        if (!(SeeAllUsers && CurrentUserIsTop())) {
            MessageBox::information(frame, refusal);
            return;
        }
        break;
    case Gate::TopOnly:
        if (!CurrentUserIsTop()) {
            MessageBox::information(frame, refusal);
            return;
        }
        break;
    case Gate::NoChildWindows:
        if (m_windows.ChildWindowsOpen()) {
            MessageBox::information(frame, refusal);
            return;
        }
        break;
    }
    qz::app::WindowArgs args;
    if (e->mode) args.insert(QStringLiteral("mode"), QString::fromUtf16(e->mode));
    if (e->status) args.insert(QStringLiteral("status"), QString::fromUtf16(e->status));
    qz::app::OpenWindow(QString::fromUtf16(e->window), args);
}
