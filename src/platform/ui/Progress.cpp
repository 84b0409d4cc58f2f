/*
 * Shows a centred progress panel for the life of a Progress object and stops the action by
 * throwing. start fills the panel and may freeze a widget's painting. For a cancellable action it
 * also connects the cancel button and installs an application-wide InputGate; it then paints at
 * once. Each step or setDone updates the count, lets catchUp repaint and run events at most every
 * repaintMs, and checkStop throws ProgressStopped on a termination signal or a cancel. end undoes
 * this once; the destructor calls it and deletes a panel it made itself. makeTimedNote and
 * showTimedNote build and show a centred label with a two-second single-shot timer.
 */
#include "platform/ui/Progress.h"

#include "platform/os/TerminationSignals.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace qz::ui {

ProgressPanel::ProgressPanel(QWidget *window, const QString &objectName) : QFrame(window) {
    setObjectName(objectName);
    // Without a parent the panel is its own frameless tool window kept on top, and start centres
    // it on the primary screen.
    if (!window) setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    m_label = new QLabel(this);
    m_label->setObjectName(objectName + QStringLiteral("_Text"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(objectName + QStringLiteral("_Bar"));
    m_bar->setMinimumWidth(360);
    m_cancel = new QPushButton(QStringLiteral("취 소"), this);
    m_cancel->setObjectName(objectName + QStringLiteral("_Cancel"));
    m_cancel->setAutoDefault(false);
    m_cancel->hide();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_label);
    auto *row = new QHBoxLayout;
    row->addWidget(m_bar, 1);
    row->addWidget(m_cancel);
    lay->addLayout(row);
    hide();
}

ProgressStopped::ProgressStopped(Why why)
    : std::runtime_error(why == Why::Cancelled ? "cancelled by the user" : "the program is ending"), m_why(why) {}

// While a panel with a cancel button shows, the user's input reaches that button
// alone (and Esc presses it); everything else of the window waits, as it does for
// a panel without one.
class Progress::InputGate : public QObject {
public:
    InputGate(ProgressPanel *panel, bool *cancelled) : m_panel(panel), m_cancelled(cancelled) {
        qApp->installEventFilter(this);
    }
    ~InputGate() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Decided where the event reaches a widget of the panel's window; another
        // window (a message box) takes its input as usual.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !m_panel || widget->window() != m_panel->window()) return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            // Every key is swallowed here; Esc also sets the flag, which the next checkStop turns
            // into a throw.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) *m_cancelled = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // Mouse events pass only for the cancel button itself, so it can still be pressed; the
            // rest of the window gets none.
            return watched != m_panel->cancelButton();
        default:
            return false;
        }
    }

private:
    QPointer<ProgressPanel> m_panel;
    bool *m_cancelled;
};

Progress::Progress(ProgressPanel *panel, const QString &text, int steps, const ProgressOptions &options)
    : m_panel(panel), m_options(options) {
    start(text, steps);
}

Progress::Progress(QWidget *window, const QString &text, int steps, const ProgressOptions &options)
    : m_panel(new ProgressPanel(window, QStringLiteral("Progress"))), m_ownsPanel(true), m_options(options) {
    start(text, steps);
}

Progress::~Progress() {
    end();
    if (m_ownsPanel) delete m_panel.data();
}

void Progress::start(const QString &text, int steps) {
    m_frozen = m_options.frozen;
    if (m_frozen) {
        // The earlier updatesEnabled is restored by end, so a widget that was already frozen stays
        // frozen.
        m_frozenWasEnabled = m_frozen->updatesEnabled();
        m_frozen->setUpdatesEnabled(false);
    }
    if (!m_panel) return;
    m_panel->label()->setText(text);
    // At least 1, so zero steps do not make a 0..0 range, which a QProgressBar shows as busy.
    m_panel->bar()->setRange(0, std::max(1, steps));
    m_panel->bar()->setValue(0);
    m_panel->cancelButton()->setVisible(m_options.cancellable);
    if (m_options.cancellable) {
        // The panel is the lambda's context, so the connection goes with the panel; end
        // disconnects it sooner.
        m_cancelLink = QObject::connect(m_panel->cancelButton(), &QPushButton::clicked, m_panel, [this] { m_cancelled = true; });
        m_gate = std::make_unique<InputGate>(m_panel, &m_cancelled);
    }
    m_panel->adjustSize();
    if (QWidget *window = m_panel->parentWidget()) {
        // Centred in the window and clamped at 0: a 300-wide window and a 400-wide panel put it at
        // x 0.
        m_panel->move(std::max(0, (window->width() - m_panel->width()) / 2),
                      std::max(0, (window->height() - m_panel->height()) / 2));
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        m_panel->move(screen->availableGeometry().center() - m_panel->rect().center());
    }
    m_panel->show();
    m_panel->raise();
    // Painted before the first step, which may keep the thread busy for a while.
    catchUp(true);
}

void Progress::catchUp(bool force) {
    // Within repaintMs of the last catch-up nothing happens; forced calls always go through.
    if (!force && m_clock.isValid() && m_clock.elapsed() < m_options.repaintMs) return;
    if (m_panel) {
        // Capped at the bar's maximum, so counting past the given steps leaves the bar full.
        m_panel->bar()->setValue(std::min(m_done, m_panel->bar()->maximum()));
        m_panel->repaint();
    }
    // User input is processed only for a cancellable action, where InputGate lets just the cancel
    // button and Esc act; otherwise it waits.
    QCoreApplication::processEvents(m_options.cancellable ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    m_clock.start();
}

void Progress::checkStop() {
    // The signal's handler marks it at once; the event loop (run just above) may
    // already have closed the connection for the program's end.
    if (qz::os::TerminationSignals::received()) throw ProgressStopped(ProgressStopped::Why::Ending);
    if (m_cancelled) throw ProgressStopped(ProgressStopped::Why::Cancelled);
}

void Progress::step() { setDone(m_done + 1); }

void Progress::setDone(int done) {
    m_done = done;
    // After end the panel is left alone, but a stop is still checked and thrown.
    if (!m_ended) catchUp(false);
    checkStop();
}

void Progress::end() {
    if (m_ended) return;
    // Set first, so a second end, such as the destructor's after an explicit one, does nothing.
    m_ended = true;
    // Removes the application filter, so input reaches the window again.
    m_gate.reset();
    QObject::disconnect(m_cancelLink);
    if (m_panel) m_panel->hide();
    if (m_frozen) m_frozen->setUpdatesEnabled(m_frozenWasEnabled);
}

QLabel *makeTimedNote(QWidget *window, const QString &text, QTimer **timer) {
    auto *note = new QLabel(text, window);
    note->setObjectName(QStringLiteral("PlDisplay"));
    note->setAlignment(Qt::AlignCenter);
    note->setFrameShape(QFrame::Panel);
    note->setAutoFillBackground(true);
    note->resize(360, 60);
    note->hide();
    *timer = new QTimer(window);
    (*timer)->setObjectName(QStringLiteral("Timer1"));
    (*timer)->setSingleShot(true);
    (*timer)->setInterval(2000);
    return note;
}

// Needs a note made with a window. It is centred without clamping, and starting the timer restarts
// it if it is already running.
void showTimedNote(QLabel *note, QTimer *timer) {
    const QWidget *window = note->parentWidget();
    note->move((window->width() - note->width()) / 2, (window->height() - note->height()) / 2);
    note->raise();
    note->show();
    timer->start();
}

} // namespace qz::ui
