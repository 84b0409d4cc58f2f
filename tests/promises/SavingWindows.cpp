/*
 * Implements the helpers of the saving-windows fixture: a snapshot of what a window shows, the
 * naming and listing of each window's writes for parameterized tests, and the user's moves that
 * drive a window to its write. A test opens a case with openReadyToWrite, which seeds, opens and
 * prepares with the message script cleared in between, and then clickWrite queues Yes answers,
 * clicks and collects the notices that are not questions. The server's going away is staged
 * through the SOVEL.INI data path and the connection's before-write hook, and serverBack undoes
 * both. stored and otherPcRuns go through a second connection apart from the program's own.
 */
#include "SavingWindows.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "support/TempDb.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <cctype>
#include <ostream>
#include <string>

namespace qz::test {

using qz::ui::MessageBox;

namespace {

using qz::ui::MessageBox;

// A widget's label in the snapshot: its object name, or its class name when it has none, so
// unnamed widgets still appear, though two unnamed ones of one class read alike.
QString nameOf(const QWidget *w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

} // namespace

// Sorts each descendant of the window that it recognises into one of three lists. An entry reads
// as name=text, a checkable button as name=[x] or name=[ ], and a grid as one line such as
// "GrdList: 3 rows, on K1, ticked K2,K3"; the read-only flag sends an entry to shown instead of
// entries.
WindowState WindowState::of(QWidget *window) {
    WindowState s;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Another window (a dialog it owns) is not this one's.
        if (w->window() != window->window()) continue;
        QString entry;
        bool readOnly = false;
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // A drop-down's own edit is told by its drop-down.
            if (qobject_cast<QComboBox *>(e->parentWidget())) continue;
            entry = e->text();
            readOnly = e->isReadOnly();
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            entry = c->currentText();
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (!b->isCheckable()) continue;
            entry = b->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
        } else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
            entry = t->toPlainText();
            readOnly = t->isReadOnly();
        } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
            entry = t->toPlainText();
            readOnly = t->isReadOnly();
        } else if (auto *g = qobject_cast<qz::ui::DataGrid *>(w)) {
            QString list = nameOf(g) + QStringLiteral(": %1 rows").arg(g->rowCount());
            if (g->hasCurrentRow()) list += QStringLiteral(", on %1").arg(g->currentKey());
            const QStringList ticked = g->model()->tickedKeys();
            if (!ticked.isEmpty()) list += QStringLiteral(", ticked ") + ticked.join(u',');
            s.lists << list;
            continue;
        } else {
            // Any other widget (labels, frames, containers) is not part of the state.
            continue;
        }
        (readOnly ? s.shown : s.entries) << nameOf(w) + QStringLiteral("=") + entry;
    }
    return s;
}

// Lets gtest print a state when a comparison fails: each of the three lists joined with " | "
// inside its own braces.
void PrintTo(const WindowState &s, std::ostream *os) {
    *os << "entries {" << s.entries.join(QStringLiteral(" | ")).toStdString() << "} shown {"
        << s.shown.join(QStringLiteral(" | ")).toStdString() << "} lists {"
        << s.lists.join(QStringLiteral(" | ")).toStdString() << "}";
}

// Prints a case by its test name; the index passed alongside it is not read by NameOf.
void PrintTo(const WindowWrite &w, std::ostream *os) { *os << NameOf({w, 0}); }

