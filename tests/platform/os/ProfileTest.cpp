/*
 * Tests Profile, a reader and writer of INI files in which sections and keys match without regard
 * to case and values are trimmed. It checks how integers are parsed and how CP949 files and UTF-8
 * files, with or without a byte order mark, are decoded. Writes must change only the line they
 * concern, append missing keys and sections, create a missing file and turn line breaks in a value
 * into spaces. A write that finds no room must leave the old file untouched. The fixture writes
 * exact bytes into a temporary folder, so each test controls what Profile reads.
 */
#include "platform/os/Profile.h"

#include "platform/db/Cp949.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

using qz::os::Profile;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("KELM.INI")) const { return m_dir.filePath(name); }

    // Truncates any earlier content, so the file holds exactly the given bytes.
    QString writeBytes(const QByteArray &bytes, const QString &name = QStringLiteral("KELM.INI")) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path(name);
    }
    QString writeUtf8(const QString &text, const QString &name = QStringLiteral("KELM.INI")) const {
        return writeBytes(text.toUtf8(), name);
    }
    QByteArray readBytes(const QString &file) const {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir m_dir;
};

// The sample mixes what the reader must cope with: a line before any section, comment lines,
// padding around keys and values, and CRLF endings. It also has a key given twice and a section
// name repeated in another case.
const QString kSample = QStringLiteral(
    "orphan=before any section\r\n"
    "; connection settings\r\n"
    "[SOVEL]\r\n"
    ";ServerName=commented out\r\n"
    "  DATAPATH =  C:\\QINT\\DATA\\   \r\n"
    "ServerName=localhost\r\n"
    "\r\n"
    "[품목등록]\r\n"
    "PumMokAutoNo=YES\r\n"
    "[옵션]\r\n"
    "PUMMOKJARISU=4\r\n"
    "[vesk]\r\n"
    "CarManage=YES\r\n"
    "Empty=\r\n"
    "Hex=0x1F\r\n"
    "Dollar=$10\r\n"
    "Negative=-3\r\n"
    "Junk=12abc\r\n"
    "CarManage=NO\r\n"
    "[Sovel]\r\n"
    "DataPath=second section of the same name\r\n");

struct LookupCase {
    const char16_t *section;
    const char16_t *key;
    const char16_t *defaultValue;
    const char16_t *expected;
};

TEST_F(ProfileTest, SectionsAndKeysMatchWithoutCaseAndValuesAreTrimmed) {
    const QString file = writeUtf8(kSample);
    const LookupCase cases[] = {
        {u"Sovel", u"DataPath", u"", u"C:\\QINT\\DATA\\"},
        {u"sovel", u"SERVERNAME", u"", u"localhost"},  // the commented line above it is not read
        {u"SOVEL", u"servername", u"", u"localhost"},
        {u"품목등록", u"pummokautono", u"NO", u"YES"},
        {u"옵션", u"PumMokJarisu", u"", u"4"},
        {u"VESK", u"CARMANAGE", u"NO", u"YES"},       // first of two lines wins
        {u"VESK", u"EMPTY", u"default", u""},         // present but empty is not missing
        {u"VESK", u"MISSING", u"NO", u"NO"},
        {u"NOSECTION", u"DATAPATH", u"d", u"d"},
        {u"품목", u"PumMokAutoNo", u"d", u"d"},       // no prefix matching
        {u"SOVEL", u"orphan", u"d", u"d"},            // lines before the first section belong to none
        {u"SOVEL", u"DATAPAT", u"d", u"d"},
    };
    for (const LookupCase &c : cases) {
        const QString section = QString::fromUtf16(c.section), key = QString::fromUtf16(c.key);
        EXPECT_EQ(Profile::readString(file, section, key, QString::fromUtf16(c.defaultValue)),
                  QString::fromUtf16(c.expected))
            << qPrintable(section) << " / " << qPrintable(key);
    }
}

