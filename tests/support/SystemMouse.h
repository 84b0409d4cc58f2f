#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace qz::test {

// The mouse as the window system drives it: each press, release and move goes to the
// window under the pointer through Qt's own handling of platform input (double clicks
// told by their timing, input to a window a modal one blocks dropped, the widget that
// took the press getting its moves and release), where QTest's widget functions hand
// an event straight to one widget.
class SystemMouse {
public:
    // The pointer onto a point of `widget`, then a button (the left one unless told)
    // down or up there.
    void move(QWidget *widget, QPoint pos) { send(widget, pos, QEvent::MouseMove, Qt::NoButton); }
    void press(QWidget *widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        send(widget, pos, QEvent::MouseButtonPress, button);
    }
    void release(QWidget *widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        send(widget, pos, QEvent::MouseButtonRelease, button);
    }
    void click(QWidget *widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        move(widget, pos);
        press(widget, pos, button);
        release(widget, pos, button);
    }
    // A while later: the next press makes no double click with the last one.
    void later() { QTest::lastMouseTimestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1; }
    // The first click of a double click and the second press, which the double click
    // answers; the second release is the caller's, where the pointer is by then.
    void doubleClickPress(QWidget *widget, QPoint pos) {
        click(widget, pos);
        press(widget, pos);
    }

private:
    void send(QWidget *widget, QPoint pos, QEvent::Type type, Qt::MouseButton button) {
        QWindow *window = widget->window()->windowHandle();
        const QPoint global = widget->mapToGlobal(pos);
        // Close enough for a double click, never older than QTest's own.
        QTest::lastMouseTimestamp += 20;
        if (type == QEvent::MouseButtonPress) m_buttons |= button;
        if (type == QEvent::MouseButtonRelease) m_buttons &= ~Qt::MouseButtons(button);
        qt_handleMouseEvent(window, window->mapFromGlobal(global), global, m_buttons, button, type, Qt::NoModifier,
                            QTest::lastMouseTimestamp);
        QCoreApplication::processEvents();
    }

    Qt::MouseButtons m_buttons;
};

} // namespace qz::test
