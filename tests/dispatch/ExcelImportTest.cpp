/*
 * Drives the TfmExcelDb window end to end. A sheet is written into a temporary folder, its path is
 * queued as the file dialog's answer, BitBtn1 reads it into StringGrid1, and BitBtn2 stores it
 * into CarMile, adding Business and Car rows as needed. Message boxes and file dialogs take
 * scripted answers, and the texts the window showed are read back for the checks. The fixture logs
 * in grade-A user KIM with today fixed, and registers one client and one vehicle written with
 * blanks. TearDown fails a test if any question or file dialog went unanswered by its script.
 */
#include "dispatch/FmExcelDb.h"

#include "platform/db/Query.h"
#include "platform/db/TableChanges.h"
#include "platform/os/Today.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "app/LoginState.h"
#include "support/AppFixture.h"
#include "support/SheetMaker.h"
#include "platform/db/key/StatementKey.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QHeaderView>
#include <QDate>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using qz::db::Query;
using qz::test::SheetRows;
using qz::ui::FileDialog;
using qz::ui::MessageBox;

namespace {

// The text shown after a successful upload.
const QString kDone = QStringLiteral("DB저장을 완료하였습니다.\r\r일일배차 또는 배차통계에서 검색하기를 눌러 업로드된 자료를 확인하세요.");
// Only the start of the failure text is checked, since the database's own message may follow it.
const QString kSaveFailed = QStringLiteral("자료를 저장 중 오류가 발생하였습니다.");

// The fourteen column titles of a sheet's first row; dispatch() gives its values in the same
// order.
QList<QVariant> titles() {
    QList<QVariant> t;
    for (const char16_t *s : {u"배차일자", u"거래처명", u"톤수", u"작업시간", u"작업장소", u"작업내용", u"차량번호", u"기사",
                              u"청구금액", u"지급금액", u"수수료", u"협력사명", u"비고", u"메모"})
        t << QString::fromUtf16(s);
    return t;
}

// A dispatch row of the sheet in the order of titles().
QList<QVariant> dispatch(const QVariant &day, const QString &client, const QString &car, const QVariant &billed,
                         const QString &spot = QStringLiteral("판교 현장"), const QString &memo = QString()) {
    // The tonnage carries a blank, the payable and fee are fixed at 100000 and 5000, and an empty
    // memo becomes a null cell.
    return {day,  client, QStringLiteral("25 톤"), QStringLiteral("1일"), spot, QStringLiteral("철골 인양 작업"), car,
            QStringLiteral("홍길동"), billed, 100000, 5000, QStringLiteral("협력중기"), QStringLiteral("야간"),
            memo.isEmpty() ? QVariant() : QVariant(memo)};
}

class ExcelImport : public ::testing::Test {
protected:
    void SetUp() override {
        // Grade A may store; GradeBReadsButNeverStores logs in a grade B user instead.
        app.loginAs(QStringLiteral("KIM"), GradeA());
        // Registered with a blank in the name, so the sheet's "대한건설" must still find this client.
        makeClient(QStringLiteral("대한 건설"), QStringLiteral("2020-01-01-00001"));
        // Registered with blanks, so the sheet's "경기12가3456" must still find this vehicle.
        exec(QStringLiteral("insert into Car (CarNo, CarSaYong, UserNo) values ('경기 12가 3456', '사용', 'LEE')"));
    }
    void TearDown() override {
        // QPointer makes this a no-op once the window is gone. Flushing deferred deletes finishes
        // the teardown before the script counters are read.
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Any question or file dialog that found no queued answer is counted, and the test fails.
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
        EXPECT_EQ(FileDialog::Script::unscripted(), 0);
    }

    void exec(const QString &sql) { app.conn().executeRaw(qz::db::kStatementKey, sql); }
    void makeClient(const QString &name, const QString &key) {
        // Business keeps the client name in CarNo and its key in CustNo.
        Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into Business (CarNo, CustNo) values (:N, :K)"));
        q.bind(QStringLiteral("N"), name).bind(QStringLiteral("K"), key).exec();
    }
    int count(const QString &table, const QString &where = {}) { return app.count(table, where); }
    QString scalar(const QString &sql) { return app.scalar(sql); }

