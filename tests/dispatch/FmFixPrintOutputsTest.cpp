#include "StatisticsOutputs.h"

#include "dispatch/FmPrKiMyeongSe.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/sheet/SheetOpener.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "app/WindowOpen.h"
#include "support/SheetFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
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
    click(w->BtnPrint);
    EXPECT_EQ(shown(), QStringList());
    const Document doc = takePreview();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.textsNamed(u"TitleLB"), QStringList{u"대한중기(주) 배차 현황"_s});
    EXPECT_EQ(doc.textsNamed(u"StartDay"), list({u"2024-03-15", u"2024-03-05", u"2024-03-02"}));
    EXPECT_TRUE(doc.textsNamed(u"QrLbGiGan").isEmpty());
    EXPECT_EQ(doc.textsNamed(u"RowCount"), QStringList{u"3건"_s});
    EXPECT_EQ(doc.textsNamed(u"SumReqKeum"), QStringList{u"355,000"_s});
    EXPECT_FALSE(w->Panel1->isVisible());

    party(0, u"없는건설"_s);
    click(w->BtnPrint);
    EXPECT_EQ(shown(), QStringList{u"등록된 자료가 없습니다."_s});
    EXPECT_TRUE(takePreview().isEmpty());
    EXPECT_FALSE(w->Panel1->isVisible());
}

TEST_F(FmFixPrintOutputsTest, JobSiteSheetGroupsTheSitesOfTheSearch) {
    add(u"nosite", u"2024-03-20", u"대한건설", u"", u"25톤", u"", 7000, 0);
    add(u"blank", u"2024-03-21", u"대한건설", u"", u"25톤", u"수원 현장 ", 9000, 0);
    open();
    PreviewScript previews;
    typeDate(w->DeGiGan1, u"2024-03-01"_s);
    typeDate(w->DeGiGan2, u"2024-03-31"_s);
    party(0, u"대한건설"_s);
    click(w->btnJobSpot);
    Document doc = takePreview();
    EXPECT_EQ(doc.textsNamed(u"QrLbGiGan"), QStringList{u"대한건설 현장"_s});
    // Rows without a site are left out; "수원 현장 " is the same site as "수원 현장".
    EXPECT_EQ(doc.textsNamed(u"StartDay"), list({u"2024-03-05", u"2024-03-21", u"2024-03-02", u"2024-03-15"}));
    EXPECT_EQ(doc.textsNamed(u"SubReqKeum"), list({u"209,000", u"155,000"}));
    EXPECT_EQ(doc.textsNamed(u"TotalReqKeum"), QStringList{u"364,000"_s});

    party(0, QString());
    click(w->btnJobSpot);
    doc = takePreview();
    EXPECT_TRUE(doc.textsNamed(u"QrLbGiGan").isEmpty());
    EXPECT_EQ(doc.textsNamed(u"SubLabel").size(), 2);
}

TEST_F(FmFixPrintOutputsTest, GridExportWritesEveryColumnWithItsTotalUnderIt) {
    exec(u"update CarMile set Bigo=:P1, CVat=0 where JobDetail='s2'"_s, {u" 첫 줄\r\n둘째 줄 "_s});
    open();
    click(w->BtnExcel);
    EXPECT_EQ(shown(), QStringList{u"자료를 먼저 호출하세요."_s});
    MessageBox::Script::clear();
    party(0, u"없는건설"_s);
    searchMarch();
    click(w->BtnExcel);
    EXPECT_EQ(shown(), QStringList{u"등록된 자료가 없습니다."_s});
    EXPECT_TRUE(Opener::Script::opened().isEmpty());
    MessageBox::Script::clear();

    // The client's receivable shows in the last column's footer; the user moved "청구금액" to
    // the end and "세액" before "차량번호".
    party(0, u"대한건설"_s);
    searchMarch();
    QHeaderView *header = w->GridCarFix->view()->horizontalHeader();
    header->moveSection(header->visualIndex(TFmFixPrint::ColReqKeum), header->count() - 1);
    header->moveSection(header->visualIndex(TFmFixPrint::ColVatKeum), header->visualIndex(6));
    click(w->BtnExcel);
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
    ASSERT_TRUE(w->GridCarFix->isColumnHidden(TFmFixPrint::ColJanKeum));
    click(w->BtnExcel);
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
    EXPECT_EQ(w->CheckBox1->text(), u"기타경비"_s);
    EXPECT_FALSE(w->BtnPicture->isEnabled());
    typeDate(w->DeGiGan1, u"2024-03-01"_s);
    typeDate(w->DeGiGan2, u"2024-03-31"_s);

    toggle(w->CheckBox1);
    click(w->BtnPrint);
    EXPECT_EQ(shown(), QStringList{u"기타경비를 입력하세요!\r\r기타경비로 검색하지 않을려면 체크를 해제시켜 주세요."_s});
    MessageBox::Script::clear();
    type(w->EdCarUser, u"없는항목"_s);
    click(w->BtnPrint);
    EXPECT_EQ(shown(), QStringList{u"등록된 자료가 없습니다."_s});
    MessageBox::Script::clear();

    // Without a main window no expense report is registered: the user is told it is being prepared.
    type(w->EdCarUser, u"주차"_s);
    click(w->BtnPrint);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains(u"준비중"_s));
    MessageBox::Script::clear();

    qz::app::WindowArgs asked;
    qz::app::RegisterWindow(u"TFmPrCarFee"_s, [&](const qz::app::WindowArgs &args) { asked = args; });
    // By vehicle; the item still applies with every vehicle searched.
    w->SetRgPrintItemIndex(4);
    ASSERT_TRUE(w->CheckBox1->isChecked());
    ASSERT_EQ(w->EdCarUser->text(), u"주차"_s);
    click(w->BtnPrint);
    qz::app::UnregisterWindows();
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(asked.value(u"period"_s).toString(), u"기간 : 2024-03-01 ~ 2024-03-31"_s);
    EXPECT_EQ(asked.value(u"car"_s).toString(), u"차량 : 전체"_s);
    EXPECT_EQ(asked.value(u"group"_s).toString(), u"CarNo"_s);
    qz::db::Query q(conn(), asked.value(u"sql"_s).toString());
    const QVariantMap params = asked.value(u"params"_s).toMap();
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value().toString());
    q.open();
    ASSERT_EQ(q.rowCount(), 1);
    EXPECT_EQ(q.field(u"FEELIST"_s).asText(), u"주차비"_s);
}

