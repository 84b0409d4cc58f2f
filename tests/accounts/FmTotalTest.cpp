/*
 * Compares the three outstanding-balance windows TFmTotal, TFmTotalSupply and TFmTotalYong with
 * sums recomputed directly in SQL. kKinds describes, per window, where the parties are registered
 * and which columns are owed, taxed and settled. expected() turns that into the lines the grid
 * should show, in the window's own OutstandingNameLess order. seed() adds registered and
 * unregistered parties of every kind, so the same data drives all three summaries. Further tests
 * cover the tax choice handed over from a ledger, refresh after saves made elsewhere, spreadsheet
 * and print output, and printing after the connection breaks.
 */
#include "AccountsFixture.h"
#include "AccountsWindows.h"

#include "accounts/FmTotal.h"
#include "platform/report/Layout.h"
#include "platform/report/preview/Preview.h"
#include "platform/sheet/SheetOpener.h"
#include "support/SheetFile.h"
#include "platform/ui/MoneyEdit.h"
#include "app/DM.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>

using qz::report::PreviewScript;
using qz::test::addClient;
using qz::test::addCollection;
using qz::test::addMile;
using qz::test::addPayment;
using qz::ui::MessageBox;

namespace {

using TotalLine = qz::test::SummaryLine;

// How each summary reads its amounts, written as plain SQL per party to compare with.
struct Kind {
    const char *name;
    // Creates a new window on each call. The test owns it and deletes it through w.
    std::function<TFmOutstanding *()> make;
    QString parties;     // the register
    QString owed;        // :N is the party
    QString owedVat;     // empty: no tax
    // Sum of settlements for :N, read from a different table than the owed rows.
    QString settled;
};

// Receivables match CarMile on trimmed EnterName, owner payables on trimmed CarNo and partner
// payables on trimmed Baljuch. Owner tax is rounded per row with Trunc(x*0.1+0.5), and partner
// payables carry no tax.
const Kind kKinds[] = {
    {"receivables", [] { return new TFmTotal; }, QStringLiteral("select CarNo from Business"),
     QStringLiteral("select coalesce(sum(ReqKeum),0) from CarMile where trim(EnterName)=:N"),
     QStringLiteral("select coalesce(sum(VatKeum),0) from CarMile where trim(EnterName)=:N"),
     QStringLiteral("select coalesce(sum(SuKeum),0) from CarAcc where trim(CarNo)=:N")},
    {"owner payables", [] { return new TFmTotalSupply; }, QStringLiteral("select CarNo from Car"),
     QStringLiteral("select coalesce(sum(PayKeum),0) from CarMile where trim(CarNo)=:N"),
     QStringLiteral("select coalesce(sum(Trunc(PayKeum*0.1+0.5)),0) from CarMile where trim(CarNo)=:N"),
     QStringLiteral("select coalesce(sum(PayKeum),0) from CarSupply where trim(CarNo)=:N")},
    {"partner payables", [] { return new TFmTotalYong; }, QStringLiteral("select CarNo from Baljucher"),
     QStringLiteral("select coalesce(sum(PayKeum),0) from CarMile where trim(Baljuch)=:N"), QString(),
     QStringLiteral("select coalesce(sum(PayKeum),0) from CARYONG where trim(CarNo)=:N")},
};

// Same login and company-name setup as the per-dispatch summary tests. show() installs a window
// that has already been made.
class FmTotalTest : public qz::test::DispatchFixture {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        exec(QStringLiteral("insert into CarUser (SangHo) values ('우리중기')"));
    }
    void TearDown() override {
        delete w.data();
        DispatchFixture::TearDown();
    }

    void show(TFmOutstanding *made, std::optional<bool> vat = {}) {
        w = made;
        // HandOverVat runs before show. Without it the window opens with the tax box unticked, as
        // the hand-over test checks.
        if (vat) w->HandOverVat(*vat);
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }

    QList<TotalLine> lines() { return qz::test::summaryLines(*w); }
    QList<qint64> totals() { return {w->CeRunHap->value(), w->CeSuKeumHap->value(), w->CeChaHap->value()}; }