    TfmExcelDb *open() {
        window = new TfmExcelDb;
        window->show();
        return window;
    }

    // The sheet chosen in the file dialog and read through the window's button.
    void load(const QString &file) {
        // Opens a window only when none is open.
        if (!window) open();
        // Cleared so that shownTexts() afterwards holds only what reading the sheet showed.
        MessageBox::Script::clear();
        FileDialog::Script::queueAnswer(file);
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    }
    QString xlsx(const SheetRows &rows, const QString &name = QStringLiteral("s.xlsx")) {
        const QString path = dir.filePath(name);
        qz::test::writeXlsx(path, rows);
        return path;
    }
    // "DB 저장" with the questions to come answered; returns what was shown.
    QStringList save(const QList<QMessageBox::StandardButton> &answers = {}) {
        MessageBox::Script::clear();
        for (const auto a : answers) MessageBox::Script::queueAnswer(a);
        QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
        return MessageBox::Script::shownTexts();
    }
    // Each CarMile row in insert order as one "|"-joined line, with nulls spelled "<null>" so they
    // differ from empty text.
    QStringList dispatchRows() {
        Query q(app.conn(), qz::db::kStatementKey, QStringLiteral(
            "select StartDay, EnterName, CustCode, Ton, JobTime, JobSpot, JobDetail, CarNo, WorkMan, ReqKeum, CVat, VatKeum, "
            "MisuKeum, SuKeum, PayKeum, ReqFee, Baljuch, SmBigo, Bigo, UserNo, MyungDay, TaxDay from CarMile order by ID"));
        q.open();
        QStringList rows;
        for (int r = 0; r < q.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < q.fieldCount(); ++c) cells << (q.at(r, c).isNull() ? QStringLiteral("<null>") : q.at(r, c).asText());
            rows << cells.join(u'|');
        }
        return rows;
    }
    // Only the fixture's own client and vehicle remain, and no dispatch row.
    void nothingWritten() {
        EXPECT_EQ(count(QStringLiteral("CarMile")), 0);
        EXPECT_EQ(count(QStringLiteral("Business")), 1);
        EXPECT_EQ(count(QStringLiteral("Car")), 1);
    }

    // New clients are keyed by today's date.
    qz::os::FixedToday day{QDate(2026, 4, 30)};
    qz::test::AppFixture app;
    MessageBox::Script script;
    FileDialog::Script files;
    QTemporaryDir dir;
    // Turns null when the window is deleted, so load() opens a new one and a repeated delete does
    // nothing.
    QPointer<TfmExcelDb> window;
};

} // namespace

