#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace qz::ui {

// The program's only way to show a message box. Tests switch it to scripted mode,
// where nothing is shown or blocks: questions take queued answers and every box is
// recorded, so a test can check each message the user would have seen.
// GUI thread only.
class MessageBox {
public:
    enum class Kind { Information, Error, Question, Choose };

    struct Shown {
        Kind kind;
        QString caption;
        QString text;
        QMessageBox::StandardButton answer;  // QMessageBox::Ok for information and error boxes
    };

    // An empty caption means the program's title (defaultCaption()).
    static void information(QWidget *parent, const QString &text, const QString &caption = {});
    static void error(QWidget *parent, const QString &text, const QString &caption = {});
    // Yes/No; true for Yes. Escape answers No.
    static bool question(QWidget *parent, const QString &text, const QString &caption, bool defaultNo = false);
    // Other combinations of buttons; returns the button pressed.
    static QMessageBox::StandardButton choose(QWidget *parent, const QString &text, const QString &caption,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton);

    // Scripted mode for tests. An instance begins it and ends it when it goes out of
    // scope; the static members drive it.
    class Script {
    public:
        Script() { begin(); }
        ~Script() { end(); }
        Script(const Script &) = delete;
        Script &operator=(const Script &) = delete;

        // Clears answers and records and stops showing real boxes.
        static void begin();
        static void end();
        static bool active();

        // Answers for the questions to come, in order. `whileAsked` runs while the
        // question is open, before it returns (what another PC does meanwhile).
        static void queueAnswer(QMessageBox::StandardButton answer, std::function<void()> whileAsked = {});
        static void queueYes() { queueAnswer(QMessageBox::Yes); }
        static void queueNo() { queueAnswer(QMessageBox::No); }
        static int pendingAnswers();

        static QList<Shown> shown();
        static QList<Shown> takeShown();
        // Texts of the boxes shown so far, the common thing to compare.
        static QStringList shownTexts();
        static void clear();

        // Questions that found no queued answer (or one that is not among the box's
        // buttons) and took the box's default button. A test should expect zero.
        static int unscriptedQuestions();
    };

    // The caption of boxes that name none. The window system is given captions
    // exactly as they are: nothing is added to them.
    static void setDefaultCaption(const QString &caption);
    static QString defaultCaption();   // the application's name until one is set

    // Box texts use "\r" as a line break, as the messages were written for Windows.
    static QString displayText(const QString &text);
};

} // namespace qz::ui
