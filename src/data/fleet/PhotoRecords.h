#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace qz::db {
class Connection;
}

// The rows of a vehicle's photos: the caption of each numbered photo (table SAJIN)
// and, in the vehicle register, the photo folder (Car.SAJINDIR) and the four views
// (front, back, left and right side), which name a photo by its number text ("001").
// Writes work inside the caller's transaction; the photo files are the caller's.

enum class PhotoView { Front, Back, LeftSide, RightSide };
constexpr int PhotoViewCount = 4;

// The register's folder and the views of a vehicle; nothing for one not registered.
struct VehiclePhotos {
    QString folder;         // SAJINDIR as stored
    QStringList views;      // PhotoViewCount numbers, trimmed ("" where none)
};
std::optional<VehiclePhotos> ReadVehiclePhotos(qz::db::Connection &conn, const QString &carNo);

// The caption of one photo; empty when it has none.
QString ReadPhotoCaption(qz::db::Connection &conn, const QString &carNo, int number);
// The captions of the vehicle's photos by number, as stored.
std::map<int, QString> ReadPhotoCaptions(qz::db::Connection &conn, const QString &carNo);
// The number after the vehicle's largest captioned photo (1 for none).
int ReadNextPhotoNumber(qz::db::Connection &conn, const QString &carNo);

// The photo's caption, written or changed.
void SetPhotoCaption(qz::db::Connection &conn, const QString &carNo, int number, const QString &caption);
// A photo added to the vehicle's folder: its caption row, the folder name in the
// register and, when given, the view it shows. False, with nothing written, when the
// vehicle is not registered.
bool AddPhoto(qz::db::Connection &conn, const QString &carNo, int number, const QString &folderName,
              std::optional<PhotoView> view);
// A photo deleted: its caption row (for a numbered file) and every view that shows the
// file `fileName` ("001.JPG", any letter case). Returns the views emptied.
QList<PhotoView> DeletePhoto(qz::db::Connection &conn, const QString &carNo, std::optional<int> number,
                             const QString &fileName);
// The view shows no photo any more.
void MarkPhotoViewEmpty(qz::db::Connection &conn, const QString &carNo, PhotoView view);
