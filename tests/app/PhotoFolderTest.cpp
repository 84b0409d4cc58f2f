#include "app/PhotoFolder.h"
#include "support/AppFixture.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(PhotoFolderName, OneTrimmedFolderRightUnderTheRoot) {
    const struct {
        const char16_t *sajinDir, *carNo, *name;
    } cases[] = {
        {u"", u"경기12가3456", u"경기12가3456"},
        {u"  ", u" 경기12가3456 ", u"경기12가3456"},
        {u" OLD ", u"경기12가3456", u"OLD"},
        {u"", u"서울/12", u"서울%2F12"},
        {u"..\\..\\etc", u"x", u"%2E%2E%5C%2E%2E%5Cetc"},
        {u"../up", u"x", u"%2E%2E%2Fup"},
        {u".", u"x", u"%2E"},
        {u"", u"100%", u"100%25"},   // a typed "%2F" stays apart from an escaped "/"
        {u"", u"", u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(qz::app::PhotoFolderName(QString::fromUtf16(c.sajinDir), QString::fromUtf16(c.carNo)), QString::fromUtf16(c.name));
    }
}

TEST(PhotoFolder, DataFolderPicUnlessASharedFolderIsSet) {
    qz::test::ProgramFolder folder;
    EXPECT_EQ(qz::app::PhotoRoot(), folder.dir() + QStringLiteral("/DATA/PIC"));
    EXPECT_EQ(qz::app::VehiclePhotoFolder(QString(), QStringLiteral("A/1")), folder.dir() + QStringLiteral("/DATA/PIC/A%2F1"));
    EXPECT_TRUE(qz::app::VehiclePhotoFolder(QString(), QStringLiteral(" ")).isEmpty());

    // Folders copied from a Windows disk keep their letter case and are found in any.
    QDir(folder.dir()).mkpath(QStringLiteral("DATA/pic/Old"));
    EXPECT_EQ(qz::app::PhotoRoot(), folder.dir() + QStringLiteral("/DATA/pic"));
    EXPECT_EQ(qz::app::VehiclePhotoFolder(QStringLiteral("OLD"), QStringLiteral("A-1")), folder.dir() + QStringLiteral("/DATA/pic/Old"));

    // Every PC of an office points at the same shared folder; a relative path counts from the program.
    folder.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("PICPATH"), QStringLiteral("/srv/office/사진"));
    EXPECT_EQ(qz::app::PhotoRoot(), QStringLiteral("/srv/office/사진"));
    EXPECT_EQ(qz::app::VehiclePhotoFolder(QString(), QStringLiteral("A-1")), QStringLiteral("/srv/office/사진/A-1"));
    folder.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("PICPATH"), QStringLiteral("shared/pic"));
    EXPECT_EQ(qz::app::PhotoRoot(), folder.dir() + QStringLiteral("/shared/pic"));
}
