/*
 * Tests the daily dispatch window: its day list GridCarFix, its entry panel Panel3, and its
 * actions. Those actions add a row, change the loaded row, delete ticked rows and copy ticked rows
 * to another day; the hidden collection, payment and payable-VAT controls are driven through their
 * buttons. FmCarRunTest opens the window on kDay through open(), which also points e at the entry
 * panel. Its tests fill fields with typeDispatch or single typed values, then compare scripted
 * messages from shown(), stored rows from dbRow and idsOn, and the grid's rows, ticks and footer.
 * A second Connection to the same database file stands for another PC, whose writes this process
 * learns of only by reading again. FmCarRunInMainTest starts from the main window and opens the
 * daily window through its entry, so the windows it opens in turn sit beside it.
 */
#include "DispatchFixture.h"

#include "dispatch/FmCarRun.h"
#include "dispatch/FmFixPrint.h"
#include "platform/os/Today.h"
#include "platform/ui/RadioGroup.h"
#include "dispatch/FmCarRunEdit.h"
#include "dispatch/StatisticsForm.h"
#include "dispatch/StatisticsWindow.h"
#include "fleet/FmCarFee.h"
#include "registers/FmCodeLists.h"
#include "shell/FmMain.h"
#include "platform/ui/MdiTabBar.h"
#include "platform/ui/Progress.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "platform/db/Formats.h"
#include "platform/os/Profile.h"
#include "platform/os/TerminationSignals.h"
#include "platform/db/RowVersion.h"
#include "support/TempDb.h"
#include "support/Opened.h"
#include "support/MainEntry.h"
#include "support/MouseInput.h"
#include "platform/db/key/StatementKey.h"

#include <QCheckBox>
#include <QProgressBar>
#include <csignal>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

using qz::test::kDay;
using qz::test::kOtherDay;
using qz::ui::MessageBox;

namespace {

// Messages several tests compare against: the day-change notice after a change save that moves the
// row, the delete question and its confirmation, and the copy question (asked only when the target
// day already has rows) and its confirmation.
const QString kDayChanged = QStringLiteral("차량배차일 변경시에는 저장과 동시에 변경된 일자의 자료를 불러옵니다.");
const QString kDeleteQuestion = QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?");
const QString kDeleted = QStringLiteral("선택한 자료를 삭제하였습니다.");
const QString kCopyQuestion = QStringLiteral("선택한 배차일자에 자료가 존재합니다. 추가하시겠습니까?");
const QString kCopied = QStringLiteral("선택한 자료를 해당 배차일자로 복사하였습니다.");

// The daily dispatch window over a fresh database, opened on kDay.
class FmCarRunTest : public qz::test::DispatchFixture {
protected:
    // Logs in with grade HI and registers the one client most tests type; work-time classes are
    // not made here, so tests that need them call makeWorkTime.
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        makeClient(QStringLiteral("대한건설"), QStringLiteral("2026-01-02-00001"), QStringLiteral("02-111-2222"));
    }
    void TearDown() override {
        delete w.data();
        DispatchFixture::TearDown();
    }

    // The window is sized so the grid and panel are laid out, the day is set before show so the
    // first list is that day's, and the test waits for the window to be active so focus checks and
    // keys reach it.
    void open(const QString &day = kDay) {
        w = new TFmCarRun;
        w->resize(1300, 800);
        w->DeStartDay->setDateText(day);
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        e = w->Panel3;
    }

    // The fields of a new dispatch for the registered client, typed as the user types them.
    void typeDispatch(qint64 billed) {
        type(e->EdEnterName, QStringLiteral("대한건설"));
        type(e->edTon, QStringLiteral("25톤"));
        type(e->cbJobTime->lineEdit(), QStringLiteral("1일"));
        type(e->EdJobSpot, QStringLiteral("판교 현장"));
        type(e->EdJobDetail, QStringLiteral("철골 양중"));
        type(e->EdCarNo, QStringLiteral("경기12가3456"));
        type(e->edWorkMan, QStringLiteral("홍길동"));
        enter(e->ceReqKeum, QString::number(billed));
    }

    QPointer<TFmCarRun> w;
    // Points at the window's Panel3 and is only valid while w lives.
    TDispatchEntry *e = nullptr;
};

TEST_F(FmCarRunTest, OpensOnItsDayWithItsListAndEmptyFieldsOnAnEmptyDay) {
    // The only row lies on another day, so kDay opens with an empty list.
    makeDispatch(kOtherDay, QStringLiteral("대한건설"), 1000);
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("일일배차"));
    EXPECT_EQ(w->GridCarFix->rowCount(), 0);
    EXPECT_EQ(w->SearchedDay(), kDay);
    EXPECT_TRUE(e->EdEnterName->text().isEmpty());
    // LoadedId is -1 when no row is loaded into the panel.
    EXPECT_EQ(e->LoadedId(), -1);
    EXPECT_TRUE(e->EdEnterName->hasFocus());
    EXPECT_TRUE(shown().isEmpty());

    // A new window starts on today.
    TFmCarRun today;
    // A window made without a day set starts on qz::os::today().
    EXPECT_EQ(today.DeStartDay->date(), qz::os::today());
}

TEST_F(FmCarRunTest, OpeningWithTheDatabaseOutOfReachSaysSoOnceAndTheSearchTriesAgain) {
    makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    makeWorkTime(QStringLiteral("1일"));
    // Disconnects and points DATAPATH at a folder that does not exist, so the reconnect on opening
    // fails.
    DM->AdoConnR.disconnect();
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.file(QStringLiteral("GONE/")));
    open();
    // The failed read on opening shows exactly one message, and the list stays empty.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고\r\r\"검색\"을 눌러 다시 자료를 불러오세요.")});
    EXPECT_EQ(w->GridCarFix->rowCount(), 0);

    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.file(QStringLiteral("DATA/")));
    MessageBox::Script::clear();
    // The work-time classes could not be read either, so the box is empty until a search succeeds.
    EXPECT_EQ(e->cbJobTime->count(), 0);
    // With DATAPATH back, the search reconnects, raises nothing and fills both the list and the
    // work-time box.
    click(w->BtnSearch);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(w->GridCarFix->rowCount(), 1);
    EXPECT_EQ(e->cbJobTime->count(), 1) << "the work time classes come with the first search";
}

TEST_F(FmCarRunTest, EnteringADispatchStoresEveryFieldAndListsIt) {
    makePartner(QStringLiteral("협력중기"), QStringLiteral("P-1"));
    const qint64 earlier = makeDispatch(kDay, QStringLiteral("대한건설"), 100);
    open();
    // Opening loads the day's first row, so BtnClear is needed for the entry to become a new row
    // rather than a copy of that one.
    ASSERT_EQ(e->LoadedId(), earlier);   // the first row is loaded
    click(e->BtnClear);
    typeDispatch(450000);
    // A cleared panel starts with the VAT box unticked, so one toggle charges VAT.
    toggle(e->cbVat);
    enter(e->cePayKeum, QStringLiteral("400000"));
    // Index 0 of the payment mark box is what the row stores as PaidMark().
    e->cbPayKeumYN->setCurrentIndex(0);
    enter(e->ceReqFee, QStringLiteral("50000"));
    type(e->deSuday, QStringLiteral("20260315"));
    type(e->edBalju, QStringLiteral("협력중기"));
    type(e->deMyungDay, QStringLiteral("20260312"));
    type(e->edSmBigo, QStringLiteral("비고 O'Neil"));
    // A Return inside the memo starts a new line; the memo is stored with CR LF between its lines,
    // as the Bigo check shows.
    type(e->MmSuri, QStringLiteral("첫 줄"));
    QTest::keyClick(e->MmSuri, Qt::Key_Return);
    qz::test::typeText(e->MmSuri, QStringLiteral("둘째 줄"));
    // A wrong code typed into the code field is replaced at save by the code registered for the
    // client name.
    e->edEnterNameCode->setText(QStringLiteral("엉뚱한코드"));   // only the registered code is stored

    // 450000 billed with VAT: VAT 45000, receivable 450000 + 45000 - 0 = 495000.
    EXPECT_EQ(e->ceVat->value(), 45000);
    EXPECT_EQ(e->ceMisuKeum->value(), 495000);
    click(e->btnASave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();

    const QList<qint64> ids = idsOn(kDay);
    ASSERT_EQ(ids.size(), 2);
    // The earlier row comes first on the day, so the new row is the last ID.
    const qint64 id = ids.last();
    const CarMileRow r = *dbRow(id);
    EXPECT_EQ(r.StartDay, kDay);
    EXPECT_EQ(r.EnterName, QStringLiteral("대한건설"));
    EXPECT_EQ(r.CustCode, QStringLiteral("2026-01-02-00001"));
    EXPECT_EQ(r.Ton, QStringLiteral("25톤"));
    EXPECT_EQ(r.JobTime, QStringLiteral("1일"));
    EXPECT_EQ(r.JobSpot, QStringLiteral("판교 현장"));
    EXPECT_EQ(r.JobDetail, QStringLiteral("철골 양중"));
    EXPECT_EQ(r.CarNo, QStringLiteral("경기12가3456"));
    EXPECT_EQ(r.WorkMan, QStringLiteral("홍길동"));
    EXPECT_EQ(r.ReqKeum, 450000);
    EXPECT_TRUE(r.CVat);
    EXPECT_EQ(r.VatKeum, 45000);
    EXPECT_EQ(r.SuKeum, 0);
    EXPECT_EQ(r.MisuKeum, 495000);
    EXPECT_EQ(r.PayKeum, 400000);
    EXPECT_EQ(r.PayYn, PaidMark());
    EXPECT_EQ(r.ReqFee, 50000);
    EXPECT_EQ(r.SuDay, QStringLiteral("2026-03-15"));
    // No payment date was typed, so the row stores EmptyPayDate() rather than a date.
    EXPECT_EQ(r.PayDay, EmptyPayDate());
    EXPECT_EQ(r.Baljuch, QStringLiteral("협력중기"));
    EXPECT_EQ(r.MyungDay, QStringLiteral("2026-03-12"));
    EXPECT_EQ(r.TaxDay, QString());
    EXPECT_EQ(r.SmBigo, QStringLiteral("비고 O'Neil"));
    EXPECT_EQ(r.Bigo, QStringLiteral("첫 줄\r\n둘째 줄"));
    EXPECT_EQ(r.UserNo, QStringLiteral("KIM"));
    EXPECT_EQ(r.CashKeum, 0);
    EXPECT_FALSE(r.PayVat);

    // The list is read again and stands on the new row; the fields keep their values.
    EXPECT_EQ(gridIds(w->GridCarFix), ids);
    EXPECT_EQ(w->GridCarFix->currentKey(), QString::number(id));
    EXPECT_EQ(e->LoadedId(), id);
    EXPECT_EQ(e->edEnterNameCode->text(), QStringLiteral("2026-01-02-00001"));
    EXPECT_EQ(e->EdJobDetail->text(), QStringLiteral("철골 양중"));
    // Footer column 8 sums the bills of the day: 450000 + 100 = 450,100.
    EXPECT_EQ(w->GridCarFix->footerText(8), QStringLiteral("450,100"));
    EXPECT_EQ(w->GridCarFix->footerText(0), QStringLiteral("합계"));
    // The panel reads as saved, so a refresh from elsewhere would replace it again.
    EXPECT_FALSE(e->HasUnsavedChanges());
}

// The amounts as the user enters them with the mouse: a digit typed after a click between
// two digits of 1,234,567 goes between them, and digits pasted with the menu or dropped
// on a commission of 0 stand alone in it; the row stores what the fields show.
TEST_F(FmCarRunTest, AmountsTakeDigitsWhereTheUserPutsThem) {
    open();
    struct Case {
        const char *name;
        std::function<void()> intoTheCommission;
    };
    // A point just inside the left edge of the commission field, used both to focus it and as the
    // place the paste or drop lands.
    const auto leftOfTheText = [this] { return QPoint(3, e->ceReqFee->height() / 2); };
    const Case cases[] = {
        {"pasted with the menu",
         [&] {
             QTest::mouseClick(e->ceReqFee, Qt::LeftButton, {}, leftOfTheText());
             qz::test::pasteFromMenu(e->ceReqFee, QStringLiteral("55000"), leftOfTheText());
         }},
        {"dropped", [&] { EXPECT_TRUE(qz::test::dropText(e->ceReqFee, QStringLiteral("55000"), leftOfTheText())); }},
    };
    // Each case clears the panel, types a new entry, puts one digit into the bill by a mouse click
    // and fills the commission by paste or drop, then adds the row.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        click(e->BtnClear);
        typeDispatch(1234567);
        // Repainted so placeOf can find the spot between the fifth and sixth digits of the
        // formatted 1,234,567 in the drawn text.
        e->ceReqKeum->repaint();
        QTest::mouseClick(e->ceReqKeum, Qt::LeftButton, {}, qz::test::placeOf(e->ceReqKeum, QStringLiteral("1,234,5|67")));
        // The 9 goes where the cursor was clicked, between 5 and 67, making 12345967.
        qz::test::typeText(e->ceReqKeum, QStringLiteral("9"));
        // The commission holds 0 before the paste or drop, which must replace it rather than be
        // joined to it.
        ASSERT_EQ(e->ceReqFee->text(), QStringLiteral("0"));
        c.intoTheCommission();
        EXPECT_EQ(e->ceReqFee->value(), 55000);
        click(e->btnASave);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        const CarMileRow r = *dbRow(idsOn(kDay).last());
        EXPECT_EQ(r.ReqKeum, 12345967);
        EXPECT_EQ(r.ReqFee, 55000);
        // After the save both fields show the stored values with thousands separators.
        EXPECT_EQ(e->ceReqKeum->text(), QStringLiteral("12,345,967"));
        EXPECT_EQ(e->ceReqFee->text(), QStringLiteral("55,000"));
    }
}