    qint64 sum(const QString &sql, const QString &name) {
        qz::db::Query q(conn(), qz::db::kStatementKey, sql);
        q.bind(QStringLiteral("N"), name);
        q.open();
        // Reads the single cell of the coalesce query, so a party without rows gives 0.
        return q.at(0, 0).asMoney();
    }
    // The expected summary, party by party with plain SQL, in the window's name order.
    QList<TotalLine> expected(const Kind &k, bool vat) {
        qz::db::Query q(conn(), qz::db::kStatementKey, k.parties);
        q.open();
        QStringList names;
        // Register names are trimmed and duplicates removed, matching the trimmed comparisons in
        // the SQL.
        for (int r = 0; r < q.rowCount(); ++r) names << q.at(r, 0).asText().trimmed();
        names.removeDuplicates();
        std::sort(names.begin(), names.end(), OutstandingNameLess);
        QList<TotalLine> out;
        for (const QString &n : names) {
            // Tax is added only when it is requested and the kind has a tax query, so partner
            // payables never add tax.
            const qint64 owed = sum(k.owed, n) + (vat && !k.owedVat.isEmpty() ? sum(k.owedVat, n) : 0);
            const qint64 settled = sum(k.settled, n);
            // A party is listed when either side is above zero. So a party with only settlements
            // shows a negative balance, and one with nothing but negative rows is dropped.
            if (owed > 0 || settled > 0) out << TotalLine{n, owed, settled, owed - settled};
        }
        return out;
    }

    // Registered and unregistered parties of every kind, with rows on both roads.
    void seed() {
        // 빈손 gets a collection below but no dispatch rows.
        for (const char16_t *n : {u"한빛건설", u"가람중기", u"나무상사", u"빈손"}) addClient(conn(), QString::fromUtf16(n));
        makeVehicle(QStringLiteral("경기12가3456"), QStringLiteral("갑"));
        // This vehicle is marked 미사용 and must still be listed.
        makeVehicle(QStringLiteral("서울34나5678"), QStringLiteral("을"), QStringLiteral("미사용"));
        makeVehicle(QStringLiteral("인천56다7890"), QStringLiteral("병"));
        makePartner(QStringLiteral("협력중기"), QStringLiteral("2026-01-02-00001"));
        makePartner(QStringLiteral("동부장비"), QStringLiteral("2026-01-02-00002"));
        const struct {
            const char16_t *client;
            const char16_t *car;
            const char16_t *partner;
            qint64 billed, vat, collected, payable;
        } rows[] = {
            {u"한빛건설", u"경기12가3456", u"협력중기", 100000, 10000, 100000, 70005},
            {u"한빛건설", u"서울34나5678", nullptr, 50000, 5000, 0, 40015},
            {u"가람중기", u"경기12가3456", u"동부장비", 1005, 100, 0, 105},
            {u"없는거래처", u"없는차량", u"없는협력", 9000, 900, 0, 8000},   // counts nowhere
            {u"나무상사", u"서울34나5678", u"협력중기", -300, -30, 0, -25},
        };
        // Party names missing from every register, such as 없는거래처, add rows and settlements that no
        // summary may count.
        for (const auto &r : rows)
            addMile(conn(), {.client = QString::fromUtf16(r.client), .car = QString::fromUtf16(r.car), .billed = r.billed,
                             .vat = r.vat, .collected = r.collected, .payable = r.payable,
                             .partner = r.partner ? QVariant(QString::fromUtf16(r.partner)) : QVariant()});
        addCollection(conn(), QStringLiteral("2024-01-05-00001"), QStringLiteral("한빛건설"), 60000);
        addCollection(conn(), QStringLiteral("2024-01-06-00001"), QStringLiteral("빈손"), 700);   // no rows: negative
        addCollection(conn(), QStringLiteral("2024-01-06-00002"), QStringLiteral("없는거래처"), 5000);
        // Payments name their table directly: CarSupply for owners and CARYONG for partners, the
        // tables the settled queries read.
        addPayment(conn(), QStringLiteral("CarSupply"), QStringLiteral("2024-01-05-00001"), QStringLiteral("경기12가3456"), 30000);
        addPayment(conn(), QStringLiteral("CarSupply"), QStringLiteral("2024-01-05-00002"), QStringLiteral("인천56다7890"), 800);
        addPayment(conn(), QStringLiteral("CarSupply"), QStringLiteral("2024-01-05-00003"), QStringLiteral("없는차량"), 800);
        addPayment(conn(), QStringLiteral("CARYONG"), QStringLiteral("2024-01-05-00001"), QStringLiteral("협력중기"), 20000);
        addPayment(conn(), QStringLiteral("CARYONG"), QStringLiteral("2024-01-05-00002"), QStringLiteral("없는협력"), 20000);
    }

