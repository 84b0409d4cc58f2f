#include "registers/CodeRows.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"

#include <QStringList>

using qz::ui::MessageBox;

namespace {

bool keyedByName(const CodeTable &t) { return t.keyColumn.compare(t.nameColumn, Qt::CaseInsensitive) == 0; }

// Whether another row holds the name. Firebird compares texts with trailing blanks
// ignored, so "LPG " is "LPG"; the row being changed does not count.
bool nameTaken(const CodeTable &t, const QString &name, const QString &loadedKey) {
    QString sql = QStringLiteral("select count(*) from %1 where %2=:NAME").arg(t.table, t.nameColumn);
    if (!loadedKey.isEmpty()) sql += QStringLiteral(" and %1<>:LOADED").arg(t.keyColumn);
    qz::db::Query q(DM->AdoConnR, sql);
    q.bind(QStringLiteral("NAME"), name);
    if (!loadedKey.isEmpty()) q.bind(QStringLiteral("LOADED"), loadedKey);
    q.open();
    return q.field(0).asInt() > 0;
}

QString goneMessage() {
    return QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 저장할 수 없습니다.\r\r"
                          "화면을 최근 자료로 갱신 하겠습니다.");
}

} // namespace

QString SaveCodeRow(QWidget *parent, const CodeTable &t, const CodeSave &save) {
    QString refusal, savedKey;
    const bool ran =
        qz::ui::Guarded::save(parent, DM->AdoConnR, save.failMessage)
            .whenConnectionLost(save.lostMessage)
            .run([&] {
                if (nameTaken(t, save.name, save.loadedKey)) {
                    refusal = save.failMessage;
                    DM->AdoConnR.rollback();
                    return;
                }
                QStringList columns{t.nameColumn};
                for (const CodeColumn &c : save.others) columns << c.column;
                QStringList params;
                for (int i = 0; i < columns.size(); ++i) params << QStringLiteral(":V%1").arg(i);
                QString sql;
                if (save.loadedKey.isEmpty()) {
                    sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(t.table, columns.join(u','), params.join(u','));
                    if (!keyedByName(t)) sql += QStringLiteral(" returning ") + t.keyColumn;
                } else {
                    QStringList sets;
                    for (int i = 0; i < columns.size(); ++i) sets << columns[i] + QLatin1Char('=') + params[i];
                    sql = QStringLiteral("update %1 set %2 where %3=:LOADED").arg(t.table, sets.join(u','), t.keyColumn);
                }
                qz::db::Query q(DM->AdoConnR, sql);
                q.bind(QStringLiteral("V0"), save.name);
                for (int i = 0; i < save.others.size(); ++i) q.bind(QStringLiteral("V%1").arg(i + 1), save.others[i].value);
                if (!save.loadedKey.isEmpty()) q.bind(QStringLiteral("LOADED"), save.loadedKey);
                const qint64 written = q.exec();
                if (!save.loadedKey.isEmpty() && written != 1) {
                    // Gone meanwhile, or more than one row under the key of an older database.
                    refusal = written == 0 ? goneMessage() : save.failMessage;
                    DM->AdoConnR.rollback();
                    return;
                }
                if (keyedByName(t)) savedKey = save.name;
                else if (save.loadedKey.isEmpty()) savedKey = q.field(0).asText();
                else savedKey = save.loadedKey;
            });
    if (!ran) return {};
    if (!refusal.isEmpty()) {
        MessageBox::information(parent, refusal);
        return {};
    }
    return savedKey;
}

bool DeleteCodeRow(QWidget *parent, const CodeTable &t, const QString &key, const QString &lostMessage) {
    bool missing = false;
    const bool ran = qz::ui::Guarded::remove(parent, DM->AdoConnR)
                         .whenConnectionLost(lostMessage)
                         .run([&] {
                             qz::db::Query q(DM->AdoConnR, QStringLiteral("delete from %1 where %2=:KEY").arg(t.table, t.keyColumn));
                             q.bind(QStringLiteral("KEY"), key);
                             const qint64 gone = q.exec();
                             if (gone != 1) {
                                 missing = true;
                                 DM->AdoConnR.rollback();
                             }
                         });
    if (!ran) return false;
    if (missing) {
        MessageBox::information(parent, QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 삭제할 수 "
                                                       "없습니다.\r\r화면을 최근 자료로 갱신 하겠습니다."));
        return false;
    }
    return true;
}