// The whole road in both file kinds: clients and vehicles found as they are
// registered (blanks and "㈜" aside) or added once, the amounts with VAT on top.
TEST_F(ExcelImport, GoodSheetInBothFileKinds) {
    const QString today = qz::os::today().toString(QStringLiteral("yyyy-MM-dd"));
    // Dates come both as a date cell and as text. Amounts come as an integer, a negative, a blank
    // and a double. One vehicle cell is empty.
    const SheetRows rows = {
        titles(),
        dispatch(QDate(2025, 3, 5), QStringLiteral("대한건설"), QStringLiteral("경기12가3456"), 15005),
        dispatch(QStringLiteral("2025-03-06"), QStringLiteral("㈜새 거래처"), QStringLiteral("서울 34나 5678"), -15005),
        dispatch(QDate(2025, 3, 7), QStringLiteral("(주)새거래처"), QStringLiteral("서울34나5678"), QVariant(),
                 QStringLiteral("판교 2공구"), QStringLiteral("현장 담당 김과장")),
        dispatch(QDate(2025, 3, 7), QStringLiteral("둘째 새 거래처"), QString(), 200000.0),
    };
    // The same rows in both formats. Each pass first removes what the previous pass added.
    for (const bool xls : {false, true}) {
        SCOPED_TRACE(xls ? "xls" : "xlsx");
        exec(QStringLiteral("delete from CarMile"));
        exec(QStringLiteral("delete from Business where CustNo<>'2020-01-01-00001'"));
        exec(QStringLiteral("delete from Car where CarNo<>'경기 12가 3456'"));
        const QString file = dir.filePath(xls ? QStringLiteral("s.xls") : QStringLiteral("s.xlsx"));
        if (xls) qz::test::writeXls(file, rows);
        else qz::test::writeXlsx(file, rows);
        delete window.data();
        open();
        // Upload stays disabled until a sheet has been read.
        EXPECT_FALSE(window->BitBtn2->isEnabled());
        load(file);
        EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("4건의 자료를 불러왔습니다.\r\rDB저장을 클릭해 업로드 하세요.")});
        EXPECT_TRUE(window->BitBtn2->isEnabled());
        QAbstractItemModel *grid = window->StringGrid1->model();
        ASSERT_EQ(grid->rowCount(), 4);
        EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), QStringLiteral("거래처명"));
        // The grid shows the billed amount as read, before any VAT is added.
        EXPECT_EQ(grid->index(0, 8).data().toString(), QStringLiteral("15005"));
        EXPECT_EQ(grid->index(0, 0).data().toString(), QStringLiteral("2025-03-05"));

        // Counts table-change notices emitted by the save.
        QSignalSpy told(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged);
        EXPECT_EQ(save(), QStringList{kDone});
        EXPECT_FALSE(window->BitBtn2->isEnabled());
        // The rows, the new client and the new vehicle in one commit, told once.
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told.at(0).at(0).value<QSet<QString>>(),
                  (QSet<QString>{QStringLiteral("CARMILE"), QStringLiteral("BUSINESS"), QStringLiteral("CAR")}));

        // Both spellings of the new client share the first key; "둘째 새 거래처" takes the second.
        const QString first = today + QStringLiteral("-00001"), second = today + QStringLiteral("-00002");
        // Blanks leave tonnage, site, new names and the new vehicle, while a matched client or
        // vehicle keeps its registered spelling. VAT is rounded half away from zero: 15005 gives
        // 1501 and 16506, -15005 gives -1501 and -16506, and a blank billed amount stores 0. The
        // memo lands in Bigo and the sheet's 비고 lands in SmBigo.
        EXPECT_EQ(dispatchRows(), (QStringList{
            QStringLiteral("2025-03-05|대한 건설|2020-01-01-00001|25톤|1일|판교현장|철골 인양 작업|경기 12가 3456|홍길동|15005|1|1501|16506|0|100000|5000|협력중기|야간||KIM|<null>|<null>"),
            QStringLiteral("2025-03-06|(주)새거래처|") + first + QStringLiteral("|25톤|1일|판교현장|철골 인양 작업|서울34나5678|홍길동|-15005|1|-1501|-16506|0|100000|5000|협력중기|야간||KIM|<null>|<null>"),
            QStringLiteral("2025-03-07|(주)새거래처|") + first + QStringLiteral("|25톤|1일|판교2공구|철골 인양 작업|서울34나5678|홍길동|0|1|0|0|0|100000|5000|협력중기|야간|현장 담당 김과장|KIM|<null>|<null>"),
            QStringLiteral("2025-03-07|둘째새거래처|") + second + QStringLiteral("|25톤|1일|판교현장|철골 인양 작업||홍길동|200000|1|20000|220000|0|100000|5000|협력중기|야간||KIM|<null>|<null>"),
        }));
        EXPECT_EQ(scalar(QStringLiteral("select CarNo from Business where CustNo='") + first + u'\''), QStringLiteral("(주)새거래처"));
        EXPECT_EQ(count(QStringLiteral("Business")), 3);
        EXPECT_EQ(count(QStringLiteral("Car")), 2);
        // The added vehicle is in use, belongs to the logged-in user and has ManageBi 0.
        EXPECT_EQ(scalar(QStringLiteral("select CarSaYong || '/' || UserNo || '/' || cast(ManageBi as integer) from Car "
                                        "where CarNo='서울34나5678'")),
                  QStringLiteral("사용/KIM/0"));
        // The payment marks are those of every other dispatch row.
        EXPECT_EQ(count(QStringLiteral("CarMile"), QStringLiteral("SuDay='-  -' and PayDay='-  -'")), 4);
    }
}

