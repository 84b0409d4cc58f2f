/*
 * Drives the tax invoice window (TMainForm) as a user would and checks what it shows, stores and
 * prints. The fixture logs in, stores the issuing firm with a seal picture in CarUser and one
 * client in Business, and frees any window it opened. A test opens the window in one of two ways.
 * openForm fills a TaxInvoiceOpening from the two stored parties and shows the window without
 * blocking. The statistics window's tax button opens it modally, and its checks then run inside a
 * whenModal callback. Results are read from the message boxes listed by shown(), from widgets,
 * from the taxmain and product tables, and from print documents captured by PreviewScript or laid
 * out straight from TFAO1P04.
 */
#include "DispatchFixture.h"
#include "SealPicture.h"
#include "SeededDispatches.h"
#include "StatisticsWindow.h"

#include "dispatch/FAO1P04.h"
#include "dispatch/FmFixPrint.h"
#include "dispatch/MainForm.h"
#include "dispatch/StatisticsForm.h"
#include "platform/os/Today.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MoneyEdit.h"
#include "support/ChildProcess.h"
#include "support/TempDb.h"
#include "support/Opened.h"
#include "support/WorkWindows.h"
#include "platform/db/key/StatementKey.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using qz::report::Document;
using qz::report::PreviewScript;
using qz::ui::MessageBox;

namespace {

// The issuing firm's number as SetUp stores it in CarUser, in the hyphenated form the supplier box
// is expected to show.
const QString kMainFormOwnNo = u"123-45-67891"_s;
// The client 동해토건's number, stored in Business; tests expect it back in T_NUMBER and in the
// drop-down list of stored invoices.
const QString kMainFormClientNo = u"606-86-12346"_s;

class MainFormTest : public qz::test::DispatchFixture {
public:
    // Runs once for the whole suite, before any window is built, so the Korean text of the windows
    // and of the laid-out pages is measured with the same fonts in every test.
    static void SetUpTestSuite() { qz::ui::Fonts::installKoreanSubstitutes(); }

    // Each test starts logged in, with exactly one issuing firm and one client. openForm finds the
    // supplier by kMainFormOwnNo and the recipient by the name 동해토건, so both inserts must stay in
    // step with those lookups.
    void SetUp() override {
        app.loginAs(u"A1"_s, u"HI"_s);
        // The seal picture is bound as a blob to :S. The print tests later look for it as the
        // QRImage items of the issuing firm's invoice.
        qz::db::Query own(conn(), qz::db::kStatementKey, u"insert into CarUser (SangHo, SaupNo, DaePyo, Juso1, UpTae, JongMok, Stamp) "
                                  "values ('대한중기(주)', :NO, '김대표', '경기도 성남시 분당구', '서비스', '중기대여', :S)"_s);
        own.bind(u"NO"_s, kMainFormOwnNo).bindBlob(u"S"_s, qz::test::jpegSeal(236, 300)).exec();
        // The registration number is passed as the one positional parameter :P1. The other columns
        // are the recipient's name, address, business type and item, which the print test expects
        // in D4 to F4.
        exec(u"insert into Business (CarNo, CustNo, SaupJaNo, Name, Addr, UpTe, JongMok) "
             "values ('동해토건', '2024-01-01-00001', :P1, '이사장', '강원도 동해시', '건설', '토목')"_s,
             {kMainFormClientNo});
    }
    // The QPointers are null when a window was never opened or has already freed itself on
    // closing. Deleting a null pointer does nothing, so every test can share this teardown. The
    // windows go before the fixture's own teardown runs.
    void TearDown() override {
        delete form.data();
        delete stats.data();
        DispatchFixture::TearDown();
    }

    // The window as the statistics window would open it, shown without blocking.
    TMainForm *openForm(qint64 billed = 1050, bool vatSeparate = false) {
        TaxInvoiceOpening o;
        o.supplier = FindIssuingFirmParty(conn(), kMainFormOwnNo);
        o.recipient = FindClientParty(conn(), u"동해토건"_s);
        o.date = QDate(2009, 3, 5);
        o.billedTotal = billed;
        o.vatSeparate = vatSeparate;
        // Held in the QPointer so that TearDown frees it, and so that a later delete still works
        // if the window has already closed and freed itself.
        form = new TMainForm(o);
        // The statistics window opens this window modally. Here it is made non-modal so that
        // show() returns and the test can keep driving it.
        form->setModal(false);
        form->show();
        QApplication::setActiveWindow(form);
        // EXPECT rather than ASSERT, because a gtest ASSERT can only appear in a function that
        // returns void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return form;
    }

