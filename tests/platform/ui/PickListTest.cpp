/*
 * Tests PickList, a search list attached to a line edit. On Enter it runs a LIKE statement against
 * a temporary database and lists the rows in a DataGrid. The fixture fills Business with kClients
 * and builds a form of three edits with the list on the middle one. It also scripts message boxes,
 * so failures are recorded rather than shown. The tests cover how typed text becomes an escaped
 * pattern and which rows match, the no-result case, picking a row, Up, Down and Escape between
 * edit and list, and the statement checks and hooks that setSql, setBeforeSearch and
 * setFailMessage provide.
 */
#include "platform/db/BoundSql.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PickList.h"
#include "support/TempDb.h"
#include "support/Typing.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

using qz::ui::GridColumn;
using qz::ui::MessageBox;
using qz::ui::PickList;
using qz::ui::RowValues;

namespace {

// Each name serves a case of the search test: letter case, digits, the LIKE wildcards % and _, a
// quote, and Hangul names whose stored bytes contain another syllable's bytes.
const QStringList kClients = {
    QStringLiteral("대한건설"),   QStringLiteral("삼우종합건설"), QStringLiteral("악어건설"),
    QStringLiteral("ABC중기"),    QStringLiteral("abc상사"),      QStringLiteral("제일2호"),
    QStringLiteral("12톤크레인"), QStringLiteral("100%건설"),     QStringLiteral("A_B상사"),
    QStringLiteral("AxB상사"),    QStringLiteral("O'Neil건설"),   QStringLiteral("서울도시개발공사"),
    // As long as the column (80 bytes): its pattern is two bytes longer.
    QStringLiteral("한국").repeated(20),
};

// The search text is bound as :TEXT, and backslash is declared the escape character; setSql
// refuses a LIKE without that clause, as the statement test shows.
const QString kClientSql = QStringLiteral(
    "select CarNo, CustNo, Tel from Business where CarNo like :TEXT escape '\\' order by CarNo");

qz::db::BoundSql statement(const QString &sql) { return qz::db::BoundSql(qz::db::kStatementKey, sql); }

// A form with three edits; the middle one carries the client pick list.
class PickListTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kClients.size(); ++i) {
            // CustNo is a fixed prefix plus the 1-based index padded to five digits, so row 0 ends
            // in 00001. Tel is "02-" plus 1000 + i, so the first client gets 02-1000 and "12톤크레인",
            // at index 6, gets 02-1006; later tests rely on both.
            qz::db::Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into Business (CarNo, CustNo, Tel) values (:N, :C, :T)"));
            q.bind(QStringLiteral("N"), kClients[i])
                .bind(QStringLiteral("C"), QStringLiteral("2024-03-05-%1").arg(i + 1, 5, 10, QLatin1Char('0')))
                .bind(QStringLiteral("T"), QStringLiteral("02-%1").arg(1000 + i));
            q.exec();
        }
        auto *layout = new QVBoxLayout(&form);
        for (QLineEdit *e : {edPrev, edName, edNext}) layout->addWidget(e);
        layout->addStretch();
        edName->setObjectName(QStringLiteral("EdEnterName"));
        form.resize(400, 420);
        lookup = new PickList(edName, db.conn());
        lookup->setSql(statement(kClientSql));
        lookup->setColumns({GridColumn::text(QStringLiteral("CarNo"), QStringLiteral("거래처명"), 160),
                            GridColumn::text(QStringLiteral("Tel"), QStringLiteral("전화번호"), 100)});
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Sorted so that comparisons do not depend on the database's ordering of mixed Hangul, Latin
    // and digit names.
    QStringList listed() {
        QStringList names;
        for (int r = 0; r < lookup->grid()->rowCount(); ++r)
            names << lookup->grid()->model()->field(r, QStringLiteral("CARNO")).asText();
        std::sort(names.begin(), names.end());
        return names;
    }
    void typeAndEnter(const QString &text) {
        edName->setFocus();
        // Clearing first makes each search use only the newly typed text; Enter then starts the
        // search.
        edName->clear();
        qz::test::typeText(edName, text);
        QTest::keyClick(edName, Qt::Key_Return);
    }
    QWidget *focused() { return QApplication::focusWidget(); }

    qz::test::TempDb db;
    MessageBox::Script script;
    QWidget form;
    QLineEdit *edPrev = new QLineEdit;
    QLineEdit *edName = new QLineEdit;
    QLineEdit *edNext = new QLineEdit;
    PickList *lookup = nullptr;
};