// Builds a gtest parameter name from class name, what and kind, since such names may hold only
// letters, digits and underscores: class TFmX with what "car photo" and Change gives
// TFmX_car_photo_change. Remove is spelled _delete.
std::string NameOf(const ::testing::TestParamInfo<WindowWrite> &info) {
    const WindowWrite &w = info.param;
    std::string name = w.window.className;
    // The separator is added only for a non-empty what; a null what adds nothing here or in the
    // loop below.
    if (w.window.what && *w.window.what) name += '_';
    for (const char *p = w.window.what; p && *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    switch (w.kind) {
    case WriteKind::Add: name += "_add"; break;
    case WriteKind::Change: name += "_change"; break;
    case WriteKind::Remove: name += "_delete"; break;
    }
    return name;
}

// Pairs each window with each requested kind, in that order, keeping only the writes that name a
// button; an empty kinds list, or a window without a write of a kind, contributes nothing.
QList<WindowWrite> WritesOf(const QList<SavingWindow> &windows, QList<WriteKind> kinds) {
    QList<WindowWrite> out;
    for (const SavingWindow &w : windows)
        for (const WriteKind kind : kinds)
            if (w.write(kind).exists()) out.append({w, kind});
    return out;
}

// Reads the caption as the user does: mnemonic ampersands and spaces are removed before matching,
// so a spaced caption or one with a shortcut letter still matches. True when it contains either of
// the first two words or ends with the third.
bool WritesByItsCaption(const QAbstractButton *button) {
    QString t = button->text();
    t.remove(u'&');
    t.remove(u' ');
    return t.contains(QStringLiteral("저장")) || t.contains(QStringLiteral("삭제")) || t.endsWith(QStringLiteral("처리"));
}

// Reads through the other PC's connection, so it still works while this program's connection is
// broken. Returns the first column of the first row, trimmed, or an empty string when no row comes
// back.
QString SavingWindowsFixture::stored(const QString &sql) {
    qz::db::Query q(otherPc(), qz::db::kStatementKey, sql);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asText().trimmed();
}

void SavingWindowsFixture::serverAway() { serverAway(true); }

// With now false the live connection stays up; serverAwayInsideTheWrite relies on that and breaks
// it later through the write hook.
void SavingWindowsFixture::serverAway(bool now) {
    if (now) breakConnection(conn());
    // No connection can be made: where the settings say, the file is no database. Not a
    // missing file: the client library would then try the machine's own server with the
    // program's login, and a server that has refused four logins makes the next wait
    // eight seconds (also in the other test programs that use it).
    const QString away = app.dir() + QStringLiteral("/AWAY/");
    // The file is created or overwritten on every call; if it cannot be opened, the assertion
    // returns from this method before the data path is changed.
    QDir().mkpath(away);
    QFile notADatabase(away + QStringLiteral("tarvo.fdb"));
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write(QByteArray(16384, '\0'));
    notADatabase.close();
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), away);
}

void SavingWindowsFixture::serverAwayInsideTheWrite() {
    // The data path goes away now, but the connection is kept so that the write's checks still get
    // answers.
    serverAway(false);
    // The write's checks went through on the connection; it goes at the write's first statement.
    conn().setBeforeNextWrite([](qz::db::Connection &c) { breakConnection(c); });
}

void SavingWindowsFixture::serverBack() {
    // The hook is cleared first, so a write that never ran cannot break the connection later; the
    // data path then returns to the DATA folder under the app directory.
    conn().setBeforeNextWrite({});
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.dir() + QStringLiteral("/DATA/"));
}

void SavingWindowsFixture::SetUp() {
    PartsFixture::SetUp();
    // Vehicle management on: its windows and buttons are there.
    app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    // The photos in a folder of their own: not under the data folder, which the server's
    // going away moves.
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("PICPATH"), app.dir() + QStringLiteral("/PIC"));
    // A fresh window table for each test; TearDown releases it only after the windows are gone.
    m_table = std::make_unique<WorkWindows>();
}

void SavingWindowsFixture::TearDown() {
    // Windows are deleted first and the deferred deletes flushed, so no widget outlives the table
    // or the connection it may use. A QPointer whose window is already gone yields null, and
    // deleting null does nothing.
    for (const QPointer<QWidget> &w : windows) delete w.data();
    windows.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_table.reset();
    m_other.reset();
    PartsFixture::TearDown();
}

// A case's own opener takes precedence; otherwise the window comes from the table by class name,
// then is shown and settled. A null return is also a recorded failure.
QWidget *SavingWindowsFixture::open(const SavingWindow &c) {
    if (c.open) return c.open(*this);
    QWidget *w = MakeTableWindow(QString::fromLatin1(c.className));
    EXPECT_NE(w, nullptr) << c.className;
    if (!w) return nullptr;
    showWindow(w);
    settle();
    return w;
}

// Order matters: rows are seeded before the window opens so that its lists load them, and the
// script is cleared after opening so that only what prepare causes is counted. Any notice during
// prepare, or a fatal failure inside it, gives null.
QPointer<QWidget> SavingWindowsFixture::openReadyToWrite(const SavingWindow &c, const Write &w) {
    if (c.seed) c.seed(*this);
    const QPointer<QWidget> window = open(c);
    if (!window) return nullptr;
    MessageBox::Script::clear();
    if (w.prepare) w.prepare(*this, window);
    const QStringList said = notices();
    EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
    return said.isEmpty() && !::testing::Test::HasFatalFailure() ? window : nullptr;
}

::testing::AssertionResult SavingWindowsFixture::stillThere(const QPointer<QWidget> &window, const SavingWindow &c) {
    // A null QPointer means the window was deleted during the try; the message names the class
    // and, when set, what.
    if (window) return ::testing::AssertionSuccess();
    std::string name = c.className;
    if (c.what && *c.what) name += std::string(" (") + c.what + ")";
    return ::testing::AssertionFailure() << "the window " << name << " closed during the try";
}

qz::db::Connection &SavingWindowsFixture::otherPc() {
    // Created on first use and kept until TearDown, with embedded parameters on the same database
    // file as the program.
    if (!m_other) {
        m_other = std::make_unique<qz::db::Connection>();
        m_other->setParams(embeddedParams(app.databaseFile()));
        m_other->connect();
    }
    return *m_other;
}

