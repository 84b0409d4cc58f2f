#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qz::ui {

class DataGrid;

// The find dialog of a grid (Ctrl+F): a text, the column to look in (or every shown
// column) and the direction. It stays open beside the grid; "다음 찾기" (or Enter)
// moves the grid's current row to the next row that holds the text as shown.
class GridFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridFindDialog(DataGrid *grid);

    // The grid's shown columns, in the order they are shown, as the column choices.
    void refreshColumns();
    // Finds the next row as the dialog is set; false (with a message) when there is none.
    bool findNext();

    QLineEdit *textEdit() const { return m_text; }
    QComboBox *columnBox() const { return m_column; }
    QRadioButton *downButton() const { return m_down; }
    QRadioButton *upButton() const { return m_up; }
    QPushButton *findButton() const { return m_find; }

    static QString allColumnsText() { return QStringLiteral("전체 항목"); }
    static QString notFoundMessage() { return QStringLiteral("찾는 내용이 더 이상 없습니다."); }

private:
    DataGrid *m_grid;
    QLineEdit *m_text;
    QComboBox *m_column;
    QRadioButton *m_down;
    QRadioButton *m_up;
    QPushButton *m_find;
};

} // namespace qz::ui
