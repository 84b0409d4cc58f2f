/*
 * Clicks the pack window's one button three times against a program folder of its own. With no
 * database file it reports the source as missing. With a lock file beside the database it refuses,
 * because another user is on. With the database alone it says it could not compact and leaves the
 * file's bytes as they were.
 */
#include "platform/ui/MessageBox.h"
#include "shell/FmPack.h"
#include "support/AppFixture.h"

#include <QFile>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

using qz::ui::MessageBox;

// The older program's Jet database cannot be compacted here: the window makes its
// checks, says so, and leaves the file as it is.
TEST(Pack, ChecksTheFilesAndCompactsNothing) {
    qz::test::ProgramFolder folder;
    MessageBox::Script script;
    QPointer<TFmPack> w = new TFmPack;
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("자료 검사/압축"));
    EXPECT_TRUE(w->StatusBar1->currentMessage().isEmpty());
    const QString start = QStringLiteral("TARVO.MDB 데이터를 검사하고 압축을 진행합니다.");

    QTest::mouseClick(w->btnExe, Qt::LeftButton);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{start});
    EXPECT_EQ(w->StatusBar1->currentMessage(), QStringLiteral("TARVO.MDB 데이터 원본을 찾을수가 없습니다."));

    // Any bytes serve, since the test only checks that they come back unchanged.
    const QByteArray mdb("Standard Jet DB");
    // The database is still found under a lowercase name.
    for (const char *name : {"DATA/tarvo.mdb", "DATA/TARVO.LDB"}) {
        QFile f(folder.file(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(mdb);
    }
    MessageBox::Script::clear();
    QTest::mouseClick(w->btnExe, Qt::LeftButton);
    EXPECT_EQ(w->StatusBar1->currentMessage(), QStringLiteral("다른 사용자가 사용중이므로 실행할 수 없습니다."));

    QFile::remove(folder.file(QStringLiteral("DATA/TARVO.LDB")));
    MessageBox::Script::clear();
    QTest::mouseClick(w->btnExe, Qt::LeftButton);
    const QStringList shown = MessageBox::Script::shownTexts();
    // The boxes are the start message, then the failure.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].contains(QStringLiteral("압축하지 못했습니다")));
    QFile f(folder.file(QStringLiteral("DATA/tarvo.mdb")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), mdb);
    delete w.data();
}
