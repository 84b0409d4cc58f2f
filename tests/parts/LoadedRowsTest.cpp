#include "PartsFixture.h"

#include "parts/FMBupum.h"
#include "parts/FMJubsu.h"
#include "parts/FmPumMok.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/key/StatementKey.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "support/TempDb.h"

#include <functional>

namespace {

using qz::test::kCar;
using qz::test::kDay;
using qz::ui::MessageBox;

// Two PCs load the same part, purchase or issued part; the second one's save (or
// delete) must not go over what the first one committed since: it is refused,
// nothing is written, and the fields keep what was typed. The window's own saves
// never count as another PC's.
class LoadedRowsTest : public qz::test::PartsFixture {
protected:
    void SetUp() override {
        PartsFixture::SetUp();
        makeCar(kCar, QStringLiteral("크레인"));
        makeClass(QStringLiteral("엔진"));
        makeSupplier(QStringLiteral("2026-03-01-00001"), QStringLiteral("두리상사"));
        makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"), QStringLiteral("F-10"), 1200);
        // Neither bought nor issued: it may be deleted.
        makePart(QStringLiteral("B-1"), QStringLiteral("엔진"), QStringLiteral("에어필터"), QStringLiteral("F-20"), 3000);
        PurchaseLine l;
        l.day = kDay;
        l.supplierCode = QStringLiteral("2026-03-01-00001");
        l.supplier = QStringLiteral("두리상사");
        l.part = *ReadPart(conn(), QStringLiteral("A-1"));
        l.values = {1, 1200, 1200};
        purchase = AddPurchase(conn(), l);
        repair = makeRepair(kDay, kCar, kLink);
        issue = makeIssue(kDay, kLink, QStringLiteral("A-1"), 1, kCar);
    }

    // A window with the row loaded into its fields, as the user finds it.
    struct Loaded {
        qz::ui::MoneyEdit *typed = nullptr;   // the field the user types in
        QPushButton *save = nullptr;          // the change's save
        QPushButton *del = nullptr;
        qz::ui::DataGrid *list = nullptr;     // the list the row was loaded from
    };
    struct Case {
        const char *name;
        QString table, keyColumn, key;
        QString typedColumn;   // where the typed field is stored
        QString theirColumn;   // what the other PC changes
        std::function<Loaded()> open;
        // What the user does to load the row as it is now.
        std::function<Loaded()> loadAgain;
    };

    qint64 stored(const Case &c, const QString &column) {
        return app.scalar(QStringLiteral("select %1 from %2 where %3=%4").arg(column, c.table, c.keyColumn, c.key)).toLongLong();
    }
    int count(const Case &c) { return app.count(c.table, QStringLiteral("%1=%2").arg(c.keyColumn, c.key)); }
    void saveAs(const Loaded &w, const QString &typed) {
        MessageBox::Script::clear();
        type(w.typed, typed);
        click(w.save);
    }

