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

using Reuse = DialogOptions::Reuse;
using qz::app::WindowArgs;

namespace {

WorkWindowOptions tabBeforeShow() {
    WorkWindowOptions o;
    o.tabBeforeShow = true;
    return o;
}

WorkWindowOptions withoutTab() {
    WorkWindowOptions o;
    o.tab = false;
    return o;
}

WorkWindowOptions tabCaption(const QString &caption) {
    WorkWindowOptions o;
    o.tabCaption = caption;
    return o;
}

// Windows are registered under their class names, the names the opener keeps them by.
template <class T>
QString classNameOf() {
    return QString::fromLatin1(T::staticMetaObject.className());
}

template <class T>
void RegisterWorkWindow(WindowPlacer *placer, const WorkWindowOptions &opts = {},
                        const std::function<void(T *)> &justCreated = {}) {
    qz::app::RegisterWindow(classNameOf<T>(), [placer, opts, justCreated](const WindowArgs &) {
        placer->OpenWorkWindow<T>(WindowPlace::Child, [](QWidget *parent) { return new T(parent); }, justCreated, opts);
    });
}

template <class T>
void RegisterDialog(WindowPlacer *placer, const DialogOptions &how) {
    qz::app::RegisterWindow(classNameOf<T>(), [placer, how](const WindowArgs &) { placer->OpenDialog<T>(how); });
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
    RegisterDialog<TFmUser>(placer, DialogOptions{});
    RegisterDialog<TFmID>(placer, DialogOptions{});
    RegisterWorkWindow<TFmBusiness>(placer);
    RegisterWorkWindow<TFmBaljucher>(placer);
    RegisterWorkWindow<TFmCarAdd>(placer);
    // The code lists: the repair contents as a window of their own, the others modal.
    qz::app::RegisterWindow(QStringLiteral("TFmBaseSet"), [placer](const WindowArgs &) {
        placer->OpenWorkWindow<TFmBaseSet>(WindowPlace::Window);
    });
    RegisterDialog<TFmOil>(placer, DialogOptions{});
    const DialogOptions once{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true};
    RegisterDialog<TFmCarGubun>(placer, once);
    RegisterDialog<TFmCarFeeList>(placer, once);
    RegisterDialog<TFmCarPayList>(placer, once);
    RegisterWorkWindow<TFmCarRun>(placer);
    // Only a new statistics window starts at the first print kind; an open one keeps the user's choice.
    RegisterWorkWindow<TFmFixPrint>(placer, {}, [](TFmFixPrint *w) { w->SetRgPrintItemIndex(0); });
    RegisterWorkWindow<TFmCarAcc>(placer);
    RegisterDialog<TFmCarAccTot>(placer, DialogOptions{});
    RegisterDialog<TFmTotalBiz>(placer, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterDialog<TFmTotalBizSupp>(placer, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterWorkWindow<TFmCarSupply>(placer);
    RegisterWorkWindow<TFmCarYong>(placer);
    RegisterDialog<TFmCarAccBizSt>(placer, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterDialog<TFmCarSupplyTot>(placer, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    // The summaries against the ledgers: a ledger opens one modally and hands over its
    // "Vat포함" ("vat") when it creates it; the main menu opens the receivables as a
    // window of its own with a tab, without tax.
    const DialogOptions fromLedger{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true};
    qz::app::RegisterWindow(QStringLiteral("TFmTotal"), [placer, fromLedger](const WindowArgs &args) {
        if (!args.contains(QStringLiteral("vat"))) {
            placer->OpenWorkWindow<TFmTotal>(WindowPlace::Window);
            return;
        }
        const bool vat = args.value(QStringLiteral("vat")).toBool();
        placer->OpenDialog<TFmTotal>(fromLedger, [](QWidget *parent) { return new TFmTotal(parent); },
                                     [vat](TFmTotal *w) { w->HandOverVat(vat); });
    });
    qz::app::RegisterWindow(QStringLiteral("TFmTotalSupply"), [placer, fromLedger](const WindowArgs &args) {
        const bool vat = args.value(QStringLiteral("vat")).toBool();
        placer->OpenDialog<TFmTotalSupply>(fromLedger, [](QWidget *parent) { return new TFmTotalSupply(parent); },
                                           [vat](TFmTotalSupply *w) { w->HandOverVat(vat); });
    });
    RegisterDialog<TFmTotalYong>(placer, fromLedger);
    RegisterWorkWindow<TFmCarPay>(placer);
    RegisterWorkWindow<TFMCarTotStatus>(placer, tabBeforeShow());
    RegisterDialog<TFMCarGongJae>(placer, {.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterWorkWindow<TFmCarFix>(placer);
    RegisterWorkWindow<TFmCarOil>(placer);
    RegisterWorkWindow<TFmCarFee>(placer);
    RegisterDialog<TFmAlArmAdd>(placer, DialogOptions{});
    RegisterWorkWindow<TFmCarAlarm>(placer, tabCaption(QStringLiteral("차량별 알람 목록")));
    RegisterWorkWindow<TFmBoHeom>(placer);
    qz::app::RegisterWindow(QStringLiteral("TFmBoHeomSt"), [placer](const WindowArgs &) {
        placer->OpenWorkWindow<TFmBoHeomSt>(WindowPlace::Window);
    });
    RegisterWorkWindow<TFmBoNapbuDate>(placer);
    // The expiry list starts with the list its opener names; an open one keeps its own.
    qz::app::RegisterWindow(QStringLiteral("TFmExpirCheck"), [placer](const WindowArgs &args) {
        const QString mode = args.value(QStringLiteral("mode")).toString();
        placer->OpenWorkWindow<TFmExpirCheck>(WindowPlace::Child,
                                              [mode](QWidget *parent) { return new TFmExpirCheck(mode, parent); });
    });
    // The cost report selector is new on every opening and starts at the kind its opener asks for.
    qz::app::RegisterWindow(QStringLiteral("TFmCarFeeCalc"), [placer](const WindowArgs &args) {
        const int kind = args.value(QStringLiteral("printKind"), 0).toInt();
        placer->OpenDialog<TFmCarFeeCalc>({}, [](QWidget *parent) { return new TFmCarFeeCalc(parent); },
                                          [kind](TFmCarFeeCalc *w) { w->SetRgPrintItemIndex(kind); });
    });
    // The expense report over the rows the dispatch statistics window selected.
    qz::app::RegisterWindow(QStringLiteral("TFmPrCarFee"), [placer](const WindowArgs &args) { PrintExpenseRows(placer->frame(), args); });
    RegisterDialog<TFMOption>(placer, DialogOptions{});
    RegisterDialog<TfmExcelDb>(placer, DialogOptions{.reuse = Reuse::NothingWhileOpen});
    RegisterDialog<TFmPack>(placer, DialogOptions{});
    // The menu's note goes with the backup window ("status"): from there it only restores.
    qz::app::RegisterWindow(QStringLiteral("TFmBackup"), [placer](const WindowArgs &args) {
        placer->OpenDialog<TFmBackup>(DialogOptions{}, [args](QWidget *parent) { return new TFmBackup(args, parent); });
    });
    RegisterWorkWindow<TFmPumMok>(placer);
    RegisterWorkWindow<TFmUpChe>(placer);
    RegisterWorkWindow<TFMJubsu>(placer);
    RegisterWorkWindow<TFmJaeKo>(placer, tabBeforeShow());
    RegisterWorkWindow<TFMKeoRaeNaeYeok>(placer, tabBeforeShow());
    RegisterWorkWindow<TFMBupumState>(placer, tabBeforeShow());
    RegisterWorkWindow<TFMBupumInOutSt>(placer, tabBeforeShow());
    // The parts issue serves the repair its opener names.
    qz::app::RegisterWindow(QStringLiteral("TFMBupum"), [placer](const WindowArgs &args) {
        placer->OpenDialog<TFMBupum>({.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true},
                                     [target = IssueTargetOf(args)](QWidget *parent) { return new TFMBupum(target, parent); });
    });
    RegisterWorkWindow<TFmAddConsul>(placer);
    RegisterWorkWindow<TfmCarLog>(placer);
    qz::app::RegisterWindow(QStringLiteral("TfmCarMemo"), [placer](const WindowArgs &) {
        placer->OpenWorkWindow<TfmCarMemo>(WindowPlace::Window, withoutTab());
    });
    RegisterDialog<TfmCarBaeChaSt>(placer, DialogOptions{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    RegisterDialog<TFMMaeMonth>(placer, DialogOptions{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true});
    // The further company names of the own-firm window; a name chosen there goes back to it.
    qz::app::RegisterWindow(QStringLiteral("TFmUserList"), [placer](const WindowArgs &args) {
        placer->OpenDialog<TFmUserList>(
                                        DialogOptions{}, [&args](QWidget *frame) { return new TFmUserList(parentOf(args, frame)); },
            [firm = qobject_cast<TFmUser *>(qz::app::OpenerOf(args))](TFmUserList *list) {
                if (firm) QObject::connect(list, &TFmUserList::companyChosen, firm, &TFmUser::TakeChosenCompany);
            });
    });
    // The part classes, over the part register.
    qz::app::RegisterWindow(QStringLiteral("TFmCodeAdd"), [placer](const WindowArgs &args) {
        placer->OpenDialog<TFmCodeAdd>({.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true},
                                       [&args](QWidget *frame) { return new TFmCodeAdd(parentOf(args, frame)); });
    });
    // The editor of the dispatch row ("rowId") the statistics window stands on.
    qz::app::RegisterWindow(QStringLiteral("TFmCarRunEdit"), [placer](const WindowArgs &args) {
        const qint64 rowId = args.value(QStringLiteral("rowId")).toLongLong();
        placer->OpenDialog<TFmCarRunEdit>(DialogOptions{}, [&args, rowId](QWidget *frame) {
            return new TFmCarRunEdit(rowId, parentOf(args, frame));
        });
    });
    // One picture ("path") of the photo manager at its own size.
    qz::app::RegisterWindow(QStringLiteral("TFmImage"), [placer](const WindowArgs &args) {
        const QString path = args.value(QStringLiteral("path")).toString();
        placer->OpenDialog<TFmImage>(DialogOptions{},
                                     [&args, path](QWidget *frame) { return new TFmImage(path, parentOf(args, frame)); });
    });
    // The tax invoice of the statistics window's search ("opening").
    qz::app::RegisterWindow(QStringLiteral("TMainForm"), [placer](const WindowArgs &args) {
        const auto opening = args.value(QStringLiteral("opening")).value<TaxInvoiceOpening>();
        placer->OpenDialog<TMainForm>(DialogOptions{}, [&args, &opening](QWidget *frame) {
            return new TMainForm(opening, parentOf(args, frame));
        });
    });
    // The photo manager of the vehicle the register has current, with the register's caption.
    qz::app::RegisterWindow(QStringLiteral("TFmThumbs"), [placer](const WindowArgs &args) {
        placer->OpenDialog<TFmThumbs>(DialogOptions{}, [args](QWidget *parent) {
            auto *w = new TFmThumbs(args.value(QStringLiteral("carNo")).toString(), parent);
            if (args.contains(QStringLiteral("caption"))) w->setWindowTitle(args.value(QStringLiteral("caption")).toString());
            return w;
        });
    });
}
