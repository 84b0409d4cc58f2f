#include "platform/db/BoundSql.h"
#include "StatisticsOutputs.h"

#include "dispatch/FmPrKiMyeongSe.h"
#include "platform/db/Query.h"
#include "platform/os/Today.h"
#include "platform/report/Output.h"
#include "platform/report/preview/PreviewPages.h"
#include "platform/sheet/SheetOpener.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "app/WindowOpen.h"
#include "support/SamePicture.h"
#include "support/SheetFile.h"
#include "platform/db/key/StatementKey.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using qz::sheet::Opener;
using qz::test::SheetContent;
using qz::test::SheetFile;
using qz::ui::MessageBox;

namespace {

using namespace qz::test;

// The list sheets, the grid's spreadsheet, the statement pictures and spreadsheet and the owner
// sheets of the statistics window, as the user asks for them. Spreadsheets go to the program
// folder's EXCEL folder and are recorded instead of opened.
class FmFixPrintOutputsTest : public StatisticsOutputs {
public:
    void SetUp() override {
        StatisticsOutputs::SetUp();
        app.setIni(u"KELM.INI"_s, u"EXCEL"_s, u"FOLDER"_s, u"EXCEL"_s);
    }

    QString pictures() const { return app.file(u"pdf"_s); }
    QStringList pictureFiles() const { return QDir(pictures()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // The spreadsheet handed to the spreadsheet program last, the `count`th since the test began.
    SheetContent openedSheet(int count = 1) {
        const QStringList opened = Opener::Script::opened();
        EXPECT_EQ(opened.size(), count);
        if (opened.isEmpty()) return {};
        return SheetFile::read(opened.last()).sheet();
    }

    static QString at(const SheetContent &s, int row, int col) { return s.at(row, col).text; }

    Opener::Script opener{true};
};

TEST_F(FmFixPrintOutputsTest, PeriodSheetPrintsTheSearchInTheGridsOrder) {
    open();
    PreviewScript previews;
    party(0, u"대한건설"_s);
    searchMarch();
    w->SortByStartDay(true);
    click(w->Form->BtnPrint);
    EXPECT_EQ(shown(), QStringList());
    const Document doc = takePreview();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.textsNamed(u"TitleLB"), QStringList{u"대한중기(주) 배차 현황"_s});
    EXPECT_EQ(doc.textsNamed(u"StartDay"), list({u"2024-03-15", u"2024-03-05", u"2024-03-02"}));
    EXPECT_TRUE(doc.textsNamed(u"QrLbGiGan").isEmpty());
    EXPECT_EQ(doc.textsNamed(u"RowCount"), QStringList{u"3건"_s});
    EXPECT_EQ(doc.textsNamed(u"SumReqKeum"), QStringList{u"355,000"_s});
    EXPECT_FALSE(w->Form->Panel1->isVisible());

    party(0, u"없는건설"_s);
    click(w->Form->BtnPrint);
    EXPECT_EQ(shown(), QStringList{u"등록된 자료가 없습니다."_s});
    EXPECT_TRUE(takePreview().isEmpty());
    EXPECT_FALSE(w->Form->Panel1->isVisible());
}

// Without the script the real preview comes up: it lays out the list as it shows it (the job,
// not a document laid out before), with the page count once counted, and closes back to the
// window.
TEST_F(FmFixPrintOutputsTest, PeriodSheetOpensInThePreviewThatLaysOutWhatItShows) {
    open();
    party(0, u"대한건설"_s);
    searchMarch();
    w->SortByStartDay(true);
    bool laidOutAsShown = false;
    QString count;
    QStringList days;
    whenModal<qz::report::PreviewDialog>([&](qz::report::PreviewDialog *dialog) {
        laidOutAsShown = dialog->pages().document() == nullptr;
        QElapsedTimer clock;
        clock.start();
        while (!dialog->pages().countDone() && clock.elapsed() < 10000) QCoreApplication::processEvents();
        count = dialog->findChild<QLabel *>(u"pageCount"_s)->text().trimmed();
        if (const qz::report::Page *page = dialog->pages().page(1)) days = page->textsNamed(u"StartDay");
        dialog->reject();
    });
    click(w->Form->BtnPrint);
    EXPECT_TRUE(laidOutAsShown);
    EXPECT_EQ(count, u"/ 1"_s);
    EXPECT_EQ(days, list({u"2024-03-15", u"2024-03-05", u"2024-03-02"}));
    EXPECT_EQ(shown(), QStringList());
    EXPECT_FALSE(w->Form->Panel1->isVisible());
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(FmFixPrintOutputsTest, JobSiteSheetGroupsTheSitesOfTheSearch) {
    add(u"nosite", u"2024-03-20", u"대한건설", u"", u"25톤", u"", 7000, 0);
    add(u"blank", u"2024-03-21", u"대한건설", u"", u"25톤", u"수원 현장 ", 9000, 0);
    open();
    PreviewScript previews;
    typeDate(w->Form->DeGiGan1, u"2024-03-01"_s);
    typeDate(w->Form->DeGiGan2, u"2024-03-31"_s);
    party(0, u"대한건설"_s);
    click(w->Form->btnJobSpot);
    Document doc = takePreview();
    EXPECT_EQ(doc.textsNamed(u"QrLbGiGan"), QStringList{u"대한건설 현장"_s});
    // Rows without a site are left out; "수원 현장 " is the same site as "수원 현장".
    EXPECT_EQ(doc.textsNamed(u"StartDay"), list({u"2024-03-05", u"2024-03-21", u"2024-03-02", u"2024-03-15"}));
    EXPECT_EQ(doc.textsNamed(u"SubReqKeum"), list({u"209,000", u"155,000"}));
    EXPECT_EQ(doc.textsNamed(u"TotalReqKeum"), QStringList{u"364,000"_s});

    party(0, QString());
    click(w->Form->btnJobSpot);
    doc = takePreview();
    EXPECT_TRUE(doc.textsNamed(u"QrLbGiGan").isEmpty());
    EXPECT_EQ(doc.textsNamed(u"SubLabel").size(), 2);
}

TEST_F(FmFixPrintOutputsTest, GridExportWritesEveryColumnWithItsTotalUnderIt) {
    exec(u"update CarMile set Bigo=:P1, CVat=0 where JobDetail='s2'"_s, {u" 첫 줄\r\n둘째 줄 "_s});
    open();
    click(w->Form->BtnExcel);
    EXPECT_EQ(shown(), QStringList{u"자료를 먼저 호출하세요."_s});
    MessageBox::Script::clear();
    party(0, u"없는건설"_s);
    searchMarch();
    click(w->Form->BtnExcel);
    EXPECT_EQ(shown(), QStringList{u"등록된 자료가 없습니다."_s});
    EXPECT_TRUE(Opener::Script::opened().isEmpty());
    MessageBox::Script::clear();

    // The client's receivable shows in the last column's footer; the user moved "청구금액" to
    // the end and "세액" before "차량번호".
    party(0, u"대한건설"_s);
    searchMarch();
    QHeaderView *header = w->Form->GridCarFix->view()->horizontalHeader();
    header->moveSection(header->visualIndex(StatisticsForm::ColReqKeum), header->count() - 1);
    header->moveSection(header->visualIndex(StatisticsForm::ColVatKeum), header->visualIndex(6));
    click(w->Form->BtnExcel);
    EXPECT_EQ(shown(), QStringList());
    const SheetContent s = openedSheet();
    EXPECT_EQ(s.name, u"배차자료"_s);
    EXPECT_EQ(at(s, 1, 7), u"배차리스트"_s);
    QStringList titles;
    for (int c = 1; c <= 24; ++c) titles << at(s, 3, c);
    ASSERT_EQ(titles.size(), 24);
    const int req = int(titles.indexOf(u"청구금액"_s)) + 1, vat = int(titles.indexOf(u"세액"_s)) + 1,
              tick = int(titles.indexOf(u"부가세"_s)) + 1, memo = int(titles.indexOf(u"메모"_s)) + 1,
              total = int(titles.indexOf(u"총미수금"_s)) + 1, pay = int(titles.indexOf(u"지급금액"_s)) + 1;
    EXPECT_EQ(req, 24);
    EXPECT_EQ(vat, int(titles.indexOf(u"차량번호"_s)));
    EXPECT_EQ(titles.first(), u"배차일자"_s);
    EXPECT_EQ(s.columnFormats.at(req), u"#,##0"_s);
    EXPECT_EQ(s.columnFormats.at(1), u"@"_s);

    // Rows 4 to 6, in the grid's order; the total row under them.
    EXPECT_EQ(at(s, 4, 1), u"2024-03-02"_s);
    EXPECT_EQ(s.at(5, req).number(), 200000);
    EXPECT_TRUE(s.at(5, req).isNumber());
    EXPECT_EQ(at(s, 4, tick), u"√"_s);
    EXPECT_EQ(at(s, 5, tick), QString());
    EXPECT_EQ(at(s, 5, memo), u"첫 줄 둘째 줄"_s);
    EXPECT_EQ(at(s, 5, total), QString());
    EXPECT_EQ(at(s, 7, 1), u"   합 계 "_s);
    EXPECT_EQ(s.at(7, req).number(), 355000);
    EXPECT_EQ(s.at(7, vat).number(), 10000 + 20000 + 5500);
    EXPECT_EQ(s.at(7, pay).number(), 80000 + 150000 + 40000);
    // The receivable of the client over every date, as the footer shows it.
    EXPECT_EQ(s.at(7, total).number(), 1000 + 100 + 355000 + 35500);
    EXPECT_EQ(s.lastRow(), 7);
}

TEST_F(FmFixPrintOutputsTest, HiddenTotalReceivableColumnIsStillWritten) {
    open();
    searchMarch();
    ASSERT_TRUE(w->Form->GridCarFix->isColumnHidden(StatisticsForm::ColJanKeum));
    click(w->Form->BtnExcel);
    const SheetContent s = openedSheet();
    EXPECT_EQ(at(s, 3, 24), u"총미수금"_s);
    EXPECT_EQ(at(s, 8, 1), u"   합 계 "_s);
    EXPECT_FALSE(s.has(8, 24) && !at(s, 8, 24).isEmpty());
    EXPECT_EQ(s.at(8, 9).number(), 655000);
}

TEST_F(FmFixPrintOutputsTest, ExpenseKindsQueryTheCostsAndHandThemToTheExpenseReport) {
    exec(u"insert into Car (CarNo, CarKuBun) values ('경기12가3456', '회사')"_s);
    exec(u"insert into CarFee (WorkDay, CarNo, FeeList, Fee, UserNo) values ('2024-03-03', '경기12가3456', '주차비', 5000, 'A1')"_s);
    exec(u"insert into CarFee (WorkDay, CarNo, FeeList, Fee, UserNo) values ('2024-03-04', '경기12가3456', '통행료', 3000, 'A1')"_s);
    open();
    w->SetRgPrintItemIndex(3);
    EXPECT_EQ(w->Form->CheckBox1->text(), u"기타경비"_s);
    EXPECT_FALSE(w->Form->BtnPicture->isEnabled());
    typeDate(w->Form->DeGiGan1, u"2024-03-01"_s);
    typeDate(w->Form->DeGiGan2, u"2024-03-31"_s);

    toggle(w->Form->CheckBox1);
    click(w->Form->BtnPrint);
    EXPECT_EQ(shown(), QStringList{u"기타경비를 입력하세요!\r\r기타경비로 검색하지 않을려면 체크를 해제시켜 주세요."_s});
    MessageBox::Script::clear();
    type(w->Form->EdCarUser, u"없는항목"_s);
    click(w->Form->BtnPrint);
    EXPECT_EQ(shown(), QStringList{u"등록된 자료가 없습니다."_s});
    MessageBox::Script::clear();

    // Without a main window no expense report is registered: the user is told it cannot be opened,
    // not that it is still being made.
    type(w->Form->EdCarUser, u"주차"_s);
    click(w->Form->BtnPrint);
    EXPECT_EQ(shown(), QStringList{u"\"차량 기타경비 현황\" 출력 화면을 열 수 없습니다."_s});
    MessageBox::Script::clear();

    qz::app::WindowArgs asked;
    qz::app::RegisterWindow(u"TFmPrCarFee"_s, [&](const qz::app::WindowArgs &args) { asked = args; });
    // By vehicle; the item still applies with every vehicle searched.
    w->SetRgPrintItemIndex(4);
    ASSERT_TRUE(w->Form->CheckBox1->isChecked());
    ASSERT_EQ(w->Form->EdCarUser->text(), u"주차"_s);
    click(w->Form->BtnPrint);
    qz::app::UnregisterWindows();
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(asked.value(u"period"_s).toString(), u"기간 : 2024-03-01 ~ 2024-03-31"_s);
    EXPECT_EQ(asked.value(u"car"_s).toString(), u"차량 : 전체"_s);
    EXPECT_EQ(asked.value(u"group"_s).toString(), u"CarNo"_s);
    qz::db::Query q(conn());
    asked.value(u"search"_s).value<qz::db::BoundSql>().applyTo(q);
    q.open();
    ASSERT_EQ(q.rowCount(), 1);
    EXPECT_EQ(q.field(u"FEELIST"_s).asText(), u"주차비"_s);
}

TEST_F(FmFixPrintOutputsTest, StatementPicturesAreOneFilePerPageInTheProgramsFolder) {
    open();
    searchMarch();
    // A search that finds nothing writes nothing and says nothing of pictures.
    party(0, u"없는건설"_s);
    click(w->Form->RxSpeedButton1);
    EXPECT_EQ(shown(), QStringList{u"등록된 자료가 없습니다."_s});
    EXPECT_FALSE(w->Form->JpgDisplay->isVisible());
    MessageBox::Script::clear();

    party(0, u"대한건설"_s);
    ASSERT_FALSE(QFileInfo::exists(pictures()));
    click(w->Form->RxSpeedButton1);
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(pictureFiles(), QStringList{u"대한건설00001.JPG"_s});
    QImageReader reader(QDir(pictures()).filePath(u"대한건설00001.JPG"_s));
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(794, 1123));
    // The notice comes after the pages were written and says where they are.
    EXPECT_TRUE(w->Form->JpgDisplay->isVisible());
    EXPECT_TRUE(w->Form->Label8->text().contains(QDir::toNativeSeparators(pictures())));
    EXPECT_TRUE(w->Form->Label8->text().contains(u"1장"_s));
    EXPECT_TRUE(w->Form->Timer1->isActive());
    w->Form->Timer1Timer();
    EXPECT_FALSE(w->Form->JpgDisplay->isVisible());

    // The issue date left empty is today's on the page, and the field is empty again: the page
    // is the statement laid out with today's date.
    EXPECT_TRUE(w->Form->deMyeongSe->isEmpty());
    StatementInputs in = w->Form->CurrentStatementInputs();
    in.issueDate = qz::os::today();
    qz::db::Query rows(conn(), qz::db::kStatementKey, u"select * from CarMile where EnterName='대한건설' and StartDay>='2024-03-01' order by StartDay, ID"_s);
    rows.open();
    qz::report::QueryRows source(rows);
    QTemporaryDir expected;
    ASSERT_TRUE(writeJpegPages(LayoutStatement(conn(), StatementOf::SearchResult, in, source), expected.filePath(u"x"_s)).ok);
    const QImage mine(QDir(pictures()).filePath(u"대한건설00001.JPG"_s)), theirs(expected.filePath(u"x00001.JPG"_s));
    ASSERT_FALSE(mine.isNull() || theirs.isNull());
    EXPECT_TRUE(samePicture(mine, theirs));
}

TEST_F(FmFixPrintOutputsTest, APictureSetReplacesTheEarlierOneWholeOrNotAtAll) {
    ASSERT_TRUE(QDir().mkpath(pictures()));
    const auto writeOld = [this](const QString &name) {
        QFile f(QDir(pictures()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    };
    // An earlier, longer set of this client, and pages of other clients.
    for (const QString &n : {u"대한건설00001.JPG"_s, u"대한건설00002.JPG"_s, u"대한건설00003.JPG"_s, u"동해토건00002.JPG"_s,
                             u"대한건설100002.JPG"_s})
        writeOld(n);
    open();
    searchMarch();
    party(0, u"  대한건설  "_s);   // the name is trimmed
    click(w->Form->RxSpeedButton1);
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(pictureFiles(), (QStringList{u"대한건설00001.JPG"_s, u"대한건설100002.JPG"_s, u"동해토건00002.JPG"_s}));
    EXPECT_GT(QFileInfo(QDir(pictures()).filePath(u"대한건설00001.JPG"_s)).size(), 1000);

    // A page that cannot be put in place: the earlier set stays, the user reads which file.
    party(0, u"동해토건"_s);
    ASSERT_TRUE(QDir().mkpath(QDir(pictures()).filePath(u"동해토건00001.JPG"_s)));
    MessageBox::Script::clear();
    click(w->Form->RxSpeedButton1);
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_EQ(MessageBox::Script::shown()[0].kind, MessageBox::Kind::Error);
    EXPECT_TRUE(shown()[0].contains(QDir::toNativeSeparators(QDir(pictures()).filePath(u"동해토건00001.JPG"_s))));
    EXPECT_FALSE(w->Form->JpgDisplay->isVisible());
    QFile kept(QDir(pictures()).filePath(u"동해토건00002.JPG"_s));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(pictures()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4);
}

TEST_F(FmFixPrintOutputsTest, TickedRowsPicturesKeepATypedPathInsideTheFolder) {
    open();
    searchMarch();
    click(w->Form->RxSpeedButton2);
    EXPECT_EQ(shown(), QStringList{u"선택된 자료가 없습니다. 거래명세서 출력할 자료를 체크해주세요."_s});
    MessageBox::Script::clear();
    tickRows({u"s1"_s, u"s3"_s});
    party(0, u"../../밖/거래처"_s);
    click(w->Form->RxSpeedButton2);
    EXPECT_EQ(shown(), QStringList());
    const QStringList files = pictureFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(u"______밖_거래처~"_s)) << files[0].toStdString();
    EXPECT_TRUE(files[0].endsWith(u"00001.JPG"_s));
    EXPECT_FALSE(QFileInfo::exists(app.file(u"밖"_s)));
    // The notice stands beside "선택자료 거래명세서" and says where the pages went.
    EXPECT_TRUE(w->Form->JpgDisplay->isVisible());
    EXPECT_EQ(w->Form->JpgDisplay->y(), 246);
    EXPECT_TRUE(w->Form->Label8->text().contains(QDir::toNativeSeparators(pictures()))) << w->Form->Label8->text().toStdString();
    EXPECT_TRUE(w->Form->Label8->text().contains(u"1장"_s));
    EXPECT_EQ(w->Form->GridCarFix->currentKey(), QString::number(ids[u"s3"_s]));
}

TEST_F(FmFixPrintOutputsTest, StatementSpreadsheetTakesTodayAndLetsTheFieldGo) {
    open();
    searchMarch();
    party(0, QString());
    click(w->Form->RxSpeedButton3);
    EXPECT_EQ(shown(), QStringList{u"거래처명을 입력하세요"_s});
    EXPECT_TRUE(Opener::Script::opened().isEmpty());
    MessageBox::Script::clear();

    party(1, u"협력중기"_s);
    click(w->Form->RxSpeedButton3);
    EXPECT_EQ(shown(), QStringList());
    const SheetContent s = openedSheet();
    EXPECT_EQ(s.name, u"거래명세서"_s);
    EXPECT_EQ(at(s, 4, 2), today());
    EXPECT_EQ(at(s, 6, 2), u"협력중기    귀하"_s);
    EXPECT_EQ(at(s, 5, 7), u"대한중기(주)"_s);
    // The partner's payable amounts with their VAT: 370,000 + 37,000.
    EXPECT_EQ(at(s, 9, 1), u"     합계금액(공급가액+세액)              사십만칠천원整 ( ￦ 407,000 )"_s);
    EXPECT_EQ(at(s, 11, 1), u"2024-03-02"_s);
    EXPECT_EQ(s.at(11, 7).number(), 80000);
    EXPECT_EQ(s.at(14, 7).number(), 370000);
    EXPECT_TRUE(w->Form->deMyeongSe->isEmpty());
    // Nothing of it stays behind in the export folder but the file.
    EXPECT_EQ(QDir(app.file(u"EXCEL"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);

    // The option to leave the remarks out counts only as the exact "YES".
    exec(u"update CarMile set SmBigo='야간' where JobDetail='s1'"_s);
    const std::pair<const char16_t *, const char16_t *> options[] = {{u"yes", u"야간"}, {u"YES", u""}};
    int files = 1;
    for (const auto &[option, remark] : options) {
        app.setIni(u"KELM.INI"_s, u"VESK"_s, u"BIGOSHOW"_s, QString::fromUtf16(option));
        click(w->Form->RxSpeedButton3);
        const SheetContent again = openedSheet(++files);
        EXPECT_EQ(at(again, 10, 9), u"비고"_s);
        EXPECT_EQ(at(again, 11, 9), QString::fromUtf16(remark)) << QString::fromUtf16(option).toStdString();
    }
}

TEST_F(FmFixPrintOutputsTest, OwnerSheetsNameTheVehicleAsTyped) {
    add(u"s5", u"2024-03-20", u"대한건설", u"", u"25톤", u"판교 현장", 10000, -1000);
    exec(u"update CarMile set CarNo='서울34나5678', SmBigo='야간' where JobDetail='s5'"_s);
    open();
    typeDate(w->Form->DeGiGan1, u"2024-03-01"_s);
    typeDate(w->Form->DeGiGan2, u"2024-03-31"_s);
    click(w->Form->RgCar->item(1));
    type(w->Form->EdCarNo, u" 서울34나5678 "_s);
    click(w->Form->BtnSearch);
    EXPECT_EQ(shown(), QStringList());
    SheetContent s = openedSheet();
    EXPECT_EQ(s.name, u"개인배차"_s);
    EXPECT_EQ(at(s, 1, 1), u" 서울34나5678  배차현황"_s);
    EXPECT_EQ(at(s, 3, 1), u" 합계금액              원整 ( ￦ 0 )"_s);
    EXPECT_EQ(at(s, 5, 9), u"야간"_s);
    EXPECT_EQ(s.at(6, 8).number(), -1000);

    click(w->Form->RgCar->item(0));
    click(w->Form->RxSpeedButton4);
    s = openedSheet(2);
    EXPECT_EQ(at(s, 1, 1), u"배차현황"_s);
    EXPECT_EQ(s.lastRow(), 10);   // five rows from row 5, the totals under them
    EXPECT_EQ(at(s, 4, 9), u"세액"_s);
    EXPECT_EQ(s.at(10, 8).number(), 80000 + 150000 + 250000 + 40000 - 1000);
}

// ---- outputs whose controls stay hidden ----

// "실적신고": one row per month, client and vehicle under two heading rows; the client's number
// from the register (a name with an apostrophe found all the same), sums below 0 written 0 and
// the tax added to the others while "Vat 별도" is ticked.
TEST_F(FmFixPrintOutputsTest, PerformanceReportSumsEachMonthClientAndVehicle) {
    exec(u"update Business set SaupJaNo='606-86-12346' where CarNo='대한건설'"_s);
    exec(u"insert into Business (CarNo, CustNo, SaupJaNo) values ('O''Neil 건설', '2024-01-01-00003', '220-81-62517')"_s);
    add(u"on", u"2024-03-20", u"O'Neil 건설", u"", u"25톤", u"판교 현장", 7000, 5000);
    // A second vehicle of 동해토건 whose sums are below 0.
    add(u"neg", u"2024-03-22", u"동해토건", u"", u"25톤", u"판교 현장", -5000, -1000);
    exec(u"update CarMile set CarNo='서울1가1' where JobDetail='neg'"_s);
    open();
    ASSERT_TRUE(w->Form->btnTax->isHidden());
    typeDate(w->Form->DeGiGan1, u"2024-03-01"_s);
    typeDate(w->Form->DeGiGan2, u"2024-03-31"_s);

    const struct {
        bool vatApart;
        qint64 onBilled, onPaid, daehanBilled, daehanPaid, donghaeBilled, donghaePaid;
    } cases[] = {
        {true, 7700, 5500, 390500, 297000, 330000, 275000},
        {false, 7000, 5000, 355000, 270000, 300000, 250000},
    };
    int sheets = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.vatApart);
        if (w->Form->CbVat->isChecked() != c.vatApart) toggle(w->Form->CbVat);
        w->Form->btnTax->click();
        EXPECT_EQ(shown(), QStringList());
        const SheetContent s = openedSheet(++sheets);
        EXPECT_EQ(s.name, u"실적신고"_s);
        EXPECT_EQ(at(s, 1, 1), u"운송의뢰자 정보(2)"_s);
        EXPECT_EQ(at(s, 1, 3), u"계약정보(5)"_s);
        EXPECT_EQ(at(s, 1, 8), u"배차정보(4)"_s);
        EXPECT_EQ(at(s, 1, 12), u"위탁계약정보(4)"_s);
        const QStringList headings = list({u"사업자등록번호", u"의뢰자구분", u"계약고유번호", u"계약년월", u"계약금액",
                                           u"이사화물/동일항만내 이송", u"타운송수단 이용여부", u"차량등록번호", u"운송완료년월",
                                           u"배차횟수", u"운송료", u"사업자등록번호", u"위탁계약년월", u"위탁계약금액",
                                           u"화물정보망이용여부"});
        for (int col = 1; col <= 15; ++col) {
            EXPECT_EQ(at(s, 2, col), headings[col - 1]) << col;
            const bool number = col == 2 || col == 3 || col == 5 || col == 6 || col == 7 || col == 10 || col == 11;
            EXPECT_EQ(s.columnFormats.at(col), number ? u"#,##0"_s : u"@"_s) << col;
        }
        // By month, client and vehicle.
        const struct {
            const char16_t *number, *car;
            qint64 billed, count, paid;
        } rows[] = {
            {u"220-81-62517", u"경기12가3456", c.onBilled, 1, c.onPaid},
            {u"606-86-12346", u"경기12가3456", c.daehanBilled, 3, c.daehanPaid},
            {u"", u"경기12가3456", c.donghaeBilled, 1, c.donghaePaid},
            {u"", u"서울1가1", 0, 1, 0},
        };
        for (int i = 0; i < int(std::size(rows)); ++i) {
            const int r = 3 + i;
            SCOPED_TRACE(r);
            EXPECT_EQ(at(s, r, 1), QString::fromUtf16(rows[i].number));
            EXPECT_FALSE(s.has(r, 2) || s.has(r, 3));
            EXPECT_EQ(at(s, r, 4), u"2024-03"_s);
            EXPECT_EQ(s.at(r, 5).number(), double(rows[i].billed));
            EXPECT_EQ(s.at(r, 6).number(), 1);
            EXPECT_EQ(s.at(r, 7).number(), 1);
            EXPECT_EQ(at(s, r, 8), QString::fromUtf16(rows[i].car));
            EXPECT_EQ(at(s, r, 9), u"2024-03"_s);
            EXPECT_EQ(s.at(r, 10).number(), double(rows[i].count));
            EXPECT_EQ(s.at(r, 11).number(), double(rows[i].paid));
            for (int col = 12; col <= 15; ++col) EXPECT_FALSE(s.has(r, col)) << col;
        }
        EXPECT_EQ(s.lastRow(), 6);
    }
    // Nothing the window hides came into view.
    EXPECT_TRUE(w->Form->btnTax->isHidden());
    EXPECT_FALSE(w->Form->PageControl1->isTabVisible(1));
    EXPECT_FALSE(w->Form->PageControl1->isTabVisible(2));
}

// The payment-date tab: the remittance sheet of the rows paid in its period, printed and as a
// spreadsheet with the total row; the bank details come from the rows.
TEST_F(FmFixPrintOutputsTest, PaymentDateTabPrintsAndExportsTheRemittances) {
    exec(u"update CarMile set PayDay='2024-03-10', Bank='국민은행', AccNo='123-456-789', Name='김차주' where JobDetail='s1'"_s);
    exec(u"update CarMile set PayDay='2024-03-12', Bank='신한은행', AccNo='110-22-333', Name='이차주' where JobDetail='s2'"_s);
    exec(u"update CarMile set PayDay='2024-04-01' where JobDetail='s3'"_s);
    add(u"back", u"2024-02-25", u"대한건설", u"", u"25톤", u"판교 현장", 0, -30000);   // a payment taken back
    exec(u"update CarMile set PayDay='2024-03-15', Bank='우리은행', AccNo='1002-3', Name='박차주' where JobDetail='back'"_s);
    open();
    PreviewScript previews;
    w->Form->PageControl1->setCurrentIndex(1);
    ASSERT_EQ(w->Form->SelectedPeriod(), PeriodOf::PayDay);
    w->Form->DePayGiGan1->setDateText(u"2024-03-01"_s);
    w->Form->DePayGiGan2->setDateText(u"2024-03-31"_s);

    click(w->Form->BtnPrint);
    EXPECT_EQ(shown(), QStringList());
    const Document doc = takePreview();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.title, u"일일 송금 내역서"_s);
    EXPECT_EQ(doc.textsNamed(u"PayDay"), list({u"2024-03-10", u"2024-03-12", u"2024-03-15"}));
    EXPECT_EQ(doc.textsNamed(u"Bank"), list({u"국민은행", u"신한은행", u"우리은행"}));
    EXPECT_EQ(doc.textsNamed(u"Name"), list({u"김차주", u"이차주", u"박차주"}));
    EXPECT_EQ(doc.textsNamed(u"PayKeum"), list({u"80,000", u"150,000", u"-30,000"}));
    EXPECT_EQ(doc.textsNamed(u"ChulGeum"), QStringList(3, u"대한중기(주)"_s));
    EXPECT_EQ(doc.textsNamed(u"SumPayKeum"), QStringList{u"200,000"_s});

    click(w->Form->BtnExcel);
    EXPECT_EQ(shown(), QStringList());
    const SheetContent s = openedSheet();
    EXPECT_EQ(s.name, u"송금내역서"_s);
    EXPECT_EQ(at(s, 1, 4), u"일일 송금 내역서"_s);
    const QStringList headings = list({u"지급일자", u"차량번호", u"은행", u"계좌번호", u"이름", u"금액", u"출금계좌"});
    for (int col = 1; col <= 7; ++col) {
        EXPECT_EQ(at(s, 3, col), headings[col - 1]);
        EXPECT_EQ(s.columnFormats.at(col), col == 6 ? u"#,##0"_s : u"@"_s) << col;
    }
    const QStringList row4 = list({u"2024-03-10", u"경기12가3456", u"국민은행", u"123-456-789", u"김차주"});
    for (int col = 1; col <= 5; ++col) EXPECT_EQ(at(s, 4, col), row4[col - 1]) << col;
    EXPECT_EQ(s.at(4, 6).number(), 80000);
    EXPECT_EQ(at(s, 4, 7), u"대한중기(주)"_s);
    EXPECT_EQ(s.at(6, 6).number(), -30000);
    EXPECT_EQ(at(s, 7, 1), u"     계   "_s);
    EXPECT_EQ(s.at(7, 6).number(), 200000);
    EXPECT_EQ(s.lastRow(), 7);
    EXPECT_FALSE(w->Form->PageControl1->isTabVisible(1));
}

// The billing-date tab: the period list of the rows billed in its period, headed "청구일자",
// in the order of the other lists (the dispatch day), whatever order they were billed in.
TEST_F(FmFixPrintOutputsTest, BillingDateTabPrintsTheBillingList) {
    exec(u"update CarMile set ReqDay='2024-03-31' where JobDetail='s1'"_s);
    exec(u"update CarMile set ReqDay='2024-03-03' where JobDetail='old'"_s);
    exec(u"update CarMile set ReqDay='2024-04-02' where JobDetail='s2'"_s);
    exec(u"update CarMile set ReqDay='2024-03-04' where JobDetail='s3'"_s);
    open();
    PreviewScript previews;
    w->Form->PageControl1->setCurrentIndex(2);
    w->Form->DeReqGiGan1->setDateText(u"2024-03-01"_s);
    w->Form->DeReqGiGan2->setDateText(u"2024-03-31"_s);
    click(w->Form->BtnPrint);
    EXPECT_EQ(shown(), QStringList());
    const Document doc = takePreview();
    EXPECT_EQ(doc.textsNamed(u"TitleLB"), QStringList{u"대한중기(주) 청구 현황"_s});
    EXPECT_EQ(doc.pages[0].textsNamed(u"QRLabel13"), QStringList{u"청구일자"_s});
    // The date column shows the billing day; the rows stand in dispatch-day order.
    EXPECT_EQ(doc.textsNamed(u"StartDay"), list({u"2024-03-03", u"2024-03-31", u"2024-03-04"}));
    EXPECT_EQ(doc.textsNamed(u"SumReqKeum"), QStringList{u"401,000"_s});
    EXPECT_FALSE(w->Form->PageControl1->isTabVisible(2));

    // A wrong date of that tab is refused as the shown tab's would be.
    w->Form->DeReqGiGan2->setDateText(u"2024-13-01"_s);
    click(w->Form->BtnPrint);
    EXPECT_EQ(shown(), QStringList{u"날짜를 바르게 입력하세요"_s});
    EXPECT_TRUE(takePreview().isEmpty());
}

} // namespace