// Worked: 0x1F and $10 are read as hex, giving 31 and 16. "12abc" is not read as 12 but gives the
// default 7, as do an empty value and a missing key.
TEST_F(ProfileTest, ReadIntAcceptsDecimalAndHexAndFallsBackOnJunk) {
    const QString file = writeUtf8(kSample);
    EXPECT_EQ(Profile::readInt(file, QStringLiteral("옵션"), QStringLiteral("PUMMOKJARISU"), 7), 4);
    EXPECT_EQ(Profile::readInt(file, QStringLiteral("VESK"), QStringLiteral("Hex"), 7), 31);
    EXPECT_EQ(Profile::readInt(file, QStringLiteral("VESK"), QStringLiteral("Dollar"), 7), 16);
    EXPECT_EQ(Profile::readInt(file, QStringLiteral("VESK"), QStringLiteral("Negative"), 7), -3);
    EXPECT_EQ(Profile::readInt(file, QStringLiteral("VESK"), QStringLiteral("Junk"), 7), 7);
    EXPECT_EQ(Profile::readInt(file, QStringLiteral("VESK"), QStringLiteral("Empty"), 7), 7);
    EXPECT_EQ(Profile::readInt(file, QStringLiteral("VESK"), QStringLiteral("Missing"), 7), 7);
}

// Keys come in file order and as spelled, with CarManage listed once though it appears twice.
// [EMPTY] exists even though it holds no keys.
TEST_F(ProfileTest, SectionListingAndExistence) {
    const QString file = writeUtf8(kSample + QStringLiteral("[EMPTY]\r\n"));
    EXPECT_EQ(Profile::readSection(file, QStringLiteral("VESK")),
              (QStringList{QStringLiteral("CarManage"), QStringLiteral("Empty"), QStringLiteral("Hex"),
                           QStringLiteral("Dollar"), QStringLiteral("Negative"), QStringLiteral("Junk")}));
    EXPECT_EQ(Profile::readSection(file, QStringLiteral("sovel")),
              (QStringList{QStringLiteral("DATAPATH"), QStringLiteral("ServerName")}));
    EXPECT_TRUE(Profile::sectionExists(file, QStringLiteral("품목등록")));
    EXPECT_TRUE(Profile::sectionExists(file, QStringLiteral("empty")));
    EXPECT_TRUE(Profile::readSection(file, QStringLiteral("EMPTY")).isEmpty());
    EXPECT_FALSE(Profile::sectionExists(file, QStringLiteral("TORSA")));
}

TEST_F(ProfileTest, OlderCp949FilesAreDecodedAsCp949) {
    const QByteArray bytes = qz::db::Cp949::encode(QStringLiteral(
        "[품목등록]\r\nPumMokAutoNo=YES\r\n[VESK]\r\nCOMPANY=대한중기 (주)\r\nBackup_DIR=C:\\백업\r\n"));
    // The bytes must not be valid UTF-8, or both decodings would agree and the test would prove
    // nothing about CP949.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // QStringDecoder sets hasError only while converting, so the conversion must run before the
    // check.
    const QString asUtf8 = utf8(bytes);  // decoding happens on conversion
    ASSERT_TRUE(utf8.hasError()) << "the sample must not happen to be valid UTF-8";

    const QString file = writeBytes(bytes);
    EXPECT_EQ(Profile::readString(file, QStringLiteral("vesk"), QStringLiteral("company")),
              QStringLiteral("대한중기 (주)"));
    EXPECT_EQ(Profile::readString(file, QStringLiteral("VESK"), QStringLiteral("BACKUP_DIR")), QStringLiteral("C:\\백업"));
    EXPECT_EQ(Profile::readString(file, QStringLiteral("품목등록"), QStringLiteral("PumMokAutoNo")), QStringLiteral("YES"));
}

