// Back to a window, by its tab, its speed button, its menu entry or the workspace's
// Ctrl+Tab, the user finds the cursor where it was left: in the same field, with the
// text typed so far and the cursor at its place, so that what is typed next lands there;
// also after a row was chosen through one of the window's pick lists.

#include "dispatch/DispatchEntry.h"
#include "dispatch/FmCarRun.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/ItemCombo.h"
#include "platform/ui/MdiTabBar.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "platform/ui/WindowFront.h"
#include "registers/FmBusiness.h"
#include "app/WindowOpen.h"
#include "shell/FmMain.h"
#include "shell/Startup.h"
#include "shell/WindowTable.h"
#include "support/AppFixture.h"
#include "support/MainEntry.h"
#include "support/Opened.h"
#include "support/Typing.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using qz::ui::MessageBox;

namespace {

std::string widgetName(const QWidget *w) {
    if (!w) return "none";
    const QWidget *form = qz::ui::formOf(const_cast<QWidget *>(w));
    QString name = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
    if (form && form != w) name += QStringLiteral(" in ") + QString::fromLatin1(form->metaObject()->className());
    return name.toStdString();
}

// Where the user left a window: the field, its text and the cursor.
struct Left {
    const QWidget *focus = nullptr;
    QString text;
    int cursor = -1;

    static Left of(const QWidget *field) {
        const auto *edit = qobject_cast<const QLineEdit *>(field);
        return {QApplication::focusWidget(), edit ? edit->text() : QString(), edit ? edit->cursorPosition() : -1};
    }
    bool operator==(const Left &) const = default;
};

void PrintTo(const Left &l, std::ostream *os) {
    *os << "focus " << widgetName(l.focus) << ", text \"" << l.text.toStdString() << "\" at " << l.cursor;
}

// The boxes a user types into, in the window's focus order: those of free text (not
// numbers, dates or amounts with forms of their own, not a box that takes only some
// letters, not the inside of a spin box or a drop-down); in a window of none, its dates;
// in a window without any text box, what the user clicks into (its list, a check box).
QList<QWidget *> boxesToTypeInto(QWidget *window) {
    QList<QWidget *> text, dates, others;
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!window->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::ClickFocus)) continue;
        if (text.contains(w) || dates.contains(w) || others.contains(w)) continue;
        auto *e = qobject_cast<QLineEdit *>(w);
        if (!e) {
            if (qobject_cast<QAbstractItemView *>(w) || qobject_cast<QCheckBox *>(w)) others.append(w);
            continue;
        }
        if (e->isReadOnly()) continue;
        if (qobject_cast<qz::ui::DateEdit *>(e)) dates.append(e);
        else if (e->inputMask().isEmpty() && !qobject_cast<qz::ui::MoneyEdit *>(e) && !qobject_cast<qz::ui::DecimalEdit *>(e)
                 && !qobject_cast<QAbstractSpinBox *>(e->parentWidget()) && !qobject_cast<QComboBox *>(e->parentWidget()))
            text.append(e);
    }
    return !text.isEmpty() ? text : !dates.isEmpty() ? dates : others;
}

// What the user types into a pick list's box: a part of the name of a row of each kind of
// pick list the work windows have (seedPickLists), so that the list opens with it.
const QString kPicked = QStringLiteral("대");

void seedPickLists(qz::db::Connection &conn) {
    const char16_t *const rows[] = {
        u"insert into Business (CarNo, CustNo, Tel) values ('대한건설', '2026-01-02-00001', '02-111-2222')",
        u"insert into Baljucher (CarNo, CustNo, Tel) values ('대성중기', '2026-01-02-00002', '02-333-4444')",
        u"insert into Car (CarNo, CarName, CarJu) values ('대구12가3456', '크레인', '대길동')",
        u"insert into Consultant (Name) values ('대길동')",
        u"insert into Alarm (AlarmName) values ('대형 정기점검')",
        u"insert into BupumClass (BupumClass) values ('대형')",
        u"insert into Bupum (SCode, SBunRyu, SName) values ('B-0001', '대형', '대형 필터')",
    };
    for (const char16_t *row : rows) qz::db::Query(conn, qz::db::kStatementKey, QString::fromUtf16(row)).exec();
}

