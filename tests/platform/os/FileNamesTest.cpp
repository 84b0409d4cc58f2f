/*
 * Tests the helpers that turn typed text into file names and handle names on disk. safeFileStem
 * keeps harmless text but replaces characters that lead out of the folder or that a disk refuses.
 * It adds a "~" and 16 further characters to any changed or cut stem, and keeps the stem within
 * 255 bytes together with the bytes the caller appends. compareNatural, findIgnoringCase and
 * renameWithoutReplacing are checked against sorted lists and a real temporary folder.
 */
#include "platform/os/FileNames.h"

#include <QDir>
#include <algorithm>
#include <QStringList>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qz::os::safeFileStem;

namespace {

TEST(SafeFileStem, KeepsOrdinaryNamesAsTheyAre) {
    // Spaces, parentheses, inner dots and Hangul are all kept; 9 is the number of bytes the caller
    // will append.
    for (const char16_t *name : {u"대한건설", u"대한 건설(주)", u"25톤", u"A.B 중기", u"경기12가3456"})
        EXPECT_EQ(safeFileStem(QString::fromUtf16(name), 9), QString::fromUtf16(name));
}

TEST(SafeFileStem, ReplacesWhatLeadsOutOfTheFolderOrADiskRefuses) {
    struct Case {
        const char16_t *typed;
        const char16_t *start;   // the changed name up to its "~"
    };
    const Case cases[] = {
        {u"../../etc/passwd", u"______etc_passwd"},
        {u"..", u"__"},
        {u".hidden", u"_hidden"},
        {u"a\\b:c*d?e\"f<g>h|i", u"a_b_c_d_e_f_g_h_i"},
        {u"줄\n바꿈\t", u"줄_바꿈_"},
        {u"물결~표", u"물결_표"},
    };
    for (const Case &c : cases) {
        const QString stem = safeFileStem(QString::fromUtf16(c.typed), 9);
        const QString start = QString::fromUtf16(c.start);
        EXPECT_TRUE(stem.startsWith(start + u'~')) << stem.toStdString();
        // Every changed stem is its start, a "~" and 16 more characters: ".." becomes "__" plus
        // 17, so 19 characters in all.
        EXPECT_EQ(stem.size(), start.size() + 17) << stem.toStdString();
        for (const QChar bad : QStringLiteral("/\\:*?\"<>|\n\t")) EXPECT_FALSE(stem.contains(bad)) << stem.toStdString();
        EXPECT_FALSE(stem.contains(QStringLiteral(".."))) << stem.toStdString();
    }
}

TEST(SafeFileStem, NeverGivesTwoTextsOneName) {
    // Each of these would become "A_B" by replacement alone; the typed "A_B" keeps its name.
    const QStringList typed = {QStringLiteral("A/B"), QStringLiteral("A\\B"), QStringLiteral("A:B"), QStringLiteral("A_B"),
                               QStringLiteral("A_B~0000000000000000"), QStringLiteral("A?B")};
    QSet<QString> stems;
    // Six texts must give six stems. "A_B~0000000000000000" is changed as well, because its "~" is
    // replaced, so it does not keep the look of a suffixed stem.
    for (const QString &t : typed) stems.insert(safeFileStem(t, 9));
    EXPECT_EQ(stems.size(), typed.size());
    EXPECT_TRUE(stems.contains(QStringLiteral("A_B")));
}

TEST(SafeFileStem, StaysWithin255BytesWithWhatTheCallerAppends) {
    const QString longName = QString(200, QChar(u'가'));   // 600 bytes in UTF-8
    const QString stem = safeFileStem(longName, 9);
    // Worked: 200 characters of 3 bytes make 600 bytes, and the stem may take at most 255 − 9 =
    // 246. The test requires at least the first 70 characters (210 bytes) to survive the cut.
    EXPECT_LE(stem.toUtf8().size() + 9, 255);
    EXPECT_TRUE(stem.startsWith(QString(70, QChar(u'가'))));
    // Two long names that differ only past the cut still differ.
    EXPECT_NE(safeFileStem(longName + u'A', 9), safeFileStem(longName + u'B', 9));

    // A name of exactly the room left stays; one byte more is cut.
    const QString fits(246, QChar(u'a'));
    // 246 one-byte letters plus 9 is exactly 255, so this stem stays; with 247 letters the stem is
    // cut and suffixed.
    EXPECT_EQ(safeFileStem(fits, 9), fits);
    EXPECT_NE(safeFileStem(fits + u'a', 9), fits + u'a');
}

TEST(SafeFileStem, NamesAFileInsideTheFolder) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pdf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char16_t *typed : {u"../밖", u"..", u"/tmp/x", u"a/../../b", u"....//...."}) {
        // The 9 passed here matches the nine bytes of "00001.JPG" appended to the stem.
        const QString path = QDir(folder).filePath(safeFileStem(QString::fromUtf16(typed), 9) + QStringLiteral("00001.JPG"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.close();
        EXPECT_EQ(QFileInfo(path).absoluteDir().absolutePath(), QDir(folder).absolutePath()) << path.toStdString();
    }
    // Five distinct files show that no two of the typed names became the same stem.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5);
}

TEST(FileNames, NaturalOrderIgnoresLetterCaseAndReadsNumbers) {
    QStringList names = {QStringLiteral("1000.JPG"), QStringLiteral("010.jpg"), QStringLiteral("002.JPG"), QStringLiteral("b.jpg"),
                         QStringLiteral("A.JPG"),    QStringLiteral("9.JPG"),   QStringLiteral("011.JPG")};
    // Worked: digit runs compare by value, so 002 (2) < 9 < 010 (10) < 011 (11) < 1000. Numbers
    // come before letters, and A precedes b whatever their case.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return qz::os::compareNatural(a, b) < 0; });
    EXPECT_EQ(names.join(u' '), QStringLiteral("002.JPG 9.JPG 010.jpg 011.JPG 1000.JPG A.JPG b.jpg"));
}

TEST(FileNames, FindsAnEntryInAnyLetterCaseAndRenamesWithoutReplacing) {
    QTemporaryDir dir;
    // The QFile closes when the lambda returns, so the bytes are on disk before the checks read
    // them.
    const auto make = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    make(QStringLiteral("001.jpg"), "one");
    QDir(dir.path()).mkdir(QStringLiteral("Pic"));
    EXPECT_EQ(qz::os::findIgnoringCase(dir.path(), QStringLiteral("001.JPG")), dir.filePath(QStringLiteral("001.jpg")));
    EXPECT_EQ(qz::os::findIgnoringCase(dir.path(), QStringLiteral("PIC"), QDir::Dirs), dir.filePath(QStringLiteral("Pic")));
    // Without QDir::Dirs only files are searched, so the folder Pic is not found.
    EXPECT_TRUE(qz::os::findIgnoringCase(dir.path(), QStringLiteral("PIC")).isEmpty()) << "a folder is no file";
    EXPECT_TRUE(qz::os::findIgnoringCase(dir.path(), QStringLiteral("002.JPG")).isEmpty());

    make(QStringLiteral("new.tmp"), "two");
    // The rename refuses an existing target: 001.jpg keeps its bytes and new.tmp stays where it
    // was.
    EXPECT_EQ(qz::os::renameWithoutReplacing(dir.filePath(QStringLiteral("new.tmp")), dir.filePath(QStringLiteral("001.jpg"))),
              qz::os::RenameResult::TargetExists);
    QFile kept(dir.filePath(QStringLiteral("001.jpg")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("one"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("new.tmp"))));
    EXPECT_EQ(qz::os::renameWithoutReplacing(dir.filePath(QStringLiteral("new.tmp")), dir.filePath(QStringLiteral("002.JPG"))),
              qz::os::RenameResult::Done);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("new.tmp"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("002.JPG"))));
}

} // namespace