QStringList sorted(QStringList l) {
    std::sort(l.begin(), l.end());
    return l;
}

} // namespace

TEST_F(PickListTest, FindsWholeCharactersOnlyAndTypedWildcardsAsThemselves) {
    struct Case {
        QString typed;
        QStringList expected;
    };
    const Case cases[] = {
        {QStringLiteral("건설"), {QStringLiteral("대한건설"), QStringLiteral("삼우종합건설"), QStringLiteral("악어건설"),
                                  QStringLiteral("100%건설"), QStringLiteral("O'Neil건설")}},
        {QStringLiteral("ABC"), {QStringLiteral("ABC중기")}},          // LIKE on stored bytes: letter case counts
        {QStringLiteral("abc"), {QStringLiteral("abc상사")}},
        {QStringLiteral("2"), {QStringLiteral("제일2호"), QStringLiteral("12톤크레인")}},
        {QStringLiteral("12"), {QStringLiteral("12톤크레인")}},
        {QStringLiteral(" 크레인 "), {QStringLiteral("12톤크레인")}},   // typed text is trimmed
        // "삼우종합건설" holds the bytes of "악" across "우" and "종"; "서울도시개발공사" those of "돕".
        {QStringLiteral("악"), {QStringLiteral("악어건설")}},
        {QStringLiteral("%"), {QStringLiteral("100%건설")}},
        {QStringLiteral("_"), {QStringLiteral("A_B상사")}},
        {QStringLiteral("A_B"), {QStringLiteral("A_B상사")}},
        {QStringLiteral("'"), {QStringLiteral("O'Neil건설")}},
        {QStringLiteral("한국").repeated(20), {QStringLiteral("한국").repeated(20)}},
        {QString(), kClients},
    };
    // Escape is sent to whichever widget has the focus, so the list is closed before the next case
    // types.
    for (const Case &c : cases) {
        typeAndEnter(c.typed);
        EXPECT_EQ(listed(), sorted(c.expected)) << "typed \"" << c.typed.toStdString() << "\"";
        EXPECT_TRUE(lookup->isOpen());
        QTest::keyClick(focused(), Qt::Key_Escape);
    }

    // The byte-level false matches are real: plain LIKE finds them.
    for (const QString &typed : {QStringLiteral("악"), QStringLiteral("돕")}) {
        // The same search with an unescaped pattern and plain LIKE, to show the stored-byte
        // matches that PickList must drop.
        qz::db::Query raw(db.conn(), qz::db::kStatementKey, QStringLiteral("select CarNo from Business where CarNo like :P"));
        raw.bind(QStringLiteral("P"), QLatin1Char('%') + typed + QLatin1Char('%'));
        raw.open();
        QStringList found;
        for (raw.first(); !raw.eof(); raw.next()) found << raw.field(0).asText();
        EXPECT_TRUE(found.contains(typed == QStringLiteral("악") ? QStringLiteral("삼우종합건설")
                                                                 : QStringLiteral("서울도시개발공사")));
        typeAndEnter(typed);
        // "악" may list its own client and "돕" none, so more than one row means a byte-level match
        // got through.
        EXPECT_TRUE(listed().size() <= 1) << "byte-level match listed for " << typed.toStdString();
        QTest::keyClick(focused(), Qt::Key_Escape);
    }
    // No search in this test should have raised a failure message.
    EXPECT_TRUE(MessageBox::Script::shownTexts().isEmpty());
}

TEST_F(PickListTest, NothingFoundKeepsTheListClosedAndTellsTheWindow) {
    QSignalSpy none(lookup, &PickList::nothingFound);
    typeAndEnter(QStringLiteral("없는거래처"));
    EXPECT_FALSE(lookup->isOpen());
    ASSERT_EQ(none.count(), 1);
    // The signal carries the text the user typed.
    EXPECT_EQ(none.at(0).at(0).toString(), QStringLiteral("없는거래처"));
    EXPECT_EQ(focused(), edName);

    // Some lists open empty instead.
    lookup->setShowWhenEmpty(true);
    typeAndEnter(QStringLiteral("없는거래처"));
    EXPECT_TRUE(lookup->isOpen());
    EXPECT_EQ(lookup->grid()->rowCount(), 0);
    // With showWhenEmpty the list opens empty and nothingFound is not emitted again, so the count
    // stays 1.
    EXPECT_EQ(none.count(), 1);
}