    static inline const QString kLink = kDay + QStringLiteral("-00001");
    qint64 purchase = 0, repair = 0, issue = 0;
};

TEST_F(LoadedRowsTest, ASaveOrDeleteOverARowAnotherPcChangedSinceItWasLoadedIsRefused) {
    TFmPumMok *parts = nullptr;
    TFMJubsu *purchases = nullptr;
    TFMBupum *issues = nullptr;
    const auto partLoaded = [&] {
        EXPECT_TRUE(parts->SangPumGrid->locateKey(QStringLiteral("B-1")));
        return Loaded{parts->MaeIbEdit, parts->Btn_Edit, parts->Btn_Del, parts->SangPumGrid};
    };
    const auto purchaseLoaded = [&] {
        click(purchases->BtnSearch);
        return Loaded{purchases->EdNum, purchases->Btn_Edit, purchases->BtnDel, purchases->GridJubsu};
    };
    // The issue window has no search of its own: the repair window opens it again.
    const auto issueLoaded = [&] {
        delete issues;
        issues = showWindow(new TFMBupum(IssueTarget{repair, kLink, kDay, kCar}));
        loadRow(issues->GridJubsu, issue);
        return Loaded{issues->EdNum, issues->Btn_Edit, issues->BtnDel, issues->GridJubsu};
    };
    const Case cases[] = {
        {"part register", QStringLiteral("Bupum"), QStringLiteral("SCODE"), QStringLiteral("'B-1'"), QStringLiteral("MAEIPGA"),
         QStringLiteral("PROJAEGO"),
         [&] {
             parts = showWindow(new TFmPumMok);
             return partLoaded();
         },
         [&] {
             // A title click searches the list again and loads the part in it.
             parts->SangPumGrid->model()->sort(1);
             return partLoaded();
         }},
        {"purchase", QStringLiteral("BupumOrder"), QStringLiteral("ORDERID"), QString::number(purchase), QStringLiteral("SNUM"),
         QStringLiteral("SDANGA"),
         [&] {
             purchases = showWindow(new TFMJubsu);
             qz::test::typeDate(purchases->DeWorkDay, kDay);
             return purchaseLoaded();
         },
         purchaseLoaded},
        {"issued part", QStringLiteral("BupumUse"), QStringLiteral("USEID"), QString::number(issue), QStringLiteral("SNUM"),
         QStringLiteral("SDANGA"), issueLoaded, issueLoaded},
    };
    qz::db::Connection other;
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Loaded w = c.open();

        // A save with nothing in between goes through, and so does the next one over
        // the row as this window's own save left it.
        saveAs(w, QStringLiteral("2"));
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        EXPECT_EQ(stored(c, c.typedColumn), 2);
        saveAs(w, QStringLiteral("3"));
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        EXPECT_EQ(stored(c, c.typedColumn), 3);

        // The other PC changes another figure of the row and commits.
        qz::db::Query(other, qz::db::kStatementKey,
                      QStringLiteral("update %1 set %2=77 where %3=%4").arg(c.table, c.theirColumn, c.keyColumn, c.key))
            .exec();

        saveAs(w, QStringLiteral("4"));
        EXPECT_EQ(shown(), QStringList{qz::db::RowChangedText(qz::db::RowPurpose::Change)});
        EXPECT_EQ(stored(c, c.typedColumn), 3) << "nothing written";
        EXPECT_EQ(stored(c, c.theirColumn), 77) << "the other PC's change stays";
        EXPECT_EQ(w.typed->value(), 4) << "what was typed stays";
        // The list was read again: it shows the row as the other PC left it, and stands on it.
        ASSERT_TRUE(w.list->hasCurrentRow());
        EXPECT_EQ(w.list->currentField(c.keyColumn).asText().trimmed(), QString(c.key).remove(u'\''));
        EXPECT_EQ(w.list->currentField(c.theirColumn).asMoney(), 77);

        // The other PC changes it once more: the delete of the row as the list shows it is refused.
        qz::db::Query(other, qz::db::kStatementKey,
                      QStringLiteral("update %1 set %2=78 where %3=%4").arg(c.table, c.theirColumn, c.keyColumn, c.key))
            .exec();
        MessageBox::Script::clear();
        script.queueYes();
        click(w.del);
        EXPECT_TRUE(shown().contains(qz::db::RowChangedText(qz::db::RowPurpose::Delete))) << shown().join(u'|').toStdString();
        EXPECT_EQ(count(c), 1);
        EXPECT_EQ(w.typed->value(), 4) << "the fields stay after the refused delete too";

        // Loaded again, the row saves over the other PC's change, which it now shows.
        w = c.loadAgain();
        EXPECT_EQ(w.typed->value(), 3);
        saveAs(w, QStringLiteral("5"));
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        EXPECT_EQ(stored(c, c.typedColumn), 5);
        EXPECT_EQ(stored(c, c.theirColumn), 78);
    }
}

} // namespace