// The options: one day for every row (no date column needed), no vehicles added, no VAT.
TEST_F(ExcelImport, DateBoxVehicleBoxAndVatBox) {
    // The date cell is null and the date title renamed, so the sheet passes only because one day
    // is chosen for all rows.
    SheetRows rows = {titles(), dispatch(QVariant(), QStringLiteral("대한건설"), QStringLiteral("인천99다1111"), 15005)};
    rows[0][0] = QStringLiteral("다른 제목");
    load(xlsx(rows));
    window->cbBaeCha->setChecked(true);
    EXPECT_TRUE(window->DeBaeChaDay->isEnabled());
    window->DeBaeChaDay->setDate(QDate(2025, 4, 1));
    window->cbCarReg->setChecked(false);
    // Without VAT: CVat 0, VatKeum 0, and MisuKeum is the billed amount.
    window->cbVat->setChecked(false);
    EXPECT_EQ(save(), QStringList{kDone});
    EXPECT_EQ(count(QStringLiteral("Car")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select StartDay || '/' || CarNo || '/' || CVat || '/' || cast(VatKeum as integer) || '/' "
                                    "|| cast(MisuKeum as integer) from CarMile")),
              QStringLiteral("2025-04-01/인천99다1111/0/0/15005"));

    // A day that is not one: refused, the focus on the date field.
    window->DeBaeChaDay->setText(QStringLiteral("2025-13-45"));
    // The successful save disabled the button, so it is enabled again to try once more.
    window->BitBtn2->setEnabled(true);
    EXPECT_EQ(save(), QStringList{QStringLiteral("배차일자를 바르게 입력하세요")});
}

// Every check of the sheet before anything is written, one table of cases.
TEST_F(ExcelImport, ProblemsFoundBeforeAnythingIsWritten) {
    // Holds a character outside CP949, which the sheet check must name in its message.
    const QString smile = QString::fromUcs4(U"웃음😀");
    struct Case {
        const char *what;
        std::function<void(SheetRows &)> change;
        QString message;
    };
    // Returns a change that sets one cell. Row 0 is the title row, so row N is reported as "N째줄".
    const auto cell = [](int row, int col, const QVariant &v) { return [=](SheetRows &r) { r[row][col] = v; }; };
    // Limits by syllable count: client 21 > 20, site 16 > 15, operator 11 (22 bytes) > 20 bytes,
    // memo 76 > 75. Amounts must be whole numbers.
    const Case cases[] = {
        {"missing title", cell(0, 2, QStringLiteral("톤")), QStringLiteral("'톤수' 항목이 없습니다. 기재하여 사용하세요.")},
        {"missing date title", cell(0, 0, QStringLiteral("날짜")), QStringLiteral("'배차일자' 항목이 없습니다. 기재하여 사용하세요.")},
        {"not a date", cell(2, 0, QStringLiteral("3월 5일")), QStringLiteral("2째줄의 배차일자를 바르게 입력하세요")},
        {"short date", cell(2, 0, QStringLiteral("2025-3-5")), QStringLiteral("2018-07-07 형식으로 2째줄의 배차일자를 바르게 입력하세요")},
        {"no client", cell(3, 1, QStringLiteral("  ")),
         QStringLiteral("거래처명이 비어 있습니다.\r\r3째줄의 거래처명을 바르게 입력하세요")},
        {"long client", cell(2, 1, QStringLiteral("가나다라마바사아자차카타파하거너더러머버서")),
         QStringLiteral("거래처명은 한글 20자까지만 입력할 수 있습니다.\r\r2째줄의 거래처명을 바르게 입력하세요")},
        {"long site", cell(2, 4, QStringLiteral("가나다라마바사아자차카타파하거너")),
         QStringLiteral("작업장소는 한글 15자까지만 입력할 수 있습니다.\r\r2째줄의 작업장소를 바르게 입력하세요")},
        // The operator's column holds 20 bytes, fewer than the sheet's limit.
        {"long operator", cell(1, 7, QStringLiteral("가나다라마바사아자차카")),
         QStringLiteral("기사는 한글 10자(영문20자)까지만 입력할 수 있습니다.\r\r1째줄의 기사를 바르게 입력하세요")},
        {"long memo", cell(3, 13, QString(76, QChar(0xAC00))),
         QStringLiteral("메모는 한글 75자까지만 입력할 수 있습니다.\r\r3째줄의 메모를 바르게 입력하세요")},
        {"character CP949 lacks", cell(2, 5, smile),
         QStringLiteral("2째줄의 작업내용에 저장할 수 없는 글자 '😀'가 있습니다.\r\r한글 완성형(KS X 1001)에 없는 글자는 바꾸어 입력하세요.")},
        {"billed not a number", cell(3, 8, QStringLiteral("만원")), QStringLiteral("3째줄의 청구금액을 바르게 입력하세요")},
        {"payable with a fraction", cell(2, 9, 1500.5), QStringLiteral("2째줄의 지급금액을 바르게 입력하세요")},
        {"fee not a number", cell(1, 10, QStringLiteral("1.2.3")), QStringLiteral("1째줄의 수수료를 바르게 입력하세요")},
    };
    // Each case gets a fresh window. After the refusal the upload stays enabled and the database
    // untouched.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SheetRows rows = {titles(), dispatch(QDate(2025, 3, 5), QStringLiteral("A건설"), QStringLiteral("경기1가1"), 1000),
                          dispatch(QDate(2025, 3, 5), QStringLiteral("B건설"), QStringLiteral("경기1가2"), 2000),
                          dispatch(QDate(2025, 3, 6), QStringLiteral("C건설"), QStringLiteral("경기1가3"), 3000)};
        c.change(rows);
        delete window.data();
        load(xlsx(rows));
        EXPECT_EQ(save(), QStringList{c.message});
        EXPECT_TRUE(window->BitBtn2->isEnabled());
        nothingWritten();
    }
}