TEST_F(FmCarRunTest, AmountEventsKeepVatAndReceivable) {
    open();
    struct Step {
        const char *what;
        std::function<void()> act;
        qint64 vat, collected, receivable;
    };
    // leave enters the text and moves out of the field, which is when the amount rules run.
    auto leave = [](QWidget *edit, const QString &text) { enter(edit, text); };
    // Steps run in order on one panel, each checked for VAT, collected and receivable. Billed 15
    // with 50000 collected gives VAT 2 (1.5 shown as 2) and receivable 15 + 2 - 50000 = -49983. A
    // bill of 0 clears the collection, and a collection typed with 0 billed lasts only until focus
    // leaves the VAT field.
    const Step steps[] = {
        {"billed -15, VAT charged", [&] { leave(e->ceReqKeum, QStringLiteral("-15")); toggle(e->cbVat); }, -2, 0, -17},
        {"a VAT typed while charged is put back", [&] { leave(e->ceVat, QStringLiteral("-1")); }, -2, 0, -17},
        {"VAT no longer charged", [&] { toggle(e->cbVat); }, 0, 0, -15},
        {"billed 100,000 charged again", [&] { toggle(e->cbVat); leave(e->ceReqKeum, QStringLiteral("100000")); }, 10000, 0, 110000},
        {"part collected", [&] { leave(e->ceSuKeum, QStringLiteral("50000")); }, 10000, 50000, 60000},
        {"billed 15 with the collection", [&] { leave(e->ceReqKeum, QStringLiteral("15")); }, 2, 50000, -49983},
        {"billed 0: nothing to charge", [&] { leave(e->ceReqKeum, QStringLiteral("0")); }, 0, 0, 0},
        {"the box with 0 billed changes nothing", [&] { toggle(e->cbVat); }, 0, 0, 0},
        {"a collection with 0 billed stays until the VAT is left", [&] { leave(e->ceSuKeum, QStringLiteral("5000")); }, 0, 5000, 0},
        {"leaving the VAT drops it", [&] { e->ceVat->setFocus(); e->cePayKeum->setFocus(); }, 0, 0, 0},
    };
    for (const Step &s : steps) {
        s.act();
        EXPECT_EQ(e->ceVat->value(), s.vat) << s.what;
        EXPECT_EQ(e->ceSuKeum->value(), s.collected) << s.what;
        EXPECT_EQ(e->ceMisuKeum->value(), s.receivable) << s.what;
    }
}

TEST_F(FmCarRunTest, AmountsTypedWithoutLeavingTheFieldAreRecomputedAtSave) {
    open();
    typeDispatch(1000);
    toggle(e->cbVat);
    // type leaves the cursor in the bill, so the rules have not run and the VAT still shows the
    // 100 of the earlier 1000.
    type(e->ceReqKeum, QStringLiteral("-15"));   // still in the field
    ASSERT_EQ(e->ceVat->value(), 100);
    // The add handler is called directly while the bill still has the focus; the amounts are
    // worked out again at save, giving -15, VAT -2 and receivable -17.
    w->btnASaveClick(true);   // saved while the focus is still there
    ASSERT_EQ(idsOn(kDay).size(), 1);
    const CarMileRow r = *dbRow(idsOn(kDay).first());
    EXPECT_EQ(r.ReqKeum, -15);
    EXPECT_EQ(r.VatKeum, -2);
    EXPECT_EQ(r.MisuKeum, -17);
    // The fields are updated to the stored figures after the save.
    EXPECT_EQ(e->ceVat->value(), -2);   // the fields show what was stored
    EXPECT_EQ(e->ceMisuKeum->value(), -17);
}

TEST_F(FmCarRunTest, SaveChecksRefuseWithTheirMessages) {
    // A client whose name holds an apostrophe, registered so the end of the test can add a row for
    // it.
    makeClient(QStringLiteral("O'Neil건설"), QStringLiteral("2026-01-02-00002"));
    open();
    struct Case {
        const char *what;
        std::function<void()> fill;
        QString message;
        QWidget *focus;
        QPushButton *button = nullptr;
    };
    // Each case gives a fill, the expected message and the field that must get the focus. The
    // checks come in this order: client name, registered client, then the dates and the day. That
    // is why every later case types a valid client first. 20261399 has no month 13, and 20260230
    // is a day February does not have.
    const Case cases[] = {
        {"no client", [] {}, QStringLiteral("거래처명을 반드시 입력하세요."), e->EdEnterName},
        {"unregistered client", [&] { type(e->EdEnterName, QStringLiteral("없는건설")); },
         QStringLiteral("등록되지 않은 거래처입니다. 거래처등록에서 등록하여 사용하세요"), e->EdEnterName},
        {"bad collection date", [&] { type(e->EdEnterName, QStringLiteral("대한건설")); type(e->deSuday, QStringLiteral("20261399")); },
         QStringLiteral("수금일자를 바르게 입력하세요"), e->deSuday},
        {"half a payment date", [&] { type(e->EdEnterName, QStringLiteral("대한건설")); type(e->dePayDay, QStringLiteral("2026")); },
         QStringLiteral("지급일자를 바르게 입력하세요"), e->dePayDay},
        {"bad statement date", [&] { type(e->EdEnterName, QStringLiteral("대한건설")); type(e->deMyungDay, QStringLiteral("20260230")); },
         QStringLiteral("거래명세서 발행일자를 바르게 입력하세요"), e->deMyungDay},
        {"bad day", [&] { type(e->EdEnterName, QStringLiteral("대한건설")); type(w->DeStartDay, QStringLiteral("2026")); },
         QStringLiteral("배차일자를 바르게 입력하세요"), w->DeStartDay},
        {"change with no row loaded", [&] { type(e->EdEnterName, QStringLiteral("대한건설")); },
         QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요."), nullptr, e->BtnESave},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a cleared panel on kDay with the recorded messages emptied, and
        // ends with nothing stored on the day.
        e->BtnClearClick();
        w->DeStartDay->setDateText(kDay);
        c.fill();
        MessageBox::Script::clear();
        // Most cases press the add button; the last one presses the change button with no row
        // loaded.
        click(c.button ? c.button : e->btnASave);
        EXPECT_EQ(shown(), QStringList{c.message});
        // The last case expects no particular focus.
        if (c.focus) {
            EXPECT_TRUE(c.focus->hasFocus());
        }
        EXPECT_TRUE(idsOn(kDay).isEmpty());
    }

    // A name with an apostrophe is registered like any other.
    e->BtnClearClick();
    MessageBox::Script::clear();
    type(e->EdEnterName, QStringLiteral("O'Neil건설"));
    click(e->btnASave);
    EXPECT_TRUE(shown().isEmpty());
    ASSERT_EQ(idsOn(kDay).size(), 1);
    // The apostrophe name is looked up like any other and the row gets its registered code.
    EXPECT_EQ(dbRow(idsOn(kDay).first())->CustCode, QStringLiteral("2026-01-02-00002"));
}

// What the rules compute from the fields (the receivable: billed + tax - collected) goes
// into a column no larger than the fields: one won past it is refused as a typed amount
// would be, and nothing is written, whether the row is added or the loaded one changed.
TEST_F(FmCarRunTest, AReceivablePastWhatItsColumnHoldsIsRefusedAndNothingIsWritten) {
    // Made with VAT charged, so loading it brings a ticked VAT box and the VAT is computed from
    // the bill.
    const qint64 id = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);   // VAT charged
    open();
    const QString tooLarge = QStringLiteral("금액이 너무 큽니다. 9,999,999,999,999 이하로 입력하세요.");
    const QString tooSmall = QStringLiteral("금액이 너무 작습니다. -9,999,999,999,999 이상으로 입력하세요.");
    // Adding cases type both the bill and a VAT into a new entry whose VAT box is unticked;
    // changing cases load the row above, so the VAT is a tenth of the bill. Worked: 9090909090909
    // + 909090909091 = 10000000000000, one past the largest amount, while 9090909090908 +
    // 909090909091 = 9999999999999 fits exactly.
    const struct {
        const char *what;
        bool adding;
        const char16_t *billed, *vat;   // vat: typed with the VAT box unticked; null: the loaded row's VAT rule
        const QString *message;         // null: saved
        qint64 receivable;
    } cases[] = {
        {"9,999,999,999,999 billed and 1 of tax", true, u"9999999999999", u"1", &tooLarge, 0},
        {"the same below zero", true, u"-9999999999999", u"-1", &tooSmall, 0},
        {"billed and its VAT one past", false, u"9090909090909", nullptr, &tooLarge, 0},
        {"billed and its VAT at the edge", false, u"9090909090908", nullptr, nullptr, 9999999999999},
        {"9,999,999,999,998 billed and 1 of tax", true, u"9999999999998", u"1", nullptr, 9999999999999},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The day's IDs and the loaded row's bill before the attempt, to show a refused save
        // changed neither.
        const QList<qint64> before = idsOn(kDay);
        const qint64 billedBefore = dbRow(id)->ReqKeum;
        MessageBox::Script::clear();
        if (c.adding) {
            click(e->BtnClear);
            type(e->EdEnterName, QStringLiteral("대한건설"));
        } else {
            // Loads the VAT-charged row so its VAT rule applies to the typed bill.
            loadRow(w->GridCarFix, id);
        }
        enter(e->ceReqKeum, QString::fromUtf16(c.billed));
        if (c.vat) enter(e->ceVat, QString::fromUtf16(c.vat));
        click(c.adding ? e->btnASave : e->BtnESave);
        if (c.message) {
            EXPECT_EQ(shown(), QStringList{*c.message});
            // A refused save puts the cursor back in the bill and leaves its typed text as it was.
            EXPECT_TRUE(e->ceReqKeum->hasFocus());
            EXPECT_EQ(idsOn(kDay), before);
            EXPECT_EQ(dbRow(id)->ReqKeum, billedBefore);
            EXPECT_EQ(e->ceReqKeum->text(), QString::fromUtf16(c.billed)) << "what was typed stays";
        } else {
            EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
            // An add stores a new last row, a change writes the loaded row.
            const qint64 saved = c.adding ? idsOn(kDay).last() : id;
            EXPECT_EQ(dbRow(saved)->MisuKeum, c.receivable);
        }
    }
}

