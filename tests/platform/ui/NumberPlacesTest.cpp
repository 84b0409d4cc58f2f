// The number fields under the mouse: the separators they show go while the user edits,
// and the caret, or what a drag or a double click selects, stays between the digits
// the user pressed between, in every font the windows use and either alignment.

#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MoneyEdit.h"
#include "support/MouseInput.h"
#include "support/Typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using qz::test::placeOf;
using qz::ui::DecimalEdit;
using qz::ui::Fonts;
using qz::ui::MoneyEdit;

namespace {

enum Kind { Amount, SignedAmount, OneDecimal, TwoDecimals };

// A field of a kind, in a font and an alignment, on a shown form whose other box has
// the focus; it shows its value as the user sees it, painted.
class NumberPlaces : public ::testing::Test {
protected:
    void SetUp() override {
        new QVBoxLayout(&form);
        form.layout()->addWidget(before);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QLineEdit *field(Kind kind, const QFont &font, Qt::Alignment alignment, qint64 value) {
        if (kind == Amount || kind == SignedAmount) {
            auto *money = new MoneyEdit;
            money->setNegativeAllowed(kind == SignedAmount);
            money->setValue(value);
            edit.reset(money);
        } else {
            auto *number = new DecimalEdit(kind == OneDecimal ? 1 : 2);
            number->setValue(value);
            edit.reset(number);
        }
        edit->setFont(font);
        edit->setAlignment(alignment | Qt::AlignVCenter);
        form.layout()->addWidget(edit.get());
        edit->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        before->setFocus();
        edit->repaint();
        return edit.get();
    }

    // The value the field holds once the user has left it.
    qint64 valueAfterLeaving() {
        before->setFocus();
        if (auto *money = qobject_cast<MoneyEdit *>(edit.get())) return money->value();
        return static_cast<DecimalEdit *>(edit.get())->value();
    }

    QWidget form;
    QLineEdit *before = new QLineEdit;
    std::unique_ptr<QLineEdit> edit;
};

QFont gulim() { return Fonts::gulim(12); }
QFont gulimChe() { return Fonts::gulimChe(12); }
QFont gulimCheBold() { return Fonts::gulimChe(12, true); }
QFont dotum() { return Fonts::dotum(12); }

} // namespace

// A click into a field that has not the focus puts the caret between the two digits it
// was pressed between, the separators before it counting nothing; the digit typed goes
// there.
TEST_F(NumberPlaces, AClickPutsTheCaretBetweenTheDigitsItWasPressedBetween) {
    constexpr Qt::Alignment right = Qt::AlignRight, left = Qt::AlignLeft;
    struct Case {
        const char *name;
        Kind kind;
        QFont (*font)();
        Qt::Alignment alignment;
        qint64 start;
        const char16_t *clicked;   // what the field shows, "|" where the click is
        const char16_t *typed;
        qint64 after;
    };
    const Case cases[] = {
        {"between the last two groups' digits", Amount, gulimChe, right, 1234567, u"1,234,5|67", u"9", 12345967},
        {"between the 2 and the 0s", Amount, gulimChe, right, 1200, u"1,2|00", u"5", 12500},
        {"between the two 0s", Amount, gulimChe, right, 1200, u"1,20|0", u"5", 12050},
        {"left of a separator", Amount, gulimChe, right, 1234567, u"1,2|34,567", u"9", 12934567},
        {"right of a separator", Amount, gulimChe, right, 1234567, u"1,234,|567", u"9", 12349567},
        {"before the first digit", Amount, gulimChe, right, 1234, u"|1,234", u"9", 91234},
        {"after the last digit", Amount, gulimChe, right, 1234, u"1,234|", u"9", 12349},
        {"after the sign", SignedAmount, gulimChe, right, -1234567, u"-|1,234,567", u"9", -91234567},
        {"a bold fixed pitch font", Amount, gulimCheBold, right, 1234567, u"1,2|34,567", u"9", 12934567},
        {"a proportional font", Amount, gulim, right, 1234567, u"1,234,5|67", u"9", 12345967},
        {"a proportional font, left of a separator", Amount, gulim, right, 1234567, u"1,2|34,567", u"9", 12934567},
        {"the other proportional font", Amount, dotum, right, 1234567, u"1,234,5|67", u"9", 12345967},
        {"the other proportional font, left of a separator", Amount, dotum, right, 1234567, u"1,2|34,567", u"9",
         12934567},
        {"left aligned", Amount, gulimChe, left, 1234567, u"1,234,5|67", u"9", 12345967},
        {"left aligned, in a proportional font", Amount, gulim, left, 1200, u"1,20|0", u"5", 12050},
        {"one decimal", OneDecimal, gulimChe, right, 12345675, u"1,234,56|7.5", u"9", 123456975},
        {"one decimal, in a proportional font", OneDecimal, dotum, right, 12345675, u"1,2|34,567.5", u"9", 129345675},
        {"after the point", TwoDecimals, gulimChe, right, 165050, u"1,650.|5", u"2", 165025},
        {"two decimals, left aligned", TwoDecimals, gulim, left, 165050, u"1,6|50.5", u"0", 1605050},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit *e = field(c.kind, c.font(), c.alignment, c.start);
        QTest::mouseClick(e, Qt::LeftButton, {}, placeOf(e, QString::fromUtf16(c.clicked)));
        ASSERT_TRUE(e->hasFocus());
        qz::test::typeText(e, QString::fromUtf16(c.typed));
        EXPECT_EQ(valueAfterLeaving(), c.after);
    }
}

// What the press that gave the focus and the moves with the button down selected are
// the digits the user went over, and a double click selects the number (or the sign)
// under it; a key before the button is up goes where the press was; a second click at
// once, before the field is painted again, is placed on the text as it lies by then.
TEST_F(NumberPlaces, WhatTheMouseSelectsOrPlacesIsWhereTheUserPointed) {
    using Mouse = std::function<void(QLineEdit *)>;
    // The points are taken from what the field shows before the button goes down.
    const auto drag = [](const char16_t *from, const char16_t *to) -> Mouse {
        return [from, to](QLineEdit *e) {
            const QPoint a = placeOf(e, QString::fromUtf16(from)), b = placeOf(e, QString::fromUtf16(to));
            QTest::mousePress(e, Qt::LeftButton, {}, a);
            QTest::mouseMove(e, (a + b) / 2);
            QTest::mouseMove(e, b);
            QTest::mouseRelease(e, Qt::LeftButton, {}, b);
        };
    };
    // Press, release, double click (the second press), release, as Qt hands them to a
    // widget, with nothing painted in between.
    const auto doubleClick = [](const char16_t *at, qreal towardsNext = 0) -> Mouse {
        return [at, towardsNext](QLineEdit *e) {
            const QString marked = QString::fromUtf16(at);
            QString next = marked;
            const qsizetype bar = next.indexOf(u'|');
            next.remove(bar, 1).insert(bar + 1, u'|');
            const QPoint p = placeOf(e, marked) + (placeOf(e, next) - placeOf(e, marked)) * towardsNext;
            QTest::mousePress(e, Qt::LeftButton, {}, p);
            QTest::mouseRelease(e, Qt::LeftButton, {}, p);
            QTest::mouseDClick(e, Qt::LeftButton, {}, p);
            QTest::mouseRelease(e, Qt::LeftButton, {}, p);
        };
    };
    struct Case {
        const char *name;
        Kind kind;
        QFont (*font)();
        qint64 start;
        Mouse mouse;
        const char16_t *selected;   // what the mouse selected
        int caret;
        const char16_t *typed;
        qint64 after;
    };
    const Case cases[] = {
        {"dragged to the right", Amount, gulimChe, 1234567, drag(u"1,2|34,567", u"1,234,5|67"), u"345", 5, u"0", 12067},
        {"dragged to the left", Amount, gulimChe, 1234567, drag(u"1,234,5|67", u"1,2|34,567"), u"345", 2, u"0", 12067},
        {"dragged in a proportional font", Amount, gulim, 1234567, drag(u"1,23|4,567", u"1,234,56|7"), u"456", 6, u"0",
         12307},
        {"dragged over the point", OneDecimal, dotum, 16505, drag(u"1,6|50.5", u"1,650.|5"), u"50.", 5, u"0", 16050},
        {"double-clicked", Amount, gulimChe, 1234567, doubleClick(u"1,234,5|67"), u"1234567", 7, u"8", 8},
        {"double-clicked on the sign", SignedAmount, gulimChe, -1234567, doubleClick(u"|-1,234,567", 0.75), u"-", 1,
         u"", -1234567},
        {"a key before the button is up", Amount, gulimChe, 1234567,
         [](QLineEdit *e) {
             const QPoint p = placeOf(e, QStringLiteral("1,234,5|67"));
             QTest::mousePress(e, Qt::LeftButton, {}, p);
             qz::test::typeText(e, QStringLiteral("9"));
             QTest::mouseRelease(e, Qt::LeftButton, {}, p);
         },
         u"", 6, u"", 12345967},
        {"a second click at once", Amount, gulimChe, 1234567,
         [](QLineEdit *e) {
             QTest::mouseClick(e, Qt::LeftButton, {}, placeOf(e, QStringLiteral("1,234,5|67")));
             QTest::mouseClick(e, Qt::LeftButton, {}, placeOf(e, QStringLiteral("12|34567")));
         },
         u"", 2, u"0", 12034567},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit *e = field(c.kind, c.font(), Qt::AlignRight, c.start);
        c.mouse(e);
        ASSERT_TRUE(e->hasFocus());
        EXPECT_EQ(e->selectedText().toStdString(), QString::fromUtf16(c.selected).toStdString());
        EXPECT_EQ(e->cursorPosition(), c.caret) << "where the mouse ended";
        qz::test::typeText(e, QString::fromUtf16(c.typed));
        EXPECT_EQ(valueAfterLeaving(), c.after);
    }
}

// The focus by the keyboard selects every digit, as it always did.
TEST_F(NumberPlaces, TheFocusByTabSelectsEveryDigit) {
    for (const Kind kind : {Amount, OneDecimal}) {
        QLineEdit *e = field(kind, gulimChe(), Qt::AlignRight, 12345675);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(e->hasFocus());
        const QString plain = kind == Amount ? QStringLiteral("12345675") : QStringLiteral("1234567.5");
        EXPECT_EQ(e->text(), plain);
        EXPECT_EQ(e->selectedText(), plain);
        QTest::keyClick(e, Qt::Key_Backtab);
        EXPECT_TRUE(before->hasFocus());
        EXPECT_EQ(e->text(), kind == Amount ? QStringLiteral("12,345,675") : QStringLiteral("1,234,567.5"));
    }
}