// "㈜" grows from 2 bytes to 4: a name of 40 bytes with it is stored whole.
TEST_F(ExcelImport, AFortyByteNameWithTheCircledMarkIsStoredWhole) {
    const QString name = QStringLiteral("㈜가나다라마바사아자차카타파하거너더러머");   // 2 + 38 bytes
    load(xlsx({titles(), dispatch(QDate(2025, 3, 5), name, QString(), 1000)}));
    EXPECT_EQ(save(), QStringList{kDone});
    const QString stored = QStringLiteral("(주)가나다라마바사아자차카타파하거너더러머");
    EXPECT_EQ(scalar(QStringLiteral("select EnterName from CarMile")), stored);
    EXPECT_EQ(scalar(QStringLiteral("select octet_length(EnterName) from CarMile")), QStringLiteral("42"));
    EXPECT_EQ(count(QStringLiteral("Business"), QStringLiteral("CarNo='") + stored + u'\''), 1);
}

// Titles may stand in any order; of two equal ones the first from the left counts.
TEST_F(ExcelImport, TitlesInAnyOrderTheLeftmostOfTwinsCounts) {
    QList<QVariant> head = titles();
    QList<QVariant> row = dispatch(QDate(2025, 3, 5), QStringLiteral("왼쪽건설"), QString(), 1000);
    // Reversing both lists keeps each value under its title.
    std::reverse(head.begin(), head.end());
    std::reverse(row.begin(), row.end());
    // A second client column, titled with blanks and leftmost, so its value must be the one
    // stored.
    head.prepend(QStringLiteral(" 거래처명 "));
    row.prepend(QStringLiteral("맨왼쪽건설"));
    load(xlsx({head, row}));
    EXPECT_EQ(save(), QStringList{kDone});
    EXPECT_EQ(scalar(QStringLiteral("select EnterName || '/' || cast(ReqKeum as integer) from CarMile")),
              QStringLiteral("맨왼쪽건설/1000"));
}

