// A window opened while the server is away says so once and recovers: every window of
// the table, opened with the connection broken, shows at most one message naming the
// network; once the server is back, its search (where it has one) says what it says with
// the server there, its first save goes through without a refusal, and its lists and
// drop-downs are read as a window opened with the server there reads them.

#include "SavingWindows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>

#include <optional>

namespace {

using qz::test::SavingWindow;
using qz::test::SavingWindowsFixture;
using qz::test::settle;
using qz::ui::MessageBox;

// Each list's rows and each drop-down's items, by object name.
QMap<QString, int> readOf(QWidget *window) {
    QMap<QString, int> read;
    for (auto *g : window->findChildren<qz::ui::DataGrid *>())
        if (g->window() == window->window()) read.insert(g->objectName(), g->rowCount());
    for (auto *c : window->findChildren<QComboBox *>())
        if (c->window() == window->window() && !c->objectName().isEmpty()) read.insert(c->objectName(), c->count());
    return read;
}

// The button a user presses to search the window's lists again, if it has one.
QAbstractButton *searchButton(QWidget *window) {
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        QString t = b->text();
        t.remove(u'&');
        t.remove(u' ');
        if (b->isVisible() && b->isEnabled() && t.contains(QStringLiteral("검색")) && !t.contains(QStringLiteral("기간")))
            return b;
    }
    return nullptr;
}

// The windows of the table that show a window.
QStringList shownWindows() {
    QStringList names;
    for (const TableWindow &row : TableWindows())
        if (row.shows != WindowShows::Nothing) names << row.className;
    return names;
}

// The window's first write that needs no row chosen from a list: an add, or the change
// of a window of one record.
const qz::test::Write *firstWrite(const SavingWindow &c) {
    if (c.add.exists()) return &c.add;
    if (c.change.exists() && !c.list) return &c.change;
    return nullptr;
}

// The window's case in the table of writes (its rows, its first write): one with such a
// write where it has several, none for a window that writes nothing.
std::optional<SavingWindow> caseOf(const QString &className) {
    std::optional<SavingWindow> found;
    for (const SavingWindow &s : qz::test::AllSavingWindows()) {
        if (className != QLatin1String(s.className)) continue;
        if (firstWrite(s)) return s;
        if (!found) found = s;
    }
    return found;
}

class OpenedWhileServerAway : public SavingWindowsFixture, public ::testing::WithParamInterface<QString> {};

TEST_P(OpenedWhileServerAway, SaysItOnceAndItsFirstSaveOrSearchGoesThrough) {
    const QByteArray name = GetParam().toLatin1();
    const SavingWindow c = caseOf(GetParam()).value_or(SavingWindow{.className = name.constData()});
    if (c.seed) c.seed(*this);

    // What the window reads when it is opened with the server there, and what its search
    // then says (a search that wants an input first says so).
    QMap<QString, int> expected;
    QStringList searchSays;
    {
        const QPointer<QWidget> w = open(c);
        ASSERT_NE(w, nullptr);
        expected = readOf(w);
        if (QAbstractButton *search = searchButton(w)) {
            QTest::mouseClick(search, Qt::LeftButton);
            settle();
            searchSays = notices();
            MessageBox::Script::clear();
            ASSERT_TRUE(stillThere(w, c)) << "its search";
        }
        windows.removeAll(w);
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The program knows the server is away (a window's action met the loss and said so).
    serverAway();
    conn().markLost();
    const QPointer<QWidget> window = open(c);
    ASSERT_NE(window, nullptr);
    const QStringList said = notices();
    EXPECT_LE(said.size(), 1) << said.join(u'|').toStdString();
    for (const QString &s : said) EXPECT_TRUE(s.contains(QStringLiteral("네트웍"))) << s.toStdString();
    MessageBox::Script::clear();
    serverBack();

    // A window that reads on its search is searched first, as its user does; the first
    // write then goes through on what the search read.
    if (QAbstractButton *search = searchButton(window)) {
        SCOPED_TRACE("its search");
        QTest::mouseClick(search, Qt::LeftButton);
        settle();
        EXPECT_EQ(notices(), searchSays) << notices().join(u'|').toStdString();
        MessageBox::Script::clear();
        ASSERT_TRUE(stillThere(window, c));
    }
    if (const qz::test::Write *w = firstWrite(c)) {
        SCOPED_TRACE("its first save");
        if (w->prepare) w->prepare(*this, window);
        focusWrite(window, *w);
        EXPECT_EQ(clickWrite(window, *w).join(u'|').toStdString(), w->done.toStdString());
        EXPECT_EQ(stored(w->check).toStdString(), w->expected.toStdString());
    }
    settle();
    if (!window) return;   // an editor of one row closes once it saved
    const QMap<QString, int> read = readOf(window);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (it.value() > 0) {
            EXPECT_GE(read.value(it.key()), it.value()) << it.key().toStdString() << " read again";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, OpenedWhileServerAway, ::testing::ValuesIn(shownWindows()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

// The own firm opened while the server was away shows nothing it could not read; once the
// server is back, its save reads the row first: the fields typed meanwhile keep what was
// typed, the others show the row as stored, and the save writes that, once, and again.
class OwnFirmOpenedWhileAway : public SavingWindowsFixture {};

TEST_F(OwnFirmOpenedWhileAway, ItsSaveReadsTheRowFirstAndWritesWhatTheScreenShows) {
    exec(QStringLiteral("insert into CarUser (SANGHO, SAUPNO, DAEPYO, TEL, JUSO1) "
                        "values ('한빛중기', '606-86-12346', '김대표', '02-1', '서울 중구')"));
    serverAway();
    conn().markLost();
    const QPointer<QWidget> window = open(SavingWindow{.className = "TFmUser"});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(notices().size(), 1);
    EXPECT_EQ(WindowState::of(window).entries.filter(QStringLiteral("EdJuso1=")), QStringList{QStringLiteral("EdJuso1=")});
    MessageBox::Script::clear();
    typeInto(window, "EdSangHo", QStringLiteral("두리중기"));
    typeInto(window, "EdNum", QStringLiteral("111-11-11111"));
    typeInto(window, "EdName", QStringLiteral("이대표"));
    serverBack();

    const qz::test::Write save{.button = "SaveButton"};
    for (const QString &tel : {QString(), QStringLiteral("031-9")}) {
        if (!tel.isEmpty()) typeInto(window, "EdTel", tel);
        focusWrite(window, save);
        EXPECT_EQ(clickWrite(window, save), QStringList{QStringLiteral("자료를 저장 하였습니다.")});
        EXPECT_EQ(stored(QStringLiteral("select count(*) from CarUser")), QStringLiteral("1"));
        EXPECT_EQ(stored(QStringLiteral("select SANGHO || '|' || SAUPNO || '|' || DAEPYO || '|' || TEL || '|' || JUSO1 from CarUser")),
                  QStringLiteral("두리중기|111-11-11111|이대표|") + (tel.isEmpty() ? QStringLiteral("02-1") : tel)
                      + QStringLiteral("|서울 중구"));
    }
    EXPECT_TRUE(WindowState::of(window).entries.contains(QStringLiteral("EdJuso1=서울 중구")));
}

} // namespace
