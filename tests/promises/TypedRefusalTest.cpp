// A search that reconnects on any error of its own still tells what was typed that the
// database cannot hold: a character CP949 has no bytes for, typed into the search box,
// is refused by the data layer before anything is sent. The window says that refusal,
// once, and leaves the connection as it was: no reconnect (the server is there), and
// never the lost-server text.

#include "SavingWindows.h"

#include "platform/db/Connection.h"

#include <QAbstractButton>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

using qz::test::SavingWindow;
using qz::test::SavingWindowsFixture;
using qz::ui::MessageBox;

struct TypedSearchBox {
    const char *className;
    const char *box;      // the box the search takes its text from
    const char *button;   // the button that searches
};

void PrintTo(const TypedSearchBox &s, std::ostream *os) { *os << s.className << "." << s.box; }

// The windows whose search reconnects on any error and searches by a text typed.
const TypedSearchBox kTypedSearches[] = {
    {"TFmCarPay", "EdCarNumber", "BtnSearch"},
    {"TFmBoHeom", "EdCarNo", "BtnSearch"},
};

class TypedRefusalTest : public SavingWindowsFixture, public ::testing::WithParamInterface<TypedSearchBox> {};

TEST_P(TypedRefusalTest, IsSaidOnceWithoutAReconnect) {
    const TypedSearchBox &s = GetParam();
    const QPointer<QWidget> window = open(SavingWindow{.className = s.className});
    ASSERT_NE(window, nullptr);
    auto *button = qobject_cast<QAbstractButton *>(child(window, s.button));
    ASSERT_NE(button, nullptr);
    MessageBox::Script::clear();

    auto *box = qobject_cast<QLineEdit *>(child(window, s.box));
    ASSERT_NE(box, nullptr);
    // "ā" (a with macron), typed, and an emoji, as a picker of the input method commits it:
    // neither has CP949 bytes.
    for (const QString &odd : {QStringLiteral("ā"), QStringLiteral("\U0001F600")}) {
        SCOPED_TRACE(odd.toStdString());
        typeInto(window, s.box, QStringLiteral("12"));
        QInputMethodEvent commit;
        commit.setCommitString(odd);
        QCoreApplication::sendEvent(box, &commit);
        ASSERT_EQ(box->text(), QStringLiteral("12") + odd);
        const unsigned generation = conn().generation();
        QTest::mouseClick(button, Qt::LeftButton);
        qz::test::settle();
        ASSERT_TRUE(window);
        const QStringList said = notices();
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        EXPECT_TRUE(said.at(0).contains(odd)) << "names the character: " << said.at(0).toStdString();
        EXPECT_FALSE(said.at(0).contains(QStringLiteral("네트웍"))) << "no lost-server text: " << said.at(0).toStdString();
        EXPECT_EQ(conn().generation(), generation) << "the connection was not opened again";
        EXPECT_TRUE(conn().isConnected() && !conn().isLost());
        MessageBox::Script::clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TypedRefusalTest, ::testing::ValuesIn(kTypedSearches),
                         [](const ::testing::TestParamInfo<TypedSearchBox> &info) { return std::string(info.param.className); });

} // namespace
