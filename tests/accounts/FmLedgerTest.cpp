// What the three ledger windows share, run against each of them: the collections
// ledger, the owner payments and the partner payments.

#include "AccountsFixture.h"

#include "accounts/FmCarAcc.h"
#include "accounts/FmCarSupply.h"
#include "accounts/FmCarYong.h"
#include "dispatch/DispatchFixture.h"
#include "platform/db/Cp949.h"
#include "platform/db/RowVersion.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "registers/VehicleLookup.h"
#include "app/VehicleManagement.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

using qz::test::addMile;
using qz::test::MileRow;
using qz::ui::MessageBox;

namespace {

struct LedgerKind {
    const char *name;
    std::function<TFmLedger *()> make;
    QString table;
    int editBytes;    // the register's name: what the party edit holds
    // Registers a party the ledger takes.
    std::function<void(qz::db::Connection &, const QString &)> registerParty;
    // A dispatch row on which the party's balance grows by `amount`.
    std::function<MileRow(const QString &, qint64)> owing;
};

const QList<LedgerKind> &kinds() {
    static const QList<LedgerKind> k{
        {"collections", [] { return new TFmCarAcc; }, QStringLiteral("CarAcc"), 80,
         [](qz::db::Connection &c, const QString &p) {
             qz::db::Query q(c, qz::db::kStatementKey, QStringLiteral("insert into Business (CarNo, CustNo) values (:N, :C)"));
             q.bind(QStringLiteral("N"), p).bind(QStringLiteral("C"), QStringLiteral("C-") + p).exec();
         },
         [](const QString &p, qint64 a) { return MileRow{.client = p, .billed = a}; }},
        {"owner payments", [] { return new TFmCarSupply; }, QStringLiteral("CarSupply"), 30,
         [](qz::db::Connection &c, const QString &p) {
             qz::db::Query q(c, qz::db::kStatementKey, QStringLiteral("insert into Car (CarNo, CarName, CarJu) values (:N, '크레인', '홍길동')"));
             q.bind(QStringLiteral("N"), p).exec();
         },
         [](const QString &p, qint64 a) { return MileRow{.car = p, .payable = a}; }},
        {"partner payments", [] { return new TFmCarYong; }, QStringLiteral("CARYONG"), 40,
         [](qz::db::Connection &c, const QString &p) {
             qz::db::Query q(c, qz::db::kStatementKey, QStringLiteral("insert into Baljucher (CarNo, CustNo) values (:N, :C)"));
             q.bind(QStringLiteral("N"), p).bind(QStringLiteral("C"), QStringLiteral("C-%1").arg(qHash(p))).exec();
         },
         [](const QString &p, qint64 a) { return MileRow{.payable = a, .partner = p}; }},
    };
    return k;
}

// Text an engine message would bring along ("Dynamic SQL Error", "string right truncation").
bool anyEngineText(const QStringList &messages) {
    static const QRegularExpression latinWords(QStringLiteral("[A-Za-z]{4,}"));
    for (const QString &m : messages)
        if (latinWords.match(m).hasMatch()) return true;
    return false;
}

class FmLedgerTest : public qz::test::DispatchFixture {
protected:
    void SetUp() override { app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI")); }
    void TearDown() override {
        delete w.data();
        DispatchFixture::TearDown();
    }

    void open(const LedgerKind &k) {
        delete w.data();
        w = k.make();
        w->resize(1300, 900);
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        MessageBox::Script::clear();
    }
    void search(const QString &party) {
        w->EdCarNo->setText(party);
        click(w->BtnSearch);
    }
    void addEntry(const LedgerKind &k, const QString &key, const QString &party, qint64 amount) {
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("insert into %1 (Run_ID, WorkDay, CarNo, %2) values (:K, :D, :N, :A)")
                                    .arg(k.table, k.table == QLatin1String("CarAcc") ? QStringLiteral("SuKeum")
                                                                                     : QStringLiteral("PayKeum")));
        q.bind(QStringLiteral("K"), key).bind(QStringLiteral("D"), key.left(10)).bind(QStringLiteral("N"), party);
        q.bindMoney(QStringLiteral("A"), amount).exec();
    }
    qint64 storedAmount(const LedgerKind &k, const QString &key) {
        qz::db::Query q(conn(), qz::db::kStatementKey, QStringLiteral("select * from %1 where Run_ID=:K").arg(k.table));
        q.bind(QStringLiteral("K"), key).open();
        return q.field(k.table == QLatin1String("CarAcc") ? QStringLiteral("SUKEUM") : QStringLiteral("PAYKEUM")).asMoney();
    }

