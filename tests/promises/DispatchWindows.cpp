// The dispatch windows' writes.

#include "SavingWindows.h"

#include "data/dispatch/TaxInvoice.h"
#include "dispatch/MainForm.h"
#include "platform/ui/FileDialog.h"
#include "support/Committed.h"
#include "support/SheetMaker.h"

#include <QAction>
#include <QTabWidget>
#include <QTemporaryDir>

namespace qz::test {

namespace {

using F = SavingWindowsFixture;

// Shared by the clients row, both seeded dispatches, the entries window's typed client, the
// invoice recipient lookup and the imported sheet's row, so every read in these cases finds rows
// under the one client name.
const QString kDispatchClient = QStringLiteral("대한건설");
// The dispatch rows the writes take, on the day the windows open at.
const QString kDispatchRow = QStringLiteral("7001");
// A second row of the same day that no write touches: each delete of the ticked row 7001 leaves
// it, which is why those checks expect a count of 1, and the entries add expects 3 (2 seeded plus
// 1).
const QString kOtherDispatchRow = QStringLiteral("7002");
// Starts with a space because it is appended straight after a table name in the select, update and
// delete texts, with nothing between.
const QString kWhereDispatchRow = QStringLiteral(" where ID=7001");

// The ISO form of kToday, used both as the dispatch date and as the stored invoice's date, so the
// windows that open on today list these rows.
QString dispatchDay() { return kToday.toString(Qt::ISODate); }

// The client goes in before its dispatches, and each dispatch takes its key from the row text
// (7001 and 7002), so the grids can later be searched by that same text.
void seedDispatches(F &f) {
    f.makeClient(kDispatchClient, QStringLiteral("C-") + kDispatchClient);
    f.makeDispatch(dispatchDay(), kDispatchClient, 1000, QStringLiteral("KIM"), kDispatchRow.toLongLong());
    f.makeDispatch(dispatchDay(), kDispatchClient, 2000, QStringLiteral("KIM"), kOtherDispatchRow.toLongLong());
}

// The statistics window's search of the day (its period starts at today), the row ticked.
void searchAndTick(QWidget *w) {
    // The grid is empty until the preview search runs, so the tick has to wait for the click and
    // for settle() to let the search finish.
    QTest::mouseClick(qobject_cast<QAbstractButton *>(F::child(w, "btnPreview")), Qt::LeftButton);
    settle();
    F::tickRowOf(w, "GridCarFix", kDispatchRow);
}

// A marking of the statistics window: the ticked row, the date panel opened by its
// button and a date typed into it; the panel's button marks.
SavingWindow statisticsMarking(const char *what, const char *opens, const char *dateEdit, const char *marks,
                               const QString &dayColumn, const QString &done) {
    // A fixed day rather than kToday: the check reads the marked column back and compares it with
    // this exact ISO text.
    const QString day = QStringLiteral("2026-04-29");
    return {
        .className = "TFmFixPrint",
        .what = what,
        .seed = seedDispatches,
        .change = {.button = marks,
                   .prepare = [opens, dateEdit, day](F &, QWidget *w) {
                       // The order matters: the row is ticked in the searched grid, then the panel
                       // is opened, and only then does its date edit take the day; the marking
                       // button named by `marks` is what the write clicks.
                       searchAndTick(w);
                       QTest::mouseClick(qobject_cast<QAbstractButton *>(F::child(w, opens)), Qt::LeftButton);
                       F::typeDateInto(w, dateEdit, day);
                   },
                   .check = QStringLiteral("select %1 from CarMile").arg(dayColumn) + kWhereDispatchRow,
                   .expected = day,
                   .done = done},
    };
}

// The tax invoice window as the statistics window opens it, for the client's search (read
// beforehand, as that window did: on another connection, which an outage of this one spares).
QWidget *openTaxInvoice(F &f) {
    // billedTotal of 1100 equals the total of the invoice seedInvoice stores (money 1000 plus tax
    // 100).
    TaxInvoiceOpening o;
    o.supplier = FindIssuingFirmParty(f.otherPc(), QStringLiteral("123-45-67891"));
    o.recipient = FindClientParty(f.otherPc(), kDispatchClient);
    o.date = kToday;
    o.billedTotal = 1100;
    o.vatSeparate = false;
    // The opening values travel as one QVariant under "opening"; a window that cannot be made is
    // returned as null without being shown.
    QWidget *w = MakeTableWindow(QStringLiteral("TMainForm"), {{QStringLiteral("opening"), QVariant::fromValue(o)}});
    if (!w) return nullptr;
    f.showWindow(w);
    settle();
    return w;
}

// The firm's business number is the same '123-45-67891' that both FindIssuingFirmParty calls pass,
// and the client name is bound into the Business row's CarNo through :P1.
void seedInvoiceParties(F &f) {
    f.exec(QStringLiteral("insert into CarUser (SangHo, SaupNo, DaePyo) values ('한빛중기', '123-45-67891', '김대표')"));
    f.exec(QStringLiteral("insert into Business (CarNo, CustNo, SaupJaNo, Name) values (:P1, 'C-1', '606-86-12346', '이사장')"),
           {kDispatchClient});
}

// An invoice stored before, as the window stored it.
void seedInvoice(F &f) {
    // The parties must exist first, since the supplier and recipient below are read from them.
    seedInvoiceParties(f);
    TaxInvoice inv;
    // Read through conn() here, where openTaxInvoice reads through otherPc().
    inv.supplier = FindIssuingFirmParty(f.conn(), QStringLiteral("123-45-67891"));
    inv.recipient = FindClientParty(f.conn(), kDispatchClient);
    inv.date = dispatchDay();
    inv.money = 1000;
    inv.tax = 100;
    inv.total = 1100;
    // One line of quantity 1 at 1000 with 100 tax, so the line agrees with money 1000, tax 100 and
    // total 1100 above.
    inv.lines[0] = {QStringLiteral("04-30"), QStringLiteral("거래내역"), QString(), 1, 1000, 1000, 100};
    // Stored through AddTaxInvoice inside committed(), so the invoice is in the database before
    // any window opens.
    committed(f.conn(), [&] { return AddTaxInvoice(f.conn(), inv); });
}

// The stored invoice chosen on the history page (Ctrl+L, "새로고침"), which shows it on the entry page.
void loadStoredInvoice(F &f, QWidget *w) {
    // Ctrl+L comes first so that the refresh button pressed next is the history page's.
    QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier);
    QTest::mouseClick(qobject_cast<QAbstractButton *>(F::child(w, "ToolButton6")), Qt::LeftButton);
    settle();
    // The test never picks the invoice key; it reads the one stored for the single seeded invoice
    // and loads the history row with that key.
    F::loadRowOf(w, "DBGridEh1", f.stored(QStringLiteral("select t_key from taxmain")));
}

// The product page, which only its (hidden) menu entry shows, read by its "새로고침".
void showProducts(QWidget *w) {
    // Only a TMainForm gets its menu action triggered; for any other window only the refresh
    // button below is pressed.
    if (auto *form = qobject_cast<TMainForm *>(w)) form->N5->trigger();
    QTest::mouseClick(qobject_cast<QAbstractButton *>(F::child(w, "ToolButton11")), Qt::LeftButton);
    settle();
}

// The sheet of one dispatch, read through the import's "Excel 화일 불러오기".
void loadSheet(QWidget *w) {
    // Static, so the folder outlives each call until the program ends and every call rewrites the
    // same file path.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dispatch.xlsx"));
    QList<QVariant> titles;
    // Fourteen titles; the row below has fourteen values in the same order, so each value sits
    // under its title in the sheet.
    for (const char16_t *s : {u"배차일자", u"거래처명", u"톤수", u"작업시간", u"작업장소", u"작업내용", u"차량번호", u"기사",
                              u"청구금액", u"지급금액", u"수수료", u"협력사명", u"비고", u"메모"})
        titles << QString::fromUtf16(s);
    // The empty QString and QVariant cells leave those columns blank; the import case has no seed,
    // so the count of 1 it expects is this single row.
    const QList<QVariant> row = {kToday,   kDispatchClient, QStringLiteral("25 톤"), QStringLiteral("1일"), QStringLiteral("판교 현장"),
                                 QString(), QStringLiteral("경기12가3456"), QStringLiteral("홍길동"), 150000, 100000, 5000,
                                 QString(), QString(), QVariant()};
    // The sheet is written as a title row followed by the one data row, before the file dialog is
    // scripted to hand its path back.
    writeXlsx(path, {titles, row});
    // The file dialog is scripted to answer with the written path; unscripted() staying at 0 shows
    // the button asked no dialog that went without an answer.
    qz::ui::FileDialog::Script::begin();
    qz::ui::FileDialog::Script::queueAnswer(path);
    QTest::mouseClick(qobject_cast<QAbstractButton *>(F::child(w, "BitBtn1")), Qt::LeftButton);
    settle();
    EXPECT_EQ(qz::ui::FileDialog::Script::unscripted(), 0);
    qz::ui::FileDialog::Script::end();
    // "1건의 자료를 불러왔습니다. ... DB저장을 클릭해 업로드 하세요."
    EXPECT_EQ(F::notices().size(), 1);
    EXPECT_TRUE(F::notices().value(0).startsWith(QStringLiteral("1건의 자료를 불러왔습니다."))) << F::notices().value(0).toStdString();
    // Cleared after the checks above, so the load's notice is no longer held once the save button
    // is clicked.
    qz::ui::MessageBox::Script::clear();
}

} // namespace

