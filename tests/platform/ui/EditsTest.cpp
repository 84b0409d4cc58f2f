#include "platform/db/Formats.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/ItemCombo.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/InputRefusal.h"
#include "platform/ui/MessageBox.h"
#include "support/Fits.h"
#include "support/MouseInput.h"
#include "support/Typing.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetricsF>
#include <QImage>
#include <QScrollBar>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using qz::ui::DateEdit;
using qz::ui::DecimalEdit;
using qz::ui::MemoEdit;
using qz::ui::MoneyEdit;

namespace {

// Commits text as a Korean input method does at the end of a syllable.
void commitText(QWidget *w, const QString &text) {
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

void paste(QWidget *w, const QString &text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

QString syllables(int n) {
    static const QString pool = QStringLiteral("가나다라마바사아자차카타파하");
    QString s;
    for (int i = 0; i < n; ++i) s += pool.at(i % pool.size());
    return s;
}

// A character outside CP949 and outside the first plane: two UTF-16 units, refused
// when saved and counted two bytes a unit until then.
const QString kFace = QStringLiteral("😀");

// True when a surrogate pair is parted anywhere in the text.
bool hasHalfPair(const QString &s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate() && (i + 1 == s.size() || !s.at(i + 1).isLowSurrogate())) return true;
        if (s.at(i).isLowSurrogate() && (i == 0 || !s.at(i - 1).isHighSurrogate())) return true;
    }
    return false;
}

// Entry widgets on a shown form, so that focus moves as it does for the user.
class EditForm : public ::testing::Test {
protected:
    void SetUp() override {
        auto *layout = new QVBoxLayout(&form);
        for (QWidget *w : {static_cast<QWidget *>(before), static_cast<QWidget *>(money), static_cast<QWidget *>(price),
                           static_cast<QWidget *>(date), static_cast<QWidget *>(memo), static_cast<QWidget *>(save)})
            layout->addWidget(w);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QWidget form;
    QLineEdit *before = new QLineEdit;
    MoneyEdit *money = new MoneyEdit;
    DecimalEdit *price = new DecimalEdit(1);
    DateEdit *date = new DateEdit;
    MemoEdit *memo = new MemoEdit;
    QPushButton *save = new QPushButton(QStringLiteral("추가 저장(&S)"));
};

} // namespace

TEST(Formats, WholeWonAndDateTexts) {
    const std::pair<qint64, const char16_t *> shown[] = {
        {0, u"0"}, {5, u"5"}, {999, u"999"}, {1000, u"1,000"}, {-15, u"-15"}, {-1000, u"-1,000"},
        {1234567, u"1,234,567"}, {-100000000, u"-100,000,000"}, {std::numeric_limits<qint64>::min(), u"-9,223,372,036,854,775,808"},
    };
    for (const auto &[won, text] : shown) EXPECT_EQ(qz::db::formatWon(won), QString::fromUtf16(text));

    const std::pair<const char16_t *, std::optional<qint64>> read[] = {
        {u"1,234", 1234}, {u" -15 ", -15}, {u"+7", 7}, {u"0", 0}, {u"1,234,567", 1234567},
        {u"", std::nullopt}, {u"-", std::nullopt}, {u"abc", std::nullopt}, {u"1.5", std::nullopt}, {u"1 000", std::nullopt},
    };
    for (const auto &[text, won] : read) EXPECT_EQ(qz::db::parseWon(QString::fromUtf16(text)), won) << QString::fromUtf16(text).toStdString();

    for (const char16_t *empty : {u"", u"-  -", u"    -  -  ", u"--", u"  "})
        EXPECT_TRUE(qz::db::isEmptyDateText(QString::fromUtf16(empty)));
    EXPECT_FALSE(qz::db::isEmptyDateText(QStringLiteral("2024-03-05")));
    EXPECT_EQ(qz::db::parseDateText(QStringLiteral(" 2024-03-05 ")), QDate(2024, 3, 5));
    EXPECT_FALSE(qz::db::parseDateText(QStringLiteral("2024-02-30")).isValid());
    EXPECT_FALSE(qz::db::parseDateText(QStringLiteral("2024-3-5")).isValid());
    EXPECT_FALSE(qz::db::parseDateText(QStringLiteral("-  -")).isValid());
    EXPECT_EQ(qz::db::dateText(QDate(2024, 2, 29)), QStringLiteral("2024-02-29"));
    EXPECT_EQ(qz::db::dateText(QDate(987, 1, 9)), QStringLiteral("0987-01-09"));
    EXPECT_EQ(qz::db::dateText(QDate(9999, 12, 31)), QStringLiteral("9999-12-31"));
    EXPECT_EQ(qz::db::dateText(QDate(10000, 1, 1)), QDate(10000, 1, 1).toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(qz::db::dateText(QDate()), QString());
}

TEST_F(EditForm, ItemComboTakesKoreanTypingButOnlyItsItems) {
    auto *items = new qz::ui::ItemCombo;
    auto *after = new QLineEdit;
    form.layout()->addWidget(items);
    form.layout()->addWidget(after);
    items->show();
    after->show();
    qz::ui::KeyNav::install(items);
    items->setItems({QStringLiteral("보험료"), QStringLiteral("자동차세"), QStringLiteral("주차비")});
    EXPECT_EQ(items->chosenIndex(), -1);
    EXPECT_TRUE(items->lineEdit()->testAttribute(Qt::WA_InputMethodEnabled));

    // A syllable committed by the input method offers the items holding it at once.
    items->setFocus();
    commitText(items->lineEdit(), QStringLiteral("차"));
    EXPECT_TRUE(items->completer()->popup()->isVisible());
    EXPECT_EQ(items->completer()->completionCount(), 2);
    items->completer()->popup()->hide();
    EXPECT_EQ(items->chosenIndex(), -1) << "a part of an item is no choice";
    after->setFocus();
    EXPECT_EQ(items->currentText(), QString()) << "two items hold it: none is taken";

    items->setFocus();
    commitText(items->lineEdit(), QStringLiteral("보험"));
    items->completer()->popup()->hide();
    after->setFocus();
    EXPECT_EQ(items->chosenText(), QStringLiteral("보험료")) << "the one item holding the text";

    items->setFocus();
    items->lineEdit()->selectAll();
    commitText(items->lineEdit(), QStringLiteral("택시비"));
    items->completer()->popup()->hide();
    after->setFocus();
    EXPECT_EQ(items->chosenIndex(), -1);
    EXPECT_EQ(items->count(), 3) << "typing adds no item";

    EXPECT_TRUE(items->chooseText(QStringLiteral("주차비")));
    EXPECT_EQ(items->chosenIndex(), 2);
    EXPECT_FALSE(items->chooseText(QStringLiteral("없는항목")));
    EXPECT_EQ(items->chosenIndex(), -1);

    // Enter moves on like any field.
    items->choose(1);
    items->setFocus();
    QTest::keyClick(items->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(items->chosenText(), QStringLiteral("자동차세"));
}

TEST_F(EditForm, MoneyEditReadsWholeWonAndShowsThousands) {
    QSignalSpy changed(money, &MoneyEdit::valueChanged);
    money->setFocus();
    money->selectAll();
    qz::test::typeText(money, QStringLiteral("-15000"));
    EXPECT_EQ(money->value(), 15000) << "no minus sign unless asked for";
    before->setFocus();
    EXPECT_EQ(money->text(), QStringLiteral("15,000"));

    money->setNegativeAllowed(true);
    money->setFocus();
    EXPECT_EQ(money->text(), QStringLiteral("15000")) << "plain digits while editing";
    money->selectAll();
    qz::test::typeText(money, QStringLiteral("-1234567"));
    EXPECT_EQ(money->value(), -1234567);
    before->setFocus();
    EXPECT_EQ(money->text(), QStringLiteral("-1,234,567"));
    EXPECT_EQ(changed.last().at(0).toLongLong(), -1234567);

    money->setFocus();
    money->selectAll();
    paste(money, QStringLiteral("2,500,000"));
    EXPECT_EQ(money->value(), 2500000);
    money->selectAll();
    qz::test::typeText(money, QStringLiteral("12a3"));
    EXPECT_EQ(money->value(), 123) << "letters are refused";
    money->clear();
    EXPECT_EQ(money->value(), 0) << "an empty field counts 0";

    before->setFocus();
    money->setValue(987654321);
    EXPECT_EQ(money->text(), QStringLiteral("987,654,321"));
    money->setNegativeAllowed(false);
    money->setValue(-5);
    EXPECT_EQ(money->value(), 0);
}

TEST_F(EditForm, MoneyEditThatMayBeBlankKeepsBlankApartFromZero) {
    money->setBlankAllowed(true);
    money->setAmount(std::nullopt);
    EXPECT_TRUE(money->isBlank());
    EXPECT_EQ(money->amount(), std::nullopt);
    EXPECT_EQ(money->value(), 0);

    // Entering and leaving a blank field leaves it blank, not "0".
    money->setFocus();
    before->setFocus();
    EXPECT_EQ(money->text(), QString());

    QSignalSpy changed(money, &MoneyEdit::valueChanged);
    money->setFocus();
    qz::test::typeText(money, QStringLiteral("0"));
    EXPECT_EQ(changed.size(), 1) << "blank to 0 is a change";
    EXPECT_EQ(money->amount(), std::optional<qint64>(0));
    QTest::keyClick(money, Qt::Key_Backspace);
    EXPECT_EQ(changed.size(), 2) << "0 to blank is a change";
    EXPECT_TRUE(money->isBlank());
    qz::test::typeText(money, QStringLiteral("1234"));
    before->setFocus();
    EXPECT_EQ(money->text(), QStringLiteral("1,234"));
    EXPECT_EQ(money->amount(), std::optional<qint64>(1234));

    // Without the option an empty field is 0 again.
    money->setAmount(std::nullopt);
    money->setBlankAllowed(false);
    EXPECT_EQ(money->text(), QStringLiteral("0"));
    EXPECT_EQ(money->amount(), std::optional<qint64>(0));
}

// Typing or pasting past a field's limit (its column's range) is refused with a message
// naming the limit; what the field held stays, never cut to some digits of the entry.
TEST_F(EditForm, NumberFieldsRefuseWhatTheirColumnCannotHold) {
    qz::ui::MessageBox::Script script;
    const QString tooLarge = QStringLiteral("금액이 너무 큽니다. 9,999,999,999,999 이하로 입력하세요.");
    const QString kPast500 = QStringLiteral("합계금액이 너무 큽니다. 500 이하로 입력하세요.");
    const auto bound500 = [kPast500](qint64 won) { return won > 500 ? kPast500 : QString(); };
    auto *rate = new DecimalEdit(2);
    rate->setLimit(qz::db::kMaxNumeric9, QStringLiteral("요율"));
    form.layout()->addWidget(rate);
    rate->show();
    struct Case {
        const char *name;
        QLineEdit *edit;
        std::function<void()> setUp;
        const char16_t *typed;
        bool pasted;
        QString shown;          // the text after leaving the field
        QString message;        // empty: none
    };
    const Case cases[] = {
        {"13 digits fit", money, [] {}, u"9999999999999", false, QStringLiteral("9,999,999,999,999"), {}},
        {"the 14th digit is refused", money, [] {}, u"99999999999999", false, QStringLiteral("9,999,999,999,999"), tooLarge},
        {"two digits too many, one message", money, [] {}, u"999999999999999", false, QStringLiteral("9,999,999,999,999"), tooLarge},
        {"17 digits pasted leave the field as it was", money, [this] { money->setValue(500); }, u"12345678901234567", true,
         QStringLiteral("500"), tooLarge},
        {"separators pasted count no digits", money, [] {}, u"9,999,999,999,999", true, QStringLiteral("9,999,999,999,999"), {}},
        {"below the negative limit", money, [this] { money->setNegativeAllowed(true); }, u"-10000000000000", false,
         QStringLiteral("-1,000,000,000,000"), QStringLiteral("금액이 너무 작습니다. -9,999,999,999,999 이상으로 입력하세요.")},
        {"a quantity within INTEGER", money, [this] { money->setLimit(qz::db::kMaxInteger, QStringLiteral("수량")); },
         u"2147483648", false, QStringLiteral("214,748,364"), QStringLiteral("수량이 너무 큽니다. 2,147,483,647 이하로 입력하세요.")},
        {"one decimal, 14 digits before the point", price, [] {}, u"12345678901234.5", false,
         QStringLiteral("1,234,567,890,123.5"), tooLarge},
        {"one decimal pasted past the limit", price, [this] { price->setValue(16505); }, u"10000000000000", true,
         QStringLiteral("1,650.5"), tooLarge},
        {"a NUMERIC(9,2) rate", rate, [] {}, u"12345678.25", false, QStringLiteral("1,234,567.25"),
         QStringLiteral("요율이 너무 큽니다. 9,999,999 이하로 입력하세요.")},
        // A bound of the field's own (a quantity whose line amount would not fit): its message.
        {"a digit past the field's own bound", money, [this, bound500] { money->setTypedBound(bound500); }, u"1234", false,
         QStringLiteral("123"), kPast500},
        {"pasted past the field's own bound", money, [this, bound500] { money->setTypedBound(bound500); }, u"501", true,
         QStringLiteral("0"), kPast500},
        {"a value the program put past the bound stays without a word", money,
         [this, bound500] {
             money->setTypedBound(bound500);
             money->setValue(900);
         },
         u"", false, QStringLiteral("900"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        money->setTypedBound({});
        money->setNegativeAllowed(false);
        money->setLimit(qz::db::kMaxCurrency, QStringLiteral("금액"));
        before->setFocus();
        money->setValue(0);
        price->setValue(0);
        c.setUp();
        c.edit->setFocus();
        c.edit->selectAll();
        if (c.pasted) paste(c.edit, QString::fromUtf16(c.typed));
        else qz::test::typeText(c.edit, QString::fromUtf16(c.typed));
        QCoreApplication::processEvents();
        EXPECT_EQ(qz::ui::MessageBox::Script::shownTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        qz::ui::MessageBox::Script::clear();
        EXPECT_TRUE(c.edit->hasFocus()) << "the user goes on where he was";
        before->setFocus();
        EXPECT_EQ(c.edit->text(), c.shown);
    }
}

// A character an edit cannot take is answered where it is typed (a beep, or the
// number fields' message past their limit) and nothing already there moves.
TEST_F(EditForm, RefusedInputIsAnsweredAndNothingMoves) {
    qz::ui::MessageBox::Script script;
    auto *masked = new QLineEdit;
    masked->setInputMask(QStringLiteral("99-99999"));
    auto *limited = new QLineEdit;
    qz::ui::limitBytes(limited, 4);
    auto *blankAmount = new MoneyEdit;
    blankAmount->setBlankAllowed(true);
    auto *quantity = new MoneyEdit;
    quantity->setLimit(qz::db::kMaxInteger, QStringLiteral("수량"));
    auto *rate = new DecimalEdit(2);
    for (QLineEdit *e : {masked, limited, static_cast<QLineEdit *>(blankAmount), static_cast<QLineEdit *>(quantity),
                         static_cast<QLineEdit *>(rate)}) {
        form.layout()->addWidget(e);
        e->show();
    }
    // Typed key by key, pasted with Ctrl+V, or dragged in from elsewhere and dropped
    // on the field, which has no focus then.
    enum How { Typed, Pasted, Dropped };
    struct Case {
        const char *name;
        QLineEdit *edit;
        const char16_t *start;   // what the field holds, the caret at its end
        const char16_t *typed;
        How how;
        const char16_t *after;   // the field's text right after, still in the field
        int beeps;
    };
    const Case cases[] = {
        {"a letter in an amount", money, u"12", u"O", Typed, u"12", 1},
        {"a digit in an amount", money, u"12", u"3", Typed, u"123", 0},
        {"a letter in a decimal number", price, u"12", u"O", Typed, u"12", 1},
        {"a letter before a decimal point", price, u"1650", u"e.5", Typed, u"1650.5", 1},
        {"letters pasted into a decimal number", price, u"12", u"a5", Pasted, u"12", 1},
        {"a digit in a decimal number", price, u"12", u"3", Typed, u"123", 0},
        {"a letter in a date", date, u"2026-0", u"O", Typed, u"2026-0-", 1},
        {"a letter where a mask takes digits", masked, u"22-8", u"O", Typed, u"22-8", 1},
        {"a syllable past the column's bytes", limited, u"가나", u"다", Typed, u"가나", 1},
        {"a paste past the column's bytes", limited, u"", u"abcdef", Pasted, u"abcd", 1},
        {"what fits the column", limited, u"ab", u"c", Typed, u"abc", 0},
        // Every number field of the kit answers a paste as it answers a typed letter.
        {"letters pasted into an amount", money, u"1650", u"1a7b0", Pasted, u"1650", 1},
        {"letters pasted into an amount that may be blank", blankAmount, u"", u"1a7b0", Pasted, u"", 1},
        {"letters pasted into a quantity", quantity, u"3", u"1a7b0", Pasted, u"3", 1},
        {"letters pasted into a unit price", price, u"1650", u"1a7b0", Pasted, u"1650", 1},
        {"letters pasted into a rate", rate, u"1.5", u"1a7b0", Pasted, u"1.5", 1},
        {"letters dropped into an amount", money, u"1650", u"1a7b0", Dropped, u"1650", 1},
        {"letters dropped into a unit price", price, u"1650", u"1a7b0", Dropped, u"1650", 1},
        {"letters dropped into a rate", rate, u"1.5", u"1a7b0", Dropped, u"1.5", 1},
        {"digits dropped into an amount", money, u"", u"25", Dropped, u"25", 0},
        {"digits dropped among an amount's separators", money, u"1,234", u"5678", Dropped, u"56,781,234", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        before->setFocus();
        c.edit->setText(QString::fromUtf16(c.start));
        if (c.how != Dropped) c.edit->setFocus();
        c.edit->deselect();
        c.edit->setCursorPosition(int(QString::fromUtf16(c.start).size()));
        const int before = qz::ui::refusedInputs();
        switch (c.how) {
        case Typed: qz::test::typeText(c.edit, QString::fromUtf16(c.typed)); break;
        case Pasted: paste(c.edit, QString::fromUtf16(c.typed)); break;
        case Dropped:
            // A refused drop is not taken: a text moved from another field stays there.
            EXPECT_EQ(qz::test::dropText(c.edit, QString::fromUtf16(c.typed)), c.beeps == 0);
            break;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(c.edit->text(), QString::fromUtf16(c.after));
        EXPECT_EQ(qz::ui::refusedInputs() - before, c.beeps);
        EXPECT_TRUE(qz::ui::MessageBox::Script::shownTexts().isEmpty());
        qz::ui::MessageBox::Script::clear();
    }
    // Past an amount's limit the message says why; no beep besides.
    before->setFocus();
    money->setValue(0);
    money->setFocus();
    money->selectAll();
    const int beepsBefore = qz::ui::refusedInputs();
    qz::test::typeText(money, QStringLiteral("99999999999999"));
    QCoreApplication::processEvents();
    EXPECT_EQ(qz::ui::MessageBox::Script::shownTexts().size(), 1);
    EXPECT_EQ(qz::ui::refusedInputs(), beepsBefore);
}

// A number field that holds 0 takes what comes in place of the 0, wherever the click put
// the caret (the text lies at the right end, so a click left of it lands before the 0:
// 55000 typed there gave 550000), by every route in: typed, pasted with Ctrl+V or the
// menu, dropped, committed by an input method (the middle button's paste needs an X
// display: tests/titles). What the field refuses leaves the 0 and the caret where they
// were, and a refused drop is not taken; a field that holds another number is typed
// into as always.
TEST_F(EditForm, ANumberFieldHoldingZeroTakesWhatComesInPlaceOfTheZero) {
    qz::ui::MessageBox::Script script;
    const QString tooLarge = QStringLiteral("금액이 너무 큽니다. 9,999,999,999,999 이하로 입력하세요.");
    enum How { Typed, Pasted, MenuPasted, Dropped, Committed };
    enum Click { LeftOfTheText, RightOfTheText };
    struct Case {
        const char *name;
        QLineEdit *edit;
        qint64 start;              // the value the program put there (in the field's units)
        Click click;
        const char16_t *typed;
        How how;
        const char16_t *after;     // the text right after, still in the field
        int beeps = 0;
        QString message = {};
    };
    const Case cases[] = {
        {"an amount, clicked left of the 0", money, 0, LeftOfTheText, u"55000", Typed, u"55000"},
        {"an amount, clicked right of the 0", money, 0, RightOfTheText, u"55000", Typed, u"55000"},
        {"pasted", money, 0, LeftOfTheText, u"1,234", Pasted, u"1,234"},
        {"pasted with the menu, clicked left of the 0", money, 0, LeftOfTheText, u"55000", MenuPasted, u"55000"},
        {"pasted with the menu, clicked right of the 0", money, 0, RightOfTheText, u"55000", MenuPasted, u"55000"},
        {"dropped left of the 0", money, 0, LeftOfTheText, u"55000", Dropped, u"55000"},
        {"dropped right of the 0", money, 0, RightOfTheText, u"55000", Dropped, u"55000"},
        {"an input method's digit", money, 0, LeftOfTheText, u"7", Committed, u"7"},
        {"an input method's digits", money, 0, LeftOfTheText, u"55000", Committed, u"55000"},
        // Thirteen digits fit in place of the 0, never beside it as a fourteenth.
        {"the widest amount pasted with the menu", money, 0, LeftOfTheText, u"9999999999999", MenuPasted,
         u"9999999999999"},
        {"the widest amount dropped", money, 0, LeftOfTheText, u"9999999999999", Dropped, u"9999999999999"},
        {"a minus sign where none is allowed", money, 0, LeftOfTheText, u"-", Typed, u"0", 1},
        {"a letter", money, 0, LeftOfTheText, u"a", Typed, u"0", 1},
        {"a letter pasted with the menu", money, 0, LeftOfTheText, u"a", MenuPasted, u"0", 1},
        {"a letter dropped", money, 0, LeftOfTheText, u"a", Dropped, u"0", 1},
        {"a letter from an input method", money, 0, LeftOfTheText, u"a", Committed, u"0", 1},
        {"pasted past the limit", money, 0, LeftOfTheText, u"12345678901234567", Pasted, u"0", 0, tooLarge},
        {"pasted with the menu past the limit", money, 0, LeftOfTheText, u"12345678901234567", MenuPasted, u"0", 0,
         tooLarge},
        {"dropped past the limit", money, 0, LeftOfTheText, u"12345678901234567", Dropped, u"0", 0, tooLarge},
        {"typed past the limit", money, 0, LeftOfTheText, u"99999999999999", Typed, u"9999999999999", 0, tooLarge},
        {"an amount other than 0", money, 10, LeftOfTheText, u"5", Typed, u"510"},
        {"an amount other than 0, pasted with the menu", money, 10, LeftOfTheText, u"5", MenuPasted, u"510"},
        {"a decimal number", price, 0, LeftOfTheText, u"12.5", Typed, u"12.5"},
        {"a decimal number pasted with the menu", price, 0, LeftOfTheText, u"12.5", MenuPasted, u"12.5"},
        {"a decimal number dropped", price, 0, LeftOfTheText, u"12.5", Dropped, u"12.5"},
        {"a decimal point keeps the 0 before it", price, 0, LeftOfTheText, u".5", Typed, u"0.5"},
        {"a decimal point dropped keeps the 0 before it", price, 0, LeftOfTheText, u".5", Dropped, u"0.5"},
        {"a decimal number, clicked right of the 0", price, 0, RightOfTheText, u"7", Typed, u"7"},
        {"a letter in a decimal number", price, 0, LeftOfTheText, u"a", Typed, u"0", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        before->setFocus();
        money->setValue(c.edit == money ? c.start : 0);
        price->setValue(c.edit == price ? c.start : 0);
        const QPoint at(c.click == LeftOfTheText ? 3 : c.edit->width() - 4, c.edit->height() / 2);
        QTest::mouseClick(c.edit, Qt::LeftButton, {}, at);
        ASSERT_TRUE(c.edit->hasFocus());
        const int caret = c.edit->cursorPosition();
        ASSERT_EQ(caret, c.click == LeftOfTheText ? 0 : int(c.edit->text().size())) << "the click puts the caret there";
        const int beeps = qz::ui::refusedInputs();
        const QString typed = QString::fromUtf16(c.typed);
        switch (c.how) {
        case Typed: qz::test::typeText(c.edit, typed); break;
        case Pasted: paste(c.edit, typed); break;
        case MenuPasted: qz::test::pasteFromMenu(c.edit, typed, at); break;
        case Dropped:
            EXPECT_EQ(qz::test::dropText(c.edit, typed, at), QString::fromUtf16(c.after) != QLatin1String("0")) << "taken, or ignored";
            break;
        case Committed: commitText(c.edit, typed); break;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(c.edit->text().toStdString(), QString::fromUtf16(c.after).toStdString());
        EXPECT_EQ(qz::ui::refusedInputs() - beeps, c.beeps);
        EXPECT_EQ(qz::ui::MessageBox::Script::shownTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        qz::ui::MessageBox::Script::clear();
        if (c.edit->text() == QStringLiteral("0")) {
            EXPECT_EQ(c.edit->cursorPosition(), caret) << "a refusal moves nothing";
        }
    }

    // Negative amounts: the sign takes the 0's place too, and the digits follow it.
    before->setFocus();
    money->setNegativeAllowed(true);
    money->setValue(0);
    QTest::mouseClick(money, Qt::LeftButton, {}, QPoint(3, money->height() / 2));
    qz::test::typeText(money, QStringLiteral("-15000"));
    before->setFocus();
    EXPECT_EQ(money->value(), -15000);
}

// Room for the sign and every digit of the widest amount a field takes, however the
// form is squeezed; an older row's larger amount is kept and shown whole, and only
// what the user types is held to the limit.
TEST_F(EditForm, NumberFieldsShowTheirWidestAmountWhole) {
    qz::ui::MessageBox::Script script;
    const auto squeezed = [this] {
        form.resize(form.minimumSizeHint());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    };
    struct Case {
        const char *name;
        std::function<void()> setUp;
        QLineEdit *edit;
        QString widest;
    };
    const Case cases[] = {
        {"amount", [this] { money->setValue(9999999999999); }, money, QStringLiteral("9,999,999,999,999")},
        {"with its sign", [this] { money->setNegativeAllowed(true); money->setValue(-9999999999999); }, money,
         QStringLiteral("-9,999,999,999,999")},
        {"in a bold font", [this] {
             money->setNegativeAllowed(true);
             money->setFont(qz::ui::Fonts::gulimChe(12, true));
             money->setValue(-9999999999999);
         }, money, QStringLiteral("-9,999,999,999,999")},
        {"an older row past the limit", [this] { money->setNegativeAllowed(true); money->setValue(-99999999999999); }, money,
         QStringLiteral("-99,999,999,999,999")},
        {"one decimal", [this] { price->setValue(99999999999989); }, price, QStringLiteral("9,999,999,999,998.9")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        before->setFocus();
        c.setUp();
        squeezed();
        EXPECT_EQ(c.edit->text(), c.widest);
        EXPECT_TRUE(qz::test::editShowsWhole(c.edit, c.widest)) << c.edit->width();
        money->setNegativeAllowed(false);
        money->setFont(form.font());
        money->setValue(0);
        price->setValue(0);
    }

    // The older amount stays while the user leaves it so, and cannot be typed anew.
    money->setNegativeAllowed(true);
    money->setValue(99999999999999);
    money->setFocus();
    EXPECT_EQ(money->text(), QStringLiteral("99999999999999"));
    before->setFocus();
    EXPECT_EQ(money->value(), 99999999999999);
    money->setFocus();
    money->end(false);
    qz::test::typeText(money, QStringLiteral("9"));
    QCoreApplication::processEvents();
    EXPECT_EQ(qz::ui::MessageBox::Script::takeShown().size(), 1);
    EXPECT_EQ(money->value(), 99999999999999);
    QTest::keyClick(money, Qt::Key_Backspace);
    EXPECT_EQ(money->value(), 9999999999999) << "thirteen digits are within the limit";
    before->setFocus();
    money->setValue(999999999999999);
    money->setFocus();
    money->end(false);
    QTest::keyClick(money, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    EXPECT_EQ(qz::ui::MessageBox::Script::shownTexts(),
              QStringList{QStringLiteral("금액이 너무 큽니다. 9,999,999,999,999 이하로 입력하세요.")});
    EXPECT_EQ(money->value(), 999999999999999) << "fourteen digits would be a new amount past the limit";
    money->selectAll();
    qz::test::typeText(money, QStringLiteral("5"));
    EXPECT_EQ(money->value(), 5);
}

TEST(Formats, OneDecimalNumbers) {
    const std::pair<qint64, const char16_t *> shown[] = {
        {0, u"0"}, {5, u"0.5"}, {16505, u"1,650.5"}, {16500, u"1,650"}, {12345678901, u"1,234,567,890.1"}, {-15, u"-1.5"},
    };
    for (const auto &[units, text] : shown) EXPECT_EQ(DecimalEdit::format(units, 1), QString::fromUtf16(text));
    EXPECT_EQ(DecimalEdit::plainText(16505, 1), QStringLiteral("1650.5"));
    EXPECT_EQ(DecimalEdit::plainText(16500, 1), QStringLiteral("1650"));
    EXPECT_EQ(DecimalEdit::format(123456, 2), QStringLiteral("1,234.56"));

    const std::pair<const char16_t *, std::optional<qint64>> read[] = {
        {u"1650.5", 16505},  {u"1650.50", 16505}, {u"1,650.5", 16505}, {u" 1650 ", 16500}, {u".5", 5},
        {u"1650.", 16500},   {u"1650.55", 16506}, {u"1650.54", 16505}, {u"-1.5", -15},      {u"", std::nullopt},
        {u"1.2.3", std::nullopt}, {u"abc", std::nullopt}, {u".", std::nullopt}, {u"1 000", std::nullopt},
    };
    for (const auto &[text, units] : read)
        EXPECT_EQ(DecimalEdit::parse(QString::fromUtf16(text), 1), units) << QString::fromUtf16(text).toStdString();
}

TEST_F(EditForm, DecimalEditKeepsOneDecimalExactly) {
    QSignalSpy changed(price, &DecimalEdit::valueChanged);
    price->setFocus();
    price->selectAll();
    qz::test::typeText(price, QStringLiteral("1650.57"));
    EXPECT_EQ(price->value(), 16505) << "a second decimal cannot be typed";
    EXPECT_EQ(price->valueText(), QStringLiteral("1650.5"));
    before->setFocus();
    EXPECT_EQ(price->text(), QStringLiteral("1,650.5"));
    EXPECT_EQ(changed.last().at(0).toLongLong(), 16505);

    price->setFocus();
    EXPECT_EQ(price->text(), QStringLiteral("1650.5")) << "plain while editing";
    price->selectAll();
    paste(price, QStringLiteral("2,100"));
    EXPECT_EQ(price->value(), 21000);
    price->selectAll();
    qz::test::typeText(price, QStringLiteral("-7a8"));
    EXPECT_EQ(price->value(), 780) << "no sign, no letters";
    price->clear();
    EXPECT_EQ(price->value(), 0) << "an empty field counts 0";

    before->setFocus();
    ASSERT_TRUE(price->setValueText(QStringLiteral("1650.50")));   // as the database gives NUMERIC(15,2)
    EXPECT_EQ(price->value(), 16505);
    EXPECT_EQ(price->text(), QStringLiteral("1,650.5"));
    EXPECT_FALSE(price->setValueText(QStringLiteral("x")));
    EXPECT_EQ(price->value(), 16505);
}

TEST_F(EditForm, DateEditTakesStoredTextsAndTypedDates) {
    struct Case {
        QString stored;
        bool empty;
        QDate date;
    };
    const Case cases[] = {
        {QStringLiteral("2024-03-05"), false, QDate(2024, 3, 5)},
        {QStringLiteral(" 2024-03-06 "), false, QDate(2024, 3, 6)},
        {QStringLiteral("-  -"), true, QDate()},
        {QString(), true, QDate()},
        {QStringLiteral("    -  -  "), true, QDate()},
        {QStringLiteral("2024-02-30"), false, QDate()},
    };
    for (const Case &c : cases) {
        date->setDateText(c.stored);
        EXPECT_EQ(date->isEmpty(), c.empty) << c.stored.toStdString();
        EXPECT_EQ(date->date(), c.date) << c.stored.toStdString();
        EXPECT_EQ(date->isValidDate(), c.date.isValid());
        EXPECT_EQ(date->dateText(), qz::db::dateText(c.date));
    }

    QSignalSpy changed(date, &DateEdit::dateChanged);
    date->clearDate();
    date->setFocus();
    date->home(false);
    qz::test::typeText(date, QStringLiteral("20240229"));
    EXPECT_EQ(date->date(), QDate(2024, 2, 29));
    EXPECT_EQ(date->dateText(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(changed.last().at(0).toDate(), QDate(2024, 2, 29));

    date->clearDate();
    date->home(false);
    qz::test::typeText(date, QStringLiteral("202403"));
    EXPECT_FALSE(date->isEmpty());
    EXPECT_FALSE(date->isValidDate()) << "a half-typed date is no date";
    EXPECT_EQ(date->dateText(), QString());

    date->setDate(QDate(2025, 12, 31));
    EXPECT_EQ(date->text(), QStringLiteral("2025-12-31"));

    // F4 opens a calendar on the field's date; choosing a day fills the field.
    date->setFocus();
    QTest::keyClick(date, Qt::Key_F4);
    auto *calendar = date->findChild<QCalendarWidget *>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2025, 12, 31));
    emit calendar->activated(QDate(2026, 1, 2));
    EXPECT_EQ(date->dateText(), QStringLiteral("2026-01-02"));
    EXPECT_FALSE(calendar->isVisible());
}

TEST(ByteLimit, CountsCp949BytesForTypingPastingAndInputMethods) {
    QLineEdit edit;
    qz::ui::limitBytes(&edit, 10);
    edit.show();
    edit.setFocus();

    qz::test::typeText(&edit, QStringLiteral("가나다라마바"));
    EXPECT_EQ(edit.text(), QStringLiteral("가나다라마")) << "the sixth syllable would be byte 11 and 12";
    edit.clear();
    qz::test::typeText(&edit, QStringLiteral("abcdefghijk"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcdefghij"));
    edit.clear();
    qz::test::typeText(&edit, QStringLiteral("abcdefghi가"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcdefghi")) << "a syllable never takes the last single byte";

    // A paste keeps what fits; the text after the caret stays.
    edit.setText(QStringLiteral("ab"));
    edit.setCursorPosition(1);
    paste(&edit, QStringLiteral("가나다라마"));
    EXPECT_EQ(edit.text(), QStringLiteral("a가나다라b"));
    EXPECT_EQ(edit.cursorPosition(), 5);

    // An input method commits whole syllables; what does not fit is dropped.
    edit.setText(QStringLiteral("가나다라"));
    edit.setCursorPosition(2);
    commitText(&edit, QStringLiteral("한국어"));
    EXPECT_EQ(edit.text(), QStringLiteral("가나한다라"));

    // A box that now holds another column's text takes the new limit, wider or narrower.
    for (const int limit : {20, 4}) {
        qz::ui::limitBytes(&edit, limit);
        edit.clear();
        qz::test::typeText(&edit, QString(12, u'가'));
        EXPECT_EQ(edit.text(), QString(limit / 2, u'가')) << limit;
        EXPECT_EQ(edit.findChildren<qz::ui::ByteLimitValidator *>().size(), 1) << "the earlier limit went";
    }
}

TEST(ByteLimit, NeverLeavesHalfOfASurrogatePair) {
    struct Case {
        const char *what;
        QString text;
        int caret, limit;
        QString kept;
    };
    const Case cases[] = {
        {"too long before, caret at the start: cut at the end", kFace + kFace, 0, 6, kFace},
        {"the same after a letter", QStringLiteral("a") + kFace + kFace, 0, 7, QStringLiteral("a") + kFace},
        {"taken back at the caret", kFace + kFace + QStringLiteral("b"), 4, 5, kFace + QStringLiteral("b")},
        {"caret between the halves", kFace + kFace, 3, 6, kFace},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qz::ui::ByteLimitValidator v(c.limit);
        QString text = c.text;
        int pos = c.caret;
        v.validate(text, pos);
        EXPECT_EQ(text, c.kept);
        EXPECT_FALSE(hasHalfPair(text));
        EXPECT_GE(pos, 0);
        EXPECT_LE(pos, text.size());
    }

    // As a user meets it: a field that held more than its limit, typed into at its start.
    QLineEdit edit;
    edit.setText(kFace + kFace + QStringLiteral("b"));
    qz::ui::limitBytes(&edit, 6);
    edit.show();
    edit.setFocus();
    edit.setCursorPosition(0);
    qz::test::typeText(&edit, QStringLiteral("a"));
    EXPECT_EQ(edit.text(), kFace);
}

TEST_F(EditForm, MemoKeepsThreeLinesOfFiftyBytes) {
    memo->setFocus();
    // 25 syllables fill a line; the 26th wraps.
    qz::test::typeText(memo, syllables(26));
    EXPECT_EQ(memo->displayLines(), (QStringList{syllables(25), syllables(26).right(1)}));
    memo->clear();

    // A syllable is never split: after one Latin letter a line holds 24 of them.
    qz::test::typeText(memo, QStringLiteral("a") + syllables(25));
    EXPECT_EQ(memo->displayLines(), (QStringList{QStringLiteral("a") + syllables(24), syllables(25).right(1)}));
    memo->clear();

    // Three full lines of Korean: more typing is refused, anywhere.
    qz::test::typeText(memo, syllables(80));
    EXPECT_EQ(memo->toPlainText(), syllables(75));
    EXPECT_EQ(memo->displayLineCount(), 3);
    QTextCursor c = memo->textCursor();
    c.setPosition(3);
    memo->setTextCursor(c);
    qz::test::typeText(memo, QStringLiteral("한"));
    EXPECT_EQ(memo->toPlainText(), syllables(75));
    commitText(memo, QStringLiteral("한국"));
    EXPECT_EQ(memo->toPlainText(), syllables(75));
    memo->clear();

    // A paste keeps what fits, and the text after the caret stays.
    memo->setPlainText(QStringLiteral("앞") + syllables(3) + QStringLiteral("뒤"));
    c = memo->textCursor();
    c.setPosition(1);
    memo->setTextCursor(c);
    paste(memo, syllables(100));
    EXPECT_EQ(memo->displayLineCount(), 3);
    EXPECT_TRUE(memo->toPlainText().startsWith(QStringLiteral("앞")));
    EXPECT_TRUE(memo->toPlainText().endsWith(syllables(3) + QStringLiteral("뒤")));
    EXPECT_EQ(memo->toPlainText().size(), 75);

    // An input method commit is cut the same way.
    memo->setPlainText(syllables(74));
    c.setPosition(74);
    memo->setTextCursor(c);
    commitText(memo, QStringLiteral("한국어"));
    EXPECT_EQ(memo->toPlainText(), syllables(74) + QStringLiteral("한"));
}

TEST_F(EditForm, MemoLineBreaksAndTheColumnSize) {
    // Breaks are stored as CR LF and count two bytes: the memo stops at the column's 150.
    memo->setFocus();
    qz::test::typeText(memo, QString(50, u'x'));
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->displayLineCount(), 2) << "a full line and a break make no empty line between";
    qz::test::typeText(memo, QString(50, u'y'));
    QTest::keyClick(memo, Qt::Key_Return);
    qz::test::typeText(memo, QString(50, u'z'));
    EXPECT_EQ(memo->text(), QString(50, u'x') + QStringLiteral("\r\n") + QString(50, u'y') + QStringLiteral("\r\n")
                                + QString(46, u'z'));
    EXPECT_EQ(MemoEdit::storedBytes(memo->text()), 150);

    // A text from the database is cut to three lines; the fourth is dropped.
    memo->setText(QStringLiteral("첫째\r\n둘째\r\n셋째\r\n넷째"));
    EXPECT_EQ(memo->text(), QStringLiteral("첫째\r\n둘째\r\n셋째"));
    memo->setText(syllables(90));
    EXPECT_EQ(memo->toPlainText(), syllables(75));

    // Other columns, other limits (the repair text holds 154 bytes).
    memo->setLimits(3, 50, 154);
    memo->setText(QString(50, u'a') + QStringLiteral("\n") + QString(50, u'b') + QStringLiteral("\n") + QString(60, u'c'));
    EXPECT_EQ(MemoEdit::storedBytes(memo->text()), 154);
    EXPECT_TRUE(memo->fits(memo->toPlainText()));
}

TEST_F(EditForm, MemoKeysMoveBetweenLinesAndFields) {
    memo->setLeaveTargets(date, save);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), date) << "Up on the first line goes back";

    memo->setFocus();
    qz::test::typeText(memo, QStringLiteral("첫줄"));
    // Down leaves only from the third line: on a first or second line that is the
    // last one so far, it stays (the lines below are still free to write on).
    QTest::keyClick(memo, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->caretLine(), 0);
    QTest::keyClick(memo, Qt::Key_Return);
    qz::test::typeText(memo, QStringLiteral("둘째줄"));
    QTest::keyClick(memo, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->caretLine(), 1);
    EXPECT_EQ(memo->caretColumn(), 3);
    QTest::keyClick(memo, Qt::Key_Return);
    qz::test::typeText(memo, QStringLiteral("셋"));
    EXPECT_EQ(memo->text(), QStringLiteral("첫줄\r\n둘째줄\r\n셋"));
    EXPECT_EQ(memo->caretLine(), 2);

    // On the last line Enter leaves for the save button instead of adding a line.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), save);
    EXPECT_EQ(memo->displayLineCount(), 3);

    // With three lines, Enter on the first line moves down rather than breaking.
    memo->setFocus();
    memo->setCaretLine(0);
    memo->setCaretColumn(1);
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->caretLine(), 1);
    EXPECT_EQ(memo->caretColumn(), 1);
    EXPECT_EQ(memo->text(), QStringLiteral("첫줄\r\n둘째줄\r\n셋"));
    QTest::keyClick(memo, Qt::Key_Up);
    EXPECT_EQ(memo->caretLine(), 0);
    QTest::keyClick(memo, Qt::Key_Down);
    QTest::keyClick(memo, Qt::Key_Down);
    EXPECT_EQ(memo->caretLine(), 2);
    QTest::keyClick(memo, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), save);

    // Column helpers clamp to what exists.
    memo->setCaretLine(9);
    EXPECT_EQ(memo->caretLine(), 2);
    memo->setCaretColumn(99);
    EXPECT_EQ(memo->caretColumn(), 1);
}

TEST_F(EditForm, MemoWrapsOnScreenWhereItCountsBytes) {
    memo->setLimits(4, 50, 400);
    memo->setText(syllables(25) + QStringLiteral("끝\n") + QString(50, u'x') + QStringLiteral("y"));
    QApplication::processEvents();
    const QTextBlock first = memo->document()->firstBlock();
    ASSERT_NE(first.layout(), nullptr);
    ASSERT_EQ(first.layout()->lineCount(), 2);
    EXPECT_EQ(first.layout()->lineAt(0).textLength(), 25);
    const QTextBlock second = first.next();
    ASSERT_EQ(second.layout()->lineCount(), 2);
    EXPECT_EQ(second.layout()->lineAt(0).textLength(), 50);
    EXPECT_EQ(memo->displayLineCount(), 4);
}

TEST_F(EditForm, MemoLinesKeepTheirStrokesApartAndAllInView) {
    // Syllables with tall vowels and double final consonants reach the top and the
    // bottom of the font; the Latin letters hang below the line.
    const QString full = QString(QStringLiteral("흙뷁궯닭값읽")).repeated(5).left(23) + QStringLiteral("gj");
    memo->setText(full + QStringLiteral("\n") + full + QStringLiteral("\n") + full);
    ASSERT_EQ(memo->displayLineCount(), 3);
    before->setFocus();   // no caret drawn across the lines
    QApplication::processEvents();
    EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0) << "three lines fit without scrolling";

    // Rows of the memo with any stroke on them, top to bottom, gathered into bands.
    const QImage shot = memo->viewport()->grab().toImage();
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < shot.height(); ++y) {
        bool inked = false;
        for (int x = 0; x < shot.width() && !inked; ++x) inked = qGray(shot.pixel(x, y)) < 160;
        if (!inked) continue;
        if (!bands.empty() && bands.back().second == y - 1) bands.back().second = y;
        else bands.emplace_back(y, y);
    }
    ASSERT_EQ(bands.size(), 3u) << "each line's strokes apart from the next line's";
    const QRectF ink = QFontMetricsF(memo->font()).tightBoundingRect(full);
    for (const auto &[top, bottom] : bands)
        EXPECT_GE(bottom - top + 1, int(ink.height()) - 1) << "no line loses the bottom of its strokes";
    EXPECT_GT(bands.front().first, 0);
    EXPECT_LT(bands.back().second, shot.height() - 1) << "the third line is whole inside the memo";
    EXPECT_EQ(memo->height(), memo->maxLines() * memo->linePitch() + 2 * int(memo->document()->documentMargin())
                                   + 2 * memo->frameWidth() + 2);

    // Lines typed or pasted in are spaced alike.
    memo->clear();
    memo->setFocus();
    qz::test::typeText(memo, QStringLiteral("흙"));
    QTest::keyClick(memo, Qt::Key_Return);
    paste(memo, QStringLiteral("뷁\n닭"));
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
        EXPECT_EQ(b.blockFormat().lineHeightType(), int(QTextBlockFormat::LineDistanceHeight)) << b.text().toStdString();
}

TEST_F(EditForm, MemoNeverPartsASurrogatePair) {
    // A line that has room for the first half only takes the pair onto the next line.
    memo->setText(QString(48, u'a') + kFace + QStringLiteral("b"));
    EXPECT_EQ(memo->displayLines(), (QStringList{QString(48, u'a'), kFace + QStringLiteral("b")}));

    // A text set by the program is cut after its third line, and to the column's size, whole.
    memo->setText(QString(100, u'a') + QString(48, u'c') + kFace + QStringLiteral("d"));
    EXPECT_EQ(memo->toPlainText(), QString(100, u'a') + QString(48, u'c'));
    memo->setLimits(3, 50, 10);
    memo->setText(QStringLiteral("abcdefgh") + kFace);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("abcdefgh"));

    // A paste is cut to what fits, whole characters only.
    memo->clear();
    memo->setFocus();
    qz::test::typeText(memo, QStringLiteral("abcdefg"));
    paste(memo, QStringLiteral("x") + kFace);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("abcdefgx"));
    for (const QString &line : memo->displayLines()) EXPECT_FALSE(hasHalfPair(line));
}
