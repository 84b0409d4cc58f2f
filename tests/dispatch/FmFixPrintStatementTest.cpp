/*
 * Drives the fixed-dispatch print window through its statement outputs and checks what reaches the
 * preview for each choice of party kind, layout and VAT handling: the form chosen, the dates, the
 * supply amounts, the VAT and the totals. It also checks the message and focus when an input is
 * missing, and how the issue-date field is kept or emptied. Each test calls open() from the
 * StatisticsOutputs fixture, and most fill the grid with searchMarch() or the period edits. A
 * PreviewScript captures previews for takePreview() to read, and shown() returns the texts of the
 * message boxes raised. Later tests open the real preview dialog for PDF saving and paged layout,
 * and open the record editor from the grid to check that its save reaches both windows.
 */
#include "StatisticsOutputs.h"

#include "data/dispatch/DispatchSearch.h"
#include "dispatch/FmCarRun.h"
#include "dispatch/FmCarRunEdit.h"
#include "dispatch/FmFixPrint.h"
#include "data/dispatch/Statement.h"
#include "dispatch/StatisticsForm.h"
#include "platform/db/Formats.h"
#include "platform/os/Today.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/RadioGroup.h"
#include "support/ChildProcess.h"
#include "support/DescribePage.h"
#include "support/PreviewReader.h"
#include "support/WorkWindows.h"
#include "platform/db/key/StatementKey.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using qz::report::Document;
using qz::report::Page;
using qz::report::PageItem;
using qz::report::PreviewDialog;
using qz::report::PreviewScript;
using qz::test::Dispatch;
using qz::test::typeDate;
using qz::test::whenModal;
using qz::ui::MessageBox;