TEST_F(PickListTest, EnterOrDoubleClickTakesTheRowWithItsFields) {
    std::vector<RowValues> picks;
    QObject::connect(lookup, &PickList::picked, lookup, [&](const RowValues &row) {
        picks.push_back(row);
        edNext->setFocus();   // the window moves on, as the client pick does
    });

    typeAndEnter(QStringLiteral("건설"));
    ASSERT_TRUE(lookup->isOpen());
    EXPECT_EQ(focused(), lookup->grid()->view()) << "the list takes the focus on its first row";
    EXPECT_EQ(lookup->grid()->currentRow(), 0);
    // The second row's name is read before moving, so the pick can be compared with whatever order
    // the grid shows.
    const QString second = lookup->grid()->model()->field(1, QStringLiteral("CARNO")).asText();
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_EQ(picks.size(), 1u);
    // RowValues finds fields regardless of name case: "CarNo" here and "CARNO" below read the same
    // column.
    EXPECT_EQ(picks[0].text(QStringLiteral("CarNo")), second);
    // The first 11 characters are the fixed prefix that SetUp puts before each index.
    EXPECT_EQ(picks[0].text(QStringLiteral("CUSTNO")).left(11), QStringLiteral("2024-03-05-"));
    EXPECT_FALSE(lookup->isOpen());
    EXPECT_FALSE(lookup->query().isOpen()) << "the list's query closes with it";
    EXPECT_EQ(focused(), edNext);

    typeAndEnter(QStringLiteral("크레인"));
    const QRect cell = lookup->grid()->view()->visualRect(lookup->grid()->model()->index(0, 0));
    qz::test::doubleClick(lookup->grid()->view()->viewport(), cell.center());
    ASSERT_EQ(picks.size(), 2u);
    // "12톤크레인" is the only match for "크레인"; its phone is 02-1006 from its index in kClients.
    EXPECT_EQ(picks[1].text(QStringLiteral("CARNO")), QStringLiteral("12톤크레인"));
    EXPECT_EQ(picks[1].text(QStringLiteral("TEL")), QStringLiteral("02-1006"));
}

TEST_F(PickListTest, UpAndDownMoveBetweenTheEditAndTheList) {
    // With the list closed the arrows move between fields, as in every entry field.
    edName->setFocus();
    QTest::keyClick(edName, Qt::Key_Down);
    EXPECT_EQ(focused(), edNext);
    edName->setFocus();
    QTest::keyClick(edName, Qt::Key_Up);
    EXPECT_EQ(focused(), edPrev);

    typeAndEnter(QStringLiteral("건설"));
    ASSERT_TRUE(lookup->isOpen());
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(lookup->grid()->currentRow(), 1);
    // Back in the edit, Down goes into the list one row further; Up one row back.
    edName->setFocus();
    QTest::keyClick(edName, Qt::Key_Down);
    EXPECT_EQ(focused(), lookup->grid()->view());
    EXPECT_EQ(lookup->grid()->currentRow(), 2);
    edName->setFocus();
    QTest::keyClick(edName, Qt::Key_Up);
    EXPECT_EQ(lookup->grid()->currentRow(), 1);
    // Up on the list's first row returns to the edit.
    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(lookup->grid()->currentRow(), 0);
    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(focused(), edName);
    EXPECT_TRUE(lookup->isOpen());
}

TEST_F(PickListTest, EscClosesEveryOpenListOfTheWindow) {
    auto *edPartner = new QLineEdit;
    form.layout()->addWidget(edPartner);
    QApplication::processEvents();   // a widget added to a shown form shows on the next turn
    // A second list on another edit of the same window, so Escape can be seen closing both.
    PickList partners(edPartner, db.conn());
    partners.setSql(statement(kClientSql));
    partners.setColumns({GridColumn::text(QStringLiteral("CarNo"), QStringLiteral("협력사명"), 160)});

    typeAndEnter(QStringLiteral("건설"));
    edPartner->setFocus();
    qz::test::typeText(edPartner, QStringLiteral("상사"));
    QTest::keyClick(edPartner, Qt::Key_Return);
    ASSERT_TRUE(lookup->isOpen());
    ASSERT_TRUE(partners.isOpen());
    ASSERT_EQ(focused(), partners.grid()->view());

    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_FALSE(lookup->isOpen());
    EXPECT_FALSE(partners.isOpen());
    EXPECT_FALSE(lookup->query().isOpen());
    EXPECT_EQ(focused(), edPartner) << "from a list, the focus returns to its edit";

    // Esc in the edit closes too, and the focus stays.
    typeAndEnter(QStringLiteral("건설"));
    edName->setFocus();
    QTest::keyClick(edName, Qt::Key_Escape);
    EXPECT_FALSE(lookup->isOpen());
    EXPECT_EQ(focused(), edName);
}