// The pick list whose box comes first in the window's focus order, or none.
qz::ui::PickList *firstPickList(QWidget *window) {
    const QList<qz::ui::PickList *> lists = window->findChildren<qz::ui::PickList *>();
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!window->isAncestorOf(w) || !w->isVisible() || !w->isEnabled()) continue;
        for (qz::ui::PickList *list : lists)
            if (list->edit() == w && !list->edit()->isReadOnly()) return list;
    }
    return nullptr;
}

// How the user goes from one window to another.
enum class Way { Tab, SpeedButton, MenuEntry, CtrlTab };

const char *wayName(Way way) {
    switch (way) {
    case Way::Tab: return "its tab";
    case Way::SpeedButton: return "its speed button";
    case Way::MenuEntry: return "its menu entry";
    case Way::CtrlTab: return "Ctrl+Tab";
    }
    return "";
}

class BackToAWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        seedPickLists(app.conn());
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
        main = CreateMainWindow();
        qz::test::showAtWorkingSize(main);
    }
    void TearDown() override {
        delete main.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    QWidget *open(const QString &cls) {
        EXPECT_TRUE(qz::app::OpenWindow(cls)) << cls.toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qz::test::settle();
        return qz::app::OpenedWindow(cls);
    }

    // Another window is opened first (the daily one, or for that one the client register),
    // then the window itself, which the user then works in.
    void openBehindAnother(const QString &cls, QPointer<QWidget> &other, QPointer<QWidget> &window) {
        other = open(cls == QLatin1String("TFmCarRun") ? QStringLiteral("TFmBusiness") : QStringLiteral("TFmCarRun"));
        window = open(cls);
        ASSERT_TRUE(other && window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, 20000));
    }

    // Where the window has a pick list, the user first chooses a row through it: a part
    // of a name into its box, Return, and Return on the list's first row.
    void pickThroughAList(QWidget *window) {
        qz::ui::PickList *list = firstPickList(window);
        if (!list) return;
        QLineEdit *edit = list->edit();
        SCOPED_TRACE("picked through " + widgetName(edit));
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), edit) << widgetName(QApplication::focusWidget());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        qz::test::typeText(edit, kPicked);
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(list->isOpen() && list->grid()->rowCount() > 0) << "nothing to pick: seed a row for its list; "
                                                                     << MessageBox::Script::shownTexts().join(u'|').toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qz::test::settle();
        ASSERT_FALSE(list->isOpen());
        EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    }

    // The user clicks into the field, types at its end (a date from its start) and steps
    // the cursor back one place.
    void typeInto(QLineEdit *edit, const QString &text) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), edit) << widgetName(QApplication::focusWidget());
        QTest::keyClick(edit, qobject_cast<qz::ui::DateEdit *>(edit) ? Qt::Key_Home : Qt::Key_End);
        qz::test::typeText(edit, text);
        QTest::keyClick(edit, Qt::Key_Left);
    }

    void clickTab(QWidget *window) {
        const int tab = main->MDITab->tabIndexOf(window);
        ASSERT_GE(tab, 0) << widgetName(window) << " has no tab";
        QTest::mouseClick(main->MDITab, Qt::LeftButton, {}, main->MDITab->tabRect(tab).center());
    }

    // Brings `window` forward the way given; `entry` names its speed button or menu entry.
    void bringForward(QWidget *window, Way way, const QString &entry) {
        switch (way) {
        case Way::Tab: clickTab(window); break;
        case Way::SpeedButton:
        case Way::MenuEntry: qz::test::chooseEntry(main, entry); break;
        case Way::CtrlTab: {
            // The workspace's own key: Ctrl+Tab goes back to the window active before.
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyPress(focus, Qt::Key_Control, Qt::ControlModifier);
            QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);
            break;
        }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qz::test::settle();
    }

    // Whether the user works in the window now.
    static bool inFront(QWidget *window) {
        return qz::ui::isWorkedIn(window) && QApplication::focusWidget() && window->isAncestorOf(QApplication::focusWidget());
    }

    qz::test::AppFixture app;
    MessageBox::Script script;
    QPointer<TFmMain> main;
};

