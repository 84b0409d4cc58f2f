#pragma once

#include <QString>

// Where the vehicles' photos live. Every PC of an office must see the same files, so
// the root is one setting: SOVEL.INI [SOVEL] PICPATH (a shared folder; a relative path
// counts from the program folder), else the folder PIC in the data folder (DATAPATH).
// The vehicle register and the photo manager both build a vehicle's folder here.
namespace qz::app {

QString PhotoRoot();

// The name of a vehicle's photo folder: SAJINDIR when it is not blank, else the vehicle
// number, trimmed; "%", "/", "\" and ".." are escaped ("%25", "%2F", "%5C", "%2E%2E") so
// that the name is always one folder right under the root. Empty when both are blank.
QString PhotoFolderName(const QString &sajinDir, const QString &carNo);

// The vehicle's photo folder under the root. A folder of that name in another letter case
// (copied from a Windows disk) is the vehicle's folder. Empty when the name is empty.
QString VehiclePhotoFolder(const QString &sajinDir, const QString &carNo);

} // namespace qz::app
