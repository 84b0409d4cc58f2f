/*
 * Works out where vehicle photos live on disk: a configured root or else a PIC folder under the
 * data path, and under it a per-vehicle folder whose name is escaped so it stays one level deep
 * and is matched whatever its letter case.
 */
#include "app/PhotoFolder.h"

#include "platform/os/FileNames.h"
#include "platform/os/Profile.h"
#include "app/DM.h"

#include <QDir>

namespace qz::app {

QString PhotoRoot() {
    const QString set = qz::os::Profile::readString(TDM::SettingsFile(QStringLiteral("SOVEL.INI")), QStringLiteral("SOVEL"),
                                                    QStringLiteral("PICPATH"), QString())
                            .trimmed();
    // A relative setting such as "photos" resolves against the program folder; an absolute one is
    // kept, and cleanPath folds away "." and ".." segments.
    if (!set.isEmpty()) return QDir::cleanPath(QDir(TDM::AppFolder()).absoluteFilePath(set));
    const QString data = TDM::ReadDataPath();
    const QString found = qz::os::findIgnoringCase(data, QStringLiteral("PIC"), QDir::Dirs);
    return QDir::cleanPath(found.isEmpty() ? QDir(data).filePath(QStringLiteral("PIC")) : found);
}

QString PhotoFolderName(const QString &sajinDir, const QString &carNo) {
    QString name = sajinDir.trimmed();
    if (name.isEmpty()) name = carNo.trimmed();
    // '%' is escaped first so the escapes added below are not escaped again: "a/b" becomes
    // "a%2Fb", not "a%252Fb".
    name.replace(u'%', QStringLiteral("%25"));
    name.replace(u'/', QStringLiteral("%2F"));
    name.replace(u'\\', QStringLiteral("%5C"));
    name.replace(QStringLiteral(".."), QStringLiteral("%2E%2E"));
    // A lone dot would name the root itself; ".." has already been replaced above.
    if (name == QLatin1String(".")) name = QStringLiteral("%2E");
    return name;
}

QString VehiclePhotoFolder(const QString &sajinDir, const QString &carNo) {
    const QString name = PhotoFolderName(sajinDir, carNo);
    if (name.isEmpty()) return {};
    const QString root = PhotoRoot();
    const QString found = qz::os::findIgnoringCase(root, name, QDir::Dirs);
    return found.isEmpty() ? QDir(root).filePath(name) : found;
}

} // namespace qz::app