TEST_F(FmFixPrintOutputsTest, StatementPicturesAreOneFilePerPageInTheProgramsFolder) {
    open();
    searchMarch();
    // A search that finds nothing writes nothing and says nothing of pictures.
    party(0, u"없는건설"_s);
    click(w->RxSpeedButton1);
    EXPECT_EQ(shown(), QStringList{u"등록된 자료가 없습니다."_s});
    EXPECT_FALSE(w->JpgDisplay->isVisible());
    MessageBox::Script::clear();

    party(0, u"대한건설"_s);
    ASSERT_FALSE(QFileInfo::exists(pictures()));
    click(w->RxSpeedButton1);
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(pictureFiles(), QStringList{u"대한건설00001.JPG"_s});
    QImageReader reader(QDir(pictures()).filePath(u"대한건설00001.JPG"_s));
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(794, 1123));
    // The notice comes after the pages were written and says where they are.
    EXPECT_TRUE(w->JpgDisplay->isVisible());
    EXPECT_TRUE(w->Label8->text().contains(QDir::toNativeSeparators(pictures())));
    EXPECT_TRUE(w->Label8->text().contains(u"1장"_s));
    EXPECT_TRUE(w->Timer1->isActive());
    w->Timer1Timer();
    EXPECT_FALSE(w->JpgDisplay->isVisible());

    // The issue date left empty is today's on the page, and the field is empty again: the page
    // is the statement laid out with today's date.
    EXPECT_TRUE(w->deMyeongSe->isEmpty());
    StatementInputs in = w->CurrentStatementInputs();
    in.issueDate = QDate::currentDate();
    qz::db::Query rows(conn(), u"select * from CarMile where EnterName='대한건설' and StartDay>='2024-03-01' order by StartDay, ID"_s);
    rows.open();
    qz::report::QueryRows source(rows);
    QTemporaryDir expected;
    ASSERT_TRUE(writeJpegPages(LayoutStatement(conn(), StatementOf::SearchResult, in, source), expected.filePath(u"x"_s)).ok);
    QFile mine(QDir(pictures()).filePath(u"대한건설00001.JPG"_s)), theirs(expected.filePath(u"x00001.JPG"_s));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
    EXPECT_TRUE(mine.readAll() == theirs.readAll());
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
    click(w->RxSpeedButton1);
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(pictureFiles(), (QStringList{u"대한건설00001.JPG"_s, u"대한건설100002.JPG"_s, u"동해토건00002.JPG"_s}));
    EXPECT_GT(QFileInfo(QDir(pictures()).filePath(u"대한건설00001.JPG"_s)).size(), 1000);

    // A page that cannot be put in place: the earlier set stays, the user reads which file.
    party(0, u"동해토건"_s);
    ASSERT_TRUE(QDir().mkpath(QDir(pictures()).filePath(u"동해토건00001.JPG"_s)));
    MessageBox::Script::clear();
    click(w->RxSpeedButton1);
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_EQ(MessageBox::Script::shown()[0].kind, MessageBox::Kind::Error);
    EXPECT_TRUE(shown()[0].contains(QDir::toNativeSeparators(QDir(pictures()).filePath(u"동해토건00001.JPG"_s))));
    EXPECT_FALSE(w->JpgDisplay->isVisible());
    QFile kept(QDir(pictures()).filePath(u"동해토건00002.JPG"_s));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(pictures()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4);
}

