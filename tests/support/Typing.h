#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace qz::test {

// Types text into a widget key by key, Korean included (QTest::keyClicks knows only Latin-1).
inline void typeText(QWidget *w, const QString &text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) QTest::keyClick(w, char(c.unicode()));
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A double click as the user makes it: a click, then the double-click event (item views
// take a double click only on the item the press was on) and the button let go. What a
// grid's double click opens comes once that release has been handled, as here.
inline void doubleClick(QWidget *w, QPoint pos) {
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
    QCoreApplication::sendPostedEvents();
}

// A date as the user types it into a masked date field: the digits from its start.
inline void typeDate(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    edit->clear();
    edit->setCursorPosition(0);
    typeText(edit, QString(text).remove(u'-'));
}

// Answers the modal window of type T that the next action brings up, from inside its event
// loop, as the user would; gives up after about five seconds without one, or as soon as
// `context` goes (an action that may bring up none: the watch ends with its case).
template <class T>
void whenModal(const std::function<void(T *)> &answer, int triesLeft = 500, QObject *context = qApp) {
    QTimer::singleShot(triesLeft == 500 ? 0 : 10, context, [answer, triesLeft, context] {
        if (auto *modal = qobject_cast<T *>(QApplication::activeModalWidget())) answer(modal);
        else if (triesLeft > 0) whenModal<T>(answer, triesLeft - 1, context);
    });
}

} // namespace qz::test