// Without the fixture, the edit sits directly in a QDialog; Escape with no list open must still
// reach the dialog, which rejects and hides.
TEST(PickListDialog, EscWithNoListOpenStillClosesADialog) {
    qz::test::TempDb db;
    QDialog dialog;
    auto *edit = new QLineEdit(&dialog);
    PickList list(edit, db.conn());
    list.setSql(statement(kClientSql));
    list.setColumns({GridColumn::text(QStringLiteral("CarNo"), QStringLiteral("거래처명"))});
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
}

TEST_F(PickListTest, StatementMustEscapeThePatternAndFailuresBecomeMessages) {
    // Without an ESCAPE clause setSql throws. With one, a different parameter name passed as the
    // second argument is accepted, and keyword case does not matter.
    EXPECT_THROW(lookup->setSql(statement(QStringLiteral("select CarNo from Business where CarNo like :TEXT"))), std::invalid_argument);
    EXPECT_NO_THROW(lookup->setSql(statement(QStringLiteral("select CarNo from Business where CarNo LIKE :NAME ESCAPE '\\'")),
                                   QStringLiteral("NAME")));

    // More parameters come from the window just before each search; false cancels it.
    bool allow = true;
    lookup->setSql(statement(QStringLiteral("select CarNo, Tel from Business where CarNo like :TEXT escape '\\' and Tel<>:SKIP")));
    // The hook receives the query before each search to bind extra parameters; returning false
    // cancels that search.
    lookup->setBeforeSearch([&](qz::db::Query &q) {
        q.bind(QStringLiteral("SKIP"), QStringLiteral("02-1000"));
        return allow;
    });
    typeAndEnter(QStringLiteral("건설"));
    EXPECT_FALSE(listed().contains(QStringLiteral("대한건설")));
    // Five names contain "건설"; "대한건설" has Tel 02-1000 and is skipped, leaving 4.
    EXPECT_EQ(listed().size(), 4);
    QTest::keyClick(focused(), Qt::Key_Escape);
    allow = false;
    typeAndEnter(QStringLiteral("건설"));
    EXPECT_FALSE(lookup->isOpen());

    // A search that fails shows the list's message (or the error's text); nothing escapes.
    lookup->setBeforeSearch({});
    // The unknown column makes the query fail when run; the failure shows only the set message,
    // and the list stays closed.
    lookup->setSql(statement(QStringLiteral("select CarNo, NoSuchColumn from Business where CarNo like :TEXT escape '\\'")));
    lookup->setFailMessage(QStringLiteral("\"검색\"을 클릭하여 네트웍 연결이 정상인지 확인하세요"));
    typeAndEnter(QStringLiteral("건설"));
    EXPECT_FALSE(lookup->isOpen());
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{QStringLiteral("\"검색\"을 클릭하여 네트웍 연결이 정상인지 확인하세요")});
}

TEST(PickListPattern, EscapesWhatLikeWouldTakeAsWildcards) {
    // The text is trimmed and wrapped in %, so an empty text gives "%%", which matches every name.
    EXPECT_EQ(PickList::likePattern(QStringLiteral(" 대한 ")), QStringLiteral("%대한%"));
    EXPECT_EQ(PickList::likePattern(QStringLiteral("10%_a\\b")), QStringLiteral("%10\\%\\_a\\\\b%"));
    EXPECT_EQ(PickList::likePattern(QString()), QStringLiteral("%%"));
    EXPECT_TRUE(PickList::matches(QStringLiteral("삼우종합건설"), QStringLiteral("종합")));
    // matches compares whole characters, so "악" is not found even though its bytes occur in the
    // stored name.
    EXPECT_FALSE(PickList::matches(QStringLiteral("삼우종합건설"), QStringLiteral("악")));
    // Whitespace alone is trimmed to nothing and matches any name.
    EXPECT_TRUE(PickList::matches(QStringLiteral("아무거나"), QStringLiteral("  ")));
}
