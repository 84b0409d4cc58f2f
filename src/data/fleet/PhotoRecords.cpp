/*
 * Reads and writes a vehicle's photo records. The Car row holds the photo folder and the four
 * designated view columns, each a photo number text, and SAJIN holds one caption row per vehicle
 * and photo number. AddPhoto and DeletePhoto need the caller's transaction, and DeletePhoto clears
 * every view that named the deleted file.
 */
#include "data/fleet/PhotoRecords.h"

#include "data/fleet/PhotoFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/key/StatementKey.h"

using qz::db::Connection;
using qz::db::Query;

namespace {

// RightSide and any value outside the enum both map to RIGHTSIDEIMG, so a column name is always
// returned.
QString viewColumn(PhotoView view) {
    switch (view) {
    case PhotoView::Front: return QStringLiteral("FRONTIMG");
    case PhotoView::Back: return QStringLiteral("BACKIMG");
    case PhotoView::LeftSide: return QStringLiteral("LEFTSIDEIMG");
    case PhotoView::RightSide: break;
    }
    return QStringLiteral("RIGHTSIDEIMG");
}

} // namespace

std::optional<VehiclePhotos> ReadVehiclePhotos(Connection &conn, const QString &carNo) {
    Query car(conn, qz::db::kStatementKey, QStringLiteral("select SAJINDIR, FRONTIMG, BACKIMG, LEFTSIDEIMG, RIGHTSIDEIMG from Car where CARNO = :CARNO"));
    car.bind(QStringLiteral("CARNO"), carNo);
    car.open();
    // No Car row for that number gives nullopt.
    if (car.isEmpty()) return std::nullopt;
    VehiclePhotos p;
    p.folder = car.field(0).asText();
    // Views follow PhotoView's order in columns 1 to 4; the folder text is kept untrimmed while
    // view numbers are trimmed.
    for (int v = 0; v < PhotoViewCount; ++v) p.views << car.field(v + 1).asText().trimmed();
    return p;
}

QString ReadPhotoCaption(Connection &conn, const QString &carNo, int number) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select FILEMEMO from SAJIN where CARNO = :CARNO and FILENAME = :FILENAME"));
    q.bind(QStringLiteral("CARNO"), carNo).bindInt(QStringLiteral("FILENAME"), number);
    q.open();
    // A photo without a caption row reads as empty text.
    return q.isEmpty() ? QString() : q.field(0).asText();
}

std::map<int, QString> ReadPhotoCaptions(Connection &conn, const QString &carNo) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select FILENAME, FILEMEMO from SAJIN where CARNO = :CARNO"));
    q.bind(QStringLiteral("CARNO"), carNo);
    q.open();
    std::map<int, QString> captions;
    // Keyed by photo number; photos with no SAJIN row are absent from the map.
    for (int r = 0; r < q.rowCount(); ++r) captions[int(q.at(r, 0).asInt())] = q.at(r, 1).asText();
    return captions;
}

int ReadNextPhotoNumber(Connection &conn, const QString &carNo) {
    Query q(conn, qz::db::kStatementKey, QStringLiteral("select max(FILENAME) from SAJIN where CARNO = :CARNO"));
    q.bind(QStringLiteral("CARNO"), carNo);
    q.open();
    // One past the largest number that has a caption row for that vehicle; files without a row are
    // not counted.
    return int(q.isEmpty() ? 0 : q.field(0).asInt()) + 1;
}

void SetPhotoCaption(Connection &conn, const QString &carNo, int number, const QString &caption) {
    // An upsert keyed by vehicle and number: an existing caption is replaced, otherwise a row is
    // added.
    Query q(conn, qz::db::kStatementKey, QStringLiteral("update or insert into SAJIN (CARNO, FILENAME, FILEMEMO) values (:CARNO, :FILENAME, :FILEMEMO) "
                                 "matching (CARNO, FILENAME)"));
    q.bind(QStringLiteral("CARNO"), carNo).bindInt(QStringLiteral("FILENAME"), number);
    q.bind(QStringLiteral("FILEMEMO"), caption.trimmed());
    q.exec();
}

bool AddPhoto(Connection &conn, const QString &carNo, int number, const QString &folderName, std::optional<PhotoView> view) {
    qz::db::RequireTransaction(conn, "AddPhoto");
    QString sql = QStringLiteral("update Car set SAJINDIR = :SAJINDIR");
    // The view column gets the padded number text (7 stores "007"), the form DeletePhoto compares
    // against file names.
    if (view) sql += QStringLiteral(", %1 = :VIEW").arg(viewColumn(*view));
    Query car(conn, qz::db::kStatementKey, sql + QStringLiteral(" where CARNO = :CARNO"));
    car.bind(QStringLiteral("SAJINDIR"), folderName).bind(QStringLiteral("CARNO"), carNo);
    if (view) car.bind(QStringLiteral("VIEW"), photos::PhotoNumberText(number));
    // No Car row updated means no such vehicle: the function returns false and inserts no SAJIN
    // row.
    if (car.exec() == 0) return false;
    Query row(conn, qz::db::kStatementKey, QStringLiteral("insert into SAJIN (CARNO, FILENAME) values (:CARNO, :FILENAME)"));
    row.bind(QStringLiteral("CARNO"), carNo).bindInt(QStringLiteral("FILENAME"), number);
    row.exec();
    return true;
}

QList<PhotoView> DeletePhoto(Connection &conn, const QString &carNo, std::optional<int> number, const QString &fileName) {
    qz::db::RequireTransaction(conn, "DeletePhoto");
    // Only a numbered photo has a caption row to remove; an unnumbered file only clears views.
    if (number) {
        Query row(conn, qz::db::kStatementKey, QStringLiteral("delete from SAJIN where CARNO = :CARNO and FILENAME = :FILENAME"));
        row.bind(QStringLiteral("CARNO"), carNo).bindInt(QStringLiteral("FILENAME"), *number);
        row.exec();
    }
    QList<PhotoView> cleared;
    const std::optional<VehiclePhotos> photos = ReadVehiclePhotos(conn, carNo);
    if (!photos) return cleared;
    for (int v = 0; v < PhotoViewCount; ++v) {
        const QString &refers = photos->views[v];
        // A view matches when its number plus ".JPG" equals the file name in any letter case, so
        // view "007" matches "007.jpg"; an empty view never matches.
        if (refers.isEmpty() || (refers + QStringLiteral(".JPG")).compare(fileName, Qt::CaseInsensitive) != 0) continue;
        MarkPhotoViewEmpty(conn, carNo, PhotoView(v));
        cleared << PhotoView(v);
    }
    return cleared;
}

void MarkPhotoViewEmpty(Connection &conn, const QString &carNo, PhotoView view) {
    // Stores an empty text, not NULL, which ReadVehiclePhotos reads as no view.
    Query car(conn, qz::db::kStatementKey, QStringLiteral("update Car set %1 = '' where CARNO = :CARNO").arg(viewColumn(view)));
    car.bind(QStringLiteral("CARNO"), carNo);
    car.exec();
}
