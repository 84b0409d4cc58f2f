#include "common/KeyedRows.h"

#include "common/DateSerialKey.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/EntryFields.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"

#include <QDate>
#include <QLineEdit>

using qz::ui::MessageBox;

KeyedRowSave KeyedRowSaveOf(const qz::ui::EntryFields &fields, const QString &table, const QString &keyColumn) {
    KeyedRowSave save;
    save.table = table;
    save.keyColumn = keyColumn;
    save.insertSql = fields.insertSql(table, {keyColumn});
    save.updateSql = fields.updateSql(table, keyColumn + QStringLiteral("=:") + keyColumn);
    save.bind = [&fields](qz::db::Query &q) { fields.bindTo(q); };
    return save;
}

QString SaveKeyedRow(QWidget *parent, const KeyedRowSave &save, const QString &loadedKey) {
    QString refusal, savedKey;
    bool gone = false;
    const auto write = [&](const QString &sql, const QString &key) {
        qz::db::Query q(DM->AdoConnR, sql);
        save.bind(q);
        q.bind(save.keyColumn, key);
        return q.exec();
    };
    const auto insert = [&](const QString &key) {
        if (save.insert) save.insert(DM->AdoConnR, key);
        else write(save.insertSql, key);
    };
    const auto update = [&](const QString &key) {
        return save.update ? save.update(DM->AdoConnR, key) : write(save.updateSql, key);
    };
    const bool ran = qz::ui::Guarded::save(parent, DM->AdoConnR, save.failMessage)
                         .run([&] {
                             if (save.check) refusal = save.check();
                             if (!refusal.isEmpty()) return;
                             if (loadedKey.isEmpty()) {
                                 savedKey = WriteWithDateSerialKey(DM->AdoConnR, save.table, save.keyColumn,
                                                                   QDate::currentDate(), insert);
                             } else if (update(loadedKey) == 0) {
                                 refusal = QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다.");
                                 gone = true;
                             } else {
                                 savedKey = loadedKey;
                             }
                         });
    if (!ran) return {};
    if (!refusal.isEmpty()) {
        MessageBox::information(parent, refusal);
        if (gone && save.reload) qz::ui::guarded(parent, DM->AdoConnR, QString(), save.reload);
        return {};
    }
    return savedKey;
}

bool DeleteKeyedRow(QWidget *parent, const QString &table, const QString &keyColumn, const QString &key,
                    const std::function<void()> &reload) {
    const QString gone = QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 삭제할 수 없습니다.\r\r"
                                        "화면을 최근 자료로 갱신 하겠습니다.");
    bool missing = false;
    const bool ran = qz::ui::Guarded::remove(parent, DM->AdoConnR, gone).run([&] {
        qz::db::Query q(DM->AdoConnR, QStringLiteral("delete from %1 where %2=:KEY").arg(table, keyColumn));
        q.bind(QStringLiteral("KEY"), key);
        missing = q.exec() == 0;
    });
    if (ran && !missing) return true;
    // As the message says, the list is brought up to date; a lost connection's message asks to delete again.
    if (ran) MessageBox::information(parent, gone);
    if (ran || !DM->AdoConnR.isLost()) qz::ui::guarded(parent, DM->AdoConnR, QString(), reload);
    return false;
}

bool DeleteKeyedRowThenReload(QWidget *parent, const QString &table, const QString &keyColumn, const QString &key,
                              const std::function<void()> &reload, const std::function<void()> &loadCurrent) {
    if (!DeleteKeyedRow(parent, table, keyColumn, key, reload)) return false;
    qz::ui::guarded(parent, DM->AdoConnR, QString(), [&] {
        reload();
        loadCurrent();
    });
    return true;
}

void LoadKeyedRow(const qz::ui::DataGrid &grid, int row, const QString &keyColumn, QLineEdit *keyEdit,
                  const qz::ui::EntryFields &fields) {
    if (row < 0 || row >= grid.rowCount()) return;
    const qz::ui::GridModel *m = grid.model();
    keyEdit->setText(m->field(row, keyColumn).asText().trimmed());
    fields.load([&](const QString &column) { return m->field(row, column); });
}

int FindKeyedRow(qz::ui::DataGrid &grid, const QString &column, const QString &typed, bool anywhere) {
    if (typed.trimmed().isEmpty()) return -1;
    const qz::ui::GridModel *m = grid.model();
    const int row = m->findRow([&](int r) {
        const QString text = m->field(r, column).asText();
        return anywhere ? text.contains(typed) : text.startsWith(typed);
    });
    if (row >= 0) grid.setCurrentRow(row);
    return row;
}

QString SaveKeyedRowThenReload(QWidget *parent, const KeyedRowSave &save, const QString &loadedKey, QLineEdit *keyEdit,
                               qz::ui::DataGrid &grid) {
    const QString savedKey = SaveKeyedRow(parent, save, loadedKey);
    if (savedKey.isEmpty()) return savedKey;
    keyEdit->setText(savedKey);
    qz::ui::guarded(parent, DM->AdoConnR, QString(), [&] {
        if (save.reload) save.reload();
        grid.locateKey(savedKey);
    });
    return savedKey;
}
