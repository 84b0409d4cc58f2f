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

template <class T>
void TFmMain::RegisterA(const QString &className, QPointer<T> &ref, const KindAOptions &opts,
                        const std::function<void(T *)> &justCreated) {
    qz::app::RegisterWindow(className, [this, &ref, opts, justCreated](const WindowArgs &) {
        OpenKindA<T>(ref, WindowPlace::Child, [](QWidget *parent) { return new T(parent); }, justCreated, opts);
    });
}

template <class T>
void TFmMain::RegisterB(const QString &className, QPointer<T> &ref, const KindBOptions &how) {
    qz::app::RegisterWindow(className, [this, &ref, how](const WindowArgs &) { OpenKindB<T>(ref, how); });
}

void TFmMain::RegisterWindows() {
    RegisterB(QStringLiteral("TFmUser"), FmUser, KindBOptions{});
    RegisterB(QStringLiteral("TFmID"), FmID, KindBOptions{});
    RegisterA(QStringLiteral("TFmBusiness"), FmBusiness);
    RegisterA(QStringLiteral("TFmBaljucher"), FmBaljucher);
    RegisterA(QStringLiteral("TFmCarAdd"), FmCarAdd);
    // The code lists: the repair contents as a window of their own, the others modal.
    qz::app::RegisterWindow(QStringLiteral("TFmBaseSet"), [this](const WindowArgs &) {
        OpenKindA<TFmBaseSet>(FmBaseSet, WindowPlace::Window);
    });
    RegisterB(QStringLiteral("TFmOil"), FmOil, KindBOptions{});
    const KindBOptions once{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true};
    RegisterB(QStringLiteral("TFmCarGubun"), FmCarGubun, once);
    RegisterB(QStringLiteral("TFmCarFeeList"), FmCarFeeList, once);
    RegisterB(QStringLiteral("TFmCarPayList"), FmCarPayList, once);
    RegisterA(QStringLiteral("TFmCarRun"), FmCarRun);
    // Only a new statistics window starts at the first print kind; an open one keeps the user's choice.
    RegisterA<TFmFixPrint>(QStringLiteral("TFmFixPrint"), FmFixPrint, {},
                           [](TFmFixPrint *w) { w->SetRgPrintItemIndex(0); });
    RegisterA(QStringLiteral("TFmCarAcc"), FmCarAcc);
    RegisterB(QStringLiteral("TFmCarAccTot"), FmCarAccTot, KindBOptions{});
    RegisterB(QStringLiteral("TFmTotalBiz"), FmTotalBiz, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterB(QStringLiteral("TFmTotalBizSupp"), FmTotalBizSupp, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterA(QStringLiteral("TFmCarSupply"), FmCarSupply);
    RegisterA(QStringLiteral("TFmCarYong"), FmCarYong);
    RegisterB(QStringLiteral("TFmCarAccBizSt"), FmCarAccBizSt, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterB(QStringLiteral("TFmCarSupplyTot"), FmCarSupplyTot, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    // The summaries against the ledgers: a ledger opens one modally and hands over its
    // "Vat포함" ("vat") when it creates it; the main menu opens the receivables as a
    // window of its own with a tab, without tax.
    const KindBOptions fromLedger{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true};
    qz::app::RegisterWindow(QStringLiteral("TFmTotal"), [this, fromLedger](const WindowArgs &args) {
        if (!args.contains(QStringLiteral("vat"))) {
            OpenKindA<TFmTotal>(FmTotal, WindowPlace::Window);
            return;
        }
        const bool vat = args.value(QStringLiteral("vat")).toBool();
        OpenKindB<TFmTotal>(FmTotal, fromLedger, [](QWidget *parent) { return new TFmTotal(parent); },
                            [vat](TFmTotal *w) { w->HandOverVat(vat); });
    });
    qz::app::RegisterWindow(QStringLiteral("TFmTotalSupply"), [this, fromLedger](const WindowArgs &args) {
        const bool vat = args.value(QStringLiteral("vat")).toBool();
        OpenKindB<TFmTotalSupply>(FmTotalSupply, fromLedger, [](QWidget *parent) { return new TFmTotalSupply(parent); },
                                  [vat](TFmTotalSupply *w) { w->HandOverVat(vat); });
    });
    RegisterB(QStringLiteral("TFmTotalYong"), FmTotalYong, fromLedger);
    RegisterA(QStringLiteral("TFmCarPay"), FmCarPay);
    RegisterA(QStringLiteral("TFMCarTotStatus"), FMCarTotStatus, tabBeforeShow());
    RegisterB(QStringLiteral("TFMCarGongJae"), FMCarGongJae, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterA(QStringLiteral("TFmCarFix"), FmCarFix);
    RegisterA(QStringLiteral("TFmCarOil"), FmCarOil);
    RegisterA(QStringLiteral("TFmCarFee"), FmCarFee);
    RegisterB(QStringLiteral("TFmAlArmAdd"), FmAlArmAdd, KindBOptions{});
    RegisterA(QStringLiteral("TFmCarAlarm"), FmCarAlarm, tabCaption(QStringLiteral("차량별 알람 목록")));
    RegisterA(QStringLiteral("TFmBoHeom"), FmBoHeom);
    qz::app::RegisterWindow(QStringLiteral("TFmBoHeomSt"), [this](const WindowArgs &) {
        OpenKindA<TFmBoHeomSt>(FmBoHeomSt, WindowPlace::Window);
    });
    RegisterA(QStringLiteral("TFmBoNapbuDate"), FmBoNapbuDate);
    // The expiry list starts with the list its opener names; an open one keeps its own.
    qz::app::RegisterWindow(QStringLiteral("TFmExpirCheck"), [this](const WindowArgs &args) {
        const QString mode = args.value(QStringLiteral("mode")).toString();
        OpenKindA<TFmExpirCheck>(FmExpirCheck, WindowPlace::Child,
                                 [mode](QWidget *parent) { return new TFmExpirCheck(mode, parent); });
    });
    // The cost report selector is new on every opening and starts at the kind its opener asks for.
    qz::app::RegisterWindow(QStringLiteral("TFmCarFeeCalc"), [this](const WindowArgs &args) {
        const int kind = args.value(QStringLiteral("printKind"), 0).toInt();
        OpenKindB<TFmCarFeeCalc>(FmCarFeeCalc, {}, [](QWidget *parent) { return new TFmCarFeeCalc(parent); },
                                 [kind](TFmCarFeeCalc *w) { w->SetRgPrintItemIndex(kind); });
    });
    // The expense report over the rows the dispatch statistics window selected.
    qz::app::RegisterWindow(QStringLiteral("TFmPrCarFee"), [this](const WindowArgs &args) { PrintExpenseRows(this, args); });
    RegisterB(QStringLiteral("TFMOption"), FMOption, KindBOptions{});
    RegisterB(QStringLiteral("TfmExcelDb"), fmExcelDb, KindBOptions{.reuse = Reuse::NothingWhileOpen});
    RegisterB(QStringLiteral("TFmPack"), FmPack, KindBOptions{});
    // The menu's note goes with the backup window ("status"): from there it only restores.
    qz::app::RegisterWindow(QStringLiteral("TFmBackup"), [this](const WindowArgs &args) {
        OpenKindB<TFmBackup>(FmBackup, KindBOptions{}, [args](QWidget *parent) { return new TFmBackup(args, parent); });
    });
    RegisterA(QStringLiteral("TFmPumMok"), FmPumMok);
    RegisterA(QStringLiteral("TFmUpChe"), FmUpChe);
    RegisterA(QStringLiteral("TFMJubsu"), FMJubsu);
    RegisterA(QStringLiteral("TFmJaeKo"), FmJaeKo, tabBeforeShow());
    RegisterA(QStringLiteral("TFMKeoRaeNaeYeok"), FMKeoRaeNaeYeok, tabBeforeShow());
    RegisterA(QStringLiteral("TFMBupumState"), FMBupumState, tabBeforeShow());
    RegisterA(QStringLiteral("TFMBupumInOutSt"), FMBupumInOutSt, tabBeforeShow());
    // The parts issue serves the repair its opener names.
    qz::app::RegisterWindow(QStringLiteral("TFMBupum"), [this](const WindowArgs &args) {
        OpenKindB<TFMBupum>(FMBupum, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true},
                            [target = IssueTargetOf(args)](QWidget *parent) { return new TFMBupum(target, parent); });
    });
    RegisterA(QStringLiteral("TFmAddConsul"), FmAddConsul);
    RegisterA(QStringLiteral("TfmCarLog"), fmCarLog);
    qz::app::RegisterWindow(QStringLiteral("TfmCarMemo"), [this](const WindowArgs &) {
        OpenKindA<TfmCarMemo>(fmCarMemo, WindowPlace::Window, withoutTab());
    });
    RegisterB(QStringLiteral("TfmCarBaeChaSt"), fmCarBaeChaSt,
              KindBOptions{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterB(QStringLiteral("TFMMaeMonth"), FMMaeMonth, KindBOptions{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    // The photo manager of the vehicle the register has current, with the register's caption.
    qz::app::RegisterWindow(QStringLiteral("TFmThumbs"), [this](const WindowArgs &args) {
        OpenKindB<TFmThumbs>(FmThumbs, KindBOptions{}, [args](QWidget *parent) {
            auto *w = new TFmThumbs(args.value(QStringLiteral("carNo")).toString(), parent);
            if (args.contains(QStringLiteral("caption"))) w->setWindowTitle(args.value(QStringLiteral("caption")).toString());
            return w;
        });
    });
}
