// refused: records/RowWrites.h: No such file
// A window that calls a generic writer of the row writers' floor with a table by name.
#include "records/RowWrites.h"
#include "app/DM.h"

#include <QWidget>

class TFmMile : public QWidget {
public:
    void BtnSaveClick() { AddTableRow(DM->AdoConnR, QStringLiteral("CarMile"), {}); }
};