    QPointer<TFmOutstanding> w;
};

// Every kind is opened twice, without and with tax, and must match expected() line for line and in
// its three footer totals.
TEST_F(FmTotalTest, EachSummaryAgreesWithPlainSumsWithAndWithoutTax) {
    seed();
    for (const Kind &k : kKinds) {
        for (const bool vat : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (vat ? " with tax" : " without tax"));
            show(k.make(), vat);
            const QList<TotalLine> want = expected(k, vat);
            // Guards against a check that passes on nothing, in case seed() leaves a kind with no
            // lines.
            ASSERT_FALSE(want.isEmpty());
            EXPECT_EQ(lines(), want);
            qint64 owed = 0, settled = 0;
            for (const TotalLine &l : want) {
                owed += l.owed;
                settled += l.settled;
            }
            EXPECT_EQ(totals(), (QList<qint64>{owed, settled, owed - settled}));
            delete w.data();
        }
    }
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

TEST_F(FmTotalTest, TheSeededFiguresAsTheUserReadsThem) {
    seed();
    show(new TFmTotal, false);
    // Collected in full on the rows themselves still owes here; a client with
    // collections but no rows is owed nothing and shows a negative balance.
    EXPECT_EQ(lines(), (QList<TotalLine>{{QStringLiteral("가람중기"), 1005, 0, 1005},
                                    {QStringLiteral("빈손"), 0, 700, -700},
                                    {QStringLiteral("한빛건설"), 150000, 60000, 90000}}));
    delete w.data();
    // Vehicles out of use are listed; the tax is taken per row.
    show(new TFmTotalSupply, true);
    // Per-row tax: 70005 gives 7001 and 105 gives 11. For 서울34나5678, 40015 gives 4002 and -25
    // gives -2.5 + 0.5 = -2, so 39990 + 4000 = 43990.
    EXPECT_EQ(lines(), (QList<TotalLine>{{QStringLiteral("경기12가3456"), 70110 + 7001 + 11, 30000, 77122 - 30000},
                                    {QStringLiteral("서울34나5678"), 39990 + 4002 - 2, 0, 43990},
                                    {QStringLiteral("인천56다7890"), 0, 800, -800}}));
    delete w.data();
    show(new TFmTotalYong);
    // 협력중기 owes 70005 - 25 = 69980, less its 20000 payment. The row without a partner counts for
    // no one, and 없는협력 is not in Baljucher.
    EXPECT_EQ(lines(), (QList<TotalLine>{{QStringLiteral("동부장비"), 105, 0, 105},
                                    {QStringLiteral("협력중기"), 69980, 20000, 49980}}));
}