TEST_F(FmCarRunTest, ChangingALoadedRowAndAddingItAgain) {
    const qint64 a = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    const qint64 b = makeDispatch(kDay, QStringLiteral("대한건설"), 2000);
    // Cash amounts have no field; they travel with the loaded row.
    exec(QStringLiteral("update CarMile set CashKeum=7, CashFee=3 where ID=%1").arg(b));
    open();
    loadRow(w->GridCarFix, b);
    ASSERT_EQ(e->LoadedId(), b);
    ASSERT_EQ(e->ceReqKeum->value(), 2000);
    enter(e->ceReqKeum, QStringLiteral("3000"));
    type(e->EdJobSpot, QStringLiteral("수원 현장"));
    click(e->BtnESave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(idsOn(kDay), (QList<qint64>{a, b}));
    CarMileRow changed = *dbRow(b);
    EXPECT_EQ(changed.ReqKeum, 3000);
    // 3000 billed with VAT charged: 300 of VAT.
    EXPECT_EQ(changed.VatKeum, 300);
    EXPECT_EQ(changed.JobSpot, QStringLiteral("수원 현장"));
    EXPECT_EQ(changed.CashKeum, 7);
    EXPECT_EQ(dbRow(a)->ReqKeum, 1000);
    // The list's current row shows the changed bill after the save.
    EXPECT_EQ(w->GridCarFix->model()->field(w->GridCarFix->currentRow(), QStringLiteral("REQKEUM")).asMoney(), 3000);

    // "추가 저장" with a row loaded makes a second row with the same values.
    click(e->btnASave);
    const QList<qint64> ids = idsOn(kDay);
    ASSERT_EQ(ids.size(), 3);
    const CarMileRow again = *dbRow(ids.last());
    EXPECT_EQ(again.ReqKeum, 3000);
    EXPECT_EQ(again.JobSpot, QStringLiteral("수원 현장"));
    EXPECT_EQ(again.CashKeum, 7);
    EXPECT_EQ(again.CashFee, 3);
    EXPECT_EQ(e->LoadedId(), ids.last());

    // The fields must hold the row the list stands on.
    w->GridCarFix->locateKey(QString::number(a));
    MessageBox::Script::clear();
    click(e->BtnESave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요.")});
    EXPECT_EQ(dbRow(a)->ReqKeum, 1000);
}

TEST_F(FmCarRunTest, SavingOnAnotherDayMovesTheListThere) {
    const qint64 id = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    makeDispatch(kOtherDay, QStringLiteral("대한건설"), 5);
    open();
    ASSERT_EQ(e->LoadedId(), id);
    // The day field now holds kOtherDay, so the change moves the loaded row there.
    type(w->DeStartDay, QStringLiteral("20260311"));
    click(e->BtnESave);
    EXPECT_EQ(shown(), QStringList{kDayChanged});
    EXPECT_EQ(dbRow(id)->StartDay, kOtherDay);
    // After the day-change message the window searched the new day, listing its rows and standing
    // on the moved one; the old day is left empty.
    EXPECT_EQ(w->SearchedDay(), kOtherDay);
    EXPECT_EQ(gridIds(w->GridCarFix), idsOn(kOtherDay));
    EXPECT_EQ(w->GridCarFix->currentKey(), QString::number(id));
    EXPECT_TRUE(idsOn(kDay).isEmpty());
}

TEST_F(FmCarRunTest, DeletingTickedRowsInOneGo) {
    QList<qint64> ids;
    for (int i = 0; i < 5; ++i) ids << makeDispatch(kDay, QStringLiteral("대한건설"), 1000 * (i + 1));
    open();

    // With nothing ticked, the delete only says so.
    click(w->BtnDel);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("선택된 자료가 없습니다. 삭제할 자료를 체크표시 해주세요.")});

    for (int i : {0, 2, 4}) tick(w->GridCarFix, ids[i]);
    MessageBox::Script::clear();
    // A queued No answers the delete question, and all five rows remain.
    MessageBox::Script::queueNo();
    click(w->BtnDel);
    EXPECT_EQ(idsOn(kDay).size(), 5);

    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    click(w->BtnDel);
    // The question is shown with the caption 질문, then the confirmation.
    ASSERT_EQ(MessageBox::Script::shown().size(), 2);
    EXPECT_EQ(MessageBox::Script::shown()[0].caption, QStringLiteral("질문"));
    EXPECT_EQ(shown(), (QStringList{kDeleteQuestion, kDeleted}));
    EXPECT_EQ(idsOn(kDay), (QList<qint64>{ids[1], ids[3]}));
    EXPECT_EQ(gridIds(w->GridCarFix), (QList<qint64>{ids[1], ids[3]}));
    // The delete clears all ticks, hides the progress panel, and loads whichever row the list now
    // stands on.
    EXPECT_EQ(w->GridCarFix->model()->tickedCount(), 0);
    EXPECT_FALSE(w->PlDisplay_2->isVisible());
    EXPECT_EQ(e->LoadedId(), w->GridCarFix->currentKey().toLongLong());
    // The remaining bills are 2000 and 4000, so the footer sums to 6,000.
    EXPECT_EQ(w->GridCarFix->footerText(8), QStringLiteral("6,000"));
}

// Rows ticked for a delete while another PC (a second attachment) works on the same day:
// a row it changed after the search stops the whole delete, with how many were changed,
// and the list keeps its rows and ticks; a row it deleted is simply gone.
TEST_F(FmCarRunTest, ADeleteOfTickedRowsSparesARowAnotherPcChangedSinceTheSearch) {
    QList<qint64> ids;
    for (int i = 0; i < 4; ++i) ids << makeDispatch(kDay, QStringLiteral("대한건설"), 1000 * (i + 1));
    qz::db::Connection other;
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    // Runs a statement through the second connection, standing for another PC.
    const auto otherPc = [&](const QString &sql) { qz::db::Query(other, qz::db::kStatementKey, sql).exec(); };
    open();

    for (int i : {0, 1, 2}) tick(w->GridCarFix, ids[i]);
    // Changes one ticked row after this window's search, so the rows as shown no longer match the
    // stored one.
    otherPc(QStringLiteral("update CarMile set ReqKeum=9999 where ID=%1").arg(ids[1]));
    MessageBox::Script::queueYes();
    click(w->BtnDel);
    // The whole delete is refused and the message gives how many ticked rows changed; no row is
    // deleted, the changed one keeps its new bill.
    EXPECT_EQ(shown(), (QStringList{kDeleteQuestion, QStringLiteral("선택한 자료 중 1건이 검색 후 다른PC에서 변경되었습니다.\r\r"
                                                                    "덮어쓰지 않도록 선택한 자료를 하나도 삭제하지 않았습니다.\r"
                                                                    "다시 검색한 후 삭제하세요.")}));
    EXPECT_EQ(idsOn(kDay), ids);
    EXPECT_EQ(dbRow(ids[1])->ReqKeum, 9999);
    EXPECT_EQ(gridIds(w->GridCarFix), ids);
    // The list keeps its rows and its ticks, the progress panel is hidden, the grid paints again
    // and no transaction is left open.
    EXPECT_EQ(tickedIds(w->GridCarFix), (QList<qint64>{ids[0], ids[1], ids[2]}));
    EXPECT_FALSE(w->PlDisplay_2->isVisible());
    EXPECT_TRUE(w->GridCarFix->updatesEnabled());
    EXPECT_FALSE(DM->AdoConnR.inTransaction());

    // Searched again, the list shows the other PC's row, and the delete takes it as shown;
    // a row the other PC deleted meanwhile is no error.
    click(w->BtnSearch);
    w->GridCarFix->model()->tickAll(false);
    for (int i : {0, 1, 2}) tick(w->GridCarFix, ids[i]);
    // A ticked row deleted by the other PC before the delete is simply skipped, and the delete
    // completes.
    otherPc(QStringLiteral("delete from CarMile where ID=%1").arg(ids[0]));
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    click(w->BtnDel);
    EXPECT_EQ(shown(), (QStringList{kDeleteQuestion, kDeleted}));
    EXPECT_EQ(idsOn(kDay), QList<qint64>{ids[3]});
    EXPECT_EQ(gridIds(w->GridCarFix), QList<qint64>{ids[3]});
    EXPECT_EQ(w->GridCarFix->model()->tickedCount(), 0);
}

// A tick keeps the row as the user saw it. Another PC changes a ticked row; a read of the
// list the user did not ask for shows the new row, but the delete still claims the row as
// it was ticked and is refused, as it is without that read. Only the user's 검색, F2 or a
// new tick of the row lets it go through.
TEST_F(FmCarRunTest, ATickedRowAnotherPcChangedIsNotDeletedAfterAReadTheUserDidNotAskFor) {
    qz::db::Connection other;
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    open();
    // Each case gives a read of the list the user did not ask for and the user action that
    // afterwards lets the delete go through.
    struct Case {
        const char *reRead;
        std::function<void(qint64 unrelated)> read;
        const char *recovery;
        std::function<void(qint64 changed)> recover;
    };
    // The unasked reads are another window's save, the statistics window paying a row, a
    // reconnect, and this window's own change of another row. The recoveries are a search, F2 in
    // the day field, or unticking and ticking the changed row again.
    const Case cases[] = {
        {"another window saves a dispatch row", [&](qint64) { makeDispatch(kDay, QStringLiteral("대한건설"), 5); },
         "검색", [&](qint64) { click(w->BtnSearch); }},
        {"the statistics window pays another row",
         [&](qint64 unrelated) {
             QPointer<TFmFixPrint> stats = qz::test::openStatisticsWindow();
             qz::test::typeDate(stats->Form->DeGiGan1, kDay);
             qz::test::typeDate(stats->Form->DeGiGan2, kDay);
             QTest::mouseClick(stats->Form->btnPreview, Qt::LeftButton);
             // Pays only the unrelated row, so its write makes the daily window read its list.
             tick(stats->Form->GridCarFix, unrelated);
             QTest::mouseClick(stats->Form->btnPay, Qt::LeftButton);
             QTest::mouseClick(stats->Form->btnApp_pay, Qt::LeftButton);
             EXPECT_EQ(shown(), QStringList{QStringLiteral("선택한 자료를 지금처리하였습니다.")});
             delete stats.data();
             // The statistics window took activation; giving it back to the daily window lets
             // later keys and clicks reach it.
             QApplication::setActiveWindow(w);
         },
         "F2", [&](qint64) { QTest::keyClick(w->DeStartDay, Qt::Key_F2); }},
        {"the connection is opened again", [&](qint64) { DM->AdoConnR.reconnect(); },
         "a new tick", [&](qint64 changed) {
             // Unticking and ticking again claims the row as it now stands.
             tick(w->GridCarFix, changed, false);
             tick(w->GridCarFix, changed);
         }},
        {"this window saves another row",
         [&](qint64 unrelated) {
             loadRow(w->GridCarFix, unrelated);
             type(e->EdJobDetail, QStringLiteral("다른 작업"));
             click(e->BtnESave);
         },
         "검색", [&](qint64) { click(w->BtnSearch); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.reRead) + ", then " + c.recovery);
        // Fresh rows each round, since the previous round deleted its two.
        const qint64 kept = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
        const qint64 changed = makeDispatch(kDay, QStringLiteral("대한건설"), 2000);
        const qint64 unrelated = makeDispatch(kDay, QStringLiteral("대한건설"), 3000);
        // Settles the notices from the new rows, then searches so the ticks below claim the rows
        // as they are now.
        qz::test::settle();
        click(w->BtnSearch);
        tick(w->GridCarFix, kept);
        tick(w->GridCarFix, changed);
        // The changed row is altered by the other connection after it was ticked.
        qz::db::Query(other, qz::db::kStatementKey, QStringLiteral("update CarMile set ReqKeum=9999 where ID=%1").arg(changed)).exec();

        MessageBox::Script::clear();
        c.read(unrelated);
        qz::test::settle();
        // The unasked read did refresh the grid and kept both ticks.
        EXPECT_EQ(w->GridCarFix->model()->field(w->GridCarFix->model()->rowOfKey(QString::number(changed)), QStringLiteral("REQKEUM")).asMoney(),
                  9999)
            << "the list shows the row as it is now";
        EXPECT_EQ(tickedIds(w->GridCarFix), (QList<qint64>{kept, changed}));
        MessageBox::Script::clear();
        MessageBox::Script::queueYes();
        click(w->BtnDel);
        // The delete still claims the changed row as it was when ticked, so it is refused and both
        // rows remain.
        EXPECT_EQ(shown(), (QStringList{kDeleteQuestion, qz::db::ShownRowsChangedText(1, qz::db::RowPurpose::Delete)}));
        EXPECT_TRUE(dbRow(kept).has_value());
        EXPECT_TRUE(dbRow(changed).has_value());

        c.recover(changed);
        MessageBox::Script::clear();
        MessageBox::Script::queueYes();
        click(w->BtnDel);
        EXPECT_EQ(shown(), (QStringList{kDeleteQuestion, kDeleted}));
        EXPECT_FALSE(dbRow(kept).has_value());
        EXPECT_FALSE(dbRow(changed).has_value());
        // After the recovery both ticked rows are deleted, while the unrelated row, never ticked,
        // stays.
        EXPECT_TRUE(dbRow(unrelated).has_value());
    }
}

// A ticked row the user changes in this window is claimed as saved: the delete that follows
// takes it, as it took it before the change.
TEST_F(FmCarRunTest, ATickedRowTheUserSavedIsDeletedAsSaved) {
    const qint64 first = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    const qint64 second = makeDispatch(kDay, QStringLiteral("대한건설"), 2000);
    open();
    tick(w->GridCarFix, first);
    tick(w->GridCarFix, second);
    loadRow(w->GridCarFix, second);
    type(e->EdJobDetail, QStringLiteral("고친 작업"));
    // This window's own change of a ticked row updates what the tick claims, so the delete below
    // takes it.
    click(e->BtnESave);
    ASSERT_EQ(dbRow(second)->JobDetail, QStringLiteral("고친 작업"));
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    click(w->BtnDel);
    EXPECT_EQ(shown(), (QStringList{kDeleteQuestion, kDeleted}));
    EXPECT_TRUE(idsOn(kDay).isEmpty());
}

