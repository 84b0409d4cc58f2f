/*
 * Builds a non-modal find box that sits over a DataGrid and passes its settings to the grid's own
 * findNext(). The column box carries a logical column number as item data, with -1 meaning every
 * column. refreshColumns() rebuilds the column choices from the grid's shown columns and keeps the
 * previous choice where it still exists. The choices are only as current as the last
 * refreshColumns() call.
 */
#include "platform/ui/GridFindDialog.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qz::ui {

GridFindDialog::GridFindDialog(DataGrid *grid) : QDialog(grid), m_grid(grid) {
    setWindowTitle(QStringLiteral("찾기"));
    setModal(false);
    m_text = new QLineEdit(this);
    m_column = new QComboBox(this);
    m_down = new QRadioButton(QStringLiteral("아래로"), this);
    m_up = new QRadioButton(QStringLiteral("위로"), this);
    m_down->setChecked(true);
    m_find = new QPushButton(QStringLiteral("다음 찾기"), this);
    m_find->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("닫기"), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("찾을 내용"), m_text);
    form->addRow(QStringLiteral("찾을 항목"), m_column);
    auto *direction = new QHBoxLayout;
    direction->addWidget(m_down);
    direction->addWidget(m_up);
    direction->addStretch();
    form->addRow(QStringLiteral("방향"), direction);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_find);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_find, &QPushButton::clicked, this, &GridFindDialog::findNext);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void GridFindDialog::refreshColumns() {
    // The previous choice is read before the box is cleared. If it is a column that is no longer
    // shown, findData() gives -1 and the choice falls back to the all-columns entry at index 0.
    const int wanted = m_column->currentData().isValid() ? m_column->currentData().toInt() : -1;
    m_column->clear();
    m_column->addItem(allColumnsText(), -1);
    const GridModel *model = m_grid->model();
    for (const int logical : m_grid->shownColumns())
        if (model->column(logical).type != ColumnType::Tick)   // shows no text
            m_column->addItem(model->column(logical).title, logical);
    const int at = m_column->findData(wanted);
    m_column->setCurrentIndex(at >= 0 ? at : 0);
}

bool GridFindDialog::findNext() {
    const QString text = m_text->text();
    // An empty search text runs no search; the focus returns to the text so the user can type one.
    if (text.isEmpty()) {
        m_text->setFocus();
        return false;
    }
    const int column = m_column->currentData().isValid() ? m_column->currentData().toInt() : -1;
    // The search goes down unless "up" is checked. A negative row from the grid means nothing
    // further matched.
    if (m_grid->findNext(text, column, !m_up->isChecked()) >= 0) return true;
    MessageBox::information(this, notFoundMessage());
    return false;
}

} // namespace qz::ui