TEST_F(ProfileTest, Utf8FilesWithAndWithoutByteOrderMark) {
    const QString text = QStringLiteral("[Picture]\nFileName=/home/사무실/도장.bmp\n");
    const QString plain = writeUtf8(text, QStringLiteral("TORSA.INI"));
    // EF BB BF is the UTF-8 byte order mark.
    const QString withBom = writeBytes(QByteArray("\xEF\xBB\xBF") + text.toUtf8(), QStringLiteral("BOM.INI"));
    for (const QString &file : {plain, withBom}) {
        // With the mark left in, the first header would not be recognised.
        EXPECT_EQ(Profile::readString(file, QStringLiteral("PICTURE"), QStringLiteral("filename")),
                  QStringLiteral("/home/사무실/도장.bmp"))
            << qPrintable(file);
    }
}

TEST_F(ProfileTest, MissingFileGivesDefaults) {
    const QString file = path(QStringLiteral("NOPE.INI"));
    // With no file and no default given, readString returns a null QString.
    EXPECT_EQ(Profile::readString(file, QStringLiteral("SOVEL"), QStringLiteral("SERVERNAME")), QString());
    EXPECT_EQ(Profile::readString(file, QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), QStringLiteral("NO")),
              QStringLiteral("NO"));
    EXPECT_EQ(Profile::readInt(file, QStringLiteral("VESK"), QStringLiteral("N"), 5), 5);
    EXPECT_FALSE(Profile::sectionExists(file, QStringLiteral("VESK")));
    EXPECT_TRUE(Profile::readSection(file, QStringLiteral("VESK")).isEmpty());
    EXPECT_FALSE(QFile::exists(file)) << "reading must not create the file";
}

TEST_F(ProfileTest, WriteReplacesTheLineInPlaceKeepingEverythingElse) {
    const QString file = writeUtf8(QStringLiteral(
        "; written by hand\r\n"
        "[SOVEL]\r\n"
        "DataPath = C:\\OLD\\\r\n"
        "SERVERNAME=\r\n"
        "\r\n"
        "[VESK]\r\n"
        "DATAPATH=not this one\r\n"));
    // Only the value after the "=" changes. The key's spelling and its spaced " = " stay, as do
    // the CRLF endings, the comment and VESK's own DATAPATH.
    ASSERT_TRUE(Profile::writeString(file, QStringLiteral("sovel"), QStringLiteral("DATAPATH"), QStringLiteral("/srv/data/")));
    EXPECT_EQ(QString::fromUtf8(readBytes(file)),
              QStringLiteral("; written by hand\r\n"
                             "[SOVEL]\r\n"
                             "DataPath = /srv/data/\r\n"
                             "SERVERNAME=\r\n"
                             "\r\n"
                             "[VESK]\r\n"
                             "DATAPATH=not this one\r\n"));
}

TEST_F(ProfileTest, WriteAppendsAMissingKeyAtTheEndOfItsSection) {
    const QString file = writeUtf8(QStringLiteral(
        "[VESK]\n"
        "CARMANAGE=YES\n"
        "; note\n"
        "\n"
        "[옵션]\n"
        "PUMMOKJARISU=4\n"));
    // A missing key goes after its section's last non-blank line, here after "; note" and before
    // the blank line. For the last section it goes at the file's end, using the file's \n endings.
    ASSERT_TRUE(Profile::writeString(file, QStringLiteral("VESK"), QStringLiteral("MISAYOUG"), QStringLiteral("NO")));
    ASSERT_TRUE(Profile::writeString(file, QStringLiteral("옵션"), QStringLiteral("PUMMOKDEFAULT"), QStringLiteral("A")));
    EXPECT_EQ(QString::fromUtf8(readBytes(file)),
              QStringLiteral("[VESK]\n"
                             "CARMANAGE=YES\n"
                             "; note\n"
                             "MISAYOUG=NO\n"
                             "\n"
                             "[옵션]\n"
                             "PUMMOKJARISU=4\n"
                             "PUMMOKDEFAULT=A\n"));
}

