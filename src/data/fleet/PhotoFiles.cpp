/*
 * Maps photo file names to numbers and copies a picture into a vehicle's photo folder under a free
 * number. PhotoNumber and PhotoFileName convert between names and numbers, and NumbersInFolder
 * collects the numbers already taken. CopyPhotoFile writes a temporary file and renames it to
 * NNN.JPG, moving on to the next number when another writer takes the name first.
 */
#include "data/fleet/PhotoFiles.h"

#include "platform/os/FileModes.h"
#include "platform/os/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryFile>

namespace photos {

// The stem is at most nine digits, so toInt always fits an int: "012.jpg" gives 12, while
// "12a.JPG" and ".JPG" give -1.
int PhotoNumber(const QString &fileName) {
    const QString name = QFileInfo(fileName).fileName();
    if (!name.endsWith(QLatin1String(".JPG"), Qt::CaseInsensitive)) return -1;
    const QString stem = name.chopped(4);
    if (stem.isEmpty() || stem.size() > 9) return -1;
    for (const QChar c : stem)
        if (c < u'0' || c > u'9') return -1;
    return stem.toInt();
}

// Pads to three digits only: 7 gives "007", and 12345 stays "12345".
QString PhotoNumberText(int number) { return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')); }

QString PhotoFileName(int number) { return PhotoNumberText(number) + QStringLiteral(".JPG"); }

const QStringList &PictureExtensions() {
    static const QStringList list = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                                     QStringLiteral("bmp"), QStringLiteral("ico"),  QStringLiteral("wmf")};
    return list;
}

bool IsReadablePicture(const QString &path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.canRead();
}

QImage ReadPicture(const QString &path) {
    // An empty path gives a null image without opening anything.
    if (path.isEmpty()) return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.read();
}

QSet<int> NumbersInFolder(const QString &folder) {
    QSet<int> used;
    // Hidden files are listed too; the ".photo-" temporary files end in .tmp, so they take no
    // number.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        if (const int n = PhotoNumber(name); n >= 0) used.insert(n);
    return used;
}

QString CopyPhotoFile(const QString &source, const QString &folder, int &number, QString *error) {
    const auto fail = [error](const QString &why) {
        if (error) *error = why;
        return QString();
    };
    QImageReader probe(source);
    probe.setDecideFormatFromContent(true);
    // Content detection decides whether the bytes can be copied unchanged.
    const bool jpeg = probe.format() == "jpeg";
    QTemporaryFile temp(QDir(folder).filePath(QStringLiteral(".photo-XXXXXX.tmp")));
    if (!temp.open()) return fail(temp.errorString());
    if (jpeg) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
        while (!in.atEnd()) {
            // The copy runs in 1 MiB chunks; an empty chunk with a device error stops it.
            const QByteArray chunk = in.read(1 << 20);
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError) return fail(in.errorString());
            if (temp.write(chunk) != chunk.size()) return fail(temp.errorString());
        }
    } else {
        // A .JPG file holds a JPEG, for every program that opens the folder.
        const QImage image = ReadPicture(source);
        // Any non-JPEG picture is decoded and re-saved as JPEG at quality 95.
        if (image.isNull() || !image.save(&temp, "JPG", 95)) return fail(QStringLiteral("cannot convert %1").arg(source));
    }
    if (!temp.flush()) return fail(temp.errorString());
    temp.close();
    // The temporary file is the user's alone; the office's other PCs read the photo
    // folder too. A disk that keeps no modes (a Windows share) refuses the change: the
    // photo is then as readable as the disk makes every file.
    qz::os::givePlainFileMode(temp.fileName());
    const QSet<int> used = NumbersInFolder(folder);
    // `number` advances in place, so the caller sees the number actually taken. After TargetExists
    // the loop's increment moves on to the next number, and at most 10000 numbers are tried.
    for (int tries = 0; tries < 10000; ++tries, ++number) {
        if (used.contains(number)) continue;
        const QString target = QDir(folder).filePath(PhotoFileName(number));
        switch (qz::os::renameWithoutReplacing(temp.fileName(), target)) {
        case qz::os::RenameResult::Done:
            // Once renamed, the file must no longer be auto-removed; on every failure path the
            // temporary file is still removed when temp goes out of scope.
            temp.setAutoRemove(false);
            return target;
        case qz::os::RenameResult::TargetExists:
            continue;
        case qz::os::RenameResult::Failed:
            return fail(QStringLiteral("%1 -> %2").arg(temp.fileName(), target));
        }
    }
    return fail(QStringLiteral("no free photo number"));
}

} // namespace photos
