#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>

#include <QElapsedTimer>

#include <memory>
#include <stdexcept>

class QLabel;
class QTimer;
class QProgressBar;
class QPushButton;

namespace qz::ui {

// The panel a long action shows in the middle of its window: a line of text, a
// bar and, for actions that may be stopped, a cancel button. A window that keeps
// one under its own name makes it once; an action that needs none of its own lets
// Progress make a temporary one.
class ProgressPanel : public QFrame {
    Q_OBJECT
public:
    // A child of `window`, hidden until a Progress shows it. Without a window the
    // panel is a small window of its own in the middle of the screen.
    explicit ProgressPanel(QWidget *window, const QString &objectName = QStringLiteral("PlDisplay"));

    QLabel *label() const { return m_label; }
    QProgressBar *bar() const { return m_bar; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QLabel *m_label;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
};

struct ProgressOptions {
    // A cancel button ("취 소", also Esc) that stops the action at its next step.
    bool cancellable = false;
    // A widget that is not painted while the panel shows (a grid whose rows change
    // under the action); painted again when the scope ends.
    QWidget *frozen = nullptr;
    // The screen is brought up to date at most this often: thousands of rows must
    // not wait for it.
    int repaintMs = 100;
};

// Thrown by Progress::step() when the action must stop: the user pressed cancel,
// or the program was told to end (SIGTERM, SIGINT, SIGHUP). A Guarded action that
// sees it rolls back; it is never reported as saved.
class ProgressStopped : public std::runtime_error {
public:
    enum class Why { Cancelled, Ending };
    explicit ProgressStopped(Why why);
    Why why() const { return m_why; }

private:
    Why m_why;
};

// Shows a progress panel for a scope:
//
//   qz::ui::Progress progress(PlDisplay, QStringLiteral("선택한 자료를 삭제하는 중입니다. 잠시 대기하세요."),
//                             int(ids.size()), {.frozen = GridCarFix});
//   qz::ui::Guarded::remove(this, DM->AdoConnR)
//       .onFailure([&] { progress.end(); })
//       .run([&] { DeleteCarMileRows(DM->AdoConnR, ids, [&] { progress.step(); }); });
//
// The panel is centred over its window and painted before the first step; step()
// counts one more done and lets the screen catch up a few times a second (input
// other than the cancel button waits). The panel hides when the scope ends, or
// earlier with end() (before a message box).
class Progress {
public:
    Progress(ProgressPanel *panel, const QString &text, int steps, const ProgressOptions &options = {});
    // With a temporary panel over `window` (which may be null).
    Progress(QWidget *window, const QString &text, int steps, const ProgressOptions &options = {});
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // One more step done. Throws ProgressStopped when the action must stop.
    void step();
    // `done` steps done (a loop that counts for itself).
    void setDone(int done);
    int done() const { return m_done; }
    bool cancelled() const { return m_cancelled; }
    // Hides the panel now; the scope's end then does nothing more.
    void end();

private:
    void start(const QString &text, int steps);
    void catchUp(bool force);
    void checkStop();

    class InputGate;
    QPointer<ProgressPanel> m_panel;
    bool m_ownsPanel = false;
    QPointer<QWidget> m_frozen;
    std::unique_ptr<InputGate> m_gate;
    QMetaObject::Connection m_cancelLink;
    ProgressOptions m_options;
    QElapsedTimer m_clock;
    int m_done = 0;
    bool m_frozenWasEnabled = true;
    bool m_cancelled = false;
    bool m_ended = false;
};

// A note in a panel over the middle of a window that goes after two seconds
// ("검색버튼을 누르면 자료가 불러옵니다."): the label, hidden, and the single-shot
// timer that its owner connects to what hides it.
QLabel *makeTimedNote(QWidget *window, const QString &text, QTimer **timer);
// Shows the note in the middle of its window and starts its timer.
void showTimedNote(QLabel *note, QTimer *timer);

} // namespace qz::ui
