#include "platform/os/FileModes.h"
#include "support/Umask.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

using qz::test::fileMode;

// A file written under a temporary name ends with the mode a plain new file of the
// user gets, whatever his umask, and never a fixed one.
TEST(FileModes, ATemporaryFileTakesThePlainFileModeOfTheUmask) {
    QTemporaryDir dir;
    for (const mode_t mask : {mode_t(002), mode_t(022), mode_t(027), mode_t(077)}) {
        SCOPED_TRACE(mask);
        const qz::test::ScopedUmask umask(mask);
        EXPECT_EQ(qz::os::plainFileMode(), 0666u & ~unsigned(mask));
        // The mode a plain new file gets.
        QFile plain(dir.filePath(QStringLiteral("plain-%1").arg(mask)));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();

        QTemporaryFile temp(dir.filePath(QStringLiteral("사진-XXXXXX.tmp")));
        temp.setAutoRemove(false);
        ASSERT_TRUE(temp.open());
        temp.close();
        ASSERT_EQ(fileMode(temp.fileName()), 0600u);
        EXPECT_TRUE(qz::os::givePlainFileMode(temp.fileName()));
        EXPECT_EQ(fileMode(temp.fileName()), fileMode(plain.fileName()));
        // Reading the umask leaves it as it was.
        EXPECT_EQ(::umask(mask), mask);
    }
    EXPECT_FALSE(qz::os::givePlainFileMode(dir.filePath(QStringLiteral("none"))));
}
