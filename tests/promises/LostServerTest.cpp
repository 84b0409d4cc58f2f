// A lost server never costs the user what they typed: in every window of the table
// that saves or deletes, a write that meets the server gone (before the click, so that
// a check the write reads first meets it, or inside the write after its checks) shows
// one message, the write's own whichever of its steps found the server gone, leaves the
// entries, the lists, their current rows and ticks as they were (also when it is tried
// again while the server stays away), and the same write goes through once when the
// server is back.

#include "SavingWindows.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>

namespace {

using qz::test::SavingWindow;
using qz::test::SavingWindowsFixture;
using qz::test::WindowState;
using qz::test::WindowWrite;
using qz::test::WriteKind;
using qz::ui::MessageBox;

// Buttons whose captions speak of saving or deleting that write nothing to the
// database (nullptr: every button of the window), and why.
struct NotWalked {
    const char *className;
    const char *button;
    const char *why;
};
const NotWalked kNotWalked[] = {
    {"TFmCarAccTot", nullptr, "its button opens a report of sales by the day they were processed (\"처리일자별\")"},
    {"TFmUser", "BtnDel", "takes the seal picture out of the fields; the save writes it"},
    {"TFmUserList", "btnCut", "takes the seal picture out of the fields; the save writes it"},
    {"TFmCarAlarm", "CbAllSave", "a check box: the save writes the rule for every vehicle"},
    {"TFmCarRunEdit", "btnASave", "the entry panel's add, hidden in the editor: it only changes its row"},
    {"TFmFixPrint", "btnSuKeum", "opens the date panel; its \"수금처리\" (btnApp_SuKeum) marks the ticked rows"},
    {"TFmFixPrint", "btnPay", "opens the date panel; its \"지급처리\" (btnApp_pay) marks the ticked rows"},
    {"TFmThumbs", "RSb_Del", "empties the list of photos to print"},
    {"TFmThumbs", "Btn_DelImage", "takes the chosen photo out of the list to print"},
};

bool notWalked(const QString &className, const QAbstractButton *b) {
    return std::any_of(std::begin(kNotWalked), std::end(kNotWalked), [&](const NotWalked &n) {
        return className == QLatin1String(n.className) && (!n.button || b->objectName() == QLatin1String(n.button));
    });
}

// Every window of the table whose buttons save or delete has each of those buttons among
// its writes in the table of cases, so that a new window (or a new button) is walked.
class EveryWritingWindow : public SavingWindowsFixture {};

TEST_F(EveryWritingWindow, HasItsWritesInTheTable) {
    const QList<SavingWindow> cases = qz::test::AllSavingWindows();
    int walked = 0;
    for (const TableWindow &row : TableWindows()) {
        SCOPED_TRACE(row.className.toStdString());
        const std::unique_ptr<QWidget> window(MakeTableWindow(row.className));
        if (!window) continue;
        for (const QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
            if (!qz::test::WritesByItsCaption(b) || notWalked(row.className, b)) continue;
            const bool covered = std::any_of(cases.begin(), cases.end(), [&](const SavingWindow &c) {
                if (row.className != QLatin1String(c.className)) return false;
                for (const WriteKind kind : {WriteKind::Add, WriteKind::Change, WriteKind::Remove})
                    if (c.write(kind).exists() && b->objectName() == QLatin1String(c.write(kind).button)) return true;
                return false;
            });
            EXPECT_TRUE(covered) << "the button " << b->objectName().toStdString() << " (" << b->text().toStdString()
                                 << ") writes and has no case";
            if (covered) ++walked;
        }
    }
    EXPECT_GT(walked, 60);
}

class LostServerTest : public SavingWindowsFixture, public ::testing::WithParamInterface<WindowWrite> {
protected:
    // The write walked with the server going away by `serverGoes`: each try while it stays
    // away says the write's own message once and changes nothing on screen; once it is
    // back, the same write, as it stands on screen, goes through once.
    void walk(const std::function<void()> &serverGoes) {
        const qz::test::Write &w = GetParam().write();
        const QPointer<QWidget> window = openReadyToWrite(GetParam().window, w);
        ASSERT_NE(window, nullptr);
        const QString before = stored(w.check);
        focusWrite(window, w);
        const WindowState state = WindowState::of(window);

        serverGoes();
        for (int attempt : {1, 2}) {
            SCOPED_TRACE(attempt == 1 ? "the first try" : "tried again while the server is away");
            const QStringList said = clickWrite(window, w);
            EXPECT_EQ(said.join(u'|').toStdString(), lostMessageOf(GetParam()).toStdString());
            ASSERT_TRUE(stillThere(window, GetParam().window));
            EXPECT_TRUE(window->isVisible()) << "the window stays open";
            EXPECT_EQ(WindowState::of(window), state);
            EXPECT_EQ(stored(w.check), before) << "nothing written";
        }

        serverBack();
        const QStringList said = clickWrite(window, w);
        EXPECT_EQ(said.join(u'|').toStdString(), w.done.toStdString());
        EXPECT_EQ(stored(w.check).toStdString(), w.expected.toStdString());
    }
};

// The server gone before the click: the write's first step (a check, or the write
// itself) meets it.
TEST_P(LostServerTest, OneMessageNothingLostAndTheWriteGoesThroughOnceTheServerIsBack) {
    walk([this] { serverAway(); });
}

// The server gone inside the write, after its checks went through: the write's own
// handling of the loss is what the user meets.
TEST_P(LostServerTest, LostInsideTheWriteAfterItsChecksTheSame) {
    walk([this] { serverAwayInsideTheWrite(); });
}

INSTANTIATE_TEST_SUITE_P(Windows, LostServerTest,
                         ::testing::ValuesIn(qz::test::WritesOf(qz::test::AllSavingWindows(),
                                                                {WriteKind::Add, WriteKind::Change, WriteKind::Remove})),
                         qz::test::NameOf);

} // namespace