    // Fails with the button's object name when it is hidden or disabled. Without this, a mouse
    // click on such a button would do nothing and the test would go on as if it had been clicked.
    static void click(QAbstractButton *b) {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QPointer<TMainForm> form;
    QPointer<TFmFixPrint> stats;
};

// ---- opening from the statistics window ----

TEST_F(MainFormTest, PrefillFromTheSearchAsATable) {
    const qz::test::WorkWindows windows;
    // Each case's billed list becomes one dispatch row per amount for 동해토건, and the rows are
    // summed. Traced: 1,000 + 50 = 1,050 with tax included splits into 955 of supply and 95 of
    // tax. 600,000 + 500,000 = 1,100,000 gives 1,000,000 and 100,000. With VAT apart, 1,100,000 is
    // the supply and 110,000 is added to it, making 1,210,000. Zero or a negative total fills
    // zeros.
    const struct {
        const char *what;
        QList<qint64> billed;
        bool vatApart;
        const char16_t *price, *supply, *tax, *money, *taxTotal, *total;
    } cases[] = {
        {"tax included: split, the line's tax replaced", {1000, 50}, false, u"955", u"955", u"95", u"955", u"95", u"1,050"},
        {"tax included, round", {600000, 500000}, false, u"1,000,000", u"1,000,000", u"100,000", u"1,000,000",
         u"100,000", u"1,100,000"},
        {"Vat 별도: the line's tax", {1100000}, true, u"1,100,000", u"1,100,000", u"110,000", u"1,100,000", u"110,000",
         u"1,210,000"},
        {"nothing billed", {0}, false, u"0", u"0", u"0", u"0", u"0", u"0"},
        {"less than nothing", {-5000}, false, u"0", u"0", u"0", u"0", u"0", u"0"},
    };
    // The period and the client name are set once and hold for every case. Only the dispatch rows
    // and the VAT box change from case to case.
    stats = qz::test::openStatisticsWindow();
    qz::test::typeDate(stats->Form->DeGiGan1, u"2024-03-01"_s);
    qz::test::typeDate(stats->Form->DeGiGan2, u"2024-03-31"_s);
    type(stats->Form->EdBusiness, u"동해토건"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears every dispatch so that only this case's amounts add up.
        exec(u"delete from CarMile"_s);
        for (const qint64 b : c.billed) {
            qz::test::Dispatch d;
            d.client = u"동해토건"_s;
            d.billed = b;
            qz::test::makeDispatch(conn(), d);
        }
        // A dispatch for the default client. Since the sums expected above leave it out, the
        // search must count 동해토건's rows alone.
        qz::test::makeDispatch(conn(), qz::test::Dispatch{});   // another client's row stays out
        // toggle() flips the box, so it is clicked only when the box's state differs from what the
        // case wants.
        if (stats->Form->CbVat->isChecked() != c.vatApart) toggle(stats->Form->CbVat);
        bool opened = false;
        // The callback runs while the window is modal inside the click below. The click returns
        // only after f->close() ends that modal loop. The opened flag proves the callback ran at
        // all.
        qz::test::whenModal<TMainForm>([&](TMainForm *f) {
            opened = true;
            const TMainForm::LineFields &l = f->lines[0];
            EXPECT_EQ(l.item->text(), u"거래내역"_s);
            EXPECT_EQ(l.monthDay->text(), qz::os::today().toString(u"MM-dd"_s));
            EXPECT_EQ(l.quantity->text(), u"1"_s);
            EXPECT_EQ(l.unitPrice->text(), QString::fromUtf16(c.price));
            EXPECT_EQ(l.supply->text(), QString::fromUtf16(c.supply));
            EXPECT_EQ(l.tax->text(), QString::fromUtf16(c.tax));
            EXPECT_EQ(f->t_money->text(), QString::fromUtf16(c.money));
            EXPECT_EQ(f->t_tax->text(), QString::fromUtf16(c.taxTotal));
            EXPECT_EQ(f->t_total->text(), QString::fromUtf16(c.total));
            EXPECT_TRUE(f->lines[1].supply->isBlank());
            EXPECT_EQ(f->t_cash->text(), QString()) << "payment cells stay blank";
            // The issuing firm and the client; today, as no issue date was given.
            EXPECT_EQ(f->t1_number->currentText(), kMainFormOwnNo);
            EXPECT_EQ(f->t1_company->text(), u"대한중기(주)"_s);
            EXPECT_EQ(f->t1_address->text(), u"경기도 성남시 분당구"_s);
            EXPECT_EQ(f->T_NUMBER->currentText(), kMainFormClientNo);
            EXPECT_EQ(f->t_company->text(), u"동해토건"_s);
            EXPECT_EQ(f->t_president->text(), u"이사장"_s);
            // No issue date was typed in the statistics window, so the invoice is dated today and
            // each line's month and day are today's as well.
            EXPECT_EQ(f->t_date->date(), qz::os::today());
            EXPECT_EQ(f->t_kind->currentText(), u"청구"_s);
            EXPECT_TRUE(f->R2->isChecked());
            EXPECT_EQ(f->windowTitle(), u"세금계산서 발행"_s);
            EXPECT_EQ(f->size(), QSize(888, 670));
            f->close();
        });
        click(stats->Form->btnTaxCal);
        EXPECT_TRUE(opened);
        EXPECT_EQ(shown(), QStringList());
        // Closing the modal window frees it, so no TMainForm may be left behind for the next case.
        EXPECT_TRUE(qz::test::opened<TMainForm>().isNull()) << "closing frees the window";
    }
}

TEST_F(MainFormTest, StatisticsWindowRefusesOrTakesItsIssueDate) {
    const qz::test::WorkWindows windows;
    qz::test::Dispatch d;
    d.client = u"동해토건"_s;
    qz::test::makeDispatch(conn(), d);
    stats = qz::test::openStatisticsWindow();
    qz::test::typeDate(stats->Form->DeGiGan1, u"2024-03-01"_s);
    qz::test::typeDate(stats->Form->DeGiGan2, u"2024-03-31"_s);
    bool opened = false;
    QDate date;
    // Each case resets opened and hands whenModal its own local QObject, together with the 500
    // limit. A window opened in an earlier case therefore cannot count for this one.
    const auto watch = [&](QObject *untilGone) {
        opened = false;
        qz::test::whenModal<TMainForm>(
            [&](TMainForm *f) {
                opened = true;
                date = f->t_date->date();
                f->close();
            },
            500, untilGone);
    };
    // party is the index chosen in cbBiz. message is the refusal expected, or nullptr when the
    // window must open. focus is the object name of the input that must hold the focus after a
    // refusal.
    const struct {
        const char *what;
        int party;
        const char16_t *name;
        const char16_t *issueDate;
        const char16_t *message;   // nullptr: opens
        const char *focus;   // the object name of the input the focus goes to
    } cases[] = {
        {"a partner firm", 1, u"동해토건", u"", u"거래처에서만 발행됩니다. 콤보박스를 클릭하여 거래처로 바꾸세요", "cbBiz"},
        {"a tonnage", 2, u"25톤", u"", u"거래처에서만 발행됩니다. 콤보박스를 클릭하여 거래처로 바꾸세요", "cbBiz"},
        {"no client", 0, u"", u"", u"거래처명을 입력하세요", "EdBusiness"},
        {"no rows", 0, u"없는 거래처", u"", u"등록된 자료가 없습니다.", nullptr},
        {"an issue date that is not one", 0, u"동해토건", u"2009-13-45", u"발행일자를 바르게 입력하세요", "deMyeongSe"},
        {"an issue date", 0, u"동해토건", u"2009-03-05", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox::Script::clear();
        stats->Form->cbBiz->setCurrentIndex(c.party);
        type(stats->Form->EdBusiness, QString::fromUtf16(c.name));
        // An empty name is cleared outright, so the field ends empty whatever type() does with an
        // empty string.
        if (QString::fromUtf16(c.name).isEmpty()) stats->Form->EdBusiness->clear();
        // An empty issue date is cleared, and the window then falls back to today. Otherwise the
        // date is typed, including the impossible 2009-13-45 that must be refused.
        if (QString::fromUtf16(c.issueDate).isEmpty()) stats->Form->deMyeongSe->clearDate();
        else qz::test::typeDate(stats->Form->deMyeongSe, QString::fromUtf16(c.issueDate));
        // The window opens modally inside the click, or not at all.
        QObject watching;
        watch(&watching);
        click(stats->Form->btnTaxCal);
        // Only the last case opens the window, and it must carry the typed issue date, 2009-03-05,
        // instead of today.
        if (!c.message) {
            EXPECT_TRUE(opened);
            EXPECT_EQ(date, QDate(2009, 3, 5));
            EXPECT_EQ(shown(), QStringList());
            continue;
        }
        EXPECT_FALSE(opened);
        EXPECT_EQ(shown(), QStringList{QString::fromUtf16(c.message)});
        if (c.focus) {
            // Looked up by object name under the statistics window, so the case table can name the
            // input as plain text.
            QWidget *w = stats->findChild<QWidget *>(QString::fromLatin1(c.focus));
            ASSERT_TRUE(w) << c.focus;
            // The named input may be a composite, such as a combo box or a date edit, whose inner
            // child takes the focus. Either one counts.
            EXPECT_TRUE(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
        }
    }
}

// ---- the entry page ----

TEST_F(MainFormTest, ChangesRecomputeOnlyTheirLineAndTheTotals) {
    openForm(1050, false);
    // References into the form's line array. After each edit, the first and third lines are
    // checked to see that only the edited line was recomputed.
    TMainForm::LineFields &first = form->lines[0], &third = form->lines[2];
    EXPECT_EQ(first.tax->amount(), std::optional<qint64>(95));

    type(third.item, u"운반비"_s);
    // Typing an item fills that line's month and day from the invoice date, 2009-03-05.
    EXPECT_EQ(third.monthDay->text(), u"03-05"_s) << "an item takes the invoice's month and day";
    type(third.quantity, u"2"_s);
    // With a quantity but no unit price, the line gets no figures and the total stays at the
    // opening 1,050.
    EXPECT_TRUE(third.supply->isBlank()) << "no unit price yet: nothing to compute";
    EXPECT_EQ(form->t_total->value(), 1050);
    type(third.unitPrice, u"1000"_s);
    // Traced: 2 × 1,000 gives 2,000 of supply and 200 of tax at ten percent. The totals become 955
    // + 2,000 = 2,955 of supply, 95 + 200 = 295 of tax and 3,250 in all.
    EXPECT_EQ(third.supply->amount(), std::optional<qint64>(2000));
    EXPECT_EQ(third.tax->amount(), std::optional<qint64>(200));
    EXPECT_EQ(first.tax->amount(), std::optional<qint64>(95)) << "the split of the first line stays";
    EXPECT_EQ(form->t_money->value(), 2955);
    EXPECT_EQ(form->t_tax->value(), 295);
    EXPECT_EQ(form->t_total->value(), 3250);

    // Figures typed into a line's supply value or tax only add up.
    type(form->lines[1].item, u"기타"_s);
    // A tax typed by hand on a line is simply added to the total tax, 295 + 7 = 302. No supply is
    // worked back from it.
    type(form->lines[1].tax, u"7"_s);
    EXPECT_EQ(form->t_tax->value(), 302);
    EXPECT_TRUE(form->lines[1].supply->isBlank());

    // The first line's own quantity or unit price: its line rule again (96 from 955).
    type(first.unitPrice, u"955"_s);
    // Retyping the first line's unit price drops the tax-included split and applies the line rule:
    // 955 at ten percent is 95.5, shown as 96. A quantity of 2 then gives 1,910 and 191.
    EXPECT_EQ(first.tax->amount(), std::optional<qint64>(96));
    type(first.quantity, u"2"_s);
    EXPECT_EQ(first.supply->amount(), std::optional<qint64>(1910));
    EXPECT_EQ(first.tax->amount(), std::optional<qint64>(191));

    // A new date moves every line that has a month and day.
    qz::test::typeDate(form->t_date, u"2009-04-01"_s);
    // Only lines that already have a month and day follow the new date. The fourth line, which has
    // none, stays empty.
    EXPECT_EQ(first.monthDay->text(), u"04-01"_s);
    EXPECT_EQ(third.monthDay->text(), u"04-01"_s);
    EXPECT_EQ(form->lines[3].monthDay->text(), QString());

    // Unit price x quantity past the form's boxes gives the line no figures.
    type(third.unitPrice, u"50000000000"_s);
    EXPECT_TRUE(third.supply->isBlank());
    EXPECT_TRUE(third.tax->isBlank());

    // 신규입력 empties the page without filling any month and day.
    click(form->ToolButton1);
    for (const TMainForm::LineFields &l : form->lines) {
        EXPECT_EQ(l.monthDay->text(), QString());
        EXPECT_EQ(l.item->text(), QString());
        EXPECT_TRUE(l.supply->isBlank());
    }
    EXPECT_TRUE(form->t_total->isBlank());
    EXPECT_EQ(form->t1_number->currentText(), QString());
    EXPECT_EQ(form->t_company->text(), QString());
    EXPECT_EQ(form->t_kind->currentText(), u"청구"_s);
    EXPECT_EQ(form->t_date->date(), qz::os::today());
    EXPECT_TRUE(form->t1_number->hasFocus());
}

TEST_F(MainFormTest, RegistrationNumbersTakeTheirHyphens) {
    const QString letters = u"사업자등록번호에는 숫자와 '-'만 입력할 수 있습니다."_s;
    const QString hyphen =
        u"사업자등록번호의 '-'는 000-00-00000 처럼 세 번째와 다섯 번째 숫자 뒤에 한 번만 입력할 수 있습니다."_s;
    const QString tenDigits = u"사업자등록번호는 숫자 10자리(000-00-00000)입니다."_s;
    openForm();
    QLineEdit *edit = form->T_NUMBER->lineEdit();
    // The field starts empty and focused, so that each typed character goes in at the end.
    form->T_NUMBER->setEditText(QString());
    form->T_NUMBER->setFocus();
    // Three letters are refused, each with its own message. The ten digits are spaced as
    // 606-86-12346 without any hyphen being typed.
    qz::test::typeText(form->T_NUMBER, u"606a86b12346c"_s);
    EXPECT_EQ(edit->text(), kMainFormClientNo) << "hyphens come by themselves";
    EXPECT_EQ(shown(), QStringList(3, letters)) << "each letter is refused where it is typed, with a word";
    MessageBox::Script::clear();
    // An eleventh digit is refused with the ten-digit message, and the full number stays as it
    // was.
    qz::test::typeText(form->T_NUMBER, u"9"_s);
    EXPECT_EQ(edit->text(), kMainFormClientNo) << "no more than the column holds";
    EXPECT_EQ(shown(), QStringList{tenDigits});

    // Typed with its hyphens, without them, or pasted: the digits end in the same boxes.
    // What the boxes cannot take is refused with a word, and nothing already there moves.
    const struct {
        const char *what;
        bool paste;
        const char16_t *input, *shown;
        const QString *message;
    } cases[] = {
        {"typed with its hyphens", false, u"606-86-12346", u"606-86-12346", nullptr},
        {"typed without hyphens", false, u"6068612346", u"606-86-12346", nullptr},
        {"halfway, with the hyphen typed", false, u"606-", u"606-", nullptr},
        {"halfway, before the hyphen", false, u"60686", u"606-86", nullptr},
        {"a letter typed for a digit", false, u"22O", u"22", &letters},
        {"a blank typed", false, u"606 ", u"606", &letters},
        {"a hyphen where none goes", false, u"22-", u"22", &hyphen},
        {"a hyphen typed twice", false, u"606--", u"606-", &hyphen},
        {"pasted with its hyphens", true, u"606-86-12346", u"606-86-12346", nullptr},
        {"pasted without hyphens", true, u"6068612346", u"606-86-12346", nullptr},
        {"pasted with blanks around", true, u" 606 86 12346 ", u"606-86-12346", nullptr},
        {"pasted with a letter for a digit", true, u"22O-81-62517", u"", &letters},
        {"pasted with a hyphen where none goes", true, u"22-081-62517", u"", &hyphen},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox::Script::clear();
        // Each case starts from an empty, focused field. Refused pastes must leave it empty,
        // because a refused paste puts in nothing at all, while refused typing keeps what came
        // before the bad character.
        form->T_NUMBER->setEditText(QString());
        form->T_NUMBER->setFocus();
        if (c.paste) {
            QGuiApplication::clipboard()->setText(QString::fromUtf16(c.input));
            QTest::keyClick(form->T_NUMBER, Qt::Key_V, Qt::ControlModifier);
        } else {
            qz::test::typeText(form->T_NUMBER, QString::fromUtf16(c.input));
        }
        EXPECT_EQ(edit->text(), QString::fromUtf16(c.shown));
        // Wherever the hyphens were added, the caret must end after the last character.
        EXPECT_EQ(edit->cursorPosition(), edit->text().size());
        EXPECT_EQ(shown(), c.message ? QStringList{*c.message} : QStringList());
    }
    // A paste of more digits than the number has says how many it held.
    MessageBox::Script::clear();
    form->T_NUMBER->setEditText(QString());
    // Thirteen digits cannot fit the ten places, so nothing is pasted. The message then adds,
    // after two carriage returns, how many digits the clipboard held.
    QGuiApplication::clipboard()->setText(u"800101-1234567"_s);
    QTest::keyClick(form->T_NUMBER, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(shown(), QStringList{tenDigits + u"\r\r붙여 넣은 번호에는 숫자가 13자리 있습니다."_s});
    // A letter in the middle of a number: the digits after it stay in their boxes.
    MessageBox::Script::clear();
    form->T_NUMBER->setEditText(u"606-86-1"_s);
    // Position 5 lies between the 8 and the 6 of "86". The refused letter must leave both the text
    // and the caret exactly as they were.
    edit->setCursorPosition(5);
    qz::test::typeText(form->T_NUMBER, u"O"_s);
    EXPECT_EQ(edit->text(), u"606-86-1"_s);
    EXPECT_EQ(edit->cursorPosition(), 5);
    EXPECT_EQ(shown(), QStringList{letters});
    MessageBox::Script::clear();

    // Backspace over a hyphen steps over it; the next one takes the digit before it.
    form->T_NUMBER->setEditText(QString());
    qz::test::typeText(form->T_NUMBER, u"60686"_s);
    QTest::keyClick(form->T_NUMBER, Qt::Key_Left);
    QTest::keyClick(form->T_NUMBER, Qt::Key_Left);
    QTest::keyClick(form->T_NUMBER, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), u"606-86"_s);
    EXPECT_EQ(edit->cursorPosition(), 3);
    QTest::keyClick(form->T_NUMBER, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), u"608-6"_s);
    EXPECT_EQ(edit->cursorPosition(), 2);

    // A number pasted or typed without hyphens takes them when the field is left.
    form->t1_number->setFocus();
    form->t1_number->setEditText(u"1234567891"_s);
    form->t1_company->setFocus();
    EXPECT_EQ(form->t1_number->currentText(), kMainFormOwnNo);
    EXPECT_EQ(form->CurrentInvoice().supplier.number, kMainFormOwnNo);
}

// The book number and the serial are masked boxes: a letter, or a digit past their places,
// is refused with a word naming the field, and what was typed stays where it went.
TEST_F(MainFormTest, BookNumberBoxesRefuseWhatTheyCannotTakeWithAWord) {
    openForm();
    const struct {
        // A pointer to a TMainForm member, so that one table can cover the three boxes. Traced:
        // "1a" keeps 1, "123" keeps 12, and "12x345" drops the x while the mask's hyphen gives
        // 12-345.
        QLineEdit *TMainForm::*field;
        const char16_t *typed, *shown, *message;
    } cases[] = {
        {&TMainForm::t_book1, u"1a", u"1", u"[책번호:권]에는 00 의 자리에 숫자만 입력할 수 있습니다."},
        {&TMainForm::t_book2, u"123", u"12", u"[책번호:호]에는 00 의 자리에 숫자만 입력할 수 있습니다."},
        {&TMainForm::t_book3, u"12x345", u"12-345", u"[일련번호]에는 00-00000 의 자리에 숫자만 입력할 수 있습니다."},
        {&TMainForm::t_book3, u"12345", u"12-345", nullptr},
    };
    for (const auto &c : cases) {
        QLineEdit *box = form->*c.field;
        SCOPED_TRACE(box->objectName().toStdString() + " " + QString::fromUtf16(c.typed).toStdString());
        MessageBox::Script::clear();
        box->setFocus();
        // The box is emptied and the caret put at 0, so that typing fills the mask from its first
        // place.
        box->clear();
        box->setCursorPosition(0);
        qz::test::typeText(box, QString::fromUtf16(c.typed));
        // Pending events are let run first, so that a refusal shown after the keystroke has been
        // handled is also counted.
        qz::test::settle();
        EXPECT_EQ(box->text(), QString::fromUtf16(c.shown));
        EXPECT_EQ(shown(), c.message ? QStringList{QString::fromUtf16(c.message)} : QStringList());
    }
}

// ---- printing ----

TEST_F(MainFormTest, PrintShowsBothCopiesAndChangesNoAmount) {
    openForm(1050, false);
    // Held for the whole test; PreviewScript::previewed() then lists each document sent to the
    // preview.
    PreviewScript previews;
    type(form->t_remark, u"3월분"_s);
    // Ctrl+P with the caret in an edit.
    QTest::keyClick(form->t_remark, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    const Document doc = PreviewScript::previewed().first();
    EXPECT_EQ(doc.pageCount(), 1);
    // Pairs of item names and the texts expected in them. C2 to C11 are the digits of 6068612346,
    // one per box, so C2, C4, C5 and C11 hold 6, 6, 8 and 6. G4 counts the blank supply boxes: 955
    // fills 3 of the 11 boxes, leaving 8. The digits 955 sit in G13 to G15 with G12 blank, and the
    // tax 95 sits in G24 and G25 with G23 blank.
    const QStringList expected[][2] = {
        {{u"C1"_s}, {kMainFormOwnNo}},
        {{u"D1"_s, u"D3"_s, u"E1"_s}, {u"대한중기(주)"_s, u"김대표"_s, u"경기도 성남시 분당구"_s}},
        {{u"D4"_s, u"D6"_s, u"E2"_s, u"F3"_s, u"F4"_s}, {u"동해토건"_s, u"이사장"_s, u"강원도 동해시"_s, u"건설"_s, u"토목"_s}},
        {{u"C2"_s, u"C4"_s, u"C5"_s, u"C11"_s}, {u"6"_s, u"6"_s, u"8"_s, u"6"_s}},
        {{u"G1"_s, u"G2"_s, u"G3"_s, u"G4"_s}, {u"09"_s, u"03"_s, u"05"_s, u"8"_s}},
        {{u"G12"_s, u"G13"_s, u"G14"_s, u"G15"_s}, {QString(), u"9"_s, u"5"_s, u"5"_s}},
        {{u"G23"_s, u"G24"_s, u"G25"_s}, {QString(), u"9"_s, u"5"_s}},
        {{u"G26"_s}, {u"3월분"_s}},
        {{u"H1"_s, u"H2"_s, u"H3"_s, u"H5"_s, u"H6"_s, u"H7"_s, u"H8"_s, u"H9"_s},
         {u"03"_s, u"05"_s, u"거래내역"_s, u"1"_s, u"955"_s, u"955"_s, u"95"_s, QString()}},
        {{u"N1"_s, u"N2"_s}, {u"1,050"_s, QString()}},
    };
    // Every name is checked in both copies, through its twin name. An empty expected text means
    // that no text item of that name may be printed at all.
    for (const auto &[names, texts] : expected)
        for (int i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i].toStdString());
            // The same in both copies; an empty item prints nothing.
            const QStringList printed = texts[i].isEmpty() ? QStringList() : QStringList{texts[i]};
            EXPECT_EQ(doc.textsNamed(names[i]), printed);
            EXPECT_EQ(doc.textsNamed(TFAO1P04::TwinName(names[i])), printed);
        }
    // Printing rewrote nothing: the split stays and so does what the window shows.
    EXPECT_EQ(form->lines[0].tax->text(), u"95"_s);
    EXPECT_EQ(form->t_total->text(), u"1,050"_s);

    // "프린터": straight to the printer, without a dialog.
    click(form->R1);
    click(form->ToolButton5);
    EXPECT_EQ(PreviewScript::printed().size(), 1);
    EXPECT_EQ(PreviewScript::previewed().size(), 1);
    EXPECT_EQ(shown(), QStringList());
}

TEST_F(MainFormTest, PrintRefusesWhatAPaperInvoiceMayNotLack) {
    openForm();
    PreviewScript previews;
    // Each case names the change that makes the paper invalid, the single refusal expected, and
    // the widget that must then hold the focus.
    const struct {
        const char *what;
        std::function<void(TMainForm *)> change;
        const char16_t *message;
        std::function<QWidget *(TMainForm *)> focus;
    } cases[] = {
        {"no recipient number", [](TMainForm *f) { f->T_NUMBER->setEditText(QString()); },
         u"[공급받는자:등록번호]가 입력되어야 출력할 수 있습니다.", [](TMainForm *f) { return f->T_NUMBER; }},
        {"no supplier name", [](TMainForm *f) { f->t1_company->clear(); }, u"[공급자:상호]가 입력되어야 출력할 수 있습니다.",
         [](TMainForm *f) { return f->t1_company; }},
        {"no date", [](TMainForm *f) { f->t_date->clearDate(); }, u"[작성일자]가 입력되어야 출력할 수 있습니다.",
         [](TMainForm *f) { return f->t_date; }},
        {"a supplier number the check digit refuses", [](TMainForm *f) { f->t1_number->setEditText(u"123-45-67890"_s); },
         u"[공급자:등록번호] 123-45-67890 은(는) 올바른 사업자등록번호가 아닙니다.\r\r"
         u"마지막 자리(검증번호)가 앞의 아홉 자리와 맞지 않습니다. 잘못 입력한 숫자가 없는지 확인하세요.",
         [](TMainForm *f) { return f->t1_number; }},
        {"a supplier number of nine digits", [](TMainForm *f) { f->t1_number->setEditText(u"123-45-6789"_s); },
         u"[공급자:등록번호] 123-45-6789 은(는) 올바른 사업자등록번호가 아닙니다.\r\r숫자 10자리(000-00-00000)를 확인하세요.",
         [](TMainForm *f) { return f->t1_number; }},
        {"amounts on a line without an item", [](TMainForm *f) { type(f->lines[1].supply, u"500"_s); },
         u"[2번째 줄] 금액이 있는 줄에는 품목을 입력하세요.", [](TMainForm *f) { return f->lines[1].item; }},
        {"a supply value with more digits than boxes", [](TMainForm *f) {
             // 99,999,999,999 still fits the eleven supply boxes. The 1 added on the second line
             // makes the total 100,000,000,000, one digit too many, and it is the total supply
             // field t_money that takes the focus.
             type(f->lines[0].unitPrice, u"99999999999"_s);
             type(f->lines[1].item, u"추가"_s);
             type(f->lines[1].supply, u"1"_s);
         }, u"[공급가액] 100,000,000,000 은(는) 계산서의 공급가액 칸(11자리)에 들어가지 않습니다.",
         [](TMainForm *f) { return f->t_money; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a freshly opened window, so one case's change never carries over
        // into the next.
        delete form.data();
        openForm();
        MessageBox::Script::clear();
        c.change(form);
        click(form->ToolButton5);
        EXPECT_EQ(shown(), QStringList{QString::fromUtf16(c.message)});
        EXPECT_TRUE(c.focus(form)->hasFocus());
        // Any refusal must stop the print before anything is laid out.
        EXPECT_TRUE(PreviewScript::previewed().isEmpty());
    }
}

TEST_F(MainFormTest, TheSealIsTheInvoicesOwnSuppliers) {
    // A second firm with its own seal, stored in CarUserList without hyphens. The case typed with
    // hyphens must still find that seal.
    qz::db::Query listed(conn(), qz::db::kStatementKey, u"insert into CarUserList (SangHo, SaupNo, DaePyo, SeqNo, Stamp) "
                                 "values ('한빛상사', '3141592650', '박대표', '2024-01-01-00001', :S)"_s);
    listed.bindBlob(u"S"_s, qz::test::jpegSeal(120)).exec();
    openForm();
    PreviewScript previews;
    const struct {
        const char *what;
        const char16_t *number;
        bool seal;
    } cases[] = {
        {"the own firm", u"123-45-67891", true},
        {"a further company name, typed with hyphens", u"314-15-92650", true},
        {"a firm that is in no register", u"211-87-00014", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PreviewScript::clear();
        form->t1_number->setEditText(QString::fromUtf16(c.number));
        // The print follows the supplier number typed just before it. A firm found in neither
        // CarUser nor CarUserList prints no seal.
        click(form->ToolButton5);
        ASSERT_EQ(PreviewScript::previewed().size(), 1);
        const qz::report::Page &page = PreviewScript::previewed().first().pages[0];
        for (const char16_t *name : {u"QRImage1", u"QRImage2"}) {
            const qz::report::PageItem *seal = page.find(QStringView(name));
            ASSERT_EQ(seal != nullptr, c.seal);
            if (!seal) continue;
            // The seal is multiplied over what lies under it. It is scaled into its box and never
            // cut, and it stays at most 12 wide in the page's units.
            EXPECT_EQ(seal->blend, qz::report::ImageBlend::Multiply);
            EXPECT_FALSE(seal->clip.isValid()) << "scaled into its box, never cut";
            EXPECT_LE(seal->rect.width(), 12.0 + 1e-6);
        }
    }
}

TEST_F(MainFormTest, TheFormsItemsStandInsideTheirCopiesAndThePrintableArea) {
    // The invoice is built directly, with every line filled, and laid out through Fill without any
    // window. That lets every data box of both copies appear on the page.
    TaxInvoice inv;
    inv.supplier = FindIssuingFirmParty(conn(), kMainFormOwnNo);
    inv.recipient = FindClientParty(conn(), u"동해토건"_s);
    inv.recipient.number = u"6068612346"_s;   // typed without hyphens
    inv.date = u"2009-03-05"_s;
    inv.remark = u"비고란"_s;
    for (int n = 0; n < kInvoiceLines; ++n)
        inv.lines[n] = {u"03-0%1"_s.arg(n + 1), u"품목%1"_s.arg(n + 1), u"규격"_s, 1, 308500, 308500, 30850};
    inv.money = 1234000;
    inv.tax = 123400;
    inv.total = 1357400;
    inv.cash = 1357400;
    inv.check = 0;
    inv.kind = 0;
    inv.book1 = u"12"_s;
    inv.book2 = u"34"_s;
    inv.book3 = u"56-78901"_s;
    TFAO1P04 form4;
    form4.Fill(inv, qz::test::jpegSeal(120));
    const Document doc = qz::report::layout(form4.QuickRep1());
    ASSERT_EQ(doc.pageCount(), 1);
    const qz::report::Page &page = doc.pages[0];

    // Every item must fit inside these bounds, which sit 5 mm in from each edge of an A4 page.
    const QRectF printable(5, 5, 200, 287);   // A4 with 5 mm printer margins
    const QRectF copies[] = {QRectF(TFAO1P04::kLeft, TFAO1P04::kTop, TFAO1P04::kWidth, TFAO1P04::kCopyHeight),
                             QRectF(TFAO1P04::kLeft, TFAO1P04::kTop + TFAO1P04::kCopyOffset, TFAO1P04::kWidth,
                                    TFAO1P04::kCopyHeight)};
    EXPECT_LE(TFAO1P04::kCopyHeight, 141.0);
    int data = 0;
    for (const qz::report::PageItem &item : page.items) {
        // The rectangle is widened by half the pen width on every side, because a stroke extends
        // past the item's outline.
        const QRectF r = item.rect.adjusted(-item.penWidth / 2, -item.penWidth / 2, item.penWidth / 2, item.penWidth / 2);
        EXPECT_TRUE(printable.contains(r)) << item.name.toStdString() << " " << item.text.toStdString();
        // An item belongs to the copy whose rectangle, widened by half a unit, holds it. -1 means
        // the item lies in neither copy, which fails the test.
        const int copy = copies[0].adjusted(-0.5, -0.5, 0.5, 0.5).contains(r) ? 0
                         : copies[1].adjusted(-0.5, -0.5, 0.5, 0.5).contains(r) ? 1 : -1;
        ASSERT_GE(copy, 0) << "between the copies: " << item.name.toStdString() << " " << item.text.toStdString();
        // Only items named with one of these initial letters count as data. Labels, frames and
        // other shapes are drawn in their copy's own colour instead.
        const bool isData = !item.name.isEmpty() && QStringLiteral("ABCDEFGHKLMN").contains(item.name.at(0));
        if (item.kind == qz::report::PageItem::Kind::Text) {
            if (isData) {
                ++data;
                // Copy 1 carries the label names, copy 2 their twins.
                EXPECT_EQ(copy == 1, item.name.size() > 1 && item.name.at(1) == item.name.at(0)) << item.name.toStdString();
                // Black, but for the recipient's whole number kept unseen over its boxes for the PDF's text.
                const bool unseen = item.name == u"C12" || item.name == u"CC12";
                EXPECT_EQ(item.color, unseen ? QColor(Qt::transparent) : QColor(Qt::black)) << item.name.toStdString();
            } else {
                EXPECT_EQ(item.color, TFAO1P04::CopyColor(copy)) << item.text.toStdString();
            }
        } else if (item.kind != qz::report::PageItem::Kind::Image) {
            EXPECT_EQ(item.color, TFAO1P04::CopyColor(copy));
        }
    }
    // Every data item but the blank boxes, the never-filled remark column and the blank payments.
    EXPECT_EQ(data, 2 * (98 - 4 - 4 - 4 - 2));
    // The second copy is the first one 141 mm lower.
    for (const char16_t *name : {u"C1", u"G9", u"M8", u"N1", u"QRImage1"}) {
        const qz::report::PageItem *one = page.find(QStringView(name));
        const QString twin = name == std::u16string_view(u"QRImage1") ? u"QRImage2"_s
                                                                       : TFAO1P04::TwinName(QString::fromUtf16(name));
        const qz::report::PageItem *two = page.find(twin);
        ASSERT_TRUE(one && two);
        EXPECT_NEAR(two->rect.top() - one->rect.top(), TFAO1P04::kCopyOffset, 1e-6);
        EXPECT_NEAR(two->rect.left(), one->rect.left(), 1e-6);
    }

    const auto texts = [&](const QString &first, int from, int count) {
        QStringList out;
        for (int i = 0; i < count; ++i) out << doc.textsNamed(first + QString::number(from + i)).value(0);
        return out;
    };
    EXPECT_EQ(texts(u"C"_s, 2, 10), QString(u"6068612346"_s).split(QString(), Qt::SkipEmptyParts));
    // Traced: 1,234,000 has 7 digits, so the 11 boxes G5 to G15 start with 4 blanks, and G4 says
    // 4. The tax 123,400 has 6 digits, so its 10 boxes G16 to G25 also start with 4 blanks.
    EXPECT_EQ(texts(u"G"_s, 5, 11).join(u'|'), u"||||1|2|3|4|0|0|0"_s);
    EXPECT_EQ(doc.textsNamed(u"G4"), QStringList{u"4"_s});
    EXPECT_EQ(texts(u"G"_s, 16, 10).join(u'|'), u"||||1|2|3|4|0|0"_s);
    // The serial 56-78901 is printed without its hyphen, one digit per box from B1 to B7.
    EXPECT_EQ(texts(u"B"_s, 1, 7).join(QString()), u"5678901"_s);
    EXPECT_EQ(doc.textsNamed(u"A1"), QStringList{u"12"_s});
    EXPECT_EQ(doc.textsNamed(u"M3"), QStringList{u"품목4"_s});
    EXPECT_EQ(doc.textsNamed(u"M2"), QStringList{u"04"_s});
    // A zero amount is printed as 0, while an amount that is blank prints nothing at all.
    EXPECT_EQ(doc.textsNamed(u"N3"), QStringList{u"0"_s}) << "0 is printed, blank is not";
    EXPECT_EQ(doc.textsNamed(u"N4"), QStringList());
    // "영수": only its word is framed, red above and blue below.
    ASSERT_TRUE(page.find(u"QRShape195") && page.find(u"QRShape197"));
    EXPECT_FALSE(page.find(u"QRShape196") || page.find(u"QRShape198"));
    EXPECT_EQ(page.find(u"QRShape195")->color, TFAO1P04::CopyColor(0));
    EXPECT_EQ(page.find(u"QRShape197")->color, TFAO1P04::CopyColor(1));
    form4.ClearInvoicePrint(-1);
    const Document claimed = qz::report::layout(form4.QuickRep1());
    EXPECT_TRUE(claimed.pages[0].find(u"QRShape196") && claimed.pages[0].find(u"QRShape198"));
    EXPECT_FALSE(claimed.pages[0].find(u"QRShape195"));
    EXPECT_EQ(claimed.textsNamed(u"C1"), QStringList()) << "emptied";
}

TEST_F(MainFormTest, DigitBoxesOfTheLaidOutFormFromATable) {
    // Traced: 0 and 1 each fill the last of the 11 boxes and leave 10 blank. 99,999,999,999 fills
    // all 11 boxes and leaves none blank.
    const struct {
        qint64 money;
        const char16_t *boxes;
        const char16_t *blanks;
    } cases[] = {
        {0, u"||||||||||0", u"10"},
        {1, u"||||||||||1", u"10"},
        {99999999999, u"9|9|9|9|9|9|9|9|9|9|9", u"0"},
    };
    for (const auto &c : cases) {
        TaxInvoice inv;
        inv.money = c.money;
        inv.tax = 0;
        TFAO1P04 f;
        f.Fill(inv, {});
        const Document doc = qz::report::layout(f.QuickRep1());
        QStringList boxes;
        for (int i = 5; i <= 15; ++i) boxes << doc.textsNamed(u"G%1"_s.arg(i)).value(0);
        EXPECT_EQ(boxes.join(u'|'), QString::fromUtf16(c.boxes)) << c.money;
        EXPECT_EQ(doc.textsNamed(u"G4"), QStringList{QString::fromUtf16(c.blanks)}) << c.money;
    }
    TaxInvoice tooLong;
    tooLong.money = 100000000000;
    TFAO1P04 f;
    // Twelve digits cannot be placed in the boxes, so Fill throws instead of printing a cut
    // number.
    EXPECT_THROW(f.Fill(tooLong, {}), std::invalid_argument);
}

TEST_F(MainFormTest, PdfHoldsBothPartiesAndTheAmounts) {
    openForm(1100000, false);
    PreviewScript previews;
    // The recipient's number, printed digit by digit into its boxes, is found whole.
    form->T_NUMBER->setEditText(u"2208162517"_s);
    click(form->ToolButton5);
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"invoice.pdf"_s);
    ASSERT_TRUE(qz::report::writePdf(PreviewScript::previewed().first(), path));
    QProcess pdftotext;
    // The external pdftotext tool writes the PDF's text to standard output, which is read once the
    // process has ended.
    pdftotext.start(u"pdftotext"_s, {path, u"-"_s});
    ASSERT_TRUE(qz::test::childEnded(pdftotext));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const QString &s : {u"대한중기(주)"_s, u"동해토건"_s, kMainFormOwnNo, u"220-81-62517"_s, u"1,000,000"_s, u"100,000"_s,
                             u"1,100,000"_s, u"세금계산서"_s, u"거래내역"_s})
        EXPECT_GE(text.count(s), 2) << s.toStdString();
    // Its hyphens are hyphens, not the Hangul letter drawn as a dash (which only the serial
    // number's boxes keep, once in each copy).
    EXPECT_EQ(text.count(u'ㅡ'), 2) << text.toStdString();
    // Unseen on the page: the boxes alone show the number.
    const Document &doc = PreviewScript::previewed().first();
    // The whole number is laid over its digit boxes with zero alpha. It adds to the PDF's text but
    // is never seen on the page.
    const qz::report::PageItem *whole = doc.pages[0].find(u"C12");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->color.alpha(), 0);
}

// ---- keys and menus ----

TEST_F(MainFormTest, MenuKeysOfTheirOwnAndAnEditsCut) {
    openForm();
    // No two entries share a shortcut; the product list has none (no entry reaches it).
    QList<QKeySequence> keys;
    // Shortcuts are collected from the menu entries. A duplicate fails and names the entry that
    // repeats one.
    for (QAction *a : {form->N2, form->Exit1, form->I1, form->P1, form->L1, form->N5})
        if (!a->shortcut().isEmpty()) {
            EXPECT_FALSE(keys.contains(a->shortcut())) << a->text().toStdString();
            keys << a->shortcut();
        }
    // The hidden history entry is reached through L1Shortcut instead, so that key must not clash
    // with any entry's own shortcut.
    EXPECT_FALSE(keys.contains(form->L1Shortcut->key()));
    EXPECT_TRUE(form->N5->shortcut().isEmpty());
    EXPECT_FALSE(form->L1->isVisible());
    EXPECT_FALSE(form->N5->isVisible());
    for (QToolButton *hidden : {form->ToolButton2, form->ToolButton4, form->ToolButton7, form->ToolButton8})
        EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(form->PageControl1->tabBar()->isVisible());

    // Ctrl+L reaches the history page although its entry is hidden; Ctrl+I goes back.
    QTest::keyClick(form->t_remark, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
    QTest::keyClick(form->t_cust, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);

    // Ctrl+X in an edit cuts; the window stays.
    type(form->t_remark, u"잘라낼 글"_s);
    form->t_remark->selectAll();
    QTest::keyClick(form->t_remark, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(form->t_remark->text(), QString());
    EXPECT_TRUE(form->isVisible());
    // Elsewhere it closes the window.
    form->t_kind->setFocus();
    // Away from an edit, Ctrl+X closes the window instead of cutting.
    QTest::keyClick(form->t_kind, Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
}

// ---- stored invoices ----

TEST_F(MainFormTest, StoredInvoicesAreSavedFoundSteppedAndDeleted) {
    openForm(1050, false);
    // The Yes is queued before the click, so the save question is answered without blocking.
    MessageBox::Script::queueYes();
    form->ToolButton2->click();
    EXPECT_EQ(shown(), QStringList{u"입력한 자료를 저장 하겠습니까?"_s});
    // The key is the invoice date followed by a digit. The second invoice stored on the same date
    // below gets 2009-03-051.
    EXPECT_EQ(form->t_key->text(), u"2009-03-050"_s);
    // The stored figures keep the tax-included split: 95 of tax and 955 of supply in a total of
    // 1,050.
    EXPECT_EQ(app.scalar(u"select t_17 || '/' || t_money || '/' || t_total from taxmain"_s), u"95/955/1050"_s);

    // A second save writes the same row.
    type(form->t_remark, u"수정"_s);
    MessageBox::Script::queueYes();
    form->ToolButton2->click();
    EXPECT_EQ(app.count(u"taxmain"_s), 1);
    EXPECT_EQ(app.scalar(u"select t_remark from taxmain"_s), u"수정"_s);

    // Another invoice on the same date, typed in.
    click(form->ToolButton1);
    qz::test::typeText(form->t1_number, u"1234567891"_s);
    type(form->t1_company, u"대한중기(주)"_s);
    form->T_NUMBER->setFocus();
    qz::test::typeText(form->T_NUMBER, u"3141592650"_s);
    type(form->t_company, u"한빛상사"_s);
    qz::test::typeDate(form->t_date, u"2009-03-05"_s);
    type(form->lines[0].item, u"크레인"_s);
    type(form->lines[0].quantity, u"3"_s);
    type(form->lines[0].unitPrice, u"100000"_s);
    MessageBox::Script::queueYes();
    form->ToolButton2->click();
    EXPECT_EQ(form->t_key->text(), u"2009-03-051"_s);
    EXPECT_EQ(app.scalar(u"select t_number from taxmain where t_key = '2009-03-051'"_s), u"314-15-92650"_s);
    // The payment fields were left blank, so t_cash is stored as NULL, and coalesce turns that
    // into -1.
    EXPECT_EQ(app.scalar(u"select coalesce(t_cash, -1) from taxmain where t_key = '2009-03-051'"_s), u"-1"_s);

    // Found by registration number: the drop-down list holds what was stored.
    click(form->ToolButton1);
    form->T_NUMBER->setFocus();
    form->T_NUMBER->showPopup();
    // The list closes with nothing picked, which must leave the recipient's fields empty.
    QTest::keyClick(form->T_NUMBER->view(), Qt::Key_Escape);   // closed with nothing picked
    EXPECT_EQ(form->t_company->text(), QString());
    const int row = form->T_NUMBER->findText(kMainFormClientNo);
    ASSERT_GE(row, 0);
    form->T_NUMBER->showPopup();
    form->T_NUMBER->view()->setCurrentIndex(form->T_NUMBER->model()->index(row, 0));
    // Picking a stored number fills the recipient's name and address from the stored rows.
    QTest::keyClick(form->T_NUMBER->view(), Qt::Key_Return);
    EXPECT_EQ(form->t_company->text(), u"동해토건"_s);
    EXPECT_EQ(form->t_address->text(), u"강원도 동해시"_s);
    EXPECT_EQ(form->T_NUMBER->currentText(), kMainFormClientNo);

    // The history page by name and date; a date left blank is an open end.
    QTest::keyClick(form->t_remark, Qt::Key_L, Qt::ControlModifier);
    // The name filter 동해 and the start date 2009-03-01 together match one of the two invoices. Its
    // supply appears in column 3 as ₩955.
    type(form->t_cust->lineEdit(), u"동해"_s);
    qz::test::typeDate(form->t_date1, u"2009-03-01"_s);
    click(form->ToolButton6);
    const qz::ui::GridModel *history = form->DBGridEh1->model();
    ASSERT_EQ(history->dataRowCount(), 1);
    EXPECT_EQ(history->data(history->index(1, 3)).toString(), u"₩955"_s);
    form->t_cust->setEditText(QString());
    click(form->ToolButton6);
    ASSERT_EQ(history->dataRowCount(), 2);
    qz::test::typeDate(form->t_date1, u"2009-03-06"_s);
    click(form->ToolButton6);
    // With the start date moved past both invoices, nothing is listed, not even a group heading.
    EXPECT_EQ(form->DBGridEh1->rowCount(), 0);
    form->t_date1->clearDate();
    click(form->ToolButton6);
    ASSERT_EQ(history->dataRowCount(), 2);
    // Each recipient's invoices under its heading.
    ASSERT_EQ(form->DBGridEh1->rowCount(), 4);
    EXPECT_EQ(history->groupHeadingText(0), u"동해토건 (1건)"_s);
    EXPECT_EQ(history->groupHeadingText(2), u"한빛상사 (1건)"_s);

    // Enter on a heading opens nothing.
    form->DBGridEh1->setCurrentRow(0);
    form->DBGridEh1->view()->setFocus();
    QTest::keyClick(form->DBGridEh1->view(), Qt::Key_Return);
    // Row 0 is a heading, so Enter leaves the history page open.
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);

    // A stored invoice shows as stored: the split tax stays 95, the month and day as saved.
    form->DBGridEh1->setCurrentRow(1);
    QTest::keyClick(form->DBGridEh1->view(), Qt::Key_Return);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    // The position counts invoices only, so the first invoice under its heading is 1 of 2.
    EXPECT_EQ(form->Label50->text(), u"전체 2 건 중에서 1 번째 "_s);
    EXPECT_EQ(form->t_key->text(), u"2009-03-050"_s);
    EXPECT_EQ(form->lines[0].tax->text(), u"95"_s);
    EXPECT_EQ(form->t_total->text(), u"1,050"_s);
    EXPECT_EQ(form->t_remark->text(), u"수정"_s);
    EXPECT_EQ(form->lines[0].monthDay->text(), u"03-05"_s);
    EXPECT_EQ(form->t_kind->currentText(), u"청구"_s);

    form->ToolButton8->click();
    EXPECT_EQ(form->Label50->text(), u"전체 2 건 중에서 2 번째 "_s);
    EXPECT_EQ(form->t_company->text(), u"한빛상사"_s);
    form->ToolButton8->click();
    // ToolButton8 steps forward and ToolButton7 steps back. At the last invoice, another step
    // forward stays put.
    EXPECT_EQ(form->Label50->text(), u"전체 2 건 중에서 2 번째 "_s) << "at the end it stays";
    form->ToolButton7->click();
    EXPECT_EQ(form->t_key->text(), u"2009-03-050"_s);

    // Delete: the row goes and the window closes.
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    // After the confirmed delete only the other invoice remains, and the window closes.
    form->ToolButton4->click();
    EXPECT_EQ(shown(), QStringList{u"현재 자료를 삭제 하겠습니까?"_s});
    EXPECT_EQ(app.count(u"taxmain"_s, u"t_key = '2009-03-050'"_s), 0);
    EXPECT_EQ(app.count(u"taxmain"_s), 1);
    EXPECT_FALSE(form->isVisible());
}

// A delete the database refuses for a reason of its own (a trigger here) is told with the
// window's warning, and the window goes on as after any answer: the product list is read
// again with its current product shown, the invoice window closes. (After a lost server or
// another PC's change the user's place stays instead: the walks of every writing window.)
TEST_F(MainFormTest, ADeleteTheDatabaseRefusesIsToldAndTheWindowGoesOn) {
    // Triggers raise this exception before any delete from taxmain or product, so the database
    // itself refuses both deletes.
    exec(u"create exception QZ_KEPT 'kept'"_s);
    exec(u"create trigger QZ_KEEP_INVOICE for taxmain before delete as begin exception QZ_KEPT; end"_s);
    exec(u"create trigger QZ_KEEP_PRODUCT for product before delete as begin exception QZ_KEPT; end"_s);
    exec(u"insert into product (p_name, p_spec, p_price) values ('철골', 'H200', 5000)"_s);
    openForm();
    MessageBox::Script::queueYes();
    form->ToolButton2->click();
    ASSERT_EQ(form->t_key->text(), u"2009-03-050"_s);

    // N5 opens the product list, ToolButton11 lists the products, and Enter loads the product into
    // its fields.
    form->N5->trigger();
    click(form->ToolButton11);
    ASSERT_EQ(form->DBGridEh2->rowCount(), 1);
    form->DBGridEh2->view()->setFocus();
    QTest::keyClick(form->DBGridEh2->view(), Qt::Key_Return);
    type(form->p_spec, u"H300"_s);
    // Another PC adds a product meanwhile.
    exec(u"insert into product (p_name, p_spec, p_price) values ('합판', '12T', 800)"_s);
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    click(form->ToolButton14);
    EXPECT_EQ(shown(), (QStringList{u"현재 자료를 삭제 하겠습니까?"_s, u"자료 처리중에 오류가 발생 했습니다."_s}));
    EXPECT_EQ(app.count(u"product"_s), 2);
    // After the refusal the list is read again, now with two rows, and the fields show the grid's
    // current product.
    EXPECT_EQ(form->DBGridEh2->rowCount(), 2) << "the list read again";
    EXPECT_EQ(form->p_name->text(), form->DBGridEh2->currentField(u"P_NAME"_s).asText());
    EXPECT_EQ(form->p_spec->text(), form->DBGridEh2->currentField(u"P_SPEC"_s).asText()) << "the current product shown";

    form->I1->trigger();
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    // The invoice delete is refused in the same way, yet the window still closes.
    form->ToolButton4->click();
    EXPECT_EQ(shown(), (QStringList{u"현재 자료를 삭제 하겠습니까?"_s, u"자료 처리중에 오류가 발생 했습니다."_s}));
    EXPECT_EQ(app.count(u"taxmain"_s), 1);
    EXPECT_FALSE(form->isVisible()) << "closed whatever the delete's outcome";
}

TEST_F(MainFormTest, HistoryGroupsTheInvoicesByTheRecipientsFirmName) {
    const std::pair<const char16_t *, const char16_t *> stored[] = {
        {u"2009-03-05", u"동해토건"}, {u"2009-03-06", u"한빛상사"}, {u"2009-03-07", u"동해토건"}};
    // Each invoice is stored through AddTaxInvoice in its own committed transaction, with only the
    // recipient's firm name and the date changed.
    for (const auto &[date, firm] : stored) {
        TaxInvoice inv;
        inv.supplier = FindIssuingFirmParty(conn(), kMainFormOwnNo);
        inv.recipient = FindClientParty(conn(), u"동해토건"_s);
        inv.recipient.company = QString::fromUtf16(firm);
        inv.date = QString::fromUtf16(date);
        inv.lines[0] = {u"03-05"_s, u"거래내역"_s, QString(), 1, 1000, 1000, 100};
        inv.money = 1000;
        inv.tax = 100;
        inv.total = 1100;
        qz::db::Transaction tx(conn());
        AddTaxInvoice(conn(), inv);
        tx.commit();
    }
    openForm();
    QTest::keyClick(form->t_remark, Qt::Key_L, Qt::ControlModifier);
    click(form->ToolButton6);
    const qz::ui::GridModel *m = form->DBGridEh1->model();
    // Two headings and three invoices make five rows. Each heading spans every column, and the
    // numbers beside the invoices count 1, 2 and 3 across both groups.
    ASSERT_EQ(form->DBGridEh1->rowCount(), 5);
    const struct {
        const char16_t *heading, *date;
        int number;
    } rows[] = {
        {u"동해토건 (2건)", nullptr, 0}, {nullptr, u"2009-03-05", 1}, {nullptr, u"2009-03-07", 2},
        {u"한빛상사 (1건)", nullptr, 0}, {nullptr, u"2009-03-06", 3},
    };
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(m->isGroupHeading(r), rows[r].heading != nullptr);
        if (rows[r].heading) {
            EXPECT_EQ(m->data(m->index(r, 0)).toString(), QString::fromUtf16(rows[r].heading));
            EXPECT_EQ(form->DBGridEh1->view()->columnSpan(r, 0), m->columnCount());
        } else {
            EXPECT_EQ(m->data(m->index(r, 0)).toString(), QString::fromUtf16(rows[r].date));
            EXPECT_EQ(m->headerData(r, Qt::Vertical).toInt(), rows[r].number);
        }
    }

    // Stepping through passes the headings by and counts the invoices alone.
    form->DBGridEh1->setCurrentRow(2);
    form->DBGridEh1->view()->setFocus();
    QTest::keyClick(form->DBGridEh1->view(), Qt::Key_Return);
    EXPECT_EQ(form->Label50->text(), u"전체 3 건 중에서 2 번째 "_s);
    EXPECT_EQ(form->t_date->dateText(), u"2009-03-07"_s);
    form->ToolButton8->click();
    EXPECT_EQ(form->Label50->text(), u"전체 3 건 중에서 3 번째 "_s);
    EXPECT_EQ(form->t_company->text(), u"한빛상사"_s);
    form->ToolButton7->click();
    EXPECT_EQ(form->t_date->dateText(), u"2009-03-07"_s);
    form->ToolButton7->click();
    form->ToolButton7->click();
    EXPECT_EQ(form->Label50->text(), u"전체 3 건 중에서 1 번째 "_s) << "at the start it stays";
}

TEST_F(MainFormTest, SaveRefusalsWriteNothingAndAFailedListIsNotAFailedSave) {
    openForm();
    // An empty recipient number is refused before the save question is asked, and the focus goes
    // to that field.
    form->T_NUMBER->setEditText(QString());
    form->ToolButton2->click();
    EXPECT_EQ(shown(), QStringList{u"[공급받는자:등록번호]가 입력되어야 저장할 수 있습니다."_s});
    EXPECT_TRUE(form->T_NUMBER->hasFocus());
    form->T_NUMBER->setEditText(kMainFormClientNo);
    MessageBox::Script::clear();
    // Text that cannot be stored is named in the message, with the focus on the remark field,
    // before anything is written.
    form->t_remark->setText(u"비고 😀"_s);
    form->ToolButton2->click();
    EXPECT_EQ(shown(), QStringList{u"[비고]에 저장할 수 없는 글자 '😀'이(가) 있습니다. 다른 글자로 바꾸어 주세요."_s});
    EXPECT_TRUE(form->t_remark->hasFocus());
    form->t_remark->clear();
    MessageBox::Script::clear();
    // Answering No to the save question writes nothing and leaves the key empty.
    MessageBox::Script::queueNo();
    form->ToolButton2->click();
    EXPECT_EQ(app.count(u"taxmain"_s), 0);
    EXPECT_EQ(form->t_key->text(), QString());

    // The row is written; only reading the lists again fails.
    form->ZQuery1.setSql(qz::db::kStatementKey, u"select no_such_column from taxmain"_s);
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    form->ToolButton2->click();
    EXPECT_EQ(shown(), (QStringList{u"입력한 자료를 저장 하겠습니까?"_s, u"자료는 저장되었으나 목록을 다시 불러오지 못했습니다."_s}));
    EXPECT_EQ(app.count(u"taxmain"_s), 1);
    EXPECT_EQ(form->t_key->text(), u"2009-03-050"_s);

    // Deleted meanwhile from another PC: the next save says so and writes nothing.
    exec(u"delete from taxmain"_s);
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    form->ToolButton2->click();
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown()[1].startsWith(u"이 세금계산서는 다른 곳에서 삭제되어 저장하지 못했습니다."_s));
    EXPECT_EQ(app.count(u"taxmain"_s), 0);
}

// Totals computed from the lines: one won past what the fields take (9,999,999,999,999
// of supply and 1 of tax) is refused before anything is written, and so is the print.
TEST_F(MainFormTest, TotalsPastTheFieldsAreRefusedAndNothingIsWritten) {
    openForm();
    // The page is cleared first, so the supplier and recipient numbers are typed in, and the one
    // line is entered by hand.
    click(form->ToolButton1);
    qz::test::typeText(form->t1_number, u"1234567891"_s);
    form->T_NUMBER->setFocus();
    qz::test::typeText(form->T_NUMBER, u"6068612346"_s);
    type(form->lines[0].item, u"거래내역"_s);
    type(form->lines[0].supply, u"9999999999999"_s);
    type(form->lines[0].tax, u"1"_s);
    // Traced: 9,999,999,999,999 of supply plus 1 of tax makes 10,000,000,000,000 as the total.
    EXPECT_EQ(form->t_total->value(), 10000000000000);
    MessageBox::Script::clear();
    form->ToolButton2->click();
    // The thirteen-digit supply cannot fit the eleven boxes, so the save is refused and no row is
    // written.
    EXPECT_EQ(shown(), QStringList{u"[공급가액] 9,999,999,999,999 은(는) 계산서의 공급가액 칸(11자리)에 들어가지 않습니다."_s});
    EXPECT_EQ(app.count(u"taxmain"_s), 0);
    PreviewScript previews;
    MessageBox::Script::clear();
    // The supplier's name is typed after the cleared page. Without it, the print would be refused
    // for the missing name instead of for the amount.
    type(form->t1_company, u"대한중기(주)"_s);
    click(form->ToolButton5);
    EXPECT_EQ(shown().size(), 1);
    EXPECT_TRUE(PreviewScript::previewed().isEmpty());
}

TEST_F(MainFormTest, AfterTheServersLossTheNextSaveAndPrintGoThroughWithWhatWasTyped) {
    openForm(1050, false);
    type(form->t_remark, u"3월분"_s);

    // The first save after the lost connection is reported with SaveLostText. What was typed
    // stays, and no key is given.
    qz::test::breakConnection(conn());
    MessageBox::Script::queueYes();
    form->ToolButton2->click();
    EXPECT_EQ(shown(), (QStringList{u"입력한 자료를 저장 하겠습니까?"_s, qz::ui::Guarded::SaveLostText()}));
    EXPECT_EQ(form->t_remark->text(), u"3월분"_s);
    EXPECT_EQ(form->t_total->text(), u"1,050"_s);
    EXPECT_EQ(form->t_key->text(), QString());

    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    // The next try saves the remark and the total exactly as they were typed before the loss.
    form->ToolButton2->click();
    EXPECT_EQ(shown(), QStringList{u"입력한 자료를 저장 하겠습니까?"_s});
    EXPECT_EQ(app.count(u"taxmain"_s), 1);
    EXPECT_EQ(app.scalar(u"select t_remark || '/' || t_total from taxmain"_s), u"3월분/1050"_s);

    // The printout the same way: told once, printed at the next try as typed.
    PreviewScript previews;
    // The print follows the same course: it is refused once with LostText and nothing is
    // previewed. The next try prints the remark into G26.
    qz::test::breakConnection(conn());
    MessageBox::Script::clear();
    click(form->ToolButton5);
    EXPECT_EQ(shown(), QStringList{qz::ui::Guarded::LostText()});
    EXPECT_TRUE(PreviewScript::previewed().isEmpty());
    MessageBox::Script::clear();
    click(form->ToolButton5);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    EXPECT_EQ(PreviewScript::previewed().first().textsNamed(u"G26"_s), QStringList{u"3월분"_s});
}

TEST_F(MainFormTest, ProductListSavesUpdatesAndDeletes) {
    openForm();
    // N5 opens the product page, TabSheet3, and ToolButton12 starts a new product with the focus
    // on its name.
    form->N5->trigger();   // "제품 및 상품목록", a menu entry never shown
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet3);
    click(form->ToolButton12);
    EXPECT_TRUE(form->p_name->hasFocus());
    type(form->p_name, u"크레인 25톤"_s);
    type(form->p_spec, u"1일"_s);
    // A save without a unit price is refused, and the focus goes to the price field.
    click(form->ToolButton13);
    EXPECT_EQ(shown(), QStringList{u"[단가]가 입력되어야 저장할 수 있습니다."_s});
    EXPECT_TRUE(form->p_price->hasFocus());
    type(form->p_price, u"650000"_s);
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    click(form->ToolButton13);
    EXPECT_EQ(shown(), QStringList{u"입력한 자료를 저장 하겠습니까?"_s});
    EXPECT_EQ(form->DBGridEh2->rowCount(), 1);

    type(form->p_spec, u"반일"_s);
    type(form->p_price, u"400000"_s);
    // Saving again with the product still loaded updates the same row, so product still holds one
    // row.
    MessageBox::Script::queueYes();
    click(form->ToolButton13);
    EXPECT_EQ(app.count(u"product"_s), 1);
    EXPECT_EQ(app.scalar(u"select p_spec || ' ' || p_price from product"_s), u"반일 400000"_s);

    click(form->ToolButton12);
    form->DBGridEh2->setCurrentRow(0);
    form->DBGridEh2->view()->setFocus();
    QTest::keyClick(form->DBGridEh2->view(), Qt::Key_Return);
    EXPECT_EQ(form->p_name->text(), u"크레인 25톤"_s);
    EXPECT_EQ(form->p_price->value(), 400000);
    // Answering No keeps the product. Only the Yes that follows deletes it and empties the list.
    MessageBox::Script::queueNo();
    click(form->ToolButton14);
    EXPECT_EQ(app.count(u"product"_s), 1);
    MessageBox::Script::queueYes();
    click(form->ToolButton14);
    EXPECT_EQ(app.count(u"product"_s), 0);
    EXPECT_EQ(form->DBGridEh2->rowCount(), 0);
}

} // namespace
