/*
 * Every message box goes through present(). It either shows a modal QMessageBox with Korean button
 * labels or, in scripted mode or on the offscreen platform, answers at once without showing
 * anything. Scripted mode keeps its queued answers, its record of boxes and its count of
 * unscripted questions in one function-local static state. Script::begin() and Script::end() each
 * reset that state whole. Only question and choose boxes use queued answers; information and error
 * boxes always record Ok.
 */
#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QThread>

#include <functional>

namespace qz::ui {

namespace {

// whileAsked runs after this answer is taken off the queue and before present() returns it.
struct ScriptedAnswer {
    QMessageBox::StandardButton button;
    std::function<void()> whileAsked;
};

// active is set only by Script::begin(); unscripted counts questions that fell back to the default
// button.
struct ScriptState {
    bool active = false;
    QList<ScriptedAnswer> answers;
    QList<MessageBox::Shown> shown;
    int unscripted = 0;
};

// Created on first use and shared by every box and every Script call.
ScriptState &state() {
    static ScriptState s;
    return s;
}

QString &defaultCaptionText() {
    static QString caption;
    return caption;
}

// Takes the requested default if the box has it, else the box's button with the lowest flag bit,
// else Ok. For Yes|No with no default this gives Yes, since Yes has a lower flag than No.
QMessageBox::StandardButton defaultOf(QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def) {
    if (def != QMessageBox::NoButton && buttons.testFlag(def)) return def;
    for (int bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (buttons.testFlag(QMessageBox::StandardButton(bit))) return QMessageBox::StandardButton(bit);
    return QMessageBox::Ok;
}

// box.button() is null for buttons the box lacks, so only the buttons present are relabelled.
void setKoreanTexts(QMessageBox &box) {
    const struct {
        QMessageBox::StandardButton button;
        const char16_t *text;
    } texts[] = {
        {QMessageBox::Ok, u"확인"}, {QMessageBox::Yes, u"예"},         {QMessageBox::No, u"아니오"},
        {QMessageBox::Cancel, u"취소"}, {QMessageBox::Abort, u"중지"}, {QMessageBox::Retry, u"다시 시도"},
        {QMessageBox::Ignore, u"무시"}, {QMessageBox::Close, u"닫기"},
    };
    for (const auto &t : texts)
        if (QAbstractButton *b = box.button(t.button)) b->setText(QString::fromUtf16(t.text));
}

QMessageBox::StandardButton present(QWidget *parent, MessageBox::Kind kind, QMessageBox::Icon icon,
                                    const QString &text, const QString &caption,
                                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def) {
    Q_ASSERT_X(QThread::currentThread() == qApp->thread(), "MessageBox", "message boxes belong to the GUI thread");
    const QString title = caption.isEmpty() ? MessageBox::defaultCaption() : caption;
    ScriptState &s = state();
    // Only boxes that ask consume a queued answer or count as unscripted.
    const bool asks = kind == MessageBox::Kind::Question || kind == MessageBox::Kind::Choose;

    // On the offscreen platform nobody could ever press a button: a box there would
    // hang the test run, so it is answered like an unscripted question.
    const bool headless = !s.active && QGuiApplication::platformName() == QLatin1String("offscreen");
    if (s.active || headless) {
        QMessageBox::StandardButton answer = QMessageBox::Ok;
        if (asks) {
            answer = defaultOf(buttons, def);
            // A queued answer that is not a button of this box is still removed (the takeFirst in
            // the warning), so it cannot answer a later question.
            if (s.active && !s.answers.isEmpty() && buttons.testFlag(s.answers.constFirst().button)) {
                const ScriptedAnswer scripted = s.answers.takeFirst();
                answer = scripted.button;
                if (scripted.whileAsked) scripted.whileAsked();
            } else {
                if (s.active && !s.answers.isEmpty())
                    qWarning("Scripted answer %d is not a button of the box \"%s\"", int(s.answers.takeFirst().button),
                             qPrintable(text));
                ++s.unscripted;
            }
        }
        if (headless)
            qWarning("Message box shown without a script: \"%s\"", qPrintable(text));
        // Each box is recorded, asked or not, with the caption it would have shown.
        s.shown.append({kind, title, text, answer});
        return answer;
    }

    QMessageBox box(icon, title, MessageBox::displayText(text), buttons, parent);
    box.setDefaultButton(def);
    // For a Yes/No box Escape answers No; other button sets keep Qt's own escape choice.
    if (buttons == (QMessageBox::Yes | QMessageBox::No)) box.setEscapeButton(QMessageBox::No);
    setKoreanTexts(box);
    box.exec();
    // A box closed without a button (title-bar close with no escape button) counts as its escape answer.
    if (QAbstractButton *clicked = box.clickedButton()) return box.standardButton(clicked);
    return QMessageBox::No;
}

} // namespace

void MessageBox::setDefaultCaption(const QString &caption) { defaultCaptionText() = caption; }

QString MessageBox::defaultCaption() {
    const QString &caption = defaultCaptionText();
    // An empty stored caption is resolved on each call, so a later change of the application name
    // still shows.
    return caption.isEmpty() ? QCoreApplication::applicationName() : caption;
}

QString MessageBox::displayText(const QString &text) {
    QString t = text;
    // CR LF must become one break before lone CRs are replaced, or "\r\n" would turn into two
    // breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

void MessageBox::information(QWidget *parent, const QString &text, const QString &caption) {
    present(parent, Kind::Information, QMessageBox::NoIcon, text, caption, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBox::error(QWidget *parent, const QString &text, const QString &caption) {
    present(parent, Kind::Error, QMessageBox::Critical, text, caption, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBox::question(QWidget *parent, const QString &text, const QString &caption, bool defaultNo) {
    return present(parent, Kind::Question, QMessageBox::Question, text, caption, QMessageBox::Yes | QMessageBox::No,
                   defaultNo ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}

QMessageBox::StandardButton MessageBox::choose(QWidget *parent, const QString &text, const QString &caption,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton) {
    return present(parent, Kind::Choose, QMessageBox::Question, text, caption, buttons, defaultButton);
}

void MessageBox::Script::begin() {
    ScriptState &s = state();
    // A new script drops any answers and records left from an earlier one.
    s = ScriptState();
    s.active = true;
}

void MessageBox::Script::end() {
    ScriptState &s = state();
    // Unused answers are only warned about; the reset then turns scripted mode off, so real boxes
    // show again.
    if (!s.answers.isEmpty()) qWarning("Message box script ended with %d answers unused", int(s.answers.size()));
    s = ScriptState();
}

bool MessageBox::Script::active() { return state().active; }

void MessageBox::Script::queueAnswer(QMessageBox::StandardButton answer, std::function<void()> whileAsked) {
    state().answers.append({answer, std::move(whileAsked)});
}

int MessageBox::Script::pendingAnswers() { return int(state().answers.size()); }

QList<MessageBox::Shown> MessageBox::Script::shown() { return state().shown; }

// Leaves the record empty, so a later check sees only boxes shown after this call.
QList<MessageBox::Shown> MessageBox::Script::takeShown() { return std::exchange(state().shown, {}); }

QStringList MessageBox::Script::shownTexts() {
    QStringList texts;
    for (const Shown &s : std::as_const(state().shown)) texts.append(s.text);
    return texts;
}

// Unlike begin() and end(), this leaves scripted mode on or off as it was.
void MessageBox::Script::clear() {
    ScriptState &s = state();
    s.answers.clear();
    s.shown.clear();
    s.unscripted = 0;
}

int MessageBox::Script::unscriptedQuestions() { return state().unscripted; }

} // namespace qz::ui