// Every work window of the table: the focus in one of its text boxes, with some text and
// the cursor inside it; another window brought forward by a click on its tab, and back by
// a click on this one's (or, without a tab, by opening it again as its entry does).
TEST_F(BackToAWindowTest, EveryWorkWindowByItsTab) {
    int windows = 0;
    for (const TableWindow &row : TableWindows()) {
        if (row.shows != WindowShows::InWorkspace && row.shows != WindowShows::OwnWindow) continue;
        SCOPED_TRACE(row.className.toStdString());
        QPointer<QWidget> other, window;
        ASSERT_NO_FATAL_FAILURE(openBehindAnother(row.className, other, window));
        ASSERT_NO_FATAL_FAILURE(pickThroughAList(window));

        // A box in the middle of the window's focus order, so that the first box and the
        // next one are others where there are several.
        const QList<QWidget *> boxes = boxesToTypeInto(window);
        ASSERT_FALSE(boxes.isEmpty()) << "nothing to type into";
        QWidget *field = boxes.at(boxes.size() / 2);
        SCOPED_TRACE(widgetName(field));
        if (auto *edit = qobject_cast<QLineEdit *>(field)) {
            const bool date = qobject_cast<qz::ui::DateEdit *>(edit);
            typeInto(edit, date ? QStringLiteral("20250102") : QStringLiteral("abc"));
            ASSERT_EQ((date ? edit->text() : edit->text().right(3)).toStdString(), date ? "2025-01-02" : "abc");
        } else {
            auto *view = qobject_cast<QAbstractItemView *>(field);
            QTest::mouseClick(view ? view->viewport() : field, Qt::LeftButton);
        }
        const Left left = Left::of(field);
        ASSERT_EQ(left.focus, field) << widgetName(QApplication::focusWidget());

        clickTab(other);
        ASSERT_TRUE(QTest::qWaitFor([&] { return inFront(other); }, 20000)) << widgetName(QApplication::focusWidget());
        if (row.tab) clickTab(window);
        else open(row.className);
        EXPECT_TRUE(QTest::qWaitFor([&] { return inFront(window); }, 20000)) << widgetName(QApplication::focusWidget());
        EXPECT_EQ(Left::of(field), left);
        EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();

        MessageBox::Script::clear();
        delete window.data();
        delete other.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++windows;
    }
    EXPECT_GT(windows, 20);
}

