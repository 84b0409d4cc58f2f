#pragma once

#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"

#include <QDialog>
#include <QPointer>

class QAbstractButton;
class QLineEdit;
class QPushButton;

namespace qz::ui {
class DataGrid;
class DateEdit;
class MoneyEdit;
class RadioGroup;
}

// "알람 목록 등록": the catalogue of maintenance alarms (table Alarm) from which the
// rules of each vehicle are made. An entry proposes standard values, or links its
// rules to the insurance expiry, instalment or inspection date (then its standard
// numbers are 0). A rename carries the vehicles' rules along; an entry that rules
// use cannot be deleted. Only users who see all rows change it.
class TFmAlArmAdd : public QDialog {
    Q_OBJECT
public:
    explicit TFmAlArmAdd(QWidget *parent = nullptr);
    ~TFmAlArmAdd() override;

    qz::ui::DataGrid *GridArarm = nullptr;
    QLineEdit *EdAlarmName = nullptr;
    qz::ui::MoneyEdit *CeSRunKm = nullptr, *CeSMile = nullptr, *CeDay = nullptr;
    qz::ui::DateEdit *DeSDate = nullptr;
    qz::ui::RadioGroup *RgAuto = nullptr;
    QPushButton *btnASave = nullptr, *BtnESave = nullptr, *BtnClear = nullptr, *BtnDel = nullptr, *BtnClose = nullptr;

    qz::db::Query QyAlarm;

    void btnASaveClick(QAbstractButton *sender);
    void BtnDelClick();
    void BtnClearClick();
    void GridArarmDblClick();

    // The entry "수정저장(&A)" changes: the one last loaded from the list (empty: none).
    QString LoadedName() const { return m_loaded; }

    // GUBUN of each item of RgAuto.
    static QString LinkKindOf(int item);
    static int ItemOfLinkKind(const QString &gubun);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reopen(const QString &name);

    QString m_loaded;
    qz::db::RowVersion m_loadedVersion;   // the loaded entry's state, for the change's check
};
