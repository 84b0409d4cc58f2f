#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace qz::ui {

// A titled box of radio items of which exactly one is chosen, addressed by its
// index (0 = the first item), laid out in the given number of columns.
//   RgGubun = new qz::ui::RadioGroup(QStringLiteral("구분"), {u"전체"_s, u"수금"_s}, 1, this);
//   connect(RgGubun, &qz::ui::RadioGroup::itemChanged, this, [this](int item) { ... });
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString &title, const QStringList &items, int columns = 1, QWidget *parent = nullptr);

    int itemIndex() const;                 // -1 when none is chosen
    void setItemIndex(int index);          // out of range: nothing chosen
    int count() const;
    QRadioButton *item(int index) const;   // null when out of range

signals:
    // The chosen item changed, by the user or by setItemIndex.
    void itemChanged(int index);

private:
    QButtonGroup *m_items = nullptr;
};

} // namespace qz::ui
