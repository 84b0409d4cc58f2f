/*
 * Reads the statements' remark-hiding option from the settings file on every call, with "NO" when
 * the key is absent.
 */
#include "dispatch/StatementSettings.h"

#include "platform/os/Profile.h"
#include "app/DM.h"

bool StatementRemarksHidden() {
    return qz::os::Profile::readString(TDM::SettingsFile(QStringLiteral("KELM.INI")), QStringLiteral("VESK"),
                                       QStringLiteral("BIGOSHOW"), QStringLiteral("NO"))
           == u"YES";
}
