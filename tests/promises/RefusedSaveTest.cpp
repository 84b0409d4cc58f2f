// A refused save reads the list again: in every window of the table with a list and a
// save of its rows, a change (or delete) refused because another PC changed the row
// since it was loaded, or deleted it, shows the refusal alone, reads the list again (the
// row as the other PC left it, or gone), keeps the list on its row and keeps what the
// user typed; the row chosen again is then saved.

#include "SavingWindows.h"

#include "platform/db/RowVersion.h"

#include <QPointer>

namespace {

using qz::test::SavingWindow;
using qz::test::SavingWindowsFixture;
using qz::test::WindowState;
using qz::test::WindowWrite;
using qz::test::WriteKind;
using qz::ui::MessageBox;

class RefusedSaveTest : public SavingWindowsFixture, public ::testing::WithParamInterface<WindowWrite> {
protected:
    qz::ui::DataGrid *list(QWidget *window) {
        return qobject_cast<qz::ui::DataGrid *>(child(window, GetParam().window.list));
    }
};

TEST_P(RefusedSaveTest, AnotherPcsChangeIsRefusedAndTheListReadAgainWithTheEntryKept) {
    const SavingWindow &c = GetParam().window;
    const qz::test::Write &w = GetParam().write();
    const QPointer<QWidget> window = openReadyToWrite(c, w);
    ASSERT_NE(window, nullptr);
    const QPointer<qz::ui::DataGrid> grid = list(window);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->hasCurrentRow());
    const QString key = grid->currentKey();
    const qz::db::RowVersion shown = grid->model()->rowVersion(grid->currentRow());
    const QString before = stored(w.check);
    focusWrite(window, w);
    const QStringList entries = WindowState::of(window).entries;

    otherPcRuns(c.otherPcChanges);
    const QStringList said = clickWrite(window, w);
    const auto purpose = GetParam().kind == WriteKind::Remove ? qz::db::RowPurpose::Delete : qz::db::RowPurpose::Change;
    EXPECT_EQ(said.join(u'|').toStdString(), qz::db::RowChangedText(purpose).toStdString());
    EXPECT_EQ(stored(w.check), before) << "nothing written";
    ASSERT_TRUE(stillThere(window, c));
    EXPECT_EQ(WindowState::of(window).entries, entries) << "what was typed stays";
    ASSERT_TRUE(grid->hasCurrentRow());
    EXPECT_EQ(grid->currentKey(), key) << "the list stays on the row";
    EXPECT_NE(grid->model()->rowVersion(grid->currentRow()), shown) << "the list shows the row as the other PC left it";

    // Chosen again, as it is now, the row takes the write.
    w.prepare(*this, window);
    EXPECT_EQ(clickWrite(window, w).join(u'|').toStdString(), w.done.toStdString());
    EXPECT_EQ(stored(w.check).toStdString(), w.expected.toStdString());
}

TEST_P(RefusedSaveTest, ARowDeletedOnAnotherPcIsSaidGoneAndTheListReadAgainWithTheEntryKept) {
    const SavingWindow &c = GetParam().window;
    const qz::test::Write &w = GetParam().write();
    if (GetParam().kind != WriteKind::Change) GTEST_SKIP() << "a delete of a row that is gone deletes nothing";
    if (c.otherPcDeletes.isEmpty()) GTEST_SKIP() << "the window's save writes a row deleted meanwhile again";
    const QPointer<QWidget> window = openReadyToWrite(c, w);
    ASSERT_NE(window, nullptr);
    const QPointer<qz::ui::DataGrid> grid = list(window);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->hasCurrentRow());
    const QString key = grid->currentKey();
    focusWrite(window, w);
    const QStringList entries = WindowState::of(window).entries;

    otherPcRuns(c.otherPcDeletes);
    const QStringList said = clickWrite(window, w);
    EXPECT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    ASSERT_TRUE(stillThere(window, c));
    EXPECT_EQ(WindowState::of(window).entries, entries) << "what was typed stays";
    EXPECT_LT(grid->model()->rowOfKey(key), 0) << "the list was read again: the row is gone from it";
}

// The windows whose writes take a row chosen from a list.
QList<SavingWindow> windowsWithLists() {
    QList<SavingWindow> out;
    for (const SavingWindow &c : qz::test::AllSavingWindows())
        if (c.list) out << c;
    return out;
}

INSTANTIATE_TEST_SUITE_P(Windows, RefusedSaveTest,
                         ::testing::ValuesIn(qz::test::WritesOf(windowsWithLists(), {WriteKind::Change, WriteKind::Remove})),
                         qz::test::NameOf);

} // namespace