namespace {

using namespace qz::test;

// Adds nothing to StatisticsOutputs; the tests rely on its helpers and on its ids map, which gives
// the database id of each seeded row by tag.
class FmFixPrintStatementTest : public StatisticsOutputs {};

TEST_F(FmFixPrintStatementTest, StatementOfTheSearchTakesFormAndAmountsFromTheChoices) {
    open();
    typeDate(w->Form->DeGiGan1, u"2024-03-01"_s);
    typeDate(w->Form->DeGiGan2, u"2024-03-31"_s);
    PreviewScript previews;
    // Every case runs on the same window in turn, so each one sets all three choices itself. In
    // the first case the supply sum is 100,000 + 200,000 + 55,000 = 355,000, the VAT is 35,500 and
    // the total is 390,500. In the tonnage case VAT is included, so each amount is split: 100,000
    // becomes 90,909 + 9,091 and 300,000 becomes 272,727 + 27,273.
    const struct {
        const char *name;
        int party;                 // cbBiz: 거래처, 협력사, 톤수
        const char16_t *text;
        int layout;                // rgType: A타입, B타입
        bool vatApart;
        const char *form;
        QStringList days, supply, vat;
        const char16_t *supplySum, *total;
    } cases[] = {
        {"client, A, VAT apart", 0, u"대한건설", 0, true, "A", list({u"03/02", u"03/05", u"03/15"}),
         list({u"100,000", u"200,000", u"55,000"}), list({u"10,000", u"20,000", u"5,500"}), u"355,000", u"￦ 390,500"},
        {"partner: payable amounts and their VAT", 1, u"협력중기", 0, true, "A", list({u"03/02", u"03/09", u"03/15"}),
         list({u"80,000", u"250,000", u"40,000"}), list({u"8,000", u"25,000", u"4,000"}), u"370,000", u"￦ 407,000"},
        {"tonnage with VAT included: split", 2, u"25톤", 0, false, "tonnage", list({u"03/02", u"03/09", u"03/15"}),
         list({u"90,909", u"272,727", u"50,000"}), list({u"9,091", u"27,273", u"5,000"}), u"413,636", u"￦ 455,000"},
        {"client, B", 0, u"대한건설", 1, true, "B", list({u"03/02", u"03/05", u"03/15"}),
         list({u"100,000", u"200,000", u"55,000"}), list({u"10,000", u"20,000", u"5,500"}), u"355,000", u"￦ 390,500"},
        {"tonnage, B", 2, u"50톤", 1, true, "B", list({u"03/05"}), list({u"200,000"}), list({u"20,000"}), u"200,000",
         u"￦ 220,000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        party(c.party, QString::fromUtf16(c.text));
        click(w->Form->rgType->item(c.layout));
        // The box is toggled only when it differs from the case, because the state left by the
        // previous case carries over.
        if (w->Form->CbVat->isChecked() != c.vatApart) toggle(w->Form->CbVat);
        click(w->Form->BtnPicture);
        // An empty list means no warning stood between the click and the preview.
        EXPECT_EQ(shown(), QStringList());
        const Document doc = takePreview();
        EXPECT_EQ(formOf(doc), c.form);
        EXPECT_EQ(doc.pageCount(), 1);
        // The party text heads the statement, followed by four spaces and a fixed suffix.
        EXPECT_EQ(doc.textsNamed(u"QrLbComPany"), QStringList{QString::fromUtf16(c.text) + u"    귀하"_s});
        EXPECT_EQ(doc.textsNamed(u"QrlbDate"), c.days);
        EXPECT_EQ(doc.textsNamed(u"QrLbMoney"), c.supply);
        EXPECT_EQ(doc.textsNamed(u"QrLBSeAek"), c.vat);
        EXPECT_EQ(doc.textsNamed(u"QrLBHapMoney"), QStringList{QString::fromUtf16(c.supplySum)});
        EXPECT_EQ(doc.textsNamed(u"QrLbToTal"), QStringList{QString::fromUtf16(c.total)});
        EXPECT_EQ(doc.textsNamed(u"QrLBSangHo"), QStringList{u"대한중기(주)"_s});
        // With the issue-date field empty, today's date is printed.
        EXPECT_EQ(doc.textsNamed(u"DateQrLB"), QStringList{today()});
        // Nothing is recorded: the issue date is not kept and no row is marked.
        EXPECT_TRUE(w->Form->deMyeongSe->isEmpty());
    }
    // Across all cases no CarMile row gained a MyungDay value, so printing from a search marks
    // nothing.
    EXPECT_EQ(app.count(u"CarMile"_s, u"MyungDay<>''"_s), 0);
}

TEST_F(FmFixPrintStatementTest, IssueDateIsCheckedFilledAndEmptiedAgain) {
    open();
    searchMarch();
    party(0, u"대한건설"_s);
    PreviewScript previews;

    // Month 13 cannot form a date, so the click warns, puts focus back on the field and shows no
    // preview.
    typeDate(w->Form->deMyeongSe, u"2024-13-45"_s);
    click(w->Form->BtnPicture);
    EXPECT_EQ(shown(), QStringList{u"발행일자를 바르게 입력하세요"_s});
    EXPECT_TRUE(w->Form->deMyeongSe->hasFocus());
    EXPECT_TRUE(takePreview().isEmpty());
    // Clearing the script makes the next shown() report only the messages raised after this point.
    MessageBox::Script::clear();

    // Another day stays; today's date, typed or filled in, does not.
    typeDate(w->Form->deMyeongSe, u"2024-03-31"_s);
    click(w->Form->BtnPicture);
    // The typed day prints in long form and stays in the field afterwards.
    EXPECT_EQ(takePreview().textsNamed(u"DateQrLB"), QStringList{u"2024년 03월 31일"_s});
    EXPECT_EQ(w->Form->deMyeongSe->dateText(), u"2024-03-31"_s);

    typeDate(w->Form->deMyeongSe, qz::os::today().toString(u"yyyy-MM-dd"_s));
    // With no row ticked, this button refuses before it reads the date, so the field still holds
    // today.
    click(w->Form->btnMagam);   // nothing ticked: refused before the date is looked at
    EXPECT_EQ(w->Form->deMyeongSe->date(), qz::os::today());
    MessageBox::Script::clear();
    click(w->Form->BtnPicture);
    EXPECT_EQ(takePreview().textsNamed(u"DateQrLB"), QStringList{today()});
    // When the issue date is today, the statement prints it and then empties the field.
    EXPECT_TRUE(w->Form->deMyeongSe->isEmpty());

    // A search that finds nothing: no statement, and the date the click filled in stays.
    party(0, u"없는건설"_s);
    // This search finds no row, so the click warns instead of previewing.
    click(w->Form->BtnPicture);
    EXPECT_EQ(shown(), QStringList{u"등록된 자료가 없습니다."_s});
    EXPECT_TRUE(takePreview().isEmpty());
    EXPECT_EQ(w->Form->deMyeongSe->date(), qz::os::today());
}

TEST_F(FmFixPrintStatementTest, MissingInputsAreToldAndNothingIsShown) {
    open();
    PreviewScript previews;
    // Each case builds on the inputs left by the cases before it and then presses one button. The
    // focus getter is null where the test does not check which widget gets focus.
    const struct {
        const char *name;
        std::function<void(FmFixPrintStatementTest &)> set;
        QAbstractButton *(*button)(TFmFixPrint *);
        const char16_t *message;
        QWidget *(*focus)(TFmFixPrint *);
    } cases[] = {
        {"ticked rows before any search", [](FmFixPrintStatementTest &) {}, [](TFmFixPrint *f) -> QAbstractButton * { return f->Form->btnMagam; },
         u" '검색하기'를 눌러 자료를 불러오세요.", nullptr},
        {"client name", [](FmFixPrintStatementTest &t) { t.party(0, QString()); },
         [](TFmFixPrint *f) -> QAbstractButton * { return f->Form->BtnPicture; }, u"거래처명을 입력하세요",
         [](TFmFixPrint *f) -> QWidget * { return f->Form->EdBusiness; }},
        {"partner name", [](FmFixPrintStatementTest &t) { t.party(1, u"   "_s); },
         [](TFmFixPrint *f) -> QAbstractButton * { return f->Form->BtnPicture; }, u"협력사명을 입력하세요",
         [](TFmFixPrint *f) -> QWidget * { return f->Form->EdBusiness; }},
        {"tonnage", [](FmFixPrintStatementTest &t) { t.party(2, QString()); },
         [](TFmFixPrint *f) -> QAbstractButton * { return f->Form->BtnPicture; }, u"톤수를 입력하세요",
         [](TFmFixPrint *f) -> QWidget * { return f->Form->EdBusiness; }},
        {"no ticked row",
         [](FmFixPrintStatementTest &t) {
             t.party(0, u"대한건설"_s);
             t.searchMarch();
         },
         [](TFmFixPrint *f) -> QAbstractButton * { return f->Form->btnMagam; },
         u"선택된 자료가 없습니다. 거래명세서 출력할 자료를 체크해주세요.", nullptr},
        {"ticked rows without a name",
         [](FmFixPrintStatementTest &t) {
             t.tickRows({u"s1"_s});
             t.party(0, QString());
         },
         [](TFmFixPrint *f) -> QAbstractButton * { return f->Form->btnMagam; }, u"거래처명을 입력하세요",
         [](TFmFixPrint *f) -> QWidget * { return f->Form->EdBusiness; }},
        {"job site of a partner firm", [](FmFixPrintStatementTest &t) { t.party(1, u"협력중기"_s); },
         [](TFmFixPrint *f) -> QAbstractButton * { return f->Form->JobSpotPrt; },
         u"거래처에서만 미리보기(출력)가 가능합니다. 위의 콤보박스를 클릭하여 거래처로 바꾸세요",
         [](TFmFixPrint *f) -> QWidget * { return f->Form->cbBiz; }},
        {"no job site",
         [](FmFixPrintStatementTest &t) {
             t.party(0, u"대한건설"_s);
             // Whitespace alone counts as an empty job site, as the three spaces do for the
             // partner name.
             t.type(t.w->Form->EdJobSpot, u"  "_s);
         },
         [](TFmFixPrint *f) -> QAbstractButton * { return f->Form->JobSpotPrt; }, u"작업장소를 입력하세요",
         [](TFmFixPrint *f) -> QWidget * { return f->Form->EdJobSpot; }},
        {"a search input the output query refuses",
         [](FmFixPrintStatementTest &t) {
             t.type(t.w->Form->EdJobSpot, u"판교 현장"_s);
             // Ticking the operator filter with its edit left empty is enough for the output query
             // to refuse.
             t.click(t.w->Form->CheckBox1);   // an operator, left empty
         },
         [](TFmFixPrint *f) -> QAbstractButton * { return f->Form->JobSpotPrt; },
         u"기사를 입력하세요!\r\r기사로 검색하지 않을려면 체크를 해제시켜 주세요.", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set runs before the script is cleared, so messages raised while setting up, such as by a
        // search, are not counted.
        c.set(*this);
        MessageBox::Script::clear();
        QAbstractButton *b = c.button(w);
        // A click on a disabled button does nothing, so a missing message must not be mistaken for
        // a refusal.
        ASSERT_TRUE(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(shown(), QStringList{QString::fromUtf16(c.message)});
        if (c.focus) {
            EXPECT_TRUE(c.focus(w)->hasFocus());
        }
        EXPECT_TRUE(takePreview().isEmpty());
    }
}

TEST_F(FmFixPrintStatementTest, SealThatIsNoPictureStopsTheStatementWithItsMessage) {
    // Every CarUser row gets a stamp blob that no image reader can decode.
    qz::db::Query q(conn(), qz::db::kStatementKey, u"update CarUser set Stamp=:S"_s);
    q.bindBlob(u"S"_s, QByteArray("not a picture"));
    q.exec();
    open();
    searchMarch();
    party(0, u"대한건설"_s);
    PreviewScript previews;
    click(w->Form->BtnPicture);
    // Exactly one box is raised, of error kind, and it names the firm printed as the statement's
    // issuer.
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_EQ(MessageBox::Script::shown()[0].kind, MessageBox::Kind::Error);
    EXPECT_TRUE(shown()[0].contains(u"대한중기(주)"_s));
    EXPECT_TRUE(takePreview().isEmpty());
}

TEST_F(FmFixPrintStatementTest, TickedRowsStatementFollowsTheTicksThroughReorderAndReload) {
    open();
    searchMarch();
    PreviewScript previews;
    // Rows of two clients under the name typed: the name only heads the statement.
    tickRows({u"s3"_s, u"s1"_s});
    // Starting on row 0 makes the later check show that the grid moved to the last ticked row.
    w->Form->GridCarFix->setCurrentRow(0);
    party(0, u"여러 거래처"_s);
    click(w->Form->btnMagam);
    EXPECT_TRUE(shown().isEmpty());
    Document doc = takePreview();
    EXPECT_EQ(formOf(doc), "A");
    EXPECT_EQ(doc.textsNamed(u"QrLbComPany"), QStringList{u"여러 거래처    귀하"_s});
    EXPECT_EQ(doc.textsNamed(u"QrlbDate"), list({u"03/02", u"03/09"}));
    // The rows follow the grid's date order, s1 before s3, not the order in which they were
    // ticked.
    EXPECT_EQ(doc.textsNamed(u"JobDetail"), list({u"s1", u"s3"}));
    EXPECT_EQ(doc.textsNamed(u"QrLbToTal"), QStringList{u"￦ 440,000"_s});
    // The grid ends on the last ticked row, as after walking the ticks.
    EXPECT_EQ(w->Form->GridCarFix->currentKey(), QString::number(ids[u"s3"_s]));

    // The newest first (the search runs again with the inputs as they are), and rows from
    // another PC that come before the ticked ones.
    party(0, QString());
    // Newest first makes the grid order 03/09 before 03/02, which the B statement below follows.
    w->SortByStartDay(true);
    add(u"n1", u"2024-03-20", u"대한건설", u"협력중기", u"25톤", u"판교 현장", 7000, 7000);
    add(u"n2", u"2024-03-09", u"동해토건", u"협력중기", u"25톤", u"판교 현장", 9000, 9000);
    // Reloading keeps the two ticks even though the two rows added come before the ticked ones.
    w->ReopenGrid();
    ASSERT_EQ(w->Form->GridCarFix->rowCount(), 6);
    ASSERT_EQ(w->Form->GridCarFix->model()->tickedCount(), 2);

    // The choices made now count, not those of the search that filled the grid.
    party(1, u"협력중기"_s);
    click(w->Form->rgType->item(1));
    // Toggling switches to VAT included, so 250,000 splits into 227,273 + 22,727 and 80,000 into
    // 72,727 + 7,273, giving a total of 330,000.
    toggle(w->Form->CbVat);
    click(w->Form->btnMagam);
    doc = takePreview();
    EXPECT_EQ(formOf(doc), "B");
    EXPECT_EQ(doc.textsNamed(u"QrlbDate"), list({u"03/09", u"03/02"}));   // the grid's order
    EXPECT_EQ(doc.textsNamed(u"QrLbMoney"), list({u"227,273", u"72,727"}));
    EXPECT_EQ(doc.textsNamed(u"QrLBSeAek"), list({u"22,727", u"7,273"}));
    EXPECT_EQ(doc.textsNamed(u"QrLbToTal"), QStringList{u"￦ 330,000"_s});
    // In newest-first order s1 is the last ticked row, so the grid ends on it.
    EXPECT_EQ(w->Form->GridCarFix->currentKey(), QString::number(ids[u"s1"_s]));

    // The tonnage form of the ticked rows.
    party(2, u"25톤"_s);
    click(w->Form->rgType->item(0));
    click(w->Form->btnMagam);
    doc = takePreview();
    EXPECT_EQ(formOf(doc), "tonnage");
    // The tonnage form lists each ticked row's client in grid order.
    EXPECT_EQ(doc.textsNamed(u"EnterName"), list({u"동해토건", u"대한건설"}));
}

TEST_F(FmFixPrintStatementTest, JobSiteStatementListsTheSitesRowsWithClientAmounts) {
    open();
    typeDate(w->Form->DeGiGan1, u"2024-03-01"_s);
    typeDate(w->Form->DeGiGan2, u"2024-03-31"_s);
    PreviewScript previews;
    // A tonnage choice is allowed and the B layout changes nothing; the party may be empty.
    party(2, QString());
    click(w->Form->rgType->item(1));
    type(w->Form->EdJobSpot, u"판교 현장"_s);
    click(w->Form->JobSpotPrt);
    EXPECT_TRUE(shown().isEmpty());
    Document doc = takePreview();
    EXPECT_EQ(formOf(doc), "job site");
    EXPECT_EQ(doc.textsNamed(u"QrLbComPany"), QStringList{u"판교 현장    귀하"_s});
    EXPECT_EQ(doc.textsNamed(u"QrlbDate"), list({u"03/02", u"03/09", u"03/15"}));
    EXPECT_EQ(doc.textsNamed(u"QrLbMoney"), list({u"100,000", u"300,000", u"55,000"}));
    // The site's three rows add up to 455,000, and with 45,500 VAT the total is 500,500.
    EXPECT_EQ(doc.textsNamed(u"QrLbToTal"), QStringList{u"￦ 500,500"_s});
    EXPECT_TRUE(w->Form->deMyeongSe->isEmpty());

    // A client narrows the site's rows to his.
    party(0, u"대한건설"_s);
    click(w->Form->JobSpotPrt);
    doc = takePreview();
    EXPECT_EQ(doc.textsNamed(u"QrlbDate"), list({u"03/02", u"03/15"}));
    // Only the rows of 03/02 and 03/15 remain: 155,000 plus 15,500 VAT gives 170,500.
    EXPECT_EQ(doc.textsNamed(u"QrLbToTal"), QStringList{u"￦ 170,500"_s});
}

TEST_F(FmFixPrintStatementTest, PreviewSavesTheStatementAsPdf) {
    open();
    searchMarch();
    party(0, u"대한건설"_s);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"명세서"_s);
    QString suggested;
    // The hook replaces the file dialog: it records the suggested name and returns a path without
    // an extension.
    PreviewDialog::setFileNameHook([&](QWidget *, const QString &s) {
        suggested = s;
        return path;
    });
    bool reachable = false;
    // The real preview comes up modally; the user saves from its tool bar and closes it.
    whenModal<PreviewDialog>([&](PreviewDialog *dialog) {
        for (QToolBar *bar : dialog->findChildren<QToolBar *>())
            if (bar->actions().contains(dialog->savePdfAction())) reachable = true;
        dialog->savePdfAction()->trigger();
        dialog->reject();
    });
    click(w->Form->BtnPicture);
    // Clearing the hook returns the dialog to its normal file chooser for the tests that follow.
    PreviewDialog::setFileNameHook({});
    EXPECT_TRUE(reachable);
    EXPECT_TRUE(suggested.endsWith(u".pdf"_s));
    EXPECT_TRUE(shown().isEmpty());
    // The saving code appends the extension to the path the hook returned.
    ASSERT_TRUE(QFile::exists(path + u".pdf"_s));
    QProcess pdftotext;
    // The external pdftotext tool writes the PDF's text to standard output, which the checks below
    // search.
    pdftotext.start(u"pdftotext"_s, {path + u".pdf"_s, u"-"_s});
    ASSERT_TRUE(qz::test::childEnded(pdftotext));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char16_t *word : {u"대한건설", u"대한중기(주)", u"￦ 390,500"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(word))) << QString::fromUtf16(word).toStdString();
}

// A statement of many rows opens in the real preview before it is laid out whole: the first
// pages when it comes up, the count afterwards. The row hook adds the amounts up for the totals
// line; a far page is laid out again from a mark on the way with the amounts added up so far, so
// the pages reached by a jump, the last with its totals, are those of the statement laid out in
// order.
TEST_F(FmFixPrintStatementTest, ALongStatementPreviewsWithoutBeingLaidOutWhole) {
    {
        // One transaction holds all 720 inserts. The amount 1000 * (1 + i % 97) cycles from 1,000
        // to 97,000, so a wrong carried sum would change the totals page.
        qz::db::Transaction t(conn());
        for (int i = 0; i < 720; ++i)
            add(u"long", u"2024-03-20", u"대한건설", u"협력중기", u"25톤", u"판교 현장", 1000 * (1 + i % 97), 500);
        t.commit();
    }
    open();
    searchMarch();
    party(0, u"대한건설"_s);
    ReadPreview read;
    {
        // The reader is given three entries and returns three page descriptions, one of them the
        // last page.
        PreviewReader reader({0, 12, 2});
        click(w->Form->BtnPicture);
        read = reader.read();
    }
    EXPECT_EQ(shown(), QStringList());
    ASSERT_TRUE(read.opened);
    EXPECT_TRUE(read.ofJob);
    // The page count is still unknown when the dialog shows. The bounds cap how many pages were
    // counted and held at that moment.
    EXPECT_FALSE(read.countDoneAtShow);
    EXPECT_LE(read.countedAtShow, 5);
    EXPECT_LE(read.heldAtShow, 3);
    EXPECT_LE(read.mostHeldOffScreen, 4);
    EXPECT_GT(read.marks, 2) << "far pages are laid out from marks on the way, not from the first row";

    // The second click goes through the script, which lays the statement out whole for comparison.
    PreviewScript previews;
    click(w->Form->BtnPicture);
    const Document whole = takePreview();
    ASSERT_GT(whole.pageCount(), 16);
    EXPECT_EQ(read.pageCount, whole.pageCount());
    EXPECT_EQ(read.countText, u"/ %1"_s.arg(whole.pageCount()));
    ASSERT_EQ(read.pages.size(), 3u);
    // Each page the reader reached must match the same page of the whole layout.
    for (const auto &[number, page] : read.pages)
        EXPECT_EQ(page.toStdString(), describePage(whole.pages[size_t(number - 1)]).toStdString()) << number;
    // Only the last page carries the totals line.
    EXPECT_TRUE(read.pages[whole.pageCount()].contains(u"QrLBHapMoney"_s));
}

// A change made in the record editor opened from the statistics grid shows in both windows.
TEST_F(FmFixPrintStatementTest, EditorOpenedFromTheGridSavesIntoBothWindows) {
    const qz::test::WorkWindows windows;
    // The daily window is filtered to 03/05, which holds only s2.
    daily = new TFmCarRun;
    daily->DeStartDay->setDateText(u"2024-03-05"_s);
    daily->show();
    ASSERT_EQ(gridIds(daily->GridCarFix), QList<qint64>{ids[u"s2"_s]});
    open();
    searchMarch();
    const int row = qz::test::rowOfTag(w, u"s2"_s);
    ASSERT_GE(row, 0);

    QString editedId;
    bool saved = false;
    // A successful save hides the editor. The close afterwards keeps the modal loop from waiting
    // if the save was refused.
    whenModal<TFmCarRunEdit>([&](TFmCarRunEdit *editor) {
        editedId = QString::number(editor->RowId());
        EXPECT_EQ(editor->Panel3->ceReqKeum->value(), 200000);
        enter(editor->Panel3->ceReqKeum, u"250000"_s);
        EXPECT_EQ(editor->BtnESave->text(), u"수정 저장(&A)"_s);
        click(editor->BtnESave);
        saved = !editor->isVisible();
        if (!saved) editor->close();
    });
    const QModelIndex cell = w->Form->GridCarFix->model()->index(row, StatisticsForm::ColReqKeum);
    w->Form->GridCarFix->view()->scrollTo(cell);
    // A double click on the ReqKeum cell opens the editor for that row.
    qz::test::doubleClick(w->Form->GridCarFix->view()->viewport(), w->Form->GridCarFix->view()->visualRect(cell).center());
    qz::test::settle();

    EXPECT_EQ(editedId, QString::number(ids[u"s2"_s]));
    EXPECT_TRUE(saved);
    EXPECT_EQ(shown(), QStringList{u"수정하였습니다."_s});
    EXPECT_EQ(dbRow(ids[u"s2"_s])->ReqKeum, 250000);
    // The statistics grid stays on the row and shows the new amount and sums.
    EXPECT_EQ(w->Form->GridCarFix->currentKey(), QString::number(ids[u"s2"_s]));
    EXPECT_EQ(w->Form->GridCarFix->model()->field(qz::test::rowOfTag(w, u"s2"_s), u"REQKEUM"_s).asMoney(), 250000);
    // The footer sum rises by the 50,000 added, to 705,000.
    EXPECT_EQ(w->Form->GridCarFix->footerText(StatisticsForm::ColReqKeum), u"705,000"_s);
    // So does the daily list of that day.
    EXPECT_EQ(daily->GridCarFix->model()->field(0, u"REQKEUM"_s).asMoney(), 250000);
}

// What the record editor saved reaches the statistics window through the watch on the
// dispatch rows, once: its grid and the client's receivables are read a single time.
TEST_F(FmFixPrintStatementTest, AnEditorsSaveReadsTheStatisticsOnce) {
    const qz::test::WorkWindows windows;
    open();
    party(0, u"대한건설"_s);
    searchMarch();
    const int row = qz::test::rowOfTag(w, u"s2"_s);
    ASSERT_GE(row, 0);
    const QString owedBefore = w->Form->GridCarFix->footerText(StatisticsForm::ColJanKeum);
    ASSERT_FALSE(owedBefore.isEmpty());
    // Each model reset counts as one read of the grid.
    QSignalSpy reads(w->Form->GridCarFix->model(), &QAbstractItemModel::modelReset);
    whenModal<TFmCarRunEdit>([&](TFmCarRunEdit *editor) {
        enter(editor->Panel3->ceReqKeum, u"250000"_s);
        click(editor->BtnESave);
        if (editor->isVisible()) editor->close();
    });
    w->Form->GridCarFix->setCurrentRow(row);
    // Calling the handler directly opens the editor for the current row without a mouse event.
    w->GridCarFixDblClick();
    qz::test::settle();
    EXPECT_EQ(shown(), QStringList{u"수정하였습니다."_s});
    EXPECT_EQ(reads.count(), 1);
    EXPECT_EQ(w->Form->GridCarFix->currentKey(), QString::number(ids[u"s2"_s]));
    const QString owed = w->Form->GridCarFix->footerText(StatisticsForm::ColJanKeum);
    EXPECT_NE(owed, owedBefore);
    // The receivables footer must equal the client's total as computed from the database and
    // formatted as won.
    EXPECT_EQ(owed, qz::db::formatWon(ClientTotalReceivable(conn(), u"대한건설"_s)));

    // Closed without a save: the grid is read again all the same (another PC may have
    // changed rows meanwhile), once, and stands on the row.
    reads.clear();
    whenModal<TFmCarRunEdit>([&](TFmCarRunEdit *editor) { editor->close(); });
    w->GridCarFixDblClick();
    qz::test::settle();
    EXPECT_EQ(reads.count(), 1);
    EXPECT_EQ(w->Form->GridCarFix->currentKey(), QString::number(ids[u"s2"_s]));
}

} // namespace
