// The middle button pastes the X selection (the text last selected anywhere), which
// only a real X display has (the offscreen platform has no selection): here, on this
// program's own Xvfb. A number field holding 0 takes it in place of the 0, as it takes
// every other paste.

#include "platform/ui/DecimalEdit.h"
#include "platform/ui/InputRefusal.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "support/SystemMouse.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using qz::ui::DecimalEdit;
using qz::ui::MoneyEdit;

TEST(SelectionPaste, ANumberFieldHoldingZeroTakesTheMiddleButtonsPasteInPlaceOfTheZero) {
    ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
    qz::ui::MessageBox::Script script;
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *before = new QLineEdit;
    auto *money = new MoneyEdit;
    auto *price = new DecimalEdit(1);
    for (QWidget *w : {static_cast<QWidget *>(before), static_cast<QWidget *>(money), static_cast<QWidget *>(price)})
        layout->addWidget(w);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();   // no window manager here: Qt gives the window the input focus itself
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    enum Click { LeftOfTheText, RightOfTheText };
    struct Case {
        const char *name;
        QLineEdit *edit;
        qint64 start;
        Click click;
        const char16_t *selected;   // what the X selection holds
        const char16_t *after;      // the field's text right after, still in the field
        int beeps = 0;
        QString message = {};
    };
    const Case cases[] = {
        {"clicked left of the 0", money, 0, LeftOfTheText, u"55000", u"55000"},
        {"clicked right of the 0", money, 0, RightOfTheText, u"55000", u"55000"},
        {"the widest amount", money, 0, LeftOfTheText, u"9999999999999", u"9999999999999"},
        {"a decimal point keeps the 0 before it", price, 0, LeftOfTheText, u".5", u"0.5"},
        {"a letter", money, 0, LeftOfTheText, u"a", u"0", 1},
        {"past the limit", money, 0, LeftOfTheText, u"12345678901234567", u"0", 0,
         QStringLiteral("금액이 너무 큽니다. 9,999,999,999,999 이하로 입력하세요.")},
        {"an amount other than 0", money, 10, LeftOfTheText, u"5", u"510"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        before->setFocus();
        money->setValue(c.edit == money ? c.start : 0);
        price->setValue(c.edit == price ? c.start : 0);
        QGuiApplication::clipboard()->setText(QString::fromUtf16(c.selected), QClipboard::Selection);
        const QPoint at(c.click == LeftOfTheText ? 3 : c.edit->width() - 4, c.edit->height() / 2);
        const int beeps = qz::ui::refusedInputs();
        // A click of its own, long after the last case's: no double click.
        qz::test::SystemMouse mouse;
        mouse.later();
        mouse.click(c.edit, at, Qt::MiddleButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(c.edit->hasFocus());
        EXPECT_EQ(c.edit->text().toStdString(), QString::fromUtf16(c.after).toStdString());
        EXPECT_EQ(qz::ui::refusedInputs() - beeps, c.beeps);
        EXPECT_EQ(qz::ui::MessageBox::Script::shownTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        qz::ui::MessageBox::Script::clear();
        if (c.edit->text() == QStringLiteral("0")) {
            EXPECT_EQ(c.edit->cursorPosition(), c.click == LeftOfTheText ? 0 : 1) << "a refusal moves nothing";
        }
    }
}
