// refused: no matching function for call to .qz::db::Connection::attachment\(\)
// A window that runs a statement on the engine's attachment the connection holds.
#include "app/DM.h"
#include "platform/db/FbApi.h"

#include <QWidget>

class TFmPurge : public QWidget {
public:
    void BtnPurgeClick() {
        qz::db::fb::Status st;
        DM->AdoConnR.attachment()->execute(&st, nullptr, 0, "delete from CarMileLog", 3, nullptr, nullptr, nullptr, nullptr);
    }
};
