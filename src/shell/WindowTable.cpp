// The window table: one row per work window, saying how it is created and placed when
// it is opened. The main window registers the rows with the window opener, so a menu
// entry, a speed button or another window opens a window by its class name alone.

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

// How a row makes its window: from the arguments its opener hands over, under the
// parent the placer gives it.
template <class T>
using MakeOf = std::function<T *(const WindowArgs &args, QWidget *parent)>;
// What a row does to a window it has just made, before it shows.
template <class T>
using SetUpOf = std::function<void(T *window, const WindowArgs &args)>;

struct Row {
    TableWindow listed;
    std::function<QWidget *(const WindowArgs &args, QWidget *parent)> make;   // null: it makes no window
    std::function<void(WindowPlacer &placer, const WindowArgs &args)> open;
};

// Windows are kept under their class names, the names the opener knows them by.
template <class T>
QString classNameOf() {
    return QString::fromLatin1(T::staticMetaObject.className());
}

template <class T>
T *plain(const WindowArgs &, QWidget *parent) {
    return new T(parent);
}

// A dialog a window opens over itself has that window as its parent, as though the
// window had made it; opened from anywhere else, the frame.
QWidget *parentOf(const WindowArgs &args, QWidget *frame) {
    QWidget *opener = qz::app::OpenerOf(args);
    return opener ? opener : frame;
}

template <class T>
Row workWindow(WindowPlace place, const WorkWindowOptions &opts, const MakeOf<T> &make, const SetUpOf<T> &justCreated) {
    const WindowShows shows = place == WindowPlace::Child ? WindowShows::InWorkspace : WindowShows::OwnWindow;
    return {{classNameOf<T>(), shows, opts.tab, opts.tabCaption}, make,
            [place, opts, make, justCreated](WindowPlacer &placer, const WindowArgs &args) {
                placer.OpenWorkWindow<T>(
                    place, [&](QWidget *parent) { return make(args, parent); },
                    [&](T *w) {
                        if (justCreated) justCreated(w, args);
                    },
                    opts);
            }};
}

// A child of the workspace, with its tab.
template <class T>
Row inWorkspace(const WorkWindowOptions &opts = {}, const MakeOf<T> &make = plain<T>, const SetUpOf<T> &justCreated = {}) {
    return workWindow<T>(WindowPlace::Child, opts, make, justCreated);
}

// A window of its own beside the frame.
template <class T>
Row ownWindow(const WorkWindowOptions &opts = {}) {
    return workWindow<T>(WindowPlace::Window, opts, plain<T>, {});
}

// A modal dialog, with how an open one is reused.
template <class T>
Row dialog(const DialogOptions &how = {}, const MakeOf<T> &make = plain<T>, const SetUpOf<T> &justCreated = {}) {
    return {{classNameOf<T>(), WindowShows::Dialog, false, {}}, make,
            [how, make, justCreated](WindowPlacer &placer, const WindowArgs &args) {
                placer.OpenDialog<T>(
                    how, [&](QWidget *frame) { return make(args, parentOf(args, frame)); },
                    [&](T *w) {
                        if (justCreated) justCreated(w, args);
                    });
            }};
}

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

// A dialog made only while none is open: an open one is shown again, restored when minimised.
const DialogOptions kOnce{.reuse = Reuse::WhenClosed, .restoreWhenMinimised = true};

// The summaries against the ledgers: a ledger opens one modally and hands over its
// "Vat포함" ("vat") when it creates it. The main menu opens the receivables as a
// window of its own with a tab, without tax (`alsoOwnWindow`).
template <class T>
Row ledgerSummary(bool alsoOwnWindow) {
    const Row fromLedger = dialog<T>(kOnce, plain<T>, [](T *w, const WindowArgs &args) {
        w->HandOverVat(args.value(QStringLiteral("vat")).toBool());
    });
    if (!alsoOwnWindow) return fromLedger;
    Row row = ownWindow<T>();
    row.open = [fromMenu = row.open, fromLedger = fromLedger.open](WindowPlacer &placer, const WindowArgs &args) {
        (args.contains(QStringLiteral("vat")) ? fromLedger : fromMenu)(placer, args);
    };
    return row;
}

