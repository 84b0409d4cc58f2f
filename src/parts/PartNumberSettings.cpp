/*
 * Reads and writes the part numbering options kept in KELM.INI, and each call opens the file again
 * through the profile reader, so a value written by SetPartAutoNumbering is what the next
 * PartAutoNumbering returns.
 */
#include "parts/PartNumberSettings.h"

#include "platform/os/Profile.h"
#include "app/DM.h"

namespace {

QString kelmFile() { return TDM::SettingsFile(QStringLiteral("KELM.INI")); }

} // namespace

PartNumberSeries ReadPartNumberSeries() {
    using qz::os::Profile;
    return PartNumberSeriesOf(Profile::readString(kelmFile(), QStringLiteral("옵션"), QStringLiteral("PUMMOKDEFAULT"), QStringLiteral("9")),
                              Profile::readString(kelmFile(), QStringLiteral("옵션"), QStringLiteral("PUMMOKJARISU"), QStringLiteral("5")));
}

bool PartAutoNumbering() {
    // Only the exact uppercase text YES switches numbering on, and an absent key falls back to NO.
    return qz::os::Profile::readString(kelmFile(), QStringLiteral("품목등록"), QStringLiteral("PumMokAutoNo"), QStringLiteral("NO"))
           == QLatin1String("YES");
}

void SetPartAutoNumbering(bool on) {
    qz::os::Profile::writeString(kelmFile(), QStringLiteral("품목등록"), QStringLiteral("PumMokAutoNo"),
                                 on ? QStringLiteral("YES") : QStringLiteral("NO"));
}
