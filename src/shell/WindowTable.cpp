// How each work window is created and placed when it is opened: the main window
// registers these with the window opener, so a menu entry, a speed button or
// another window opens a window by its class name alone.

#include "shell/WindowTable.h"

#include "shell/WindowPlacer.h"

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
#include "dispatch/FmCarRunEdit.h"
#include "dispatch/FmExcelDb.h"
#include "dispatch/FmFixPrint.h"
#include "dispatch/FmMaeMonth.h"
#include "dispatch/MainForm.h"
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
#include "fleet/FmImage.h"
#include "fleet/FmThumbs.h"
#include "parts/FMBupum.h"
#include "parts/FMBupumInOutSt.h"
#include "parts/FMBupumState.h"
#include "parts/FMKeoRaeNaeYeok.h"
#include "parts/FmJaeKo.h"
#include "parts/FMJubsu.h"
#include "parts/FmCodeAdd.h"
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
#include "registers/FmUserList.h"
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

// Windows are registered under their class names, the names the opener keeps them by.
template <class T>
QString classNameOf() {
    return QString::fromLatin1(T::staticMetaObject.className());
}

template <class T>
void RegisterA(WindowPlacer *placer, const KindAOptions &opts = {}, const std::function<void(T *)> &justCreated = {}) {
    qz::app::RegisterWindow(classNameOf<T>(), [placer, opts, justCreated](const WindowArgs &) {
        placer->OpenKindA<T>(WindowPlace::Child, [](QWidget *parent) { return new T(parent); }, justCreated, opts);
    });
}

template <class T>
void RegisterB(WindowPlacer *placer, const KindBOptions &how) {
    qz::app::RegisterWindow(classNameOf<T>(), [placer, how](const WindowArgs &) { placer->OpenKindB<T>(how); });
}

// A dialog a window opens over itself has that window as its parent, as though the
// window had made it; opened from anywhere else, the frame.
QWidget *parentOf(const WindowArgs &args, QWidget *frame) {
    QWidget *opener = qz::app::OpenerOf(args);
    return opener ? opener : frame;
}

} // namespace