    QPointer<TFmLedger> w;
};

TEST_F(FmLedgerTest, ARefreshAfterAnotherWindowsSaveShowsTheSearchedPartysBalance) {
    for (const LedgerKind &k : kinds()) {
        SCOPED_TRACE(k.name);
        const QString party = QStringLiteral("경기11가%1").arg(k.table.size());
        const QString typed = party + QStringLiteral("9");
        k.registerParty(conn(), party);
        k.registerParty(conn(), typed);
        addMile(conn(), k.owing(party, 1000));
        addMile(conn(), k.owing(typed, 50));
        open(k);
        search(party);
        EXPECT_EQ(w->ceBalance->value(), 1000);

        // The user types another name and has not searched it when other windows save.
        w->EdCarNo->setText(typed);
        addMile(conn(), k.owing(party, 300));
        qz::test::settle();
        EXPECT_EQ(w->ceBalance->value(), 1300);
        addEntry(k, QStringLiteral("2024-03-05-00001"), party, 200);
        qz::test::settle();
        EXPECT_EQ(w->ceBalance->value(), 1100);
        EXPECT_EQ(w->GridCarFix->rowCount(), 0);   // the entry lies before the period
        EXPECT_EQ(w->EdCarNo->text(), typed);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    }
}

TEST_F(FmLedgerTest, ThePartyEditTakesWhatItsColumnHoldsAndASearchNeverShowsTheEnginesText) {
    for (const LedgerKind &k : kinds()) {
        SCOPED_TRACE(k.name);
        open(k);
        // Typed key by key past the column: the edit keeps what the column holds.
        w->EdCarNo->setFocus();
        w->EdCarNo->clear();
        qz::test::typeText(w->EdCarNo, QString(k.editBytes / 2 + 3, u'가'));
        EXPECT_EQ(qz::db::Cp949::byteLength(w->EdCarNo->text()), k.editBytes);
        // Searched as it stands, and looked up in the register with Enter.
        click(w->BtnSearch);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        EXPECT_EQ(w->ceBalance->value(), 0);
        QTest::keyClick(w->EdCarNo, Qt::Key_Return);
        EXPECT_FALSE(anyEngineText(shown())) << shown().join(u'|').toStdString();
    }
}

TEST_F(FmLedgerTest, APartnerWhoseNameIsLongerThanThePaymentsColumnIsSearchedWithoutAnError) {
    const LedgerKind &k = kinds()[2];
    // 36 bytes: the partner register holds 40, the payments 30.
    const QString partner = QStringLiteral("가나다라마바사아자차카타파하협력중기");
    ASSERT_EQ(qz::db::Cp949::byteLength(partner), 36);
    k.registerParty(conn(), partner);
    addMile(conn(), k.owing(partner, 500));
    open(k);
    auto *yong = static_cast<TFmCarYong *>(w.data());
    enter(w->EdCarNo, QStringLiteral("협력중"));
    ASSERT_TRUE(yong->PartnerLookup->isOpen());
    QTest::keyClick(yong->PartnerLookup->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(w->EdCarNo->text(), partner);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(w->ceBalance->value(), 500);
    EXPECT_EQ(w->GridCarFix->rowCount(), 0);
    EXPECT_EQ(w->DBGridEh1->rowCount(), 1);

    // The payments hold 30 bytes of it: a payment is refused as such, not as an unknown partner.
    qz::test::typeDate(w->DeWorkDay, QStringLiteral("2026-03-05"));
    type(w->ceAmount, QStringLiteral("100"));
    click(w->btnASave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("협력사명은(는) 30바이트(한글 15자)까지 저장할 수 있습니다.")});
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from CARYONG")), QStringLiteral("0"));
}

TEST_F(FmLedgerTest, AChangeMeetingAnotherPcsChangeOfTheRowSaysSo) {
    const QString busy = QStringLiteral("다른 PC에서 지금 이 자료를 수정하고 있어서 저장할 수 없습니다.\r\r"
                                        "잠시 후 다시 저장해 주십시오.");
    for (const LedgerKind &k : kinds()) {
        SCOPED_TRACE(k.name);
        const QString party = QStringLiteral("경기22가%1").arg(k.table.size());
        const QString key = QStringLiteral("2026-01-05-00001");
        k.registerParty(conn(), party);
        if (k.table == QLatin1String("CarAcc")) {
            qz::test::addCollection(conn(), key, party, 100, QStringLiteral("C-") + party);
        } else {
            addEntry(k, key, party, 100);
        }
        open(k);
        w->DeGiGan_1->setDateText(QStringLiteral("2026-01-01"));
        search(party);
        ASSERT_EQ(w->GridCarFix->rowCount(), 1);
        w->GridCarFix->view()->setFocus();
        QTest::keyClick(w->GridCarFix->view(), Qt::Key_Return);
        ASSERT_EQ(w->LoadedKey(), key);

        // Another PC has changed the row and not committed yet.
        qz::db::Connection other;
        other.setParams(qz::test::embeddedParams(app.databaseFile()));
        other.connect();
        other.startTransaction();
        qz::db::Query theirs(other, qz::db::kStatementKey, QStringLiteral("update %1 set Bigo='다른 PC' where Run_ID=:K").arg(k.table));
        theirs.bind(QStringLiteral("K"), key).exec();

        type(w->ceAmount, QStringLiteral("700"));
        click(w->BtnESave);
        EXPECT_EQ(shown(), QStringList{busy});
        other.rollback();
        EXPECT_EQ(storedAmount(k, key), 100);
        // The entry stays loaded with what was typed: the next try goes through.
        EXPECT_EQ(w->LoadedKey(), key);
        EXPECT_EQ(w->ceAmount->value(), 700);
        MessageBox::Script::clear();
        click(w->BtnESave);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        EXPECT_EQ(storedAmount(k, key), 700);
    }
}

// Two PCs load the same row; the second one's save (or delete) must not go over
// what the first one committed since: it is refused, nothing is written, and the
// fields keep what was typed. The window's own saves never count as another PC's.
TEST_F(FmLedgerTest, ASaveOrDeleteOverARowAnotherPcChangedSinceItWasLoadedIsRefused) {
    for (const LedgerKind &k : kinds()) {
        SCOPED_TRACE(k.name);
        const QString party = QStringLiteral("경기33나%1").arg(k.table.size());
        const QString key = QStringLiteral("2026-02-05-00001");
        k.registerParty(conn(), party);
        if (k.table == QLatin1String("CarAcc")) {
            qz::test::addCollection(conn(), key, party, 1000, QStringLiteral("C-") + party);
        } else {
            addEntry(k, key, party, 1000);
        }
        open(k);
        w->DeGiGan_1->setDateText(QStringLiteral("2026-02-01"));
        search(party);
        ASSERT_EQ(w->GridCarFix->rowCount(), 1);
        w->GridCarFix->view()->setFocus();
        QTest::keyClick(w->GridCarFix->view(), Qt::Key_Return);

        // A save with nothing in between goes through, and so does the next one over
        // the row as this window's own save left it.
        type(w->ceAmount, QStringLiteral("2000"));
        click(w->BtnESave);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        EXPECT_EQ(storedAmount(k, key), 2000);
        type(w->ceAmount, QStringLiteral("3000"));
        click(w->BtnESave);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        EXPECT_EQ(storedAmount(k, key), 3000);

        // The other PC changes the amount and commits; this PC still shows 3,000.
        qz::db::Connection other;
        other.setParams(qz::test::embeddedParams(app.databaseFile()));
        other.connect();
        qz::db::Query theirs(other, qz::db::kStatementKey, QStringLiteral("update %1 set %2=5000 where Run_ID=:K")
                                        .arg(k.table, k.table == QLatin1String("CarAcc") ? QStringLiteral("SuKeum")
                                                                                         : QStringLiteral("PayKeum")));
        theirs.bind(QStringLiteral("K"), key).exec();

        type(w->edBiGo, QStringLiteral("비고만"));
        click(w->BtnESave);
        ASSERT_EQ(shown().size(), 1);
        EXPECT_EQ(shown().first(), qz::db::RowChangedText(qz::db::RowPurpose::Change));
        EXPECT_EQ(storedAmount(k, key), 5000) << "the other PC's amount stays";
        EXPECT_EQ(w->edBiGo->text(), QStringLiteral("비고만")) << "what was typed stays";
        EXPECT_EQ(w->ceAmount->value(), 3000);
        // The list was read again: it stands on the row and shows the other PC's amount.
        const QString amountColumn = k.table == QLatin1String("CarAcc") ? QStringLiteral("SuKeum") : QStringLiteral("PayKeum");
        ASSERT_TRUE(w->GridCarFix->hasCurrentRow());
        EXPECT_EQ(w->GridCarFix->currentField(QStringLiteral("Run_ID")).asText().trimmed(), key);
        EXPECT_EQ(w->GridCarFix->currentField(amountColumn).asMoney(), 5000);

        // Changed once more on the other PC: the delete of the row as the list shows it is refused.
        qz::db::Query(other, qz::db::kStatementKey, QStringLiteral("update %1 set %2=6000 where Run_ID=:K").arg(k.table, amountColumn))
            .bind(QStringLiteral("K"), key)
            .exec();
        MessageBox::Script::clear();
        MessageBox::Script::queueYes();
        click(w->BtnDel);
        EXPECT_TRUE(shown().contains(qz::db::RowChangedText(qz::db::RowPurpose::Delete))) << shown().join(u'|').toStdString();
        EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from %1").arg(k.table)), QStringLiteral("1"));

        // Loaded again, the row shows the other PC's amount and saves over it.
        MessageBox::Script::clear();
        search(party);
        w->GridCarFix->view()->setFocus();
        QTest::keyClick(w->GridCarFix->view(), Qt::Key_Return);
        EXPECT_EQ(w->ceAmount->value(), 6000);
        type(w->edBiGo, QStringLiteral("비고만"));
        click(w->BtnESave);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        EXPECT_EQ(storedAmount(k, key), 6000);
        EXPECT_EQ(app.scalar(QStringLiteral("select trim(Bigo) from %1 where Run_ID='%2'").arg(k.table, key)),
                  QStringLiteral("비고만"));
    }
}

// The hint under a ledger's pick list (two lines: how to move, pick and cancel)
// shows both lines whole in the window as the user sees it.
TEST_F(FmLedgerTest, ThePickListsTwoLineHintShowsBothLinesWhole) {
    for (const LedgerKind &k : kinds()) {
        if (k.table == QLatin1String("CarAcc")) continue;   // its list has no hint
        SCOPED_TRACE(k.name);
        k.registerParty(conn(), QStringLiteral("경기12가3456"));
        k.registerParty(conn(), QStringLiteral("경기12가3457"));
        open(k);
        w->EdCarNo->setFocus();
        w->EdCarNo->setText(QStringLiteral("경기"));
        QTest::keyClick(w->EdCarNo, Qt::Key_Return);
        QLabel *hint = nullptr;
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->objectName().endsWith(QLatin1String("_Hint")) && l->isVisible()) hint = l;
        ASSERT_NE(hint, nullptr) << "the list opened with its hint";
        const QFontMetrics fm(hint->font());
        const QRect room = hint->contentsRect().adjusted(hint->margin() + fm.horizontalAdvance(u'x') / 2, hint->margin(),
                                                         -hint->margin(), -hint->margin());
        const QRect needed = fm.boundingRect(room, Qt::AlignLeft | Qt::AlignTop, hint->text());
        EXPECT_EQ(hint->text().count(u'\n'), 1) << "two lines, no stray line feed or carriage return";
        EXPECT_FALSE(hint->text().contains(u'\r'));
        EXPECT_GE(needed.height(), 2 * fm.lineSpacing()) << "two lines";
        EXPECT_GE(hint->margin(), 1) << "the last line clear of the frame";
        EXPECT_TRUE(room.contains(needed)) << needed.width() << "x" << needed.height() << " in " << room.width() << "x"
                                           << room.height();
        EXPECT_LE(hint->geometry().right(), w->width()) << "inside the window";
        QTest::keyClick(w->EdCarNo, Qt::Key_Escape);
    }
}

} // namespace