TEST_F(FmFixPrintOutputsTest, TickedRowsPicturesKeepATypedPathInsideTheFolder) {
    open();
    searchMarch();
    click(w->RxSpeedButton2);
    EXPECT_EQ(shown(), QStringList{u"선택된 자료가 없습니다. 거래명세서 출력할 자료를 체크해주세요."_s});
    MessageBox::Script::clear();
    tickRows({u"s1"_s, u"s3"_s});
    party(0, u"../../밖/거래처"_s);
    click(w->RxSpeedButton2);
    EXPECT_EQ(shown(), QStringList());
    const QStringList files = pictureFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(u"______밖_거래처~"_s)) << files[0].toStdString();
    EXPECT_TRUE(files[0].endsWith(u"00001.JPG"_s));
    EXPECT_FALSE(QFileInfo::exists(app.file(u"밖"_s)));
    // The notice stands beside "선택자료 거래명세서".
    EXPECT_EQ(w->JpgDisplay->y(), 246);
    EXPECT_EQ(w->GridCarFix->currentKey(), QString::number(ids[u"s3"_s]));
}

TEST_F(FmFixPrintOutputsTest, StatementSpreadsheetTakesTodayAndLetsTheFieldGo) {
    open();
    searchMarch();
    party(0, QString());
    click(w->RxSpeedButton3);
    EXPECT_EQ(shown(), QStringList{u"거래처명을 입력하세요"_s});
    EXPECT_TRUE(Opener::Script::opened().isEmpty());
    MessageBox::Script::clear();

    party(1, u"협력중기"_s);
    click(w->RxSpeedButton3);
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
    EXPECT_TRUE(w->deMyeongSe->isEmpty());
    // Nothing of it stays behind in the export folder but the file.
    EXPECT_EQ(QDir(app.file(u"EXCEL"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);

    // The option to leave the remarks out counts only as the exact "YES".
    exec(u"update CarMile set SmBigo='야간' where JobDetail='s1'"_s);
    const std::pair<const char16_t *, const char16_t *> options[] = {{u"yes", u"야간"}, {u"YES", u""}};
    int files = 1;
    for (const auto &[option, remark] : options) {
        app.setIni(u"KELM.INI"_s, u"VESK"_s, u"BIGOSHOW"_s, QString::fromUtf16(option));
        click(w->RxSpeedButton3);
        const SheetContent again = openedSheet(++files);
        EXPECT_EQ(at(again, 10, 9), u"비고"_s);
        EXPECT_EQ(at(again, 11, 9), QString::fromUtf16(remark)) << QString::fromUtf16(option).toStdString();
    }
}

TEST_F(FmFixPrintOutputsTest, OwnerSheetsNameTheVehicleAsTyped) {
    add(u"s5", u"2024-03-20", u"대한건설", u"", u"25톤", u"판교 현장", 10000, -1000);
    exec(u"update CarMile set CarNo='서울34나5678', SmBigo='야간' where JobDetail='s5'"_s);
    open();
    typeDate(w->DeGiGan1, u"2024-03-01"_s);
    typeDate(w->DeGiGan2, u"2024-03-31"_s);
    click(w->RgCar->item(1));
    type(w->EdCarNo, u" 서울34나5678 "_s);
    click(w->BtnSearch);
    EXPECT_EQ(shown(), QStringList());
    SheetContent s = openedSheet();
    EXPECT_EQ(s.name, u"개인배차"_s);
    EXPECT_EQ(at(s, 1, 1), u" 서울34나5678  배차현황"_s);
    EXPECT_EQ(at(s, 3, 1), u" 합계금액              원整 ( ￦ 0 )"_s);
    EXPECT_EQ(at(s, 5, 9), u"야간"_s);
    EXPECT_EQ(s.at(6, 8).number(), -1000);

    click(w->RgCar->item(0));
    click(w->RxSpeedButton4);
    s = openedSheet(2);
    EXPECT_EQ(at(s, 1, 1), u"배차현황"_s);
    EXPECT_EQ(s.lastRow(), 10);   // five rows from row 5, the totals under them
    EXPECT_EQ(at(s, 4, 9), u"세액"_s);
    EXPECT_EQ(s.at(10, 8).number(), 80000 + 150000 + 250000 + 40000 - 1000);
}

} // namespace