// A hand-over of true ticks the box and adds the tax state to the caption in navy. The owed header
// reads 매출액(청구금액) here, unlike TFmTotalBiz.
TEST_F(FmTotalTest, TheLedgersChoiceIsHandedOverAndTheBoxSearchesAgain) {
    addClient(conn(), QStringLiteral("한빛건설"));
    addMile(conn(), {.client = QStringLiteral("한빛건설"), .billed = 1000, .vat = 100});
    show(new TFmTotal, true);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("거래처별 미수금 현황"));
    EXPECT_TRUE(w->cbVat->isChecked());
    EXPECT_EQ(w->PageControl1->tabText(0), QStringLiteral("거래처별 미수금 현황 (VAT포함)"));
    EXPECT_EQ(w->PageControl1->tabBar()->tabTextColor(0), QColor(0, 0, 128));
    EXPECT_EQ(totals().first(), 1100);
    // The settled-total edit is reached through the member CeSuKeumHap but carries the object name
    // CeOilHap.
    EXPECT_EQ(w->CeSuKeumHap->objectName(), QStringLiteral("CeOilHap"));
    EXPECT_EQ(w->GridJaeKo->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("매출액(청구금액)"));
    QTest::mouseClick(w->cbVat, Qt::LeftButton, {}, QPoint(6, w->cbVat->height() / 2));
    EXPECT_EQ(w->PageControl1->tabText(0), QStringLiteral("거래처별 미수금 현황 (VAT제외)"));
    EXPECT_EQ(totals().first(), 1000);
    delete w.data();

    // From the main menu: no hand-over, the plain caption, without tax.
    show(new TFmTotal);
    EXPECT_FALSE(w->cbVat->isChecked());
    EXPECT_EQ(w->PageControl1->tabText(0), QStringLiteral("거래처별 미수금 현황"));
    EXPECT_EQ(totals().first(), 1000);
    delete w.data();

    // Partner payables hide the tax box and disable printing, even when a tax choice is handed
    // over.
    show(new TFmTotalYong, true);
    EXPECT_FALSE(w->cbVat->isVisible());
    EXPECT_FALSE(w->BtnPrint->isEnabled());
    EXPECT_EQ(w->PageControl1->tabText(0), QStringLiteral("협력사별 미지급금 현황"));
    EXPECT_TRUE(shown().isEmpty());
}

// A payment saved straight into CARYONG reaches the open window after settle, raising settled from
// 0 to 1200 and lowering outstanding to 3800.
TEST_F(FmTotalTest, ALedgerSaveElsewhereUpdatesTheOpenSummary) {
    makePartner(QStringLiteral("협력중기"), QStringLiteral("2026-01-02-00001"));
    addMile(conn(), {.payable = 5000, .partner = QStringLiteral("협력중기")});
    show(new TFmTotalYong);
    EXPECT_EQ(totals(), (QList<qint64>{5000, 0, 5000}));
    addPayment(conn(), QStringLiteral("CARYONG"), QStringLiteral("2024-01-05-00001"), QStringLiteral("협력중기"), 1200);
    qz::test::settle();
    EXPECT_EQ(totals(), (QList<qint64>{5000, 1200, 3800}));
    EXPECT_TRUE(shown().isEmpty());
}

// Each case gives the sheet name, the title and the name column's header. The two payables windows
// share one sheet name.
TEST_F(FmTotalTest, EachSummaryExportsItsSheetWithTheTotals) {
    seed();
    const struct {
        const Kind &kind;
        QString sheet, title, nameTitle;
    } cases[] = {
        {kKinds[0], QStringLiteral("미수금현황"), QStringLiteral("거래처별 미수금 현황"), QStringLiteral("거래처명")},
        {kKinds[1], QStringLiteral("미지급금현황"), QStringLiteral("차주별 미지급금 현황"), QStringLiteral("지급차주")},
        {kKinds[2], QStringLiteral("미지급금현황"), QStringLiteral("협력사별 미지급금 현황"), QStringLiteral("협력사명")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind.name);
        qz::sheet::Opener::Script opener(true);
        show(c.kind.make());
        QTest::mouseClick(w->BtnExcel, Qt::LeftButton);
        ASSERT_EQ(qz::sheet::Opener::Script::opened().size(), 1);
        const qz::test::SheetContent s = qz::test::SheetFile::read(qz::sheet::Opener::Script::opened().first()).sheet();
        EXPECT_EQ(s.name, c.sheet);
        EXPECT_EQ(s.at(1, 2).text, c.title);
        EXPECT_EQ(s.at(3, 1).text, c.nameTitle);   // cut before "("
        const QList<TotalLine> want = expected(c.kind, false);
        // Data starts at row 4 and one blank row follows it, so with 3 lines the totals sit in row
        // 8.
        const int totalRow = 4 + int(want.size()) + 1;
        EXPECT_EQ(s.at(totalRow, 1).text, QStringLiteral("합계"));
        EXPECT_DOUBLE_EQ(s.at(totalRow, 4).number(), double(w->CeChaHap->value()));
        delete w.data();
    }
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}

