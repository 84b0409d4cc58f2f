#pragma once

#include <QPointer>
#include <QWidget>

// The dispatch statistics window ("배차통계"). Other dispatch windows reach it through FmFixPrint.
class TFmFixPrint : public QWidget {
    Q_OBJECT
public:
    explicit TFmFixPrint(QWidget *parent = nullptr);
    ~TFmFixPrint() override;

    // When the grid's query is open it is closed and opened again, staying on the
    // row with the same ID; a closed grid stays closed.
    void ReopenGrid();
    // The issuing-company list (the firm's own record and its extra company names) is read again.
    void RefreshCompanyList();
};

extern QPointer<TFmFixPrint> FmFixPrint;