TEST_F(FmCarRunTest, ATerminationSignalDuringADeleteRollsItBackAndNeverSaysDeleted) {
    const int rows = 20;
    for (int i = 0; i < rows; ++i) makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    // Each delete takes a few milliseconds, so that the progress panel repaints while rows remain.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create trigger CARMILE_SLOW for CARMILE before delete as declare i integer = 0; "
                                     "begin while (i < 300000) do i = i + 1; end"));
    open();
    // Ticks all twenty rows.
    click(w->btnAllSel);

    // The program is told to end (as the start-up connects it: the connection is closed
    // for good, its transaction with it) while the steps run.
    int doneWhenSignalled = -1;
    {
        // The watcher lives only for this block; as at start-up, a termination request closes the
        // connection for good, and its open transaction with it.
        qz::os::TerminationSignals endSignals;
        endSignals.install();
        QObject::connect(&endSignals, &qz::os::TerminationSignals::terminationRequested, [] { DM->CloseConnectionForGood(); });
        // On the first step that reports progress above 0, SIGTERM is raised once;
        // doneWhenSignalled marks it as sent so later steps raise nothing.
        QObject::connect(w->PlDisplay_2->bar(), &QProgressBar::valueChanged, [&](int done) {
            if (doneWhenSignalled >= 0 || done == 0) return;
            doneWhenSignalled = done;
            ::raise(SIGTERM);
        });
        MessageBox::Script::clear();
        MessageBox::Script::queueYes();
        click(w->BtnDel);
    }
    // A new watcher starts with no signal received, for the tests that follow in this process.
    { qz::os::TerminationSignals fresh; }

    ASSERT_GT(doneWhenSignalled, 0);
    // The signal must land after at least one row was deleted and before the last, or the rollback
    // would not be tested.
    ASSERT_LT(doneWhenSignalled, rows) << "the signal came before the last step";
    // Only the question: neither "deleted" nor an error is reported.
    EXPECT_EQ(shown(), QStringList{kDeleteQuestion});
    EXPECT_FALSE(w->PlDisplay_2->isVisible());
    qz::db::Connection check;
    check.setParams(qz::test::embeddedParams(app.databaseFile()));
    check.connect();
    qz::db::Query q(check, qz::db::kStatementKey, QStringLiteral("select count(*) from CarMile"));
    q.open();
    // Counted through a new connection, since the window's connection was closed for good.
    EXPECT_EQ(q.field(0).asInt(), rows) << "the deletes made before the signal were rolled back";
}

TEST_F(FmCarRunTest, TickAllAndNone) {
    open();
    click(w->btnAllSel);
    click(w->btnAllCls);
    // With an empty list, ticking all and unticking all each show their own message.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("선택할 자료가 없습니다."), QStringLiteral("해제할 자료가 없습니다.")}));

    for (int i = 0; i < 3; ++i) makeDispatch(kDay, QStringLiteral("대한건설"), 100);
    click(w->BtnSearch);
    ASSERT_FALSE(e->EdEnterName->text().isEmpty());
    // Ticking all clears the panel and unloads its row.
    click(w->btnAllSel);
    EXPECT_EQ(w->GridCarFix->model()->tickedCount(), 3);
    EXPECT_TRUE(e->EdEnterName->text().isEmpty());   // the fields are cleared
    EXPECT_EQ(e->LoadedId(), -1);
    click(w->btnAllCls);
    EXPECT_EQ(w->GridCarFix->model()->tickedCount(), 0);
}

TEST_F(FmCarRunTest, TicksStayOnTheirRowsWhenRowsAppearBeforeThem) {
    // The last argument sets how the rows sort: the rows made later with 10 and 11 come before
    // those made with 1000 to 1002, as the expected list order shows.
    const qint64 a = makeDispatch(kDay, QStringLiteral("대한건설"), 1, QStringLiteral("KIM"), 1000);
    const qint64 b = makeDispatch(kDay, QStringLiteral("대한건설"), 2, QStringLiteral("KIM"), 1001);
    const qint64 c = makeDispatch(kDay, QStringLiteral("대한건설"), 3, QStringLiteral("KIM"), 1002);
    open();
    tick(w->GridCarFix, b);
    tick(w->GridCarFix, c);
    w->GridCarFix->locateKey(QString::number(b));

    // Another PC adds two rows that sort before them.
    const qint64 x = makeDispatch(kDay, QStringLiteral("대한건설"), 4, QStringLiteral("KIM"), 10);
    const qint64 y = makeDispatch(kDay, QStringLiteral("대한건설"), 5, QStringLiteral("KIM"), 11);
    // The list is read again; ticks and the current row follow their row IDs rather than their
    // positions.
    w->ReloadDayList();
    EXPECT_EQ(gridIds(w->GridCarFix), (QList<qint64>{x, y, a, b, c}));
    EXPECT_EQ(tickedIds(w->GridCarFix), (QList<qint64>{b, c}));
    EXPECT_EQ(w->GridCarFix->currentKey(), QString::number(b));

    // And an action on the ticked rows acts on those.
    MessageBox::Script::queueYes();
    // The delete acts on the ticked rows b and c, not on whatever rows now stand where they stood.
    click(w->BtnDel);
    EXPECT_EQ(idsOn(kDay), (QList<qint64>{x, y, a}));
}

TEST_F(FmCarRunTest, CopyingTickedRowsToAnotherDay) {
    const qint64 a = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    const qint64 b = makeDispatch(kDay, QStringLiteral("대한건설"), 2000);
    const qint64 c = makeDispatch(kDay, QStringLiteral("대한건설"), 3000);
    // A collected and paid row with its statement and invoice dates.
    exec(QStringLiteral("update CarMile set SuKeum=1100, MisuKeum=0, SuDay='2026-03-12', PayDay='2026-03-13', "
                        "PayYN=:P1, MyungDay='2026-03-14', TaxDay='2026-03-15', UserNo='LEE' where ID=%1")
             .arg(a),
         {PaidMark()});
    // A row already on tomorrow, the copy panel's default target, makes the copy ask its question.
    const QString tomorrow = qz::db::dateText(qz::os::today().addDays(1));
    makeDispatch(tomorrow, QStringLiteral("대한건설"), 1);
    open();

    // With nothing ticked, the copy button only says so.
    click(w->BitBtn1);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("선택된 자료가 없습니다. 복사할 자료를 선택(체크박스에 체크표시)해 주세요.")});
    for (qint64 id : {a, b, c}) tick(w->GridCarFix, id);
    // Text typed into the panel, which a completed copy later empties.
    type(e->EdJobSpot, QStringLiteral("입력 중"));
    MessageBox::Script::clear();
    click(w->BitBtn1);
    // The copy panel opens with tomorrow's date and the cursor in it.
    ASSERT_TRUE(w->PlJaeGyeYak->isVisible());
    EXPECT_EQ(w->DeJaeGyeYak->dateText(), tomorrow);
    EXPECT_TRUE(w->DeJaeGyeYak->hasFocus());

    // The day has rows: the question's default is No, and No copies nothing.
    click(w->BtnJaeGyeYak);
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_EQ(MessageBox::Script::shown()[0].text, kCopyQuestion);
    // Nothing was queued, so the question took its default No, and nothing was copied.
    EXPECT_EQ(MessageBox::Script::shown()[0].answer, QMessageBox::No);
    EXPECT_EQ(idsOn(tomorrow).size(), 1);
    MessageBox::Script::clear();   // that unanswered question was the point

    click(w->BitBtn1);
    // A date cut to four digits is refused and the panel stays open; BtnClose2 closes it.
    type(w->DeJaeGyeYak, QStringLiteral("2026"));
    click(w->BtnJaeGyeYak);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("배차일자를 바르게 입력하세요")});
    EXPECT_TRUE(w->PlJaeGyeYak->isVisible());
    click(w->BtnClose2);
    EXPECT_FALSE(w->PlJaeGyeYak->isVisible());

    // Copied by another user than the rows' creators.
    CurrentUserId = QStringLiteral("PARK");
    MessageBox::Script::clear();
    click(w->BitBtn1);
    MessageBox::Script::queueYes();
    click(w->BtnJaeGyeYak);
    EXPECT_EQ(shown(), (QStringList{kCopyQuestion, kCopied}));
    // The first row on tomorrow was there already; the three copies come after it, in the order of
    // the ticked rows.
    const QList<qint64> copies = idsOn(tomorrow).mid(1);
    ASSERT_EQ(copies.size(), 3);
    const CarMileRow first = *dbRow(copies[0]);
    EXPECT_EQ(first.ReqKeum, 1000);
    // The copy keeps the collection, the collection and payment dates and the paid mark, but not
    // the statement or invoice dates.
    EXPECT_EQ(first.SuKeum, 1100);
    EXPECT_EQ(first.SuDay, QStringLiteral("2026-03-12"));
    EXPECT_EQ(first.PayDay, QStringLiteral("2026-03-13"));
    EXPECT_EQ(first.PayYn, PaidMark());
    EXPECT_EQ(first.MyungDay, QString());
    EXPECT_EQ(first.TaxDay, QString());
    // All three copies lack both of those dates and carry the copier's user ID.
    EXPECT_EQ(app.count(QStringLiteral("CarMile"), QStringLiteral("StartDay='%1' and MyungDay is null and TaxDay is null "
                                                                   "and UserNo='PARK'").arg(tomorrow)),
              3);
    EXPECT_EQ(dbRow(copies[2])->ReqKeum, 3000);

    // The searched day's list is as it was, and the fields are empty.
    EXPECT_EQ(w->SearchedDay(), kDay);
    EXPECT_EQ(gridIds(w->GridCarFix), (QList<qint64>{a, b, c}));
    EXPECT_TRUE(e->EdJobSpot->text().isEmpty());
    EXPECT_FALSE(w->PlDisplay_2->isVisible());

    // A day without rows asks nothing.
    MessageBox::Script::clear();
    click(w->BitBtn1);
    // A day with no rows copies at once, without the question.
    type(w->DeJaeGyeYak, QStringLiteral("20270101"));
    click(w->BtnJaeGyeYak);
    EXPECT_EQ(shown(), QStringList{kCopied});
    EXPECT_EQ(idsOn(QStringLiteral("2027-01-01")).size(), 3);
}

TEST_F(FmCarRunTest, ACopyWritesTheRowsTextsAsTheyAreStored) {
    // Rows as older versions and other PCs left them: blanks around texts, and
    // collection and payment dates, remarks and marks that are '' or NULL.
    const qint64 a = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    const qint64 b = makeDispatch(kDay, QStringLiteral("대한건설"), 2000);
    // Row a gets blanks around its texts, an empty collection date and a null payment date; row b
    // the reverse, with other texts empty or null.
    exec(QStringLiteral("update CarMile set SuDay='', PayDay=null, EnterName=:P1, JobSpot=:P2, Ton='', Bigo=:P3, "
                        "SmBigo=null, WorkMan=:P4, PayYN=null where ID=%1").arg(a),
         {QStringLiteral(" 대한건설 "), QStringLiteral("판교 현장  "), QStringLiteral("  첫 줄\r\n둘째 줄 "),
          QStringLiteral(" 홍길동")});
    exec(QStringLiteral("update CarMile set SuDay=null, PayDay='', CarNo=:P1, JobTime=null, Baljuch='', SmBigo='  ', "
                        "PayYN='' where ID=%1").arg(b),
         {QStringLiteral("경기12가3456 ")});
    // Confirms the stored rows really tell '' from NULL before the copy is tested.
    ASSERT_EQ(app.count(QStringLiteral("CarMile"), QStringLiteral("ID=%1 and SuDay='' and PayDay is null").arg(a)), 1);
    ASSERT_EQ(app.count(QStringLiteral("CarMile"), QStringLiteral("ID=%1 and SuDay is null and PayDay=''").arg(b)), 1);
    open();
    for (qint64 id : {a, b}) tick(w->GridCarFix, id);
    click(w->BitBtn1);
    type(w->DeJaeGyeYak, QStringLiteral("20270101"));
    click(w->BtnJaeGyeYak);
    EXPECT_EQ(shown(), QStringList{kCopied});
    ASSERT_EQ(idsOn(QStringLiteral("2027-01-01")).size(), 2);

    // Each copy holds what its row holds, column by column, '' and NULL told apart.
    const char *columns[] = {"ENTERNAME", "CUSTCODE", "TON",     "JOBTIME", "JOBSPOT",  "JOBDETAIL", "CARNO",
                             "CASHKEUM",  "REQKEUM",  "PAYKEUM", "CASHFEE", "REQFEE",   "BIGO",      "WORKMAN",
                             "BALJUCH",   "CVAT",     "VATKEUM", "SUKEUM",  "MISUKEUM", "SUDAY",     "PAYDAY",
                             "UNPAYKEUM", "SMBIGO",   "PAYVAT",  "PAYYN"};
    for (const qint64 source : {a, b}) {
        for (const char *column : columns) {
            SCOPED_TRACE(column);
            // Each source is paired with its copy by the bill, which differs between the two rows;
            // is not distinct from counts two nulls as equal, so every column must match exactly
            // once, blanks and '' versus NULL included.
            EXPECT_EQ(app.count(QStringLiteral("CarMile s join CarMile c on c.StartDay='2027-01-01' and c.ReqKeum=s.ReqKeum"),
                                QStringLiteral("s.ID=%1 and c.%2 is not distinct from s.%2").arg(source).arg(QLatin1String(column))),
                      1)
                << "row " << source;
        }
    }
}

