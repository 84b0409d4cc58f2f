// A read that meets a lost server marks the connection lost even where the window
// catches the error itself rather than the kit's guard: the window says so once, and its
// next action opens the connection again instead of failing on the dead one.

#include "SavingWindows.h"

#include <QAbstractButton>

namespace {

using qz::test::SavingWindowsFixture;
using qz::test::settle;
using qz::ui::MessageBox;

class OwnCatchMarksLost : public SavingWindowsFixture {};

// The work time list reads its rows in its constructor and reports a failure itself.
TEST_F(OwnCatchMarksLost, TheWorkTimesOpenedWhileTheServerIsAwaySayItOnceAndTheNextSaveReconnects) {
    exec(QStringLiteral("insert into CarGubun (GUBUN) values ('주간')"));
    serverAway();
    QWidget *window = MakeTableWindow(QStringLiteral("TFmCarGubun"));
    ASSERT_NE(window, nullptr);
    windows << window;
    const QStringList said = notices();
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    EXPECT_TRUE(said.at(0).contains(QStringLiteral("네트웍"))) << said.at(0).toStdString();
    EXPECT_TRUE(conn().isLost()) << "the window's own catch took the error";
    showWindow(window);
    settle();
    MessageBox::Script::clear();

    serverBack();
    typeInto(window, "Ed_Consul", QStringLiteral("야간"));
    const qz::test::Write add{.button = "Btn_ConSulSave"};
    focusWrite(window, add);
    EXPECT_EQ(clickWrite(window, add), QStringList{});
    EXPECT_EQ(stored(QStringLiteral("select count(*) from CarGubun")), QStringLiteral("2"));
    EXPECT_FALSE(conn().isLost());
}

} // namespace