// Runs a statement as another PC would, on the second connection rather than the program's.
void SavingWindowsFixture::otherPcRuns(const QString &sql) {
    qz::db::Query q(otherPc(), qz::db::kStatementKey, sql);
    q.exec();
}

QWidget *SavingWindowsFixture::child(QWidget *window, const char *name) {
    // Searches by object name anywhere under the window. A missing widget is a non-fatal failure
    // and gives null, so callers check the result.
    QWidget *w = window->findChild<QWidget *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << "no widget " << name << " in " << window->metaObject()->className();
    return w;
}

void SavingWindowsFixture::typeInto(QWidget *window, const char *name, const QString &text) {
    QWidget *w = child(window, name);
    // A plain-text memo is focused and selected whole, so the typing replaces its text; other
    // widgets go through type. A missing widget does nothing beyond child's failure.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
        memo->setFocus();
        memo->selectAll();
        typeText(memo, text);
    } else if (w) {
        type(w, text);
    }
}

void SavingWindowsFixture::focusWrite(QWidget *window, const Write &w) {
    // As the press of the button will: the field left reads what was typed its way.
    if (QWidget *button = child(window, w.button)) button->setFocus(Qt::MouseFocusReason);
    settle();
}

void SavingWindowsFixture::typeDateInto(QWidget *window, const char *name, const QString &day) {
    // A widget that exists but is not a DateEdit is silently left alone.
    if (auto *w = qobject_cast<qz::ui::DateEdit *>(child(window, name))) typeDate(w, day);
}

void SavingWindowsFixture::chooseRowOf(QWidget *window, const char *list, const QString &key) {
    auto *grid = qobject_cast<qz::ui::DataGrid *>(child(window, list));
    ASSERT_NE(grid, nullptr) << list;
    // Fails when the list has no row for the key; the grid's own locate moves the current row.
    ASSERT_TRUE(grid->locateKey(key)) << list << " has no row " << key.toStdString();
}

void SavingWindowsFixture::tickRowOf(QWidget *window, const char *list, const QString &key) {
    auto *grid = qobject_cast<qz::ui::DataGrid *>(child(window, list));
    ASSERT_NE(grid, nullptr) << list;
    // The tick is set through the model in its tick column, as a click on the box would set it; a
    // negative row means the key is not in the list.
    const int row = grid->model()->rowOfKey(key);
    ASSERT_GE(row, 0) << list << " has no row " << key.toStdString();
    grid->model()->setData(grid->model()->index(row, grid->model()->tickColumn()), Qt::Checked, Qt::CheckStateRole);
}

void SavingWindowsFixture::loadRowOf(QWidget *window, const char *list, const QString &key) {
    chooseRowOf(window, list, key);
    auto *grid = qobject_cast<qz::ui::DataGrid *>(child(window, list));
    if (!grid) return;
    // Enter reaches the grid only through its focused view; a missing grid, already reported by
    // chooseRowOf, ends the method here.
    grid->view()->setFocus();
    QTest::keyClick(grid->view(), Qt::Key_Return);
}

QStringList SavingWindowsFixture::clickWrite(QWidget *window, const Write &w) {
    // The script is reset and one Yes is queued per question the write asks. The button must be
    // enabled, since a click on a disabled one does nothing.
    MessageBox::Script::clear();
    for (int i = 0; i < w.questions; ++i) MessageBox::Script::queueYes();
    auto *button = qobject_cast<QAbstractButton *>(child(window, w.button));
    if (!button) return {};
    EXPECT_TRUE(button->isEnabled()) << w.button;
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    const QStringList said = notices();
    // A write that stops before its question (the server found away first) leaves its answer.
    if (MessageBox::Script::pendingAnswers() > 0) MessageBox::Script::clear();
    return said;
}

// Every message shown since the last clear, in order, except questions and choices, which the
// script answers itself.
QStringList SavingWindowsFixture::notices() {
    QStringList out;
    for (const MessageBox::Shown &s : MessageBox::Script::shown())
        if (s.kind != MessageBox::Kind::Question && s.kind != MessageBox::Kind::Choose) out << s.text;
    return out;
}

// Falls back in order: the write's own text, then its window's, then the standard delete or save
// text chosen by kind.
QString SavingWindowsFixture::lostMessageOf(const WindowWrite &w) {
    if (!w.write().lostMessage.isEmpty()) return w.write().lostMessage;
    if (!w.window.lostMessage.isEmpty()) return w.window.lostMessage;
    return w.kind == WriteKind::Remove ? qz::ui::Guarded::DeleteLostText() : qz::ui::Guarded::SaveLostText();
}

} // namespace qz::test