// Every work window with a text box: "bc" of "abc" selected in it, another window brought
// forward by its tab, and back by this one's. The selection is still there, and what is
// typed next replaces it: "aX", not "aXbc".
TEST_F(BackToAWindowTest, EveryWorkWindowKeepsTheSelectionLeft) {
    int windows = 0;
    for (const TableWindow &row : TableWindows()) {
        if (row.shows != WindowShows::InWorkspace && row.shows != WindowShows::OwnWindow) continue;
        SCOPED_TRACE(row.className.toStdString());
        QPointer<QWidget> other, window;
        ASSERT_NO_FATAL_FAILURE(openBehindAnother(row.className, other, window));
        ASSERT_NO_FATAL_FAILURE(pickThroughAList(window));

        // The box the cursor test types into, where it is a text box.
        const QList<QWidget *> boxes = boxesToTypeInto(window);
        auto *edit = boxes.isEmpty() ? nullptr : qobject_cast<QLineEdit *>(boxes.at(boxes.size() / 2));
        if (!edit || qobject_cast<qz::ui::DateEdit *>(edit)) {
            delete window.data();
            delete other.data();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        SCOPED_TRACE(widgetName(edit));
        typeInto(edit, QStringLiteral("abc"));
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
        ASSERT_EQ(edit->selectedText().toStdString(), "bc");
        const QString before = edit->text().chopped(2);

        clickTab(other);
        ASSERT_TRUE(QTest::qWaitFor([&] { return inFront(other); }, 20000)) << widgetName(QApplication::focusWidget());
        if (row.tab) clickTab(window);
        else open(row.className);
        EXPECT_TRUE(QTest::qWaitFor([&] { return inFront(window); }, 20000)) << widgetName(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget(), edit) << widgetName(QApplication::focusWidget());
        EXPECT_EQ(edit->selectedText().toStdString(), "bc");
        if (QWidget *focus = QApplication::focusWidget()) qz::test::typeText(focus, QStringLiteral("X"));
        EXPECT_EQ(edit->text().toStdString(), (before + u'X').toStdString());
        EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();

        MessageBox::Script::clear();
        delete window.data();
        delete other.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++windows;
    }
    EXPECT_GT(windows, 20);
}

// The windows where it was seen, each way there and back: the daily window's 작업내용
// and the client register's 전화번호; what is typed after coming back lands in that field
// and nowhere else.
TEST_F(BackToAWindowTest, TheNextKeysLandInTheFieldLeft) {
    struct Case {
        const char *what;
        const char *windowClass;
        const char *speedButton, *menuEntry;   // the window's own
        std::function<QLineEdit *(QWidget *)> field;
        std::function<QLineEdit *(QWidget *)> nextField;
        const char16_t *typed, *typedAfter;
    };
    const auto daily = [](QWidget *w) { return static_cast<TFmCarRun *>(w)->Panel3->EdJobDetail; };
    const auto dailyNext = [](QWidget *w) { return static_cast<TFmCarRun *>(w)->Panel3->EdCarNo; };
    const auto phone = [](QWidget *w) { return static_cast<TFmBusiness *>(w)->EdOfficeTel; };
    const auto fax = [](QWidget *w) { return static_cast<TFmBusiness *>(w)->EdOfficeFax; };
    const Case cases[] = {
        {"daily window, 작업내용", "TFmCarRun", "SbCarRun", "N6", daily, dailyNext, u"abc", u"de"},
        {"client register, 전화번호", "TFmBusiness", "sbBusiness", "N38", phone, fax, u"02-", u"777"},
    };
    for (const Case &c : cases) {
        for (const Way way : {Way::Tab, Way::SpeedButton, Way::MenuEntry, Way::CtrlTab}) {
            SCOPED_TRACE(std::string(c.what) + ", away and back by " + wayName(way));
            const bool isDaily = QLatin1String(c.windowClass) == QLatin1String("TFmCarRun");
            const QString otherClass = isDaily ? QStringLiteral("TFmBusiness") : QStringLiteral("TFmCarRun");
            const QString otherSpeed = isDaily ? QStringLiteral("sbBusiness") : QStringLiteral("SbCarRun");
            const QString otherMenu = isDaily ? QStringLiteral("N38") : QStringLiteral("N6");
            QPointer<QWidget> other = open(otherClass);
            QPointer<QWidget> window = open(QString::fromLatin1(c.windowClass));
            ASSERT_TRUE(other && window);
            QLineEdit *edit = c.field(window);
            typeInto(edit, QString::fromUtf16(c.typed));
            QTest::keyClick(edit, Qt::Key_End);
            const Left left = Left::of(edit);
            ASSERT_EQ(left.focus, edit);

            bringForward(other, way, way == Way::SpeedButton ? otherSpeed : otherMenu);
            ASSERT_TRUE(inFront(other)) << widgetName(QApplication::focusWidget());
            bringForward(window, way,
                         way == Way::SpeedButton ? QString::fromLatin1(c.speedButton) : QString::fromLatin1(c.menuEntry));
            EXPECT_TRUE(inFront(window)) << widgetName(QApplication::focusWidget());
            EXPECT_EQ(Left::of(edit), left);

            // The user types on.
            if (QWidget *focus = QApplication::focusWidget()) qz::test::typeText(focus, QString::fromUtf16(c.typedAfter));
            EXPECT_EQ(edit->text().toStdString(), (QString::fromUtf16(c.typed) + QString::fromUtf16(c.typedAfter)).toStdString());
            EXPECT_EQ(c.nextField(window)->text().toStdString(), "");
            EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();

            // The last two characters selected, away and back again: what is typed replaces them.
            QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
            QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
            const QString kept = edit->text().chopped(2);
            bringForward(other, way, way == Way::SpeedButton ? otherSpeed : otherMenu);
            ASSERT_TRUE(inFront(other)) << widgetName(QApplication::focusWidget());
            bringForward(window, way,
                         way == Way::SpeedButton ? QString::fromLatin1(c.speedButton) : QString::fromLatin1(c.menuEntry));
            EXPECT_TRUE(inFront(window)) << widgetName(QApplication::focusWidget());
            if (QWidget *focus = QApplication::focusWidget()) qz::test::typeText(focus, QStringLiteral("9"));
            EXPECT_EQ(edit->text().toStdString(), (kept + u'9').toStdString());

            MessageBox::Script::clear();
            delete window.data();
            delete other.data();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A selection left in one box of the client register, then a click into another box of
// it, and away to the daily window and back by clicks on their tabs: the focus is where
// the user clicked, what is typed lands there, and the selection given up stays given up:
// back into its box by Shift+Tab, the box is selected whole, as any box tabbed into is.
// With the windows maximised, the click comes in the window in front; with them side by
// side, it is how the user comes back to the window, its selection kept meanwhile.
TEST_F(BackToAWindowTest, TheFocusStaysWhereTheUserClickedAndTheSelectionGivenUpStaysSo) {
    for (const bool sideBySide : {false, true}) {
        SCOPED_TRACE(sideBySide ? "side by side, back by a click into the other box" : "maximised, the other box clicked");
        QPointer<QWidget> other = open(QStringLiteral("TFmCarRun"));
        QPointer<QWidget> window = open(QStringLiteral("TFmBusiness"));
        ASSERT_TRUE(other && window);
        QLineEdit *phone = static_cast<TFmBusiness *>(window.data())->EdOfficeTel;
        QLineEdit *fax = static_cast<TFmBusiness *>(window.data())->EdOfficeFax;
        if (sideBySide) {
            // The register at the left, as wide as its fax box needs; the daily window beside it.
            QMdiSubWindow *left = qz::ui::mdiSubWindowOf(window);
            QMdiSubWindow *right = qz::ui::mdiSubWindowOf(other);
            ASSERT_TRUE(left && right);
            left->showNormal();
            right->showNormal();
            const QSize area = main->MdiArea->viewport()->size();
            const int width = std::min(area.width() - 100, fax->mapTo(left, QPoint(fax->width(), 0)).x() + 40);
            left->setGeometry(0, 0, width, area.height());
            right->setGeometry(width, 0, area.width() - width, area.height());
            qz::test::settle();
            ASSERT_TRUE(fax->isVisible() && !fax->visibleRegion().isEmpty());
        }
        const auto away = [&] {
            clickTab(other);
            ASSERT_TRUE(QTest::qWaitFor([&] { return inFront(other); }, 20000)) << widgetName(QApplication::focusWidget());
        };
        const auto clickInto = [&](QLineEdit *box) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
            ASSERT_TRUE(QTest::qWaitFor([&] { return inFront(window); }, 20000)) << widgetName(QApplication::focusWidget());
            ASSERT_EQ(widgetName(QApplication::focusWidget()), widgetName(box));
        };

        typeInto(phone, QStringLiteral("02-123"));
        QTest::keyClick(phone, Qt::Key_End);
        for (int i = 0; i < 3; ++i) QTest::keyClick(phone, Qt::Key_Left, Qt::ShiftModifier);
        ASSERT_EQ(phone->selectedText().toStdString(), "123");
        if (sideBySide) {
            ASSERT_NO_FATAL_FAILURE(away());
        }

        // The user clicks into the fax box and types there.
        ASSERT_NO_FATAL_FAILURE(clickInto(fax));
        qz::test::typeText(fax, QStringLiteral("031"));
        EXPECT_FALSE(phone->hasSelectedText()) << phone->selectedText().toStdString();

        ASSERT_NO_FATAL_FAILURE(away());
        clickTab(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return inFront(window); }, 20000)) << widgetName(QApplication::focusWidget());
        EXPECT_EQ(widgetName(QApplication::focusWidget()), widgetName(fax));
        EXPECT_FALSE(phone->hasSelectedText()) << phone->selectedText().toStdString();
        EXPECT_EQ(fax->cursorPosition(), 3);
        if (QWidget *focus = QApplication::focusWidget()) qz::test::typeText(focus, QStringLiteral("-7"));
        EXPECT_EQ(fax->text().toStdString(), "031-7");
        EXPECT_EQ(phone->text().toStdString(), "02-123");

        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(widgetName(QApplication::focusWidget()), widgetName(phone));
        EXPECT_EQ(phone->selectedText().toStdString(), "02-123");

        EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
        MessageBox::Script::clear();
        delete window.data();
        delete other.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