TEST_F(FmCarRunTest, MemoKeepsThreeLinesOfFiftyBytes) {
    open();
    typeDispatch(1000);
    // 30 syllables: 60 bytes, more than a line holds.
    const QString syllables = QStringLiteral("가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허고노");
    type(e->MmSuri, syllables);
    // The 30 syllables are broken after 25, the most a 50-byte line holds.
    EXPECT_EQ(e->MmSuri->displayLines(), (QStringList{syllables.left(25), syllables.mid(25)}));
    QTest::keyClick(e->MmSuri, Qt::Key_Return);
    // After a Return, 60 more syllables fill the third line and the rest is refused.
    qz::test::typeText(e->MmSuri, syllables + syllables);   // the third line fills, the rest is refused
    EXPECT_EQ(e->MmSuri->displayLineCount(), 3);
    for (const QString &line : e->MmSuri->displayLines())
        EXPECT_LE(qz::ui::MemoEdit::storedBytes(line), 50) << line.toStdString();
    EXPECT_LE(qz::ui::MemoEdit::storedBytes(e->MmSuri->text()), 150);

    // Enter on the third line goes to the save button instead of adding a line.
    QTest::keyClick(e->MmSuri, Qt::Key_Return);
    EXPECT_TRUE(e->btnASave->hasFocus());
    EXPECT_EQ(e->MmSuri->displayLineCount(), 3);

    click(e->btnASave);
    ASSERT_EQ(idsOn(kDay).size(), 1);
    const QString stored = dbRow(idsOn(kDay).first())->Bigo;
    EXPECT_EQ(stored, e->MmSuri->text());
    // The stored memo equals the field's text; the first two shown lines come from one wrap and
    // are stored unbroken, so the first CR LF comes after all 30 syllables.
    EXPECT_TRUE(stored.startsWith(syllables + QStringLiteral("\r\n")));
    EXPECT_LE(qz::ui::MemoEdit::storedBytes(stored), 150);
}

