// A dispatch window with a setter of its own named like the query's (setSql), which runs a
// raw statement with a key of its own; compiled in one batch with the next file, whose
// query's setSql must be named there, not here.
#include "app/DM.h"
#include "cases/OwnKey.h"

#include <QString>

class TFmDayList {
public:
    void setSql(const QString &title);
    void BtnPurgeClick();

private:
    QString m_title;
};

void TFmDayList::setSql(const QString &title) { m_title = title; }

void TFmDayList::BtnPurgeClick() {
    DM->AdoConnR.executeRaw(qz::db::StatementKey{}, QStringLiteral("delete from CarMileLog"));
}