// Each entry names a window class and its seed, plus whichever of add, change and remove it
// writes; `what` tells several entries of one class apart, and `open` replaces the plain opening
// where the window needs arguments.
QList<SavingWindow> DispatchSavingWindows() {
    return {
        {
            .className = "TFmCarRun",
            .what = "entries",
            .seed = seedDispatches,
            .add = {.button = "btnASave",
                    .prepare = [](F &, QWidget *w) {
                        // Client, site and amount typed into a blank entry; the add expects 3
                        // rows, the two seeded plus this one.
                        F::typeInto(w, "EdEnterName", kDispatchClient);
                        F::typeInto(w, "EdJobSpot", QStringLiteral("분당 현장"));
                        F::typeInto(w, "ceReqKeum", QStringLiteral("3000"));
                    },
                    .check = QStringLiteral("select count(*) from CarMile"),
                    .expected = QStringLiteral("3")},
            .change = {.button = "BtnESave",
                       .prepare = [](F &, QWidget *w) {
                           // Row 7001 is loaded into the entry fields before the worker is
                           // changed, and the check reads WorkMan back from that row only.
                           F::loadRowOf(w, "GridCarFix", kDispatchRow);
                           F::typeInto(w, "edWorkMan", QStringLiteral("김철수"));
                       },
                       .check = QStringLiteral("select WorkMan from CarMile") + kWhereDispatchRow,
                       .expected = QStringLiteral("김철수")},
            .list = "GridCarFix",
            .otherPcChanges = QStringLiteral("update CarMile set Bigo='다른PC'") + kWhereDispatchRow,
            .otherPcDeletes = QStringLiteral("delete from CarMile") + kWhereDispatchRow,
        },
        {
            .className = "TFmCarRun",
            .what = "ticked rows",
            .seed = seedDispatches,
            .remove = {.button = "BtnDel",
                       .prepare = [](F &, QWidget *w) { F::tickRowOf(w, "GridCarFix", kDispatchRow); },
                       .check = QStringLiteral("select count(*) from CarMile"),
                       .expected = QStringLiteral("1"),
                       .questions = 1,
                       .done = QStringLiteral("선택한 자료를 삭제하였습니다.")},
        },
        {
            // "복 사" of the ticked rows to the day chosen on its panel ("자료복사").
            .className = "TFmCarRun",
            .what = "copy",
            .seed = seedDispatches,
            .add = {.button = "BtnJaeGyeYak",
                    .prepare = [](F &, QWidget *w) {
                        // Tick first, then BitBtn1 opens the copy panel, then the target day is
                        // typed; the check counts only rows on that day and expects the one ticked
                        // row.
                        F::tickRowOf(w, "GridCarFix", kDispatchRow);
                        QTest::mouseClick(qobject_cast<QAbstractButton *>(F::child(w, "BitBtn1")), Qt::LeftButton);
                        F::typeDateInto(w, "DeJaeGyeYak", QStringLiteral("2026-05-04"));
                    },
                    .check = QStringLiteral("select count(*) from CarMile where StartDay='2026-05-04'"),
                    .expected = QStringLiteral("1"),
                    .done = QStringLiteral("선택한 자료를 해당 배차일자로 복사하였습니다.")},
        },
        {
            .className = "TFmCarRunEdit",
            .what = "",
            .seed = seedDispatches,
            // As the statistics window opens it, on its row.
            .open = [](F &f) -> QWidget * {
                // Opened on row 7001 through the rowId argument, so the change needs no load step
                // before it types.
                QWidget *w = MakeTableWindow(QStringLiteral("TFmCarRunEdit"), {{QStringLiteral("rowId"), kDispatchRow.toLongLong()}});
                if (!w) return nullptr;
                f.showWindow(w);
                settle();
                return w;
            },
            .change = {.button = "BtnESave",
                       .prepare = [](F &, QWidget *w) { F::typeInto(w, "edWorkMan", QStringLiteral("김철수")); },
                       .check = QStringLiteral("select WorkMan from CarMile") + kWhereDispatchRow,
                       .expected = QStringLiteral("김철수"),
                       .done = QStringLiteral("수정하였습니다.")},
        },
        statisticsMarking("collection", "btnSuKeum", "deSuday", "btnApp_SuKeum", QStringLiteral("SuDay"),
                          QStringLiteral("선택한 자료를 수금처리하였습니다.")),
        statisticsMarking("payment", "btnPay", "dePayDay", "btnApp_pay", QStringLiteral("PayDay"),
                          QStringLiteral("선택한 자료를 지금처리하였습니다.")),
        {
            .className = "TFmFixPrint",
            .what = "ticked rows",
            .seed = seedDispatches,
            .remove = {.button = "BtnDel2",
                       .prepare = [](F &, QWidget *w) { searchAndTick(w); },
                       .check = QStringLiteral("select count(*) from CarMile"),
                       .expected = QStringLiteral("1"),
                       .questions = 1,
                       .done = QStringLiteral("선택한 자료를 삭제하였습니다.")},
        },
        {
            .className = "TMainForm",
            .what = "invoices",
            .seed = seedInvoice,
            .open = openTaxInvoice,
            .add = {.button = "ToolButton2",
                    .prepare = [](F &, QWidget *w) { F::typeInto(w, "t_remark", QStringLiteral("4월분")); },
                    .check = QStringLiteral("select count(*) from taxmain"),
                    .expected = QStringLiteral("2"),
                    .questions = 1},
            .change = {.button = "ToolButton2",
                       .prepare = [](F &f, QWidget *w) {
                           loadStoredInvoice(f, w);
                           F::typeInto(w, "t_remark", QStringLiteral("4월분"));
                       },
                       .check = QStringLiteral("select t_remark from taxmain"),
                       .expected = QStringLiteral("4월분"),
                       .questions = 1},
            .remove = {.button = "ToolButton4",
                       .prepare = loadStoredInvoice,
                       .check = QStringLiteral("select count(*) from taxmain"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
            .list = "DBGridEh1",
            .otherPcChanges = QStringLiteral("update taxmain set t_book1='9'"),
            .otherPcDeletes = QStringLiteral("delete from taxmain"),
        },
        {
            .className = "TMainForm",
            .what = "products",
            .seed = [](F &f) {
                // The invoice parties are seeded here too, because openTaxInvoice reads them
                // before the product page is reached; the one product makes the add expect 2 and
                // the remove 0.
                seedInvoiceParties(f);
                f.exec(QStringLiteral("insert into product (p_name, p_spec, p_price) values ('철골', 'H200', 5000)"));
            },
            .open = openTaxInvoice,
            .add = {.button = "ToolButton13",
                    .prepare = [](F &, QWidget *w) {
                        // Each prepare step shows the product page first, since the window opens
                        // on another page.
                        showProducts(w);
                        F::typeInto(w, "p_name", QStringLiteral("합판"));
                        F::typeInto(w, "p_spec", QStringLiteral("12T"));
                        F::typeInto(w, "p_price", QStringLiteral("800"));
                    },
                    .check = QStringLiteral("select count(*) from product"),
                    .expected = QStringLiteral("2"),
                    .questions = 1},
            .change = {.button = "ToolButton13",
                       .prepare = [](F &, QWidget *w) {
                           showProducts(w);
                           // Loads the seeded product by its name before changing its spec; the
                           // check reads p_spec from the table, whose seeded row is the only one.
                           F::loadRowOf(w, "DBGridEh2", QStringLiteral("철골"));
                           F::typeInto(w, "p_spec", QStringLiteral("H300"));
                       },
                       .check = QStringLiteral("select p_spec from product"),
                       .expected = QStringLiteral("H300"),
                       .questions = 1},
            .remove = {.button = "ToolButton14",
                       .prepare = [](F &, QWidget *w) {
                           showProducts(w);
                           F::loadRowOf(w, "DBGridEh2", QStringLiteral("철골"));
                       },
                       .check = QStringLiteral("select count(*) from product"),
                       .expected = QStringLiteral("0"),
                       .questions = 1},
        },
        {
            .className = "TfmExcelDb",
            .what = "",
            .add = {.button = "BitBtn2",
                    .prepare = [](F &, QWidget *w) { loadSheet(w); },
                    .check = QStringLiteral("select count(*) from CarMile"),
                    .expected = QStringLiteral("1"),
                    .done = QStringLiteral("DB저장을 완료하였습니다.\r\r일일배차 또는 배차통계에서 검색하기를 눌러 업로드된 "
                                           "자료를 확인하세요.")},
        },
    };
}

} // namespace qz::test
