#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace qz::test {

// Types text into a widget key by key, Korean included (QTest::keyClicks knows only Latin-1).
inline void typeText(QWidget *w, const QString &text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) QTest::keyClick(w, char(c.unicode()));
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A double click as the user makes it: a click, then the double-click event
// (item views take a double click only on the item the press was on).
inline void doubleClick(QWidget *w, QPoint pos) {
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
}

} // namespace qz::test
