#pragma once

// The windows that write, as a user drives them: for each way a window of the window
// table saves or deletes, the rows it needs, how the user gets to the write (a row
// chosen, an entry typed), the button that writes and how to see the write went in.
// The promises every such window keeps are tested over this table
// (LostServerTest.cpp, RefusedSaveTest.cpp), and every window of the table with a
// button that saves or deletes must have its ways here.

#include "parts/PartsFixture.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "shell/WindowTable.h"
#include "support/WorkWindows.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>
#include <memory>

namespace qz::test {

class SavingWindowsFixture;

// One write of a window.
struct Write {
    const char *button = nullptr;   // the object name of the button that writes
    // Before the button: the row chosen and the entry typed, as the user does.
    std::function<void(SavingWindowsFixture &, QWidget *)> prepare = {};
    // A statement whose one value shows the write went in (the rows counted after an add
    // or a delete, the stored value after a change), and that value once it has.
    QString check = {};
    QString expected = {};
    int questions = 0;   // questions the button asks first, answered Yes
    // A success notice the window gives (after the write went through), if any.
    QString done = {};
    // What the write says when it meets a lost server, when that is not the standard
    // message of its kind (Guarded::SaveLostText, DeleteLostText); a check the write
    // makes first says the same.
    QString lostMessage = {};

    bool exists() const { return button != nullptr; }
};

enum class WriteKind { Add, Change, Remove };

struct SavingWindow {
    const char *className = "";
    const char *what = "";   // what it writes, when the window writes more than one kind of row
    // The rows the window needs, among them the row a change or delete takes.
    std::function<void(SavingWindowsFixture &)> seed = {};
    // The window as the user opens it (default: its row of the window table, without arguments).
    std::function<QWidget *(SavingWindowsFixture &)> open = {};
    Write add = {}, change = {}, remove = {};
    // The list that holds the row a change or delete takes (object name of a kit grid);
    // what another PC writes to that row, and its delete.
    const char *list = nullptr;
    QString otherPcChanges = {};
    QString otherPcDeletes = {};   // none: a save writes a row deleted meanwhile again (say why)
    // The window's message after a save or delete that met a lost server, when it is not
    // the standard one of its kind.
    QString lostMessage = {};

    const Write &write(WriteKind kind) const {
        return kind == WriteKind::Add ? add : kind == WriteKind::Change ? change : remove;
    }
};

// One write of one window, for the tests that walk them.
struct WindowWrite {
    SavingWindow window;
    WriteKind kind;
    const Write &write() const { return window.write(kind); }
};
void PrintTo(const WindowWrite &w, std::ostream *os);
std::string NameOf(const ::testing::TestParamInfo<WindowWrite> &info);
// Every write of the windows in the table that has the given kinds.
QList<WindowWrite> WritesOf(const QList<SavingWindow> &windows, QList<WriteKind> kinds);
// Whether a button of a window saves or deletes (what the user reads on it).
bool WritesByItsCaption(const QAbstractButton *button);

QList<SavingWindow> RegisterSavingWindows();
QList<SavingWindow> DispatchSavingWindows();
QList<SavingWindow> AccountsSavingWindows();
QList<SavingWindow> FleetSavingWindows();
QList<SavingWindow> PartsSavingWindows();

inline QList<SavingWindow> AllSavingWindows() {
    return RegisterSavingWindows() + DispatchSavingWindows() + AccountsSavingWindows() + FleetSavingWindows()
           + PartsSavingWindows();
}

// What the user sees of a window and can lose: every entry's text or state, and each
// list's rows, current row and ticks; apart from them, what the window shows in fields
// nobody types into (a balance it computes, read again with the list).
struct WindowState {
    QStringList entries;
    QStringList shown;
    QStringList lists;
    bool operator==(const WindowState &) const = default;
    static WindowState of(QWidget *window);
};

void PrintTo(const WindowState &s, std::ostream *os);

class SavingWindowsFixture : public PartsFixture {
public:
    void SetUp() override;
    void TearDown() override;

    // The fixtures' builders, for the tables of cases.
    using DispatchFixture::conn;
    using DispatchFixture::exec;
    using DispatchFixture::makeClient;
    using DispatchFixture::makeDispatch;
    using DispatchFixture::makePartner;
    using DispatchFixture::makeVehicle;
    using DispatchFixture::makeWorkTime;
    using FleetFixture::makeCar;
    using FleetFixture::makeCode;
    using PartsFixture::makeClass;
    using PartsFixture::makeIssue;
    using PartsFixture::makePart;
    using PartsFixture::makePurchase;
    using PartsFixture::makeRepair;
    using PartsFixture::makeSupplier;
    using PartsFixture::chooseClass;
    using PartsFixture::pick;
    using PartsFixture::showWindow;

    // The window of the case, opened and shown as the user has it.
    QWidget *open(const SavingWindow &c);
    // The window of the case on its rows, with the write prepared as the user does it
    // (nothing said on the way); null, the failure recorded, when it cannot be. A walk
    // holds it guarded across its tries: a window that closes during one is deleted by
    // the time the walk looks at it again.
    QPointer<QWidget> openReadyToWrite(const SavingWindow &c, const Write &w);
    // Whether the window of the case is still there after a try; one that closed during
    // it fails the case, named, and the walk of that case ends there, not the program.
    static ::testing::AssertionResult stillThere(const QPointer<QWidget> &window, const SavingWindow &c);
    // Another PC on the same database.
    qz::db::Connection &otherPc();
    void otherPcRuns(const QString &sql);

    // A user's moves, by the object names of the window's widgets.
    static QWidget *child(QWidget *window, const char *name);
    static void typeInto(QWidget *window, const char *name, const QString &text);
    static void typeDateInto(QWidget *window, const char *name, const QString &day);
    // Puts the list on the row of the key and loads it with Enter, as the user does.
    static void loadRowOf(QWidget *window, const char *list, const QString &key);
    // Only puts the list on the row (a delete takes the current row).
    static void chooseRowOf(QWidget *window, const char *list, const QString &key);
    // Ticks the row's box, as a click on it does (the actions on ticked rows take them).
    static void tickRowOf(QWidget *window, const char *list, const QString &key);
    // The write's button takes the focus, as a click on it does.
    static void focusWrite(QWidget *window, const Write &w);
    // Clicks the write's button with its questions answered Yes; the messages shown
    // since, questions left out.
    QStringList clickWrite(QWidget *window, const Write &w);

    // What is stored, read by another PC (this program's connection may be away).
    QString stored(const QString &sql);
    // The server goes away (every connection of this program dropped, and no new one
    // can be made) and comes back.
    void serverAway();
    void serverBack();
    // The server goes away in the middle of the next write: the connection answers the
    // write's checks and is gone at its first statement that changes rows, and no new
    // connection can be made.
    void serverAwayInsideTheWrite();

    // The messages shown that were no questions.
    static QStringList notices();

private:
    void serverAway(bool now);

    std::unique_ptr<WorkWindows> m_table;
    std::unique_ptr<qz::db::Connection> m_other;

public:
    // What the write says when it meets a lost server (its own message, else its window's,
    // else the standard one of its kind).
    static QString lostMessageOf(const WindowWrite &w);
};

} // namespace qz::test