TEST_F(FmCarRunTest, PickListsFindLatinDigitsAndKoreanAndFillTheFields) {
    makeClient(QStringLiteral("ABC중기"), QStringLiteral("C-2"));
    makeClient(QStringLiteral("제일2호"), QStringLiteral("C-3"));
    makeVehicle(QStringLiteral("서울99바1234"), QStringLiteral("김기사"));
    makeVehicle(QStringLiteral("서울99바5678"), QString());
    makeVehicle(QStringLiteral("서울99바9999"), QStringLiteral("박기사"), QStringLiteral("미사용"));
    makePartner(QStringLiteral("협력중기"), QStringLiteral("P-1"));
    open();

    struct Case {
        QString typed;
        QStringList listed;
    };
    // The client lookup matches with LIKE, so case must match, digits match, and Korean matches. A
    // typed text with no match shows the not-found message and leaves the list closed.
    const Case clients[] = {
        {QStringLiteral("bc"), {}},   // LIKE is exact about letter case
        {QStringLiteral("BC"), {QStringLiteral("ABC중기")}},
        {QStringLiteral("2"), {QStringLiteral("제일2호")}},
        {QStringLiteral("건설"), {QStringLiteral("대한건설")}},
    };
    for (const Case &c : clients) {
        MessageBox::Script::clear();
        enter(e->EdEnterName, c.typed);
        QStringList listed;
        auto *grid = e->ClientLookup->grid();
        // The names are read from the lookup grid's CarNo field.
        for (int r = 0; r < grid->rowCount(); ++r) listed << grid->model()->field(r, QStringLiteral("CarNo")).asText();
        EXPECT_EQ(listed, c.listed) << c.typed.toStdString();
        EXPECT_EQ(e->ClientLookup->isOpen(), !c.listed.isEmpty());
        if (c.listed.isEmpty()) {
            EXPECT_EQ(shown(), QStringList{QStringLiteral("해당 거래처명을 찾을 수 없습니다. '거래처등록' 에서 등록후 사용하세요.")});
        }
    }
    // Enter in the list takes the row.
    QTest::keyClick(e->ClientLookup->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(e->EdEnterName->text(), QStringLiteral("대한건설"));
    EXPECT_EQ(e->edEnterNameCode->text(), QStringLiteral("2026-01-02-00001"));
    EXPECT_TRUE(e->edTon->hasFocus());

    // Vehicles: the operator comes along; vehicles not in use stay out while the box is ticked.
    e->CbMiSaYong->setChecked(false);
    enter(e->EdCarNo, QStringLiteral("99바"));
    EXPECT_EQ(e->VehicleLookup->grid()->rowCount(), 3);
    // The vehicle list says how it is used, right under it.
    ASSERT_TRUE(e->VehicleLookup->hint());
    EXPECT_TRUE(e->VehicleLookup->hint()->isVisible());
    EXPECT_EQ(e->VehicleLookup->hint()->text(), QStringLiteral("선  택  : 더블클릭, 엔터키,     취 소: Esc키"));
    // The usage hint sits directly under the lookup grid and hides when a row is taken.
    EXPECT_EQ(e->VehicleLookup->hint()->geometry().top(), e->VehicleLookup->grid()->geometry().bottom() + 1);
    QTest::keyClick(e->VehicleLookup->grid()->view(), Qt::Key_Return);
    EXPECT_FALSE(e->VehicleLookup->hint()->isVisible());
    EXPECT_EQ(e->EdCarNo->text(), QStringLiteral("서울99바1234"));
    // The vehicle's operator comes with it and the focus skips past the operator field to the
    // bill.
    EXPECT_EQ(e->edWorkMan->text(), QStringLiteral("김기사"));
    EXPECT_TRUE(e->ceReqKeum->hasFocus());
    toggle(e->CbMiSaYong);
    // Ticking the box is written to KELM.INI, and from then on the vehicle not in use is left out.
    EXPECT_EQ(qz::os::Profile::readString(app.file(QStringLiteral("KELM.INI")), QStringLiteral("VESK"), QStringLiteral("MISAYOUG")),
              QStringLiteral("YES"));
    enter(e->EdCarNo, QStringLiteral("99바"));
    EXPECT_EQ(e->VehicleLookup->grid()->rowCount(), 2);
    QTest::keyClick(e->VehicleLookup->grid()->view(), Qt::Key_Down);
    QTest::keyClick(e->VehicleLookup->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(e->EdCarNo->text(), QStringLiteral("서울99바5678"));
    // With no operator registered for the second vehicle, the focus stops at the operator field
    // instead.
    EXPECT_TRUE(e->edWorkMan->hasFocus());   // no operator registered for it

    enter(e->edBalju, QStringLiteral("중기"));
    QTest::keyClick(e->PartnerLookup->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(e->edBalju->text(), QStringLiteral("협력중기"));
    // Taking a partner moves the focus to the statement date.
    EXPECT_TRUE(e->deMyungDay->hasFocus());

    // Esc closes an open list.
    enter(e->EdEnterName, QString());
    ASSERT_TRUE(e->ClientLookup->isOpen());
    QTest::keyClick(e->ClientLookup->grid()->view(), Qt::Key_Escape);
    EXPECT_FALSE(e->ClientLookup->isOpen());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FmCarRunTest, RefreshesFromOtherWindowsKeepWhatIsBeingTyped) {
    const qint64 a = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    open();
    ASSERT_EQ(e->LoadedId(), a);

    // Fields without changes follow the row as others change it.
    exec(QStringLiteral("update CarMile set ReqKeum=7000 where ID=%1").arg(a));
    // With no unsaved typing, a reload of the list also reloads the panel from the current row.
    w->ReloadDayList();
    EXPECT_EQ(e->ceReqKeum->value(), 7000);

    // The user is typing: a refresh reads the list but leaves the fields alone.
    type(e->EdJobSpot, QStringLiteral("타이핑 중"));
    exec(QStringLiteral("update CarMile set ReqKeum=8000 where ID=%1").arg(a));
    const qint64 b = makeDispatch(kDay, QStringLiteral("대한건설"), 2000);
    w->ReloadDayList();
    // The same handler the main window's refresh runs; like the reload above, it reads the list
    // but keeps the typed fields and the 7000 already shown.
    w->BtnSearchClick();   // what the main window's refresh runs
    EXPECT_EQ(gridIds(w->GridCarFix), (QList<qint64>{a, b}));
    EXPECT_EQ(e->EdJobSpot->text(), QStringLiteral("타이핑 중"));
    EXPECT_EQ(e->ceReqKeum->value(), 7000);
    EXPECT_EQ(e->LoadedId(), a);
    EXPECT_TRUE(e->HasUnsavedChanges());

    // Loading a row is the user's choice and replaces them.
    loadRow(w->GridCarFix, a);
    EXPECT_EQ(e->ceReqKeum->value(), 8000);
    EXPECT_FALSE(e->HasUnsavedChanges());
}

TEST_F(FmCarRunTest, ListReadFailingAfterACommitNeverSaysTheWorkFailed) {
    const qint64 a = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    const qint64 b = makeDispatch(kDay, QStringLiteral("대한건설"), 2000);
    open();
    // While the column is there the list cannot be read ("select *" takes a column
    // that fails), and writes still go through.
    auto breakList = [&] { conn().executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE CARMILE ADD BROKEN COMPUTED BY (1/0)")); };
    // Drops the column, reads the list again and clears the messages, so the next action starts
    // from a readable list.
    auto mendList = [&] {
        conn().executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE CARMILE DROP BROKEN"));
        w->ReloadDayList();
        MessageBox::Script::clear();
    };
    const QString notRead = QStringLiteral(" 목록을 다시 불러오지 못했습니다.\r\"검색\"을 눌러 다시 자료를 불러오세요.");

    breakList();
    // The add is stored, and the one message says so before saying the list could not be read.
    click(e->btnASave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("자료는 저장되었으나") + notRead});
    EXPECT_EQ(idsOn(kDay).size(), 3);

    mendList();
    tick(w->GridCarFix, a);
    breakList();
    MessageBox::Script::queueYes();
    click(w->BtnDel);
    // The delete shows the question, then the same warning for a delete, then its usual
    // confirmation.
    EXPECT_EQ(shown(), (QStringList{kDeleteQuestion, QStringLiteral("자료는 삭제되었으나") + notRead, kDeleted}));
    EXPECT_FALSE(dbRow(a));

    mendList();
    tick(w->GridCarFix, b);
    breakList();
    click(w->BitBtn1);
    type(w->DeJaeGyeYak, QStringLiteral("20270101"));
    click(w->BtnJaeGyeYak);
    // The copy shows the warning for a copy before its confirmation; the copy is stored.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("자료는 복사되었으나") + notRead, kCopied}));
    EXPECT_EQ(idsOn(QStringLiteral("2027-01-01")).size(), 1);
    // The column is dropped again so the table is readable once the test ends.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("ALTER TABLE CARMILE DROP BROKEN"));
}

TEST_F(FmCarRunTest, ChangingARowDeletedOnAnotherPcWritesNothingAndSaysSo) {
    const qint64 a = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    open();
    // The loaded row is deleted behind the window's back.
    exec(QStringLiteral("delete from CarMile where ID=%1").arg(a));
    enter(e->ceReqKeum, QStringLiteral("5000"));
    click(e->BtnESave);
    EXPECT_EQ(shown(), QStringList{TDispatchEntry::RowGoneMessage()});
    EXPECT_TRUE(idsOn(kDay).isEmpty());
    // The change writes nothing and does not re-add the row; the list read after it is empty.
    EXPECT_EQ(w->GridCarFix->rowCount(), 0);
}

TEST_F(FmCarRunTest, GradeBReadsAndCopiesOnly) {
    const qint64 a = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    app.loginAs(QStringLiteral("BEE"), GradeB());
    open();
    // Grade B lists rows of every user.
    EXPECT_EQ(gridIds(w->GridCarFix), QList<qint64>{a});   // sees every user's rows
    // Every button that writes the entry or deletes is disabled, while copying, searching and
    // ticking stay enabled.
    for (QPushButton *b : {e->btnASave, e->BtnESave, e->BtnClear, w->BtnDel}) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (QPushButton *b : {w->BitBtn1, w->BtnSearch, w->btnAllSel, w->btnAllCls}) EXPECT_TRUE(b->isEnabled());

    tick(w->GridCarFix, a);
    click(w->BitBtn1);
    type(w->DeJaeGyeYak, QStringLiteral("20270101"));
    click(w->BtnJaeGyeYak);
    EXPECT_EQ(shown(), QStringList{kCopied});
    ASSERT_EQ(idsOn(QStringLiteral("2027-01-01")).size(), 1);
    // The copy made by grade B is stored under its own user ID.
    EXPECT_EQ(dbRow(idsOn(QStringLiteral("2027-01-01")).first())->UserNo, QStringLiteral("BEE"));
}

TEST_F(FmCarRunTest, GradeCSeesAndChangesOnlyHisOwnRows) {
    makeDispatch(kDay, QStringLiteral("대한건설"), 1000, QStringLiteral("KIM"));
    const qint64 own = makeDispatch(kDay, QStringLiteral("대한건설"), 2000, QStringLiteral("CEE"));
    app.loginAs(QStringLiteral("CEE"), GradeC());
    open();
    // Grade C lists only its own row, and opening loads it.
    EXPECT_EQ(gridIds(w->GridCarFix), QList<qint64>{own});
    ASSERT_EQ(e->LoadedId(), own);
    enter(e->ceReqKeum, QStringLiteral("2500"));
    click(e->BtnESave);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(dbRow(own)->ReqKeum, 2500);

    click(e->btnASave);
    const QList<qint64> ids = idsOn(kDay);
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(dbRow(ids.last())->UserNo, QStringLiteral("CEE"));
    // An add by grade C is stored under its ID and joins its list.
    EXPECT_EQ(gridIds(w->GridCarFix), (QList<qint64>{own, ids.last()}));
}

TEST_F(FmCarRunTest, KeysMoveThroughTheFieldsAndSearch) {
    makeWorkTime(QStringLiteral("1일"));
    makeWorkTime(QStringLiteral("반일"));
    open();
    EXPECT_EQ(w->cbJobTime->count(), 2);
    // The work-time box holds both classes with none chosen.
    EXPECT_TRUE(w->cbJobTime->currentText().isEmpty());

    e->edTon->setFocus();
    // Return moves the focus forward through the fields and Up moves it back.
    QTest::keyClick(e->edTon, Qt::Key_Return);
    EXPECT_TRUE(e->cbJobTime->hasFocus());
    QTest::keyClick(e->cbJobTime, Qt::Key_Up);
    EXPECT_TRUE(e->edTon->hasFocus());

    // Enter through the amounts passes the computed receivable by.
    e->ceSuKeum->setFocus();
    // Enter from the collected amount skips the computed receivable and lands on the payable.
    QTest::keyClick(e->ceSuKeum, Qt::Key_Return);
    EXPECT_TRUE(e->cePayKeum->hasFocus());

    // F2 searches the day typed.
    const qint64 id = makeDispatch(kOtherDay, QStringLiteral("대한건설"), 1);
    type(w->DeStartDay, QStringLiteral("20260311"));
    QTest::keyClick(w->DeStartDay, Qt::Key_F2);
    // F2 in the day field searches the typed day, loads its first row and puts the cursor in the
    // client name.
    EXPECT_EQ(gridIds(w->GridCarFix), QList<qint64>{id});
    EXPECT_EQ(e->LoadedId(), id);
    EXPECT_TRUE(e->EdEnterName->hasFocus());

    type(w->DeStartDay, QStringLiteral("2026"));
    MessageBox::Script::clear();
    click(w->BtnSearch);
    // A four-digit day makes the search refuse with its own date message and return the focus to
    // the day field.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("날짜를 바르게 입력하세요")});
    EXPECT_TRUE(w->DeStartDay->hasFocus());
}

} // namespace

namespace {

// The collection and payment panels, the payable-VAT box and the second edits are
// never shown in normal use; the tests drive them through their hidden buttons as
// a user would if they were shown.
const QString kCloseCollection = QStringLiteral("수금창을 닫아주세요.");
// The message a refused action shows while the payment panel is open.
const QString kClosePayment = QStringLiteral("지급창을 닫아주세요.");

TEST_F(FmCarRunTest, CollectionAndPaymentPanelsOpenAfterTheirChecks) {
    const qint64 a = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    const qint64 b = makeDispatch(kDay, QStringLiteral("대한건설"), 2000);
    open();
    ASSERT_EQ(e->LoadedId(), a);
    // None of the hidden buttons, panels, the payable-VAT box or the second edits is visible on an
    // opened window.
    for (QWidget *hidden : std::initializer_list<QWidget *>{e->sbSuKeum, e->sbPay, e->plSuKeum, e->plPay, e->cbPayVat,
                                                             e->ceUnpayKeum, e->edWorkMan_1, e->edCarNo_1, e->edBalju_1})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();

    struct Panel {
        QToolButton *button;
        QFrame *panel;
        QString notLoaded;
    };
    const Panel panels[] = {
        {e->sbSuKeum, e->plSuKeum, QStringLiteral("수금처리할 자료를 하단의 목록에서 더블클릭하여 선택한후에 진행하세요.")},
        {e->sbPay, e->plPay, QStringLiteral("지급처리할 자료를 하단의 목록에서 더블클릭하여 선택한후에 진행하세요.")},
    };
    struct Case {
        const char *what;
        std::function<void()> fill;
        QString message;   // empty: the panel's own "not loaded" message
        QWidget *focus;
    };
    // Each check is run for both panels: a client of one blank, a malformed day, and the list
    // standing on a row other than the loaded one. The last case is refused with that panel's own
    // not-loaded message.
    const Case cases[] = {
        {"blank client", [&] { type(e->EdEnterName, QStringLiteral(" ")); }, QStringLiteral("거래처명이 비어있습니다."), e->EdEnterName},
        {"bad day", [&] { type(w->DeStartDay, QStringLiteral("2026")); }, QStringLiteral("배차일자를 바르게 입력하세요"), w->DeStartDay},
        {"the list stands on another row", [&] { w->GridCarFix->locateKey(QString::number(b)); }, QString(), nullptr},
    };
    for (const Panel &p : panels) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            w->DeStartDay->setDateText(kDay);
            // Each case reloads row a on kDay first, so only the case's own fill makes the check
            // fail.
            loadRow(w->GridCarFix, a);
            c.fill();
            MessageBox::Script::clear();
            p.button->click();
            EXPECT_EQ(shown(), QStringList{c.message.isEmpty() ? p.notLoaded : c.message});
            EXPECT_FALSE(p.panel->isVisible());
            if (c.focus) {
                EXPECT_TRUE(c.focus->hasFocus());
            }
        }
    }
    w->DeStartDay->setDateText(kDay);
    MessageBox::Script::clear();

    // On the loaded row, and on a new entry, they open; opening one hides the other.
    loadRow(w->GridCarFix, a);
    e->sbSuKeum->click();
    EXPECT_TRUE(e->plSuKeum->isVisible());
    // Opening the payment panel hides the open collection panel; BtnClear hides any open panel.
    e->sbPay->click();
    EXPECT_TRUE(e->plPay->isVisible());
    EXPECT_FALSE(e->plSuKeum->isVisible());
    click(e->BtnClear);
    EXPECT_FALSE(e->plPay->isVisible());
    w->GridCarFix->locateKey(QString::number(b));
    // A new entry with a client typed counts as loaded, even though the list stands on another
    // row.
    type(e->EdEnterName, QStringLiteral("대한건설"));
    e->sbSuKeum->click();
    EXPECT_TRUE(e->plSuKeum->isVisible());
    EXPECT_FALSE(e->plPay->isVisible());
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();

    // Opening the collection panel first puts the VAT and the receivable right,
    // and without an open list that is all it does.
    TFmCarRun unsearched;
    TDispatchEntry *u = unsearched.Panel3;
    u->EdEnterName->setText(QStringLiteral("대한건설"));
    u->ceReqKeum->setValue(1000);
    u->cbVat->setChecked(true);
    u->ceVat->setValue(7);
    u->sbSuKeum->click();
    EXPECT_EQ(u->ceVat->value(), 100);
    EXPECT_EQ(u->ceMisuKeum->value(), 1100);
    EXPECT_TRUE(u->plSuKeum->isHidden());
    u->sbPay->click();
    EXPECT_TRUE(u->plPay->isHidden());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(FmCarRunTest, CollectionChoicesSetTheAmountsAndASaveStoresThem) {
    const qint64 id = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    open();
    ASSERT_EQ(e->LoadedId(), id);
    enum Choice { None, Done, Cancel };
    struct Step {
        const char *what;
        std::optional<qint64> billed;   // typed into "청구금액" first (VAT charged)
        Choice choice;
        QString amount;
        QString suDay;                  // empty: no collection date
        QString message;                // empty: accepted, the panel hides
        qint64 collected, receivable;
    };
    const QString day = QStringLiteral("20260315");
    // Steps run in order on one loaded row. The panel checks the choice, then the date, then a
    // zero amount, then an amount over billed + VAT. Worked on 1000 billed with 100 of VAT: 1101
    // is refused, 1100 leaves 0, 400 leaves 700. A bill of -15 gives -17 of total, so -17 is
    // accepted while 5 is over it.
    const Step steps[] = {
        {"no choice", std::nullopt, None, QStringLiteral("500"), day, QStringLiteral("수금여부를 선택해 주세요!"), 0, 1100},
        {"collected without a date", std::nullopt, Done, QStringLiteral("500"), QString(),
         QStringLiteral("수금일자를 바르게 입력하세요"), 0, 1100},
        {"collected nothing", std::nullopt, Done, QStringLiteral("0"), day, QStringLiteral("수금액을 넣으세요!"), 0, 1100},
        {"more than billed + VAT", std::nullopt, Done, QStringLiteral("1101"), day,
         QStringLiteral("수금액이 '청구금액+세액' 보다 클 수 없습니다!"), 0, 1100},
        {"all of billed + VAT", std::nullopt, Done, QStringLiteral("1100"), day, QString(), 1100, 0},
        {"part of it", std::nullopt, Done, QStringLiteral("400"), day, QString(), 400, 700},
        {"cancelled", std::nullopt, Cancel, QStringLiteral("400"), day, QString(), 0, 1100},
        {"nothing billed, nothing collected", 0, Done, QStringLiteral("0"), day, QStringLiteral("수금액을 넣으세요!"), 0, 0},
        {"nothing billed, an amount collected", 0, Done, QStringLiteral("5000"), day, QString(), 5000, 0},
        {"nothing billed, cancelled", 0, Cancel, QStringLiteral("5000"), day, QString(), 0, 0},
        {"negative bill, all of it back", -15, Done, QStringLiteral("-17"), day, QString(), -17, 0},
        {"negative bill, more than it", -15, Done, QStringLiteral("5"), day,
         QStringLiteral("수금액이 '청구금액+세액' 보다 클 수 없습니다!"), 0, -17},
        {"billed again, part collected", 1000, Done, QStringLiteral("600"), day, QString(), 600, 500},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        if (s.billed) {
            // The collection is reset before a new bill is entered, so the previous step's
            // collection does not carry into the receivable.
            e->ceSuKeum->setValue(0);
            enter(e->ceReqKeum, QString::number(*s.billed));
        }
        // An empty date is made by clearing the field rather than typing nothing.
        if (s.suDay.isEmpty()) e->deSuday->clearDate();
        else type(e->deSuday, s.suDay);
        e->sbSuKeum->click();
        ASSERT_TRUE(e->plSuKeum->isVisible());
        if (s.choice == Done) QTest::mouseClick(e->rbSuKeumDone, Qt::LeftButton);
        if (s.choice == Cancel) QTest::mouseClick(e->rbSuKeumCancel, Qt::LeftButton);
        type(e->ceSuMoney, s.amount);
        MessageBox::Script::clear();
        click(e->btnSuKeumOk);
        EXPECT_EQ(shown(), s.message.isEmpty() ? QStringList() : QStringList{s.message});
        // The panel hides when its values were accepted and stays open on a refusal.
        EXPECT_EQ(e->plSuKeum->isVisible(), !s.message.isEmpty());
        EXPECT_EQ(e->ceSuKeum->value(), s.collected);
        EXPECT_EQ(e->ceMisuKeum->value(), s.receivable);
    }

    // Nothing is stored before a save; the save stores what the panel set.
    EXPECT_EQ(dbRow(id)->SuKeum, 0);
    MessageBox::Script::clear();
    click(e->BtnESave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    const CarMileRow r = *dbRow(id);
    EXPECT_EQ(r.SuKeum, 600);
    EXPECT_EQ(r.MisuKeum, 500);
    // The save stores the last step's 600 collected, 500 receivable and its collection date.
    EXPECT_EQ(r.SuDay, QStringLiteral("2026-03-15"));
}

TEST_F(FmCarRunTest, PaymentChoicesMoveThePayableAndItsUnpaidPart) {
    const qint64 unpaid = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    const qint64 payable = makeDispatch(kDay, QStringLiteral("대한건설"), 2000);
    // The second row gets a payable amount, so loading it sets the payment-done choice.
    exec(QStringLiteral("update CarMile set PayKeum=300000 where ID=%1").arg(payable));
    open();
    ASSERT_EQ(e->LoadedId(), unpaid);
    EXPECT_FALSE(e->rbPayDone->isChecked());

    e->sbPay->click();
    // Confirming with no choice is refused and the panel stays open; Esc in a panel field closes
    // it.
    click(e->btnPayOk);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("지급여부를 선택해 주세요!")});
    EXPECT_TRUE(e->plPay->isVisible());
    QTest::keyClick(e->EdJobSpot, Qt::Key_Escape);
    EXPECT_FALSE(e->plPay->isVisible());

    // Opens the panel, makes the choice (none: as it stands) and confirms; then the
    // payable and its unpaid part.
    using Amounts = std::pair<qint64, qint64>;
    // Opens the payment panel, clicks the given choice if any, confirms, and returns the payable
    // and the unpaid part.
    auto pay = [&](QRadioButton *choice) {
        e->sbPay->click();
        if (choice) QTest::mouseClick(choice, Qt::LeftButton);
        click(e->btnPayOk);
        EXPECT_FALSE(e->plPay->isVisible());
        return Amounts(e->cePayKeum->value(), e->ceUnpayKeum->value());
    };

    // A row with a payable amount comes with "지급완료" chosen; with nothing unpaid it moves nothing.
    loadRow(w->GridCarFix, payable);
    EXPECT_TRUE(e->rbPayDone->isChecked());
    // Payment done with nothing unpaid leaves the payable as it was.
    EXPECT_EQ(pay(nullptr), Amounts(300000, 0));

    // "지급취소" moves the payable into the unpaid part; the save stores both.
    EXPECT_EQ(pay(e->rbPayCancel), Amounts(0, 300000));
    // The cancel moved 300000 into the unpaid part in the fields only; the stored payable is
    // unchanged until the save.
    EXPECT_EQ(dbRow(payable)->PayKeum, 300000);
    MessageBox::Script::clear();
    click(e->BtnESave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(dbRow(payable)->PayKeum, 0);
    EXPECT_EQ(dbRow(payable)->UnpayKeum, 300000);

    // The unpaid part comes back with its row (and no other row's does), so
    // "지급완료" can move it back and a save keeps it.
    loadRow(w->GridCarFix, unpaid);
    // The unpaid part is loaded per row: 0 for the first row, 300000 for the second after its
    // save.
    EXPECT_EQ(e->ceUnpayKeum->value(), 0);
    loadRow(w->GridCarFix, payable);
    EXPECT_EQ(e->ceUnpayKeum->value(), 300000);
    // Payment done moves the unpaid part back into the payable, and a save stores that.
    EXPECT_EQ(pay(e->rbPayDone), Amounts(300000, 0));
    click(e->BtnESave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(dbRow(payable)->PayKeum, 300000);
    EXPECT_EQ(dbRow(payable)->UnpayKeum, 0);
    EXPECT_EQ(dbRow(unpaid)->UnpayKeum, 0);
}

TEST_F(FmCarRunTest, WhileAPanelIsOpenSavingDeletingAndLoadingWait) {
    const qint64 a = makeDispatch(kDay, QStringLiteral("대한건설"), 1000);
    const qint64 b = makeDispatch(kDay, QStringLiteral("대한건설"), 2000);
    open();
    struct Panel {
        QToolButton *button;
        QFrame *panel;
        QString message;
    };
    const Panel panels[] = {{e->sbSuKeum, e->plSuKeum, kCloseCollection}, {e->sbPay, e->plPay, kClosePayment}};
    for (const Panel &p : panels) {
        SCOPED_TRACE(p.message.toStdString());
        loadRow(w->GridCarFix, a);
        p.button->click();
        ASSERT_TRUE(p.panel->isVisible());
        type(e->EdJobSpot, QStringLiteral("바뀐 현장"));
        tick(w->GridCarFix, b);
        // With a panel open, adding, changing, deleting a ticked row and loading another row are
        // each refused with the panel's close message. The panel stays open, no row is added or
        // deleted, row a keeps its stored job site and stays loaded.
        const std::pair<const char *, std::function<void()>> actions[] = {
            {"add", [&] { click(e->btnASave); }},
            {"change", [&] { click(e->BtnESave); }},
            {"delete", [&] { click(w->BtnDel); }},
            {"load another row", [&] { loadRow(w->GridCarFix, b); }},
        };
        for (const auto &[what, act] : actions) {
            SCOPED_TRACE(what);
            MessageBox::Script::clear();
            act();
            EXPECT_EQ(shown(), QStringList{p.message});
            EXPECT_TRUE(p.panel->isVisible());
            EXPECT_EQ(idsOn(kDay), (QList<qint64>{a, b}));
            EXPECT_EQ(dbRow(a)->JobSpot, QStringLiteral("판교 현장"));
            EXPECT_EQ(e->LoadedId(), a);
        }
        // A refresh asked for by another window reads the list and leaves the work alone.
        MessageBox::Script::clear();
        // A reload asked for by another window is silent and keeps both the typed site and the
        // open panel.
        w->ReloadDayList();
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_EQ(e->EdJobSpot->text(), QStringLiteral("바뀐 현장"));
        EXPECT_TRUE(p.panel->isVisible());

        // Esc closes it; the window stays.
        QTest::keyClick(e->EdJobSpot, Qt::Key_Escape);
        EXPECT_FALSE(p.panel->isVisible());
        EXPECT_TRUE(w->isVisible());
        // Row b is unticked so the next panel's round starts from the same state.
        tick(w->GridCarFix, b, false);
    }
    // Once closed, the save goes through.
    loadRow(w->GridCarFix, a);
    type(e->EdJobSpot, QStringLiteral("바뀐 현장"));
    MessageBox::Script::clear();
    click(e->BtnESave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    // With the panels closed the same change goes through and stores the typed site.
    EXPECT_EQ(dbRow(a)->JobSpot, QStringLiteral("바뀐 현장"));
}

TEST_F(FmCarRunTest, PayableVatBoxPutsTheBillLessCommissionIntoThePayable) {
    open();
    typeDispatch(100000);
    toggle(e->cbVat);                      // VAT 10,000
    enter(e->ceReqFee, QStringLiteral("5000"));
    enter(e->cePayKeum, QStringLiteral("80000"));
    struct Step {
        const char *what;
        std::function<void()> before;
        bool ticked;
        qint64 payable, unpaid;
    };
    // Steps run on one new entry of 100000 billed, 10000 of VAT and 5000 of commission, each
    // clicking the box. Ticked, the payable is 100000 + 10000 - 5000 = 105000; unticked, 95000;
    // with no payable the amount goes to the unpaid part. With the VAT field at 0 and 100005
    // billed, a tenth of the bill (10000.5, taken as 10001) is used: 100005 + 10001 - 5000 =
    // 105006.
    const Step steps[] = {
        {"ticked: billed + VAT - commission", [] {}, true, 105000, 0},
        {"unticked: billed - commission", [] {}, false, 95000, 0},
        {"no payable: into the unpaid part", [&] { enter(e->cePayKeum, QStringLiteral("0")); }, true, 0, 105000},
        {"no VAT in its field: the VAT of the bill",
         [&] {
             toggle(e->cbVat);   // VAT 0
             enter(e->ceReqKeum, QStringLiteral("100005"));
             ASSERT_EQ(e->ceVat->value(), 0);
         },
         false, 0, 95005},
        {"ticked with the VAT field at 0", [] {}, true, 0, 105006},
        {"nothing billed: nothing changes", [&] { enter(e->ceReqKeum, QStringLiteral("0")); }, false, 0, 105006},
        {"negative bill: both 0",
         [&] {
             enter(e->ceReqKeum, QStringLiteral("-15"));
             enter(e->cePayKeum, QStringLiteral("700"));
         },
         true, 0, 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.before();
        e->cbPayVat->click();
        EXPECT_EQ(e->cbPayVat->isChecked(), s.ticked);
        EXPECT_EQ(e->cePayKeum->value(), s.payable);
        EXPECT_EQ(e->ceUnpayKeum->value(), s.unpaid);
    }

    // The box and the unpaid part are stored with the row.
    enter(e->ceReqKeum, QStringLiteral("100005"));
    // The box was left ticked by the last step; this click unticks it and puts 100005 - 5000 =
    // 95005 into the unpaid part.
    e->cbPayVat->click();   // unticked: 95,005 unpaid
    click(e->btnASave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    ASSERT_EQ(idsOn(kDay).size(), 1);
    const CarMileRow r = *dbRow(idsOn(kDay).first());
    EXPECT_FALSE(r.PayVat);
    EXPECT_EQ(r.UnpayKeum, 95005);
    EXPECT_EQ(r.PayKeum, 0);
}

TEST_F(FmCarRunTest, HiddenSecondEditsPickTheirRowsIntoTheFields) {
    makeVehicle(QStringLiteral("서울99바1234"), QStringLiteral("김기사"));
    makePartner(QStringLiteral("협력중기"), QStringLiteral("P-1"));
    // Two operators match the same search text, each under a different user ID, so the grade check
    // below can tell them apart.
    exec(QStringLiteral("insert into CONSULTANT (Name, SCode, UserNo) values (:P1, '001', 'KIM')"), {QStringLiteral("홍길동")});
    exec(QStringLiteral("insert into CONSULTANT (Name, SCode, UserNo) values (:P1, '002', 'CEE')"), {QStringLiteral("홍길순")});
    open();

    e->edCarNo_1->setText(QStringLiteral("99바"));
    // The hidden second vehicle edit runs its own lookup; taking a row fills both it and the
    // visible vehicle field.
    ASSERT_TRUE(e->VehicleLookup_1->search());
    QTest::keyClick(e->VehicleLookup_1->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(e->edCarNo_1->text(), QStringLiteral("서울99바1234"));
    EXPECT_EQ(e->EdCarNo->text(), QStringLiteral("서울99바1234"));

    e->edBalju_1->setText(QStringLiteral("중기"));
    ASSERT_TRUE(e->PartnerLookup_1->search());
    QTest::keyClick(e->PartnerLookup_1->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(e->edBalju_1->text(), QStringLiteral("협력중기"));
    EXPECT_EQ(e->edBalju->text(), QStringLiteral("협력중기"));

    e->edWorkMan_1->setText(QStringLiteral("길"));
    ASSERT_TRUE(e->OperatorLookup->search());
    auto *grid = e->OperatorLookup->grid();
    // The operator lookup lists names with their codes, and both matching operators are listed for
    // grade HI.
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("기사"));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("코드"));
    EXPECT_EQ(grid->rowCount(), 2);
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(e->edWorkMan_1->text(), QStringLiteral("홍길동"));
    EXPECT_EQ(e->edWorkMan->text(), QStringLiteral("홍길동"));
    // BtnClear empties the second edits too.
    click(e->BtnClear);
    EXPECT_TRUE(e->edWorkMan_1->text().isEmpty());
    EXPECT_TRUE(e->edCarNo_1->text().isEmpty());
    EXPECT_TRUE(e->edBalju_1->text().isEmpty());

    // A user who sees only his own rows lists only his own operators.
    delete w.data();
    // A new window for a grade C user lists only the operator registered under that user's ID.
    app.loginAs(QStringLiteral("CEE"), GradeC());
    open();
    e->edWorkMan_1->setText(QStringLiteral("길"));
    ASSERT_TRUE(e->OperatorLookup->search());
    ASSERT_EQ(e->OperatorLookup->grid()->rowCount(), 1);
    EXPECT_EQ(e->OperatorLookup->grid()->model()->field(0, QStringLiteral("Name")).asText(), QStringLiteral("홍길순"));
}

// The daily window as the main window opens it, with the windows it opens in turn.
class FmCarRunInMainTest : public qz::test::DispatchFixture {
protected:
    // Logs in, shows and sizes the main window, then chooses the entry named N6; the assertion
    // proves it opened the daily window.
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        main = new TFmMain;
        main->resize(1400, 800);
        main->show();
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        qz::test::chooseEntry(main, QStringLiteral("N6"));
        ASSERT_FALSE(qz::test::opened<TFmCarRun>().isNull());
    }
    void TearDown() override {
        delete main.data();
        DispatchFixture::TearDown();
    }

    // Clicks a button that opens a modal window; notes which one came up and closes it.
    QString modalOpenedBy(const std::function<void()> &click) {
        QString seen;
        QTimer::singleShot(0, [&seen] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                seen = QString::fromLatin1(m->metaObject()->className());
                m->close();
            }
        });
        click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return seen;
    }

    QPointer<TFmMain> main;
};

// Entry fields the user emptied ("화면지우기", or a copy, which empties them as well) stay
// empty when the day list is read again because another window wrote dispatch rows or the
// connection was opened again: a new entry typed next carries no other row's values. The
// search the user asks for fills them from the current row as before.
TEST_F(FmCarRunInMainTest, EntryFieldsTheUserEmptiedStayEmptyWhenTheListIsReadAgain) {
    makeClient(QStringLiteral("대한건설"), QStringLiteral("2026-01-02-00001"));
    const QString today = qz::db::dateText(qz::test::kToday);
    // The row is made on today, the day the daily window opened from the main window lists.
    const qint64 a = makeDispatch(today, QStringLiteral("대한건설"), 100000);
    QPointer<TFmCarRun> daily = qz::test::opened<TFmCarRun>();
    TDispatchEntry *e = daily->Panel3;
    click(daily->BtnSearch);
    ASSERT_EQ(e->LoadedId(), a);

    // The statistics window over the day, beside it.
    click(daily->BtnPrint);
    QPointer<TFmFixPrint> stats = qz::test::opened<TFmFixPrint>();
    ASSERT_FALSE(stats.isNull());
    qz::test::typeDate(stats->Form->DeGiGan1, today);
    qz::test::typeDate(stats->Form->DeGiGan2, today);
    click(stats->Form->btnPreview);
    ASSERT_EQ(gridIds(stats->Form->GridCarFix), QList<qint64>{a});
    // Clicks the window's tab in the main window's tab bar and settles, so the window is current
    // before the next step.
    const auto toTheWindow = [this](QWidget *window) {
        const int tab = main->MDITab->tabIndexOf(window);
        ASSERT_GE(tab, 0);
        QTest::mouseClick(main->MDITab, Qt::LeftButton, {}, main->MDITab->tabRect(tab).center());
        qz::test::settle();
    };
    // True only when no row is loaded and the client, site, vehicle, bill and collection are all
    // empty.
    const auto panelEmpty = [e] {
        return e->LoadedId() < 0 && e->EdEnterName->text().isEmpty() && e->EdJobSpot->text().isEmpty()
               && e->EdCarNo->text().isEmpty() && e->ceReqKeum->value() == 0 && e->ceSuKeum->value() == 0;
    };

    enum class Emptied { ByClearing, ByCopying };
    enum class ReadAgain { AfterACollectionElsewhere, AfterAReconnectElsewhere };
    // Each case empties the panel one way and makes the list be read again another way, then
    // checks the panel is still empty.
    const struct {
        const char *name;
        Emptied emptied;
        ReadAgain readAgain;
    } cases[] = {
        {"화면지우기, then 선택자료 수금처리 in the statistics window", Emptied::ByClearing, ReadAgain::AfterACollectionElsewhere},
        {"자료복사, then 선택자료 수금처리 in the statistics window", Emptied::ByCopying, ReadAgain::AfterACollectionElsewhere},
        {"화면지우기, then a search elsewhere that opened the connection again", Emptied::ByClearing,
         ReadAgain::AfterAReconnectElsewhere},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts with a user search on the daily window, which loads the row.
        ASSERT_NO_FATAL_FAILURE(toTheWindow(daily));
        click(daily->BtnSearch);
        ASSERT_EQ(e->LoadedId(), a);
        if (c.emptied == Emptied::ByClearing) {
            click(e->BtnClear);
        } else {
            tick(daily->GridCarFix, a);
            click(daily->BitBtn1);
            // The copy goes to the panel's default day; the tick is removed afterwards so the next
            // round starts untouched.
            click(daily->BtnJaeGyeYak);
            EXPECT_EQ(shown(), QStringList{QStringLiteral("선택한 자료를 해당 배차일자로 복사하였습니다.")});
            tick(daily->GridCarFix, a, false);
        }
        ASSERT_TRUE(panelEmpty());

        ASSERT_NO_FATAL_FAILURE(toTheWindow(stats));
        MessageBox::Script::clear();
        if (c.readAgain == ReadAgain::AfterACollectionElsewhere) {
            // Puts the row back to uncollected, so each round's collection in the statistics
            // window has something to collect.
            exec(QStringLiteral("update CarMile set SuKeum=0, MisuKeum=110000 where ID=%1").arg(a));
            tick(stats->Form->GridCarFix, a);
            click(stats->Form->btnSuKeum);
            click(stats->Form->btnApp_SuKeum);
            EXPECT_EQ(shown(), QStringList{QStringLiteral("선택한 자료를 수금처리하였습니다.")});
        } else {
            // A disconnect followed by a preview search in the statistics window makes that window
            // open the connection again.
            DM->AdoConnR.disconnect();
            click(stats->Form->btnPreview);
            EXPECT_TRUE(DM->AdoConnR.isConnected());
        }
        MessageBox::Script::clear();

        ASSERT_NO_FATAL_FAILURE(toTheWindow(daily));
        // Back on the daily window, the emptied panel has neither reloaded a row nor taken any of
        // its values.
        EXPECT_TRUE(panelEmpty()) << e->EdEnterName->text().toStdString() << " / " << e->LoadedId();
    }

    // A new entry typed into the emptied fields is saved with what was typed alone.
    type(e->EdEnterName, QStringLiteral("대한건설"));
    enter(e->ceReqKeum, QStringLiteral("5000"));
    click(e->btnASave);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    // The new entry holds only the typed client and bill: no collection, site or vehicle from the
    // other row.
    const std::optional<CarMileRow> added = dbRow(e->LoadedId());
    ASSERT_TRUE(added && e->LoadedId() != a);
    EXPECT_EQ(added->ReqKeum, 5000);
    EXPECT_EQ(added->SuKeum, 0);
    EXPECT_EQ(added->JobSpot.toStdString(), "");
    EXPECT_EQ(added->CarNo.toStdString(), "");

    // The search the user asks for loads the current row into emptied fields.
    click(e->BtnClear);
    ASSERT_TRUE(panelEmpty());
    // A search the user asks for does load the list's current row into the emptied panel.
    click(daily->BtnSearch);
    EXPECT_EQ(e->LoadedId(), daily->GridCarFix->model()->field(daily->GridCarFix->currentRow(), QStringLiteral("ID")).asInt());
}

TEST_F(FmCarRunInMainTest, OpensTheStatisticsAndTheWorkTimeList) {
    QTest::mouseClick(qz::test::opened<TFmCarRun>()->BtnPrint, Qt::LeftButton);
    QPointer<TFmFixPrint> stats = qz::test::opened<TFmFixPrint>();
    ASSERT_FALSE(stats.isNull());
    // The statistics window opens as a tab of the main window with its first print choice
    // selected.
    EXPECT_EQ(stats->Form->RgPrint->itemIndex(), 0);
    EXPECT_GE(main->MDITab->tabIndexOf(stats), 0);

    // The work-time list opens as a modal TFmCarGubun both from the daily window and from an
    // editor parented to the main window.
    EXPECT_EQ(modalOpenedBy([] { qz::test::opened<TFmCarRun>()->Panel3->Sb_AsGoJang->click(); }), QStringLiteral("TFmCarGubun"));

    const qint64 id = makeDispatch(kDay, QStringLiteral("대한건설"), 1);
    auto *editor = new TFmCarRunEdit(id, main);
    editor->show();
    EXPECT_EQ(modalOpenedBy([editor] { editor->Panel3->Sb_AsGoJang->click(); }), QStringLiteral("TFmCarGubun"));
    editor->close();

    // Without the connection nothing opens.
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.dir() + QStringLiteral("/NOWHERE/"));
    DM->AdoConnR.disconnect();
    EXPECT_EQ(modalOpenedBy([] { qz::test::opened<TFmCarRun>()->Panel3->Sb_AsGoJang->click(); }), QString());
    EXPECT_EQ(shown(), QStringList{QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\r\r상단의 \"검색\"을 눌러 재접속 하신후 다시 불러오세요.")});
}

// The list is changed while it is open (modal); the daily window's box follows each
// save and delete, keeps the class chosen before, and loses it when it was renamed.
TEST_F(FmCarRunInMainTest, TheWorkTimeListRefillsTheBoxAndKeepsTheChoice) {
    QComboBox *box = qz::test::opened<TFmCarRun>()->Panel3->cbJobTime;
    const auto items = [box] {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    };
    // Types a class name into the list's edit and saves it with the save button.
    const auto addName = [](TFmCarGubun *list, const QString &name) {
        list->Ed_Consul->setFocus();
        list->Ed_Consul->clear();
        qz::test::typeText(list->Ed_Consul, name);
        QTest::mouseClick(list->Btn_ConSulSave, Qt::LeftButton);
    };
    // Keys go where the focus is: the list must be the active window.
    const auto activate = [](QWidget *list) {
        QApplication::setActiveWindow(list);
        ASSERT_TRUE(QTest::qWaitForWindowActive(list));
    };
    bool ran = false;
    qz::test::whenModal<TFmCarGubun>([&](TFmCarGubun *list) {
        activate(list);
        addName(list, QStringLiteral("1일"));
        addName(list, QStringLiteral("반일"));
        // The list is closed with Esc, which brings no close event, yet the daily window's box is
        // refilled afterwards.
        QTest::keyClick(list->Ed_Consul, Qt::Key_Escape);   // no close event comes with it
        ran = true;
    });
    qz::test::opened<TFmCarRun>()->Panel3->Sb_AsGoJang->click();
    ASSERT_TRUE(ran);
    qz::test::settle();
    EXPECT_EQ(items(), (QStringList{QStringLiteral("1일"), QStringLiteral("반일")}));
    // Chooses the second class so the next opening can show the choice survives a refill.
    box->setCurrentIndex(1);

    ran = false;
    qz::test::whenModal<TFmCarGubun>([&](TFmCarGubun *list) {
        activate(list);
        addName(list, QStringLiteral("야간"));
        ran = true;
        QTest::keyClick(list->Ed_Consul, Qt::Key_F12);
    });
    qz::test::opened<TFmCarRun>()->Panel3->Sb_AsGoJang->click();
    ASSERT_TRUE(ran);
    qz::test::settle();
    EXPECT_EQ(items().size(), 3);
    // After a third class is saved and the list is closed with F12, the box has three items and
    // still shows the chosen class.
    EXPECT_EQ(box->currentText(), QStringLiteral("반일"));

    // "반일" renamed: no class is chosen any more.
    ran = false;
    qz::test::whenModal<TFmCarGubun>([&](TFmCarGubun *list) {
        activate(list);
        // Finds the chosen class's row in the list, opens it for editing with Enter and saves it
        // under a new name.
        const int row = list->Grid_BaseDocu->model()->findRow(
            [&](int r) { return list->Grid_BaseDocu->model()->field(r, QStringLiteral("GUBUN")).asText() == QStringLiteral("반일"); });
        list->Grid_BaseDocu->setCurrentRow(row);
        list->Grid_BaseDocu->view()->setFocus();
        QTest::keyClick(list->Grid_BaseDocu->view(), Qt::Key_Return);
        list->Ed_Consul->clear();
        qz::test::typeText(list->Ed_Consul, QStringLiteral("오전"));
        QTest::mouseClick(list->BtnESave, Qt::LeftButton);
        ran = true;
        list->close();
    });
    qz::test::opened<TFmCarRun>()->Panel3->Sb_AsGoJang->click();
    ASSERT_TRUE(ran);
    qz::test::settle();
    EXPECT_TRUE(items().contains(QStringLiteral("오전")));
    EXPECT_FALSE(items().contains(QStringLiteral("반일")));
    // The renamed class is gone from the box, so no item is chosen any more, and no message was
    // shown.
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

TEST_F(FmCarRunInMainTest, ASearchThatReconnectedAsksTheOthersToRefresh) {
    // Opens the other-expense window through its entry in the main window.
    qz::test::chooseEntry(main, QStringLiteral("sbCarFee"));
    QPointer<TFmCarFee> fee = qz::test::opened<TFmCarFee>();
    ASSERT_FALSE(fee.isNull());
    // An expense added behind the other-expense window's back shows once it read again.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarFee (WORKDAY, CARNO, USERNO) values ('%1', 'R1', 'KIM')")
                          .arg(fee->DeWorkDay->dateText()));
    const int listed = fee->GridCarFix->rowCount();
    TFmCarRun *daily = qz::test::opened<TFmCarRun>();
    // The daily window's search opens the connection again, and no message is shown.
    DM->AdoConnR.disconnect();   // it comes back on the next search
    QTest::mouseClick(daily->BtnSearch, Qt::LeftButton);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(DM->AdoConnR.isConnected());
    // A row another PC adds after that search: only another read of the daily list would show it.
    const int found = daily->GridCarFix->rowCount();
    qz::db::Connection otherPc;
    otherPc.setParams(qz::test::embeddedParams(app.databaseFile()));
    otherPc.connect();
    // A row added by the other connection after that search, so the daily count changes only if
    // the daily window reads again.
    otherPc.executeRaw(qz::db::kStatementKey, QStringLiteral("insert into CarMile (StartDay, EnterName, UserNo) values ('%1', '대한건설', 'KIM')")
                           .arg(daily->SearchedDay()));
    qz::test::settle();
    // The reconnecting search made the other-expense window read again, but the daily window read
    // its own list only once, by that search.
    EXPECT_EQ(fee->GridCarFix->rowCount(), listed + 1);
    EXPECT_EQ(daily->GridCarFix->rowCount(), found) << "the window that reopened read its list once, by its own search";
}

} // namespace