TEST_F(FmTotalTest, TheSheetsTotalsStandUnderTheColumnsTheUserMoved) {
    seed();
    qz::sheet::Opener::Script opener(true);
    show(new TFmTotalSupply);
    QHeaderView *header = w->GridJaeKo->view()->horizontalHeader();
    // Starting from name, owed, settled, outstanding, moving visual 0 to 3 gives owed, settled,
    // outstanding, name. Moving visual 2 to 0 then puts outstanding first.
    header->moveSection(0, 3);   // the vehicle last
    header->moveSection(2, 0);   // the outstanding amount first
    QTest::mouseClick(w->BtnExcel, Qt::LeftButton);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    ASSERT_EQ(qz::sheet::Opener::Script::opened().size(), 1);
    const qz::test::SheetContent s = qz::test::SheetFile::read(qz::sheet::Opener::Script::opened().first()).sheet();
    EXPECT_EQ((QStringList{s.at(3, 1).text, s.at(3, 2).text, s.at(3, 3).text, s.at(3, 4).text}),
              (QStringList{QStringLiteral("미지급금액"), QStringLiteral("지불금액"), QStringLiteral("지급금액"),
                           QStringLiteral("지급차주")}));
    const QList<TotalLine> rows = lines();
    ASSERT_FALSE(rows.isEmpty());
    // The first cell of the first data row now holds the first grid line's outstanding amount.
    EXPECT_DOUBLE_EQ(s.at(4, 1).number(), double(rows[0].outstanding));
    const int totalRow = 4 + int(rows.size()) + 1;
    EXPECT_DOUBLE_EQ(s.at(totalRow, 1).number(), double(w->CeChaHap->value()));
    EXPECT_DOUBLE_EQ(s.at(totalRow, 2).number(), double(w->CeRunHap->value()));
    EXPECT_DOUBLE_EQ(s.at(totalRow, 3).number(), double(w->CeSuKeumHap->value()));
    // The 합계 label follows the name column to the last place.
    EXPECT_EQ(s.at(totalRow, 4).text, QStringLiteral("합계"));
}

// One owner row of 1000 prints on a single page with the owner form's own title, its second-column
// caption and a 1,000 outstanding total.
TEST_F(FmTotalTest, TheOwnerSummaryPrintsOnItsOwnForm) {
    makeVehicle(QStringLiteral("경기12가3456"), QStringLiteral("갑"));
    addMile(conn(), {.car = QStringLiteral("경기12가3456"), .payable = 1000});
    PreviewScript previews;
    show(new TFmTotalSupply, false);
    QTest::mouseClick(w->BtnPrint, Qt::LeftButton);
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    const qz::report::Document &doc = PreviewScript::previewed().first();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.textsNamed(u"QrLbTitle"), QStringList{QStringLiteral("지급차주별 미지급금 현황")});
    EXPECT_EQ(doc.textsNamed(u"QrTitle2"), QStringList{QStringLiteral("지불금액")});
    EXPECT_EQ(doc.textsNamed(u"QrLbCha"), QStringList{QStringLiteral("1,000")});
}

TEST_F(FmTotalTest, APrintoutAfterTheServersLossPrintsTheSearchedBalances) {
    seed();
    show(new TFmTotal, false);
    const QList<TotalLine> searched = lines();
    ASSERT_FALSE(searched.isEmpty());
    PreviewScript previews;
    // Prints after the connection is broken. The print must succeed without a message and use the
    // rows already searched and the company name from SetUp. The grid must stay unchanged and the
    // connection must afterwards report that it is not lost.
    qz::test::breakConnection(conn());
    QTest::mouseClick(w->BtnPrint, Qt::LeftButton);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    ASSERT_EQ(PreviewScript::previewed().size(), 1);
    EXPECT_EQ(PreviewScript::previewed().first().textsNamed(u"QrLbUser2").value(0), QStringLiteral("우리중기"));
    EXPECT_EQ(lines(), searched);
    EXPECT_FALSE(conn().isLost());
}

} // namespace
