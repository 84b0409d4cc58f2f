// How each work window is created and placed when it is opened: the main window
// registers these with the window opener, so a menu entry, a speed button or
// another window opens a window by its class name alone.

#include "shell/FmMain.h"

#include "accounts/FMCarGongJae.h"
#include "accounts/FMCarTotStatus.h"
#include "accounts/FmCarAcc.h"
#include "accounts/FmCarSupply.h"
#include "accounts/FmCarYong.h"
#include "accounts/FmLedgerPeriod.h"
#include "accounts/FmTotal.h"
#include "accounts/FmCarPay.h"
#include "accounts/FmCarAccTot.h"
#include "accounts/FmTotalBiz.h"
#include "dispatch/FmCarBaeChaSt.h"
#include "dispatch/FmCarLog.h"
#include "dispatch/FmCarRun.h"
#include "dispatch/FmExcelDb.h"
#include "dispatch/FmFixPrint.h"
#include "dispatch/FmMaeMonth.h"
#include "fleet/FmAlArmAdd.h"
#include "fleet/FmBoHeom.h"
#include "fleet/FmBoHeomSt.h"
#include "fleet/FmBoNapbuDate.h"
#include "fleet/FmCarAlarm.h"
#include "fleet/FmCarFee.h"
#include "fleet/FmCarFeeCalc.h"
#include "fleet/FmCarFix.h"
#include "fleet/FmCarOil.h"
#include "fleet/FmExpirCheck.h"
#include "fleet/FmThumbs.h"
#include "parts/FMBupum.h"
#include "parts/FMBupumInOutSt.h"
#include "parts/FMBupumState.h"
#include "parts/FMKeoRaeNaeYeok.h"
#include "parts/FmJaeKo.h"
#include "parts/FMJubsu.h"
#include "parts/FmPumMok.h"
#include "parts/FmUpChe.h"
#include "registers/FmAddConsul.h"
#include "registers/FmBaljucher.h"
#include "registers/FmBusiness.h"
#include "registers/FmCarAdd.h"
#include "registers/FmCarMemo.h"
#include "registers/FmCodeLists.h"
#include "registers/FmID.h"
#include "registers/FmOil.h"
#include "registers/FmUser.h"
#include "shell/FMOption.h"
#include "shell/FmBackup.h"
#include "shell/FmPack.h"

using Reuse = KindBOptions::Reuse;
using qz::app::WindowArgs;