// The same sheet again: its clients and vehicles are found, and its dispatches
// are added again only when the user says so.
TEST_F(ExcelImport, ASecondImportOfTheSameSheetAsksFirst) {
    const QString file = xlsx({titles(), dispatch(QDate(2025, 3, 5), QStringLiteral("새건설"), QStringLiteral("서울1가1"), 1000),
                               dispatch(QDate(2025, 3, 6), QStringLiteral("대한건설"), QStringLiteral("경기12가3456"), 2000)});
    load(file);
    EXPECT_EQ(save(), QStringList{kDone});
    const QStringList once = dispatchRows();

    load(file);
    // Asked because every row of the sheet matches a stored row on day, client, vehicle and billed
    // amount.
    const QString question = QStringLiteral("이 엑셀 자료의 2건 모두가 같은 배차일자, 거래처, 차량, 청구금액으로 이미 저장되어 "
                                            "있습니다.\r\r그래도 다시 저장하시겠습니까?");
    // No leaves the table as it was; Yes stores the rows again.
    EXPECT_EQ(save({QMessageBox::No}), QStringList{question});
    EXPECT_EQ(dispatchRows(), once);
    EXPECT_EQ(save({QMessageBox::Yes}), (QStringList{question, kDone}));
    EXPECT_EQ(dispatchRows(), once + once);
    // The repeat finds the client and vehicle added the first time instead of adding them again.
    EXPECT_EQ(count(QStringLiteral("Business")), 2);
    EXPECT_EQ(count(QStringLiteral("Car")), 2);

    // A sheet with one new row is not a repeat: no question.
    load(xlsx({titles(), dispatch(QDate(2025, 3, 5), QStringLiteral("새건설"), QStringLiteral("서울1가1"), 1000),
               dispatch(QDate(2025, 3, 6), QStringLiteral("대한건설"), QStringLiteral("경기12가3456"), 2500)},
              QStringLiteral("t.xlsx")));
    EXPECT_EQ(save(), QStringList{kDone});
}

// A database error in the middle of the upload: nothing of it stays, and the row is named with
// the column at fault: the one the engine names, else the dispatch row as a whole.
TEST_F(ExcelImport, AFailingRowRollsBackTheWholeUpload) {
    // Two ways the database refuses the third row. The trigger names no column, so the whole
    // dispatch row (배차자료) is named. The domain belongs to JobSpot, so the job site is named.
    const struct {
        const char *what;
        QStringList plant, remove;
        const char16_t *column;
    } cases[] = {
        {"a trigger refuses the row",
         {QStringLiteral("create exception QZ_REFUSED 'refused'"),
          QStringLiteral("create trigger QZ_THIRD for CarMile before insert as begin "
                         "if (new.JobSpot = '세번째') then exception QZ_REFUSED; end")},
         {QStringLiteral("drop trigger QZ_THIRD"), QStringLiteral("drop exception QZ_REFUSED")},
         u"배차자료"},
        {"the job site's domain refuses the value",
         {QStringLiteral("create domain QZ_SPOT varchar(30) check (value is null or value <> '세번째')"),
          QStringLiteral("alter table CarMile alter JobSpot type QZ_SPOT")},
         {QStringLiteral("alter table CarMile alter JobSpot type varchar(30)"), QStringLiteral("drop domain QZ_SPOT")},
         u"작업장소"},
    };
    load(xlsx({titles(), dispatch(QDate(2025, 3, 5), QStringLiteral("새건설"), QStringLiteral("서울1가1"), 1000),
               dispatch(QDate(2025, 3, 6), QStringLiteral("또새건설"), QStringLiteral("서울1가2"), 2000),
               dispatch(QDate(2025, 3, 6), QStringLiteral("셋째건설"), QStringLiteral("서울1가3"), 3000, QStringLiteral("세번째")),
               dispatch(QDate(2025, 3, 7), QStringLiteral("넷째건설"), QStringLiteral("서울1가4"), 4000)}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Plants the refusing rule before the save and removes it after, so the next case starts
        // clean.
        for (const QString &sql : c.plant) exec(sql);
        const QStringList shown = save();
        // First the row and column at fault, then the failure text.
        ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
        EXPECT_EQ(shown[0], QStringLiteral("거래처명:셋째건설\r\r엑셀자료 3번째를 확인해주세요.(%1)").arg(QString::fromUtf16(c.column)));
        EXPECT_TRUE(shown[1].startsWith(kSaveFailed)) << shown[1].toStdString();
        nothingWritten();
        EXPECT_TRUE(window->BitBtn2->isEnabled());
        // The transaction is closed: the rows, clients and vehicles of rows 1 and 2 were rolled
        // back too.
        EXPECT_FALSE(app.conn().inTransaction());
        for (const QString &sql : c.remove) exec(sql);
    }

    // Corrected, the same sheet goes in whole.
    EXPECT_EQ(save(), QStringList{kDone});
    // With the rules removed, 4 dispatches and 1 + 4 clients, each new client added once.
    EXPECT_EQ(count(QStringLiteral("CarMile")), 4);
    EXPECT_EQ(count(QStringLiteral("Business")), 5);
}

TEST_F(ExcelImport, GradeBReadsButNeverStores) {
    app.loginAs(QStringLiteral("PARK"), GradeB());
    load(xlsx({titles(), dispatch(QDate(2025, 3, 5), QStringLiteral("새건설"), QString(), 1000)}));
    // A grade B user may read a sheet, but upload stays disabled.
    EXPECT_FALSE(window->BitBtn2->isEnabled());
    MessageBox::Script::clear();
    // Called directly, because a click on the disabled button would do nothing.
    window->BitBtn2Click();
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("'B급 사용자'는 엑셀 자료를 저장할 수 없습니다.")});
    nothingWritten();
}

