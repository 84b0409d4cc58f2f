// refused: cannot convert .QString. to .const qz::db::BoundSql&.
// A window that gives a pick list a statement of its own.
#include "app/DM.h"
#include "platform/ui/PickList.h"

#include <QLineEdit>
#include <QWidget>

class TFmList : public QWidget {
public:
    TFmList() {
        auto *lookup = new qz::ui::PickList(new QLineEdit(this), DM->AdoConnR, this);
        lookup->setSql(QStringLiteral("select CarNo from Business where CarNo like :TEXT escape '\\'"));
    }
};
