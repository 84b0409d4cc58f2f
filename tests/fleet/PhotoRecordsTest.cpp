/*
 * Exercises one vehicle's photo register against the fleet fixture: adding numbered photos,
 * pointing the car's view columns at them, captioning, deleting, and clearing a view. SetUp
 * registers a single car, and each check reads the Car and SAJIN tables back through vehicle() and
 * captions(). Writes go through qz::test::committed, whose result the test compares. The second
 * case makes a trigger refuse every SAJIN insert and checks that the car row keeps the folder and
 * front view it had.
 */
#include "FleetFixture.h"

#include "data/fleet/PhotoRecords.h"
#include "platform/db/DbError.h"
#include "platform/db/key/StatementKey.h"

namespace {

// Serves both as the registered CARNO and as the folder passed to AddPhoto, which is why SAJINDIR
// reads as the car number after the adds.
const QString kPhotoRecordsCar = QStringLiteral("경기12가3456");

class PhotoRecordsTest : public qz::test::FleetFixture {
protected:
    void SetUp() override { makeCar(kPhotoRecordsCar, QStringLiteral("크레인")); }
    QString vehicle() {
        // Joins the folder and four view columns with '|'. A null shows as '-' while empty text
        // stays empty, so "x||||012" means three views hold empty strings, not nulls.
        return scalarOf("select coalesce(SAJINDIR, '-') || '|' || coalesce(FRONTIMG, '-') || '|' || coalesce(BACKIMG, '-') || '|' "
                        "|| coalesce(LEFTSIDEIMG, '-') || '|' || coalesce(RIGHTSIDEIMG, '-') from Car");
    }
    QStringList captions() {
        // Expected rows read as "car|file|caption", with '-' for no caption; the order 1, 2, 12
        // shows FILENAME sorting by number.
        return column(QStringLiteral("select CARNO, FILENAME, coalesce(FILEMEMO, '-') from SAJIN order by FILENAME"));
    }
};

TEST_F(PhotoRecordsTest, PhotosAddedCaptionedAndDeletedWithTheViewsThatShowThem) {
    // With no photo yet, numbering starts at 1.
    EXPECT_EQ(ReadNextPhotoNumber(conn(), kPhotoRecordsCar), 1);
    // Each view is stored as the photo number padded to three digits (12 gives "012"), and a photo
    // with no view leaves the car row unchanged.
    const struct {
        int number;
        std::optional<PhotoView> view;
        const char *vehicleAfter;
    } added[] = {
        {1, PhotoView::Front, "경기12가3456|001|-|-|-"},
        {2, std::nullopt, "경기12가3456|001|-|-|-"},
        {3, PhotoView::LeftSide, "경기12가3456|001|-|003|-"},
        {12, PhotoView::RightSide, "경기12가3456|001|-|003|012"},
    };
    for (const auto &a : added) {
        EXPECT_TRUE(qz::test::committed(conn(), [&] { return AddPhoto(conn(), kPhotoRecordsCar, a.number, kPhotoRecordsCar, a.view); })) << a.number;
        EXPECT_EQ(vehicle(), QString::fromUtf8(a.vehicleAfter)) << a.number;
    }
    // One past the highest number, 12 + 1 = 13, not one past the count of photos.
    EXPECT_EQ(ReadNextPhotoNumber(conn(), kPhotoRecordsCar), 13);
    // An unregistered car does not commit, and leaves no SAJIN row behind.
    EXPECT_FALSE(qz::test::committed(
        conn(), [&] { return AddPhoto(conn(), QStringLiteral("없는차"), 1, QStringLiteral("없는차"), PhotoView::Back); }));
    EXPECT_EQ(app.count(QStringLiteral("SAJIN"), QStringLiteral("CARNO='없는차'")), 0) << "nothing for a vehicle not registered";

    // The caption is trimmed, so " 뒤에서 " is stored as "뒤에서". A later caption on photo 3 replaces
    // the earlier one, and photo 7, which was never captioned, reads as an empty string.
    SetPhotoCaption(conn(), kPhotoRecordsCar, 2, QStringLiteral(" 뒤에서 "));
    SetPhotoCaption(conn(), kPhotoRecordsCar, 3, QStringLiteral("옆"));
    SetPhotoCaption(conn(), kPhotoRecordsCar, 3, QStringLiteral("왼쪽 옆"));
    EXPECT_EQ(ReadPhotoCaption(conn(), kPhotoRecordsCar, 2), QStringLiteral("뒤에서"));
    EXPECT_EQ(ReadPhotoCaption(conn(), kPhotoRecordsCar, 3), QStringLiteral("왼쪽 옆"));
    EXPECT_EQ(ReadPhotoCaption(conn(), kPhotoRecordsCar, 7), QString());

    // The views name the photo by number: any letter case of its file counts.
    exec(QStringLiteral("update Car set BACKIMG='003'"));
    // Every view naming 003 is emptied, both the back view set by hand and the left side, and they
    // come back in the order Back then LeftSide.
    EXPECT_EQ(qz::test::committed(conn(), [&] { return DeletePhoto(conn(), kPhotoRecordsCar, 3, QStringLiteral("003.jpg")); }),
              (QList<PhotoView>{PhotoView::Back, PhotoView::LeftSide}));
    EXPECT_EQ(vehicle(), QStringLiteral("경기12가3456|001|||012"));
    EXPECT_EQ(qz::test::committed(conn(), [&] { return DeletePhoto(conn(), kPhotoRecordsCar, std::nullopt, QStringLiteral("SCAN.JPG")); }),
              QList<PhotoView>{})
        << "a file without a number has no row and no view";
    // Only FRONTIMG is emptied; photo 1 keeps its SAJIN row, as captions() shows.
    MarkPhotoViewEmpty(conn(), kPhotoRecordsCar, PhotoView::Front);
    EXPECT_EQ(vehicle(), QStringLiteral("경기12가3456||||012"));
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("경기12가3456|1|-"), QStringLiteral("경기12가3456|2|뒤에서"),
                                      QStringLiteral("경기12가3456|12|-")}));
    const std::optional<VehiclePhotos> photos = ReadVehiclePhotos(conn(), kPhotoRecordsCar);
    ASSERT_TRUE(photos);
    EXPECT_EQ(photos->folder, kPhotoRecordsCar);
    // Views come in the order front, back, left, right, and emptied ones read as empty strings.
    EXPECT_EQ(photos->views, (QStringList{QString(), QString(), QString(), QStringLiteral("012")}));
    EXPECT_FALSE(ReadVehiclePhotos(conn(), QStringLiteral("없는차")));
}

TEST_F(PhotoRecordsTest, APhotoWhoseRowIsRefusedLeavesTheRegisterAsItWas) {
    // An old folder and front view are set so that a refused add can be seen to leave them alone.
    exec(QStringLiteral("update Car set SAJINDIR='예전폴더', FRONTIMG='007'"));
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create exception QZ_TEST_SAJIN 'refused'"));
    // Raises on every insert into SAJIN, which makes AddPhoto throw DbError.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create trigger QZ_TEST_SAJIN for SAJIN before insert as begin exception QZ_TEST_SAJIN; end"));
    {
        // The transaction's scope closes without a commit before the checks below.
        qz::db::Transaction t(conn());
        EXPECT_THROW(AddPhoto(conn(), kPhotoRecordsCar, 8, kPhotoRecordsCar, PhotoView::Front), qz::db::DbError);
    }
    EXPECT_EQ(vehicle(), QStringLiteral("예전폴더|007|-|-|-"));
    EXPECT_TRUE(captions().isEmpty());
}

} // namespace