// The table.
QList<Row> windowRows() {
    return {
        // The registers
        dialog<TFmUser>(),
        // The further company names of the own-firm window; a name chosen there goes back to it.
        dialog<TFmUserList>({}, plain<TFmUserList>,
                            [](TFmUserList *list, const WindowArgs &args) {
                                if (auto *firm = qobject_cast<TFmUser *>(qz::app::OpenerOf(args)))
                                    QObject::connect(list, &TFmUserList::companyChosen, firm, &TFmUser::TakeChosenCompany);
                            }),
        dialog<TFmID>(),
        inWorkspace<TFmBusiness>(),
        inWorkspace<TFmBaljucher>(),
        inWorkspace<TFmCarAdd>(),
        inWorkspace<TFmAddConsul>(),
        ownWindow<TfmCarMemo>(withoutTab()),
        dialog<TFmOil>(),
        // The code lists: the repair contents as a window of their own, the others modal.
        ownWindow<TFmBaseSet>(),
        dialog<TFmCarGubun>(kOnce),
        dialog<TFmCarFeeList>(kOnce),
        dialog<TFmCarPayList>(kOnce),

        // Dispatch
        inWorkspace<TFmCarRun>(),
        // The editor of the dispatch row ("rowId") the statistics window stands on.
        dialog<TFmCarRunEdit>({}, [](const WindowArgs &args, QWidget *parent) {
            return new TFmCarRunEdit(args.value(QStringLiteral("rowId")).toLongLong(), parent);
        }),
        // Only a new statistics window starts at the first print kind; an open one keeps the user's choice.
        inWorkspace<TFmFixPrint>({}, plain<TFmFixPrint>, [](TFmFixPrint *w, const WindowArgs &) { w->SetRgPrintItemIndex(0); }),
        // The tax invoice of the statistics window's search ("opening").
        dialog<TMainForm>({}, [](const WindowArgs &args, QWidget *parent) {
            const QVariant opening = args.value(QStringLiteral("opening"));
            return opening.isValid() ? new TMainForm(opening.value<TaxInvoiceOpening>(), parent) : new TMainForm(parent);
        }),
        inWorkspace<TfmCarLog>(),
        dialog<TfmExcelDb>({.reuse = Reuse::NothingWhileOpen}),
        dialog<TfmCarBaeChaSt>(kOnce),
        dialog<TFMMaeMonth>(kOnce),

        // Ledgers and balances
        inWorkspace<TFmCarAcc>(),
        dialog<TFmCarAccTot>(),
        dialog<TFmTotalBiz>(kOnce),
        dialog<TFmTotalBizSupp>(kOnce),
        inWorkspace<TFmCarSupply>(),
        inWorkspace<TFmCarYong>(),
        dialog<TFmCarAccBizSt>(kOnce),
        dialog<TFmCarSupplyTot>(kOnce),
        ledgerSummary<TFmTotal>(true),
        ledgerSummary<TFmTotalSupply>(false),
        dialog<TFmTotalYong>(kOnce),
        inWorkspace<TFmCarPay>(),
        inWorkspace<TFMCarTotStatus>(tabBeforeShow()),
        dialog<TFMCarGongJae>(kOnce),

        // The fleet
        inWorkspace<TFmCarFix>(),
        inWorkspace<TFmCarOil>(),
        inWorkspace<TFmCarFee>(),
        // The cost report selector is new on every opening and starts at the kind its opener asks for.
        dialog<TFmCarFeeCalc>({}, plain<TFmCarFeeCalc>,
                              [](TFmCarFeeCalc *w, const WindowArgs &args) {
                                  w->SetRgPrintItemIndex(args.value(QStringLiteral("printKind"), 0).toInt());
                              }),
        // The expense report over the rows the dispatch statistics window selected.
        Row{{QStringLiteral("TFmPrCarFee"), WindowShows::Nothing, false, {}}, nullptr,
            [](WindowPlacer &placer, const WindowArgs &args) { PrintExpenseRows(placer.frame(), args); }},
        dialog<TFmAlArmAdd>(),
        inWorkspace<TFmCarAlarm>(tabCaption(QStringLiteral("차량별 알람 목록"))),
        inWorkspace<TFmBoHeom>(),
        ownWindow<TFmBoHeomSt>(),
        inWorkspace<TFmBoNapbuDate>(),
        // The expiry list starts with the list its opener names ("mode"); an open one keeps its own.
        inWorkspace<TFmExpirCheck>({}, [](const WindowArgs &args, QWidget *parent) {
            return new TFmExpirCheck(args.value(QStringLiteral("mode")).toString(), parent);
        }),
        // The photo manager of the vehicle ("carNo") the register has current, with the register's caption.
        dialog<TFmThumbs>({}, [](const WindowArgs &args, QWidget *parent) {
            auto *w = new TFmThumbs(args.value(QStringLiteral("carNo")).toString(), parent);
            if (args.contains(QStringLiteral("caption"))) w->setWindowTitle(args.value(QStringLiteral("caption")).toString());
            return w;
        }),
        // One picture ("path") of the photo manager at its own size.
        dialog<TFmImage>({}, [](const WindowArgs &args, QWidget *parent) {
            return new TFmImage(args.value(QStringLiteral("path")).toString(), parent);
        }),

        // Parts
        inWorkspace<TFmPumMok>(),
        dialog<TFmCodeAdd>(kOnce),
        inWorkspace<TFmUpChe>(),
        inWorkspace<TFMJubsu>(),
        // The parts issue serves the repair its opener names.
        dialog<TFMBupum>(kOnce, [](const WindowArgs &args, QWidget *parent) { return new TFMBupum(IssueTargetOf(args), parent); }),
        inWorkspace<TFmJaeKo>(tabBeforeShow()),
        inWorkspace<TFMKeoRaeNaeYeok>(tabBeforeShow()),
        inWorkspace<TFMBupumState>(tabBeforeShow()),
        inWorkspace<TFMBupumInOutSt>(tabBeforeShow()),

        // The program's own
        dialog<TFMOption>(),
        // The menu's note goes with the backup window ("status"): from there it only restores.
        dialog<TFmBackup>({}, [](const WindowArgs &args, QWidget *parent) { return new TFmBackup(args, parent); }),
        dialog<TFmPack>(),
    };
}

} // namespace

QList<TableWindow> TableWindows() {
    QList<TableWindow> windows;
    for (const Row &row : windowRows()) windows.append(row.listed);
    return windows;
}

void RegisterWorkWindows(WindowPlacer &windows) {
    for (const Row &row : windowRows())
        qz::app::RegisterWindow(row.listed.className, [placer = &windows, open = row.open](const WindowArgs &args) {
            open(*placer, args);
        });
}

QWidget *MakeTableWindow(const QString &className, const WindowArgs &args, QWidget *parent) {
    for (const Row &row : windowRows())
        if (row.listed.className == className) return row.make ? row.make(args, parent) : nullptr;
    return nullptr;
}
