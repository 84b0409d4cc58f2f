// A save or delete that reads first (a name taken, the row still there, the next key)
// meets a server that went away before the click in that read: it says what the write
// itself says of a lost server (the window table's message of the write), so that one
// action of a window has one text whichever of its steps found the server gone.

#include "SavingWindows.h"

namespace {

using qz::test::SavingWindowsFixture;
using qz::test::WindowWrite;
using qz::test::WriteKind;
using qz::ui::MessageBox;

class CheckBeforeSaveTest : public SavingWindowsFixture, public ::testing::WithParamInterface<WindowWrite> {};

TEST_P(CheckBeforeSaveTest, AServerGoneBeforeTheClickIsToldInTheWritesOwnWords) {
    const qz::test::Write &w = GetParam().write();
    QWidget *window = openReadyToWrite(GetParam().window, w);
    ASSERT_NE(window, nullptr);
    focusWrite(window, w);

    serverAway();
    EXPECT_EQ(clickWrite(window, w).join(u'|').toStdString(), lostMessageOf(GetParam()).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Windows, CheckBeforeSaveTest,
                         ::testing::ValuesIn(qz::test::WritesOf(qz::test::AllSavingWindows(),
                                                                {WriteKind::Add, WriteKind::Change, WriteKind::Remove})),
                         qz::test::NameOf);

} // namespace