void RegisterWorkWindows(WindowPlacer &windows) {
    WindowPlacer *placer = &windows;
    RegisterB<TFmUser>(placer, KindBOptions{});
    RegisterB<TFmID>(placer, KindBOptions{});
    RegisterA<TFmBusiness>(placer);
    RegisterA<TFmBaljucher>(placer);
    RegisterA<TFmCarAdd>(placer);
    // The code lists: the repair contents as a window of their own, the others modal.
    qz::app::RegisterWindow(QStringLiteral("TFmBaseSet"), [placer](const WindowArgs &) {
        placer->OpenKindA<TFmBaseSet>(WindowPlace::Window);
    });
    RegisterB<TFmOil>(placer, KindBOptions{});
    const KindBOptions once{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true};
    RegisterB<TFmCarGubun>(placer, once);
    RegisterB<TFmCarFeeList>(placer, once);
    RegisterB<TFmCarPayList>(placer, once);
    RegisterA<TFmCarRun>(placer);
    // Only a new statistics window starts at the first print kind; an open one keeps the user's choice.
    RegisterA<TFmFixPrint>(placer, {}, [](TFmFixPrint *w) { w->SetRgPrintItemIndex(0); });
    RegisterA<TFmCarAcc>(placer);
    RegisterB<TFmCarAccTot>(placer, KindBOptions{});
    RegisterB<TFmTotalBiz>(placer, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterB<TFmTotalBizSupp>(placer, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterA<TFmCarSupply>(placer);
    RegisterA<TFmCarYong>(placer);
    RegisterB<TFmCarAccBizSt>(placer, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterB<TFmCarSupplyTot>(placer, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    // The summaries against the ledgers: a ledger opens one modally and hands over its
    // "Vat포함" ("vat") when it creates it; the main menu opens the receivables as a
    // window of its own with a tab, without tax.
    const KindBOptions fromLedger{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true};
    qz::app::RegisterWindow(QStringLiteral("TFmTotal"), [placer, fromLedger](const WindowArgs &args) {
        if (!args.contains(QStringLiteral("vat"))) {
            placer->OpenKindA<TFmTotal>(WindowPlace::Window);
            return;
        }
        const bool vat = args.value(QStringLiteral("vat")).toBool();
        placer->OpenKindB<TFmTotal>(fromLedger, [](QWidget *parent) { return new TFmTotal(parent); },
                            [vat](TFmTotal *w) { w->HandOverVat(vat); });
    });
    qz::app::RegisterWindow(QStringLiteral("TFmTotalSupply"), [placer, fromLedger](const WindowArgs &args) {
        const bool vat = args.value(QStringLiteral("vat")).toBool();
        placer->OpenKindB<TFmTotalSupply>(fromLedger, [](QWidget *parent) { return new TFmTotalSupply(parent); },
                                  [vat](TFmTotalSupply *w) { w->HandOverVat(vat); });
    });
    RegisterB<TFmTotalYong>(placer, fromLedger);
    RegisterA<TFmCarPay>(placer);
    RegisterA<TFMCarTotStatus>(placer, tabBeforeShow());
    RegisterB<TFMCarGongJae>(placer, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterA<TFmCarFix>(placer);
    RegisterA<TFmCarOil>(placer);
    RegisterA<TFmCarFee>(placer);
    RegisterB<TFmAlArmAdd>(placer, KindBOptions{});
    RegisterA<TFmCarAlarm>(placer, tabCaption(QStringLiteral("차량별 알람 목록")));
    RegisterA<TFmBoHeom>(placer);
    qz::app::RegisterWindow(QStringLiteral("TFmBoHeomSt"), [placer](const WindowArgs &) {
        placer->OpenKindA<TFmBoHeomSt>(WindowPlace::Window);
    });
    RegisterA<TFmBoNapbuDate>(placer);
    // The expiry list starts with the list its opener names; an open one keeps its own.
    qz::app::RegisterWindow(QStringLiteral("TFmExpirCheck"), [placer](const WindowArgs &args) {
        const QString mode = args.value(QStringLiteral("mode")).toString();
        placer->OpenKindA<TFmExpirCheck>(WindowPlace::Child,
                                 [mode](QWidget *parent) { return new TFmExpirCheck(mode, parent); });
    });
    // The cost report selector is new on every opening and starts at the kind its opener asks for.
    qz::app::RegisterWindow(QStringLiteral("TFmCarFeeCalc"), [placer](const WindowArgs &args) {
        const int kind = args.value(QStringLiteral("printKind"), 0).toInt();
        placer->OpenKindB<TFmCarFeeCalc>({}, [](QWidget *parent) { return new TFmCarFeeCalc(parent); },
                                 [kind](TFmCarFeeCalc *w) { w->SetRgPrintItemIndex(kind); });
    });
    // The expense report over the rows the dispatch statistics window selected.
    qz::app::RegisterWindow(QStringLiteral("TFmPrCarFee"), [placer](const WindowArgs &args) { PrintExpenseRows(placer->frame(), args); });
    RegisterB<TFMOption>(placer, KindBOptions{});
    RegisterB<TfmExcelDb>(placer, KindBOptions{.reuse = Reuse::NothingWhileOpen});
    RegisterB<TFmPack>(placer, KindBOptions{});
    // The menu's note goes with the backup window ("status"): from there it only restores.
    qz::app::RegisterWindow(QStringLiteral("TFmBackup"), [placer](const WindowArgs &args) {
        placer->OpenKindB<TFmBackup>(KindBOptions{}, [args](QWidget *parent) { return new TFmBackup(args, parent); });
    });
    RegisterA<TFmPumMok>(placer);
    RegisterA<TFmUpChe>(placer);
    RegisterA<TFMJubsu>(placer);
    RegisterA<TFmJaeKo>(placer, tabBeforeShow());
    RegisterA<TFMKeoRaeNaeYeok>(placer, tabBeforeShow());
    RegisterA<TFMBupumState>(placer, tabBeforeShow());
    RegisterA<TFMBupumInOutSt>(placer, tabBeforeShow());
    // The parts issue serves the repair its opener names.
    qz::app::RegisterWindow(QStringLiteral("TFMBupum"), [placer](const WindowArgs &args) {
        placer->OpenKindB<TFMBupum>({.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true},
                            [target = IssueTargetOf(args)](QWidget *parent) { return new TFMBupum(target, parent); });
    });
    RegisterA<TFmAddConsul>(placer);
    RegisterA<TfmCarLog>(placer);
    qz::app::RegisterWindow(QStringLiteral("TfmCarMemo"), [placer](const WindowArgs &) {
        placer->OpenKindA<TfmCarMemo>(WindowPlace::Window, withoutTab());
    });
    RegisterB<TfmCarBaeChaSt>(placer, KindBOptions{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterB<TFMMaeMonth>(placer, KindBOptions{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    // The further company names of the own-firm window; a name chosen there goes back to it.
    qz::app::RegisterWindow(QStringLiteral("TFmUserList"), [placer](const WindowArgs &args) {
        placer->OpenKindB<TFmUserList>(
            KindBOptions{}, [&args](QWidget *frame) { return new TFmUserList(parentOf(args, frame)); },
            [firm = qobject_cast<TFmUser *>(qz::app::OpenerOf(args))](TFmUserList *list) {
                if (firm) QObject::connect(list, &TFmUserList::companyChosen, firm, &TFmUser::TakeChosenCompany);
            });
    });
    // The part classes, over the part register.
    qz::app::RegisterWindow(QStringLiteral("TFmCodeAdd"), [placer](const WindowArgs &args) {
        placer->OpenKindB<TFmCodeAdd>({.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true},
                                      [&args](QWidget *frame) { return new TFmCodeAdd(parentOf(args, frame)); });
    });
    // The editor of the dispatch row ("rowId") the statistics window stands on.
    qz::app::RegisterWindow(QStringLiteral("TFmCarRunEdit"), [placer](const WindowArgs &args) {
        const qint64 rowId = args.value(QStringLiteral("rowId")).toLongLong();
        placer->OpenKindB<TFmCarRunEdit>(KindBOptions{}, [&args, rowId](QWidget *frame) {
            return new TFmCarRunEdit(rowId, parentOf(args, frame));
        });
    });
    // One picture ("path") of the photo manager at its own size.
    qz::app::RegisterWindow(QStringLiteral("TFmImage"), [placer](const WindowArgs &args) {
        const QString path = args.value(QStringLiteral("path")).toString();
        placer->OpenKindB<TFmImage>(KindBOptions{},
                                    [&args, path](QWidget *frame) { return new TFmImage(path, parentOf(args, frame)); });
    });
    // The tax invoice of the statistics window's search ("opening").
    qz::app::RegisterWindow(QStringLiteral("TMainForm"), [placer](const WindowArgs &args) {
        const auto opening = args.value(QStringLiteral("opening")).value<TaxInvoiceOpening>();
        placer->OpenKindB<TMainForm>(KindBOptions{}, [&args, &opening](QWidget *frame) {
            return new TMainForm(opening, parentOf(args, frame));
        });
    });
    // The photo manager of the vehicle the register has current, with the register's caption.
    qz::app::RegisterWindow(QStringLiteral("TFmThumbs"), [placer](const WindowArgs &args) {
        placer->OpenKindB<TFmThumbs>(KindBOptions{}, [args](QWidget *parent) {
            auto *w = new TFmThumbs(args.value(QStringLiteral("carNo")).toString(), parent);
            if (args.contains(QStringLiteral("caption"))) w->setWindowTitle(args.value(QStringLiteral("caption")).toString());
            return w;
        });
    });
}
