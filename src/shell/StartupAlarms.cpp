#include "shell/StartupAlarms.h"

#include "app/DM.h"

void RunStartupAlarms() {
    // The due-alarm window is not part of this build yet; the work query it
    // would use is left closed as the start-up expects.
    if (DM) DM->QyTemp.close();
}