TEST_F(ProfileTest, WriteAppendsANewSectionAndCreatesMissingFiles) {
    const QString file = writeUtf8(QStringLiteral("[SOVEL]\nSERVERNAME=\n"));
    // A new section follows a blank line. A missing file is created with just the header and key,
    // but a missing folder is not created, so that write returns false.
    ASSERT_TRUE(Profile::writeString(file, QStringLiteral("품목등록"), QStringLiteral("PumMokAutoNo"), QStringLiteral("YES")));
    EXPECT_EQ(QString::fromUtf8(readBytes(file)),
              QStringLiteral("[SOVEL]\nSERVERNAME=\n\n[품목등록]\nPumMokAutoNo=YES\n"));

    const QString fresh = path(QStringLiteral("TORSA.INI"));
    ASSERT_TRUE(Profile::writeString(fresh, QStringLiteral("Picture"), QStringLiteral("FileName"), QStringLiteral("a.bmp")));
    EXPECT_EQ(QString::fromUtf8(readBytes(fresh)), QStringLiteral("[Picture]\nFileName=a.bmp\n"));

    EXPECT_FALSE(Profile::writeString(m_dir.filePath(QStringLiteral("no/such/folder/X.INI")), QStringLiteral("A"),
                                      QStringLiteral("B"), QStringLiteral("C")));
}

TEST_F(ProfileTest, WritingACp949FileRewritesItAsUtf8WithoutLosingText) {
    const QString file = writeBytes(
        qz::db::Cp949::encode(QStringLiteral("[VESK]\r\nCOMPANY=대한중기\r\nBIGOSHOW=NO\r\n")));
    // The CP949 file is rewritten whole as UTF-8, keeping its CRLF endings and the other values.
    ASSERT_TRUE(Profile::writeString(file, QStringLiteral("VESK"), QStringLiteral("BIGOSHOW"), QStringLiteral("예")));
    EXPECT_EQ(readBytes(file), QStringLiteral("[VESK]\r\nCOMPANY=대한중기\r\nBIGOSHOW=예\r\n").toUtf8());
    EXPECT_EQ(Profile::readString(file, QStringLiteral("VESK"), QStringLiteral("COMPANY")), QStringLiteral("대한중기"));
}

TEST_F(ProfileTest, WrittenValuesReadBackAndLineBreaksCannotSplitTheFile) {
    // path() names a file that does not exist yet, so writeInt creates it.
    const QString file = path();
    ASSERT_TRUE(Profile::writeInt(file, QStringLiteral("VESK"), QStringLiteral("AUTO_BACKUP_DAY"), 7));
    ASSERT_TRUE(Profile::writeString(file, QStringLiteral("VESK"), QStringLiteral("NOTE"), QStringLiteral("one\r\n[X]\ntwo")));
    EXPECT_EQ(Profile::readInt(file, QStringLiteral("vesk"), QStringLiteral("auto_backup_day")), 7);
    // Worked: "\r\n" and "\n" each become one space, so "one\r\n[X]\ntwo" reads back as "one [X]
    // two" and no [X] section appears.
    EXPECT_EQ(Profile::readString(file, QStringLiteral("VESK"), QStringLiteral("NOTE")), QStringLiteral("one [X] two"));
    EXPECT_FALSE(Profile::sectionExists(file, QStringLiteral("X")));
}

} // namespace

// No room on the disk for the rewritten file (a file-size limit stands in for a full
// disk; the whole file is written at its end): the write says it failed and the
// settings stay as they were, not a file cut short.
TEST_F(ProfileTest, AWriteThatFindsNoRoomLeavesTheFileAsItWas) {
    const QByteArray before = "[SOVEL]\r\nDATAPATH=/srv/DATA/\r\nSERVERNAME=LOCALHOST\r\n";
    const QString file = writeBytes(before, QStringLiteral("SOVEL.INI"));
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the test
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Ten bytes past the current size is less than the added PICPATH line, so writing the whole
    // new file must exceed the limit.
    small.rlim_cur = rlim_t(before.size() + 10);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = Profile::writeString(file, QStringLiteral("SOVEL"), QStringLiteral("PICPATH"), QStringLiteral("/srv/사진/공유"));
    // The limit and the handler are restored before any check reads or reports anything.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(file), before);
    // No other file, hidden or not, is left beside the settings file.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("SOVEL.INI")});
}
