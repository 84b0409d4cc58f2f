#pragma once

#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

// The picture files of a vehicle's photo folder. A photo is the file NNN.JPG (NNN its
// number, at least three digits); its caption row and the designated views refer to it
// by that number.
namespace photos {

// The photo number of a file name: only a name of digits alone before ".JPG" (any letter
// case) has one; -1 otherwise (such files are shown, without a caption).
int PhotoNumber(const QString &fileName);
QString PhotoNumberText(int number);   // 1 -> "001", 1000 -> "1000"
QString PhotoFileName(int number);     // 1 -> "001.JPG"

// The files the photo lists show.
const QStringList &PictureExtensions();
// Whether Qt can read the file as a picture (by its contents).
bool IsReadablePicture(const QString &path);
// The picture of a file, read by its contents (a photo may be a GIF or BMP under .JPG) and turned
// upright as the camera says; a null image when it cannot be read.
QImage ReadPicture(const QString &path);
// The photo numbers the folder's files already take.
QSet<int> NumbersInFolder(const QString &folder);

// Copies `source` into `folder` as photo `number`, or as the next number no file of the
// folder takes (a JPEG as it is, another picture type converted to JPEG): the bytes go to a
// hidden temporary file in the folder first, which is then
// renamed without replacing anything (another PC may take a number at the same moment).
// Returns the new file's path with `number` set to the one it got; on failure an empty
// path, `error` set, and nothing left in the folder.
QString CopyPhotoFile(const QString &source, const QString &folder, int &number, QString *error = nullptr);

} // namespace photos