TEST_F(ExcelImport, WhatCannotBeReadIsSaid) {
    // Plain text under an .xlsx name, which cannot be read as a sheet.
    const QString text = dir.filePath(QStringLiteral("notes.xlsx"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("배차일자,거래처명\n");
    f.close();
    load(text);
    ASSERT_EQ(MessageBox::Script::shownTexts().size(), 1);
    // The read is cancelled with a message, and nothing is loaded.
    EXPECT_TRUE(MessageBox::Script::shownTexts()[0].startsWith(QStringLiteral("작업이 취소되었습니다. Data확인요망-")));
    EXPECT_FALSE(window->BitBtn2->isEnabled());
    // Nothing read yet: the upload asks for a sheet.
    MessageBox::Script::clear();
    window->BitBtn2Click();
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("변환할 Excel 자료를 불러오세요")});
    // Cancel in the file dialog: nothing happens.
    MessageBox::Script::clear();
    // A cancelled file dialog shows no message at all.
    FileDialog::Script::queueCancel();
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

namespace {

// Reads a header's titles from its model each time the header is hidden.
class TitlesWhenHidden : public QObject {
public:
    // Watches the header for its Hide event.
    explicit TitlesWhenHidden(QHeaderView *header) : m_header(header) { header->installEventFilter(this); }
    QList<QStringList> seen;

protected:
    // On each hide, reads every horizontal title from the header's current model. Returning false
    // lets the event go on.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_header && event->type() == QEvent::Hide) {
            QStringList titles;
            const QAbstractItemModel *model = m_header->model();
            for (int c = 0; c < model->columnCount(); ++c) titles << model->headerData(c, Qt::Horizontal).toString();
            seen << titles;
        }
        return false;
    }

private:
    QHeaderView *m_header;
};

} // namespace

// The program ending with the window open deletes it while it shows a sheet; its grid
// hides during the dialog's own destructor and asks for the titles once more. They are
// still the sheet's (the grid's rows must not live in the part of the window already gone).
TEST_F(ExcelImport, TheSheetsTitlesStayReadableWhileTheWindowIsDeleted) {
    load(xlsx({titles(), dispatch(QDate(2025, 3, 5), QStringLiteral("대한건설"), QString(), 1000)}));
    ASSERT_EQ(window->StringGrid1->model()->rowCount(), 1);
    QStringList expected;
    for (const QVariant &t : titles()) expected << t.toString();
    TitlesWhenHidden watch(window->StringGrid1->horizontalHeader());
    delete window.data();
    // The header must have hidden at least once during the delete, and each read must give the
    // sheet's titles.
    ASSERT_FALSE(watch.seen.isEmpty());
    for (const QStringList &titlesSeen : watch.seen) EXPECT_EQ(titlesSeen, expected);
}