namespace {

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

// Windows are registered under their class names, the names the opener keeps them by.
template <class T>
QString classNameOf() {
    return QString::fromLatin1(T::staticMetaObject.className());
}

template <class T>
void TFmMain::RegisterA(const KindAOptions &opts, const std::function<void(T *)> &justCreated) {
    qz::app::RegisterWindow(classNameOf<T>(), [this, opts, justCreated](const WindowArgs &) {
        OpenKindA<T>(WindowPlace::Child, [](QWidget *parent) { return new T(parent); }, justCreated, opts);
    });
}

template <class T>
void TFmMain::RegisterB(const KindBOptions &how) {
    qz::app::RegisterWindow(classNameOf<T>(), [this, how](const WindowArgs &) { OpenKindB<T>(how); });
}

void TFmMain::RegisterWindows() {
    RegisterB<TFmUser>(KindBOptions{});
    RegisterB<TFmID>(KindBOptions{});
    RegisterA<TFmBusiness>();
    RegisterA<TFmBaljucher>();
    RegisterA<TFmCarAdd>();
    // The code lists: the repair contents as a window of their own, the others modal.
    qz::app::RegisterWindow(QStringLiteral("TFmBaseSet"), [this](const WindowArgs &) {
        OpenKindA<TFmBaseSet>(WindowPlace::Window);
    });
    RegisterB<TFmOil>(KindBOptions{});
    const KindBOptions once{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true};
    RegisterB<TFmCarGubun>(once);
    RegisterB<TFmCarFeeList>(once);
    RegisterB<TFmCarPayList>(once);
    RegisterA<TFmCarRun>();
    // Only a new statistics window starts at the first print kind; an open one keeps the user's choice.
    RegisterA<TFmFixPrint>({}, [](TFmFixPrint *w) { w->SetRgPrintItemIndex(0); });
    RegisterA<TFmCarAcc>();
    RegisterB<TFmCarAccTot>(KindBOptions{});
    RegisterB<TFmTotalBiz>({.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterB<TFmTotalBizSupp>({.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterA<TFmCarSupply>();
    RegisterA<TFmCarYong>();
    RegisterB<TFmCarAccBizSt>({.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterB<TFmCarSupplyTot>({.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    // The summaries against the ledgers: a ledger opens one modally and hands over its
    // "Vat포함" ("vat") when it creates it; the main menu opens the receivables as a
    // window of its own with a tab, without tax.
    const KindBOptions fromLedger{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true};
    qz::app::RegisterWindow(QStringLiteral("TFmTotal"), [this, fromLedger](const WindowArgs &args) {
        if (!args.contains(QStringLiteral("vat"))) {
            OpenKindA<TFmTotal>(WindowPlace::Window);
            return;
        }
        const bool vat = args.value(QStringLiteral("vat")).toBool();
        OpenKindB<TFmTotal>(fromLedger, [](QWidget *parent) { return new TFmTotal(parent); },
                            [vat](TFmTotal *w) { w->HandOverVat(vat); });
    });
    qz::app::RegisterWindow(QStringLiteral("TFmTotalSupply"), [this, fromLedger](const WindowArgs &args) {
        const bool vat = args.value(QStringLiteral("vat")).toBool();
        OpenKindB<TFmTotalSupply>(fromLedger, [](QWidget *parent) { return new TFmTotalSupply(parent); },
                                  [vat](TFmTotalSupply *w) { w->HandOverVat(vat); });
    });
    RegisterB<TFmTotalYong>(fromLedger);
    RegisterA<TFmCarPay>();
    RegisterA<TFMCarTotStatus>(tabBeforeShow());
    RegisterB<TFMCarGongJae>({.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterA<TFmCarFix>();
    RegisterA<TFmCarOil>();
    RegisterA<TFmCarFee>();
    RegisterB<TFmAlArmAdd>(KindBOptions{});
    RegisterA<TFmCarAlarm>(tabCaption(QStringLiteral("차량별 알람 목록")));
    RegisterA<TFmBoHeom>();
    qz::app::RegisterWindow(QStringLiteral("TFmBoHeomSt"), [this](const WindowArgs &) {
        OpenKindA<TFmBoHeomSt>(WindowPlace::Window);
    });
    RegisterA<TFmBoNapbuDate>();
    // The expiry list starts with the list its opener names; an open one keeps its own.
    qz::app::RegisterWindow(QStringLiteral("TFmExpirCheck"), [this](const WindowArgs &args) {
        const QString mode = args.value(QStringLiteral("mode")).toString();
        OpenKindA<TFmExpirCheck>(WindowPlace::Child,
                                 [mode](QWidget *parent) { return new TFmExpirCheck(mode, parent); });
    });
    // The cost report selector is new on every opening and starts at the kind its opener asks for.
    qz::app::RegisterWindow(QStringLiteral("TFmCarFeeCalc"), [this](const WindowArgs &args) {
        const int kind = args.value(QStringLiteral("printKind"), 0).toInt();
        OpenKindB<TFmCarFeeCalc>({}, [](QWidget *parent) { return new TFmCarFeeCalc(parent); },
                                 [kind](TFmCarFeeCalc *w) { w->SetRgPrintItemIndex(kind); });
    });
    // The expense report over the rows the dispatch statistics window selected.
    qz::app::RegisterWindow(QStringLiteral("TFmPrCarFee"), [this](const WindowArgs &args) { PrintExpenseRows(this, args); });
    RegisterB<TFMOption>(KindBOptions{});
    RegisterB<TfmExcelDb>(KindBOptions{.reuse = Reuse::NothingWhileOpen});
    RegisterB<TFmPack>(KindBOptions{});
    // The menu's note goes with the backup window ("status"): from there it only restores.
    qz::app::RegisterWindow(QStringLiteral("TFmBackup"), [this](const WindowArgs &args) {
        OpenKindB<TFmBackup>(KindBOptions{}, [args](QWidget *parent) { return new TFmBackup(args, parent); });
    });
    RegisterA<TFmPumMok>();
    RegisterA<TFmUpChe>();
    RegisterA<TFMJubsu>();
    RegisterA<TFmJaeKo>(tabBeforeShow());
    RegisterA<TFMKeoRaeNaeYeok>(tabBeforeShow());
    RegisterA<TFMBupumState>(tabBeforeShow());
    RegisterA<TFMBupumInOutSt>(tabBeforeShow());
    // The parts issue serves the repair its opener names.
    qz::app::RegisterWindow(QStringLiteral("TFMBupum"), [this](const WindowArgs &args) {
        OpenKindB<TFMBupum>({.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true},
                            [target = IssueTargetOf(args)](QWidget *parent) { return new TFMBupum(target, parent); });
    });
    RegisterA<TFmAddConsul>();
    RegisterA<TfmCarLog>();
    qz::app::RegisterWindow(QStringLiteral("TfmCarMemo"), [this](const WindowArgs &) {
        OpenKindA<TfmCarMemo>(WindowPlace::Window, withoutTab());
    });
    RegisterB<TfmCarBaeChaSt>(KindBOptions{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterB<TFMMaeMonth>(KindBOptions{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    // The photo manager of the vehicle the register has current, with the register's caption.
    qz::app::RegisterWindow(QStringLiteral("TFmThumbs"), [this](const WindowArgs &args) {
        OpenKindB<TFmThumbs>(KindBOptions{}, [args](QWidget *parent) {
            auto *w = new TFmThumbs(args.value(QStringLiteral("carNo")).toString(), parent);
            if (args.contains(QStringLiteral("caption"))) w->setWindowTitle(args.value(QStringLiteral("caption")).toString());
            return w;
        });
    });
}
