#include "platform/ui/DataGrid.h"

#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/ui/DoubleClick.h"
#include "platform/ui/GridFindDialog.h"
#include "platform/ui/Guarded.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qz::ui {

namespace {

// Flag columns draw their check box in the middle of the cell, with no text.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const auto *model = qobject_cast<const GridModel *>(index.model());
        if (!model || index.column() == model->tickColumn() || model->column(index.column()).type != ColumnType::Tick) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const bool checked = opt.checkState == Qt::Checked;
        const bool hasCheck = opt.features & QStyleOptionViewItem::HasCheckIndicator;
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (!hasCheck) return;
        QStyleOptionViewItem box = opt;
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, widget);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &opt, widget);
        box.rect = QRect(opt.rect.x() + (opt.rect.width() - w) / 2, opt.rect.y() + (opt.rect.height() - h) / 2, w, h);
        box.state = (opt.state & ~(QStyle::State_On | QStyle::State_Off)) | (checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    }
};

// Qt measures the titles again (the first and last hundred row numbers too) after
// each model reset to size the headers, shaping every text anew; lists that reload
// all day under the same titles keep each measure while the header's font and look
// stay the same. Sections with a font or picture of their own are measured as usual.
class GridHeader : public QHeaderView {
public:
    GridHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent) {}

    // TitleWidth's measure of a title, kept likewise: the grid fits its columns to
    // their titles after every load, and the titles seldom change.
    int titleWidth(const QString &text, bool bold, bool sortMark, const std::function<int()> &measure) const {
        if (m_titleStyle != style() || m_titleFont != font() || m_titleWidths.size() > 4096) {
            m_titleWidths.clear();
            m_titleStyle = style();
            m_titleFont = font();
        }
        QString key = text;
        key.prepend(QChar(u'0' + (bold ? 1 : 0) + (sortMark ? 2 : 0)));
        auto it = m_titleWidths.constFind(key);
        if (it == m_titleWidths.cend()) it = m_titleWidths.insert(key, measure());
        return *it;
    }

    // Row numbers: Qt measures the first and last hundred again after every reload,
    // building each number's text anew. Without group headings or hidden rows, section
    // i shows i + 1, so its measure is kept by position while the font and look stay.
    QSize sizeHint() const override {
        const auto *grid = qobject_cast<const GridModel *>(model());
        const int n = count();
        if (orientation() != Qt::Vertical || !grid || grid->dataRowCount() != n || hiddenSectionCount() > 0)
            return QHeaderView::sizeHint();
        if (m_numberStyle != style() || m_numberFont != font() || m_numberSorted != isSortIndicatorShown() ||
            m_numberSizes.size() > 4096) {
            m_numberSizes.clear();
            m_numberStyle = style();
            m_numberFont = font();
            m_numberSorted = isSortIndicatorShown();
        }
        // As Qt's own: the first hundred sections and the last hundred after them.
        QSize hint(0, 0);
        const auto measure = [&](int section) {
            auto it = m_numberSizes.constFind(section);
            if (it == m_numberSizes.cend()) it = m_numberSizes.insert(section, sectionSizeFromContents(section));
            hint = hint.expandedTo(*it);
        };
        const int head = std::min(n, 100);
        for (int i = 0; i < head; ++i) measure(i);
        for (int i = std::max(head, n - 100); i < n; ++i) measure(i);
        return hint;
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        const QAbstractItemModel *m = model();
        if (!m || m->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid() ||
            m->headerData(logicalIndex, orientation(), Qt::FontRole).isValid() ||
            m->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        if (m_style != style() || m_font != font() || m_sizes.size() > 4096) {
            m_sizes.clear();
            m_style = style();
            m_font = font();
        }
        QString key = m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        // The sort mark widens its section: a separate entry for a title that carries it.
        if (isSortIndicatorShown()) key.prepend(sortIndicatorSection() == logicalIndex ? u'\2' : u'\1');
        auto it = m_sizes.constFind(key);
        if (it == m_sizes.cend()) it = m_sizes.insert(key, QHeaderView::sectionSizeFromContents(logicalIndex));
        return *it;
    }

private:
    mutable QHash<QString, QSize> m_sizes;
    mutable const QStyle *m_style = nullptr;
    mutable QFont m_font;
    mutable QHash<QString, int> m_titleWidths;
    mutable const QStyle *m_titleStyle = nullptr;
    mutable QFont m_titleFont;
    mutable QHash<int, QSize> m_numberSizes;
    mutable const QStyle *m_numberStyle = nullptr;
    mutable QFont m_numberFont;
    mutable bool m_numberSorted = false;
};

// The width of a text in a font, kept: the grid makes room for its widest amounts and
// footers after every load, and a list reloaded all day shows the same ones.
qreal textAdvance(const QFont &font, const QString &text) {
    struct Widths {
        QFont font;
        QHash<QString, qreal> byText;
    };
    static std::vector<Widths> kept;
    auto it = std::find_if(kept.begin(), kept.end(), [&](const Widths &w) { return w.font == font; });
    if (it == kept.end()) {
        if (kept.size() >= 8) kept.erase(kept.begin());
        kept.push_back({font, {}});
        it = kept.end() - 1;
    }
    if (it->byText.size() > 4096) it->byText.clear();
    auto found = it->byText.constFind(text);
    if (found == it->byText.cend()) found = it->byText.insert(text, QFontMetricsF(font).horizontalAdvance(text));
    return *found;
}

void setUpTable(QTableView *t) {
    t->setHorizontalHeader(new GridHeader(Qt::Horizontal, t));
    t->setVerticalHeader(new GridHeader(Qt::Vertical, t));
    t->verticalHeader()->setSectionsClickable(true);   // as Qt's own: a row number picks its row
    t->verticalHeader()->setHighlightSections(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setWordWrap(false);
    t->setTextElideMode(Qt::ElideRight);
    t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setItemDelegate(new GridDelegate(t));
    t->horizontalHeader()->setHighlightSections(false);
    t->horizontalHeader()->setSectionsClickable(true);
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    QHeaderView *rows = t->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(t->fontMetrics().height() + 2);
    rows->setDefaultSectionSize(t->fontMetrics().height() + 6);
    rows->hide();
}

// Titles are measured again when the header's font or look is settled or changes
// (a window sets its fonts after building its grids).
class TitleWatch : public QObject {
public:
    TitleWatch(QHeaderView *header, std::function<void()> fit) : QObject(header), m_fit(std::move(fit)) {
        header->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        const QEvent::Type t = event->type();
        if (t == QEvent::Polish || t == QEvent::FontChange || t == QEvent::StyleChange) m_fit();
        return false;
    }

private:
    std::function<void()> m_fit;
};

} // namespace

int TitleWidth(const QHeaderView *header, int logical) {
    const QAbstractItemModel *m = header->model();
    if (!m || logical < 0 || logical >= header->count()) return 0;
    const Qt::Orientation o = header->orientation();
    const QString text = m->headerData(logical, o, Qt::DisplayRole).toString();
    const QVariant own = m->headerData(logical, o, Qt::FontRole);
    // Such a header draws the titles over the selection's cells bold.
    const bool bold = header->highlightSections();
    const bool sortMark = header->isSortIndicatorShown() && header->sortIndicatorSection() == logical;
    const auto measure = [&] {
        QStyleOptionHeader opt;
        opt.initFrom(header);
        opt.orientation = o;
        opt.section = logical;
        opt.text = text;
        QFont f = header->font();
        if (own.canConvert<QFont>()) f = own.value<QFont>();
        if (bold) f.setBold(true);
        opt.fontMetrics = QFontMetrics(f);
        if (sortMark) opt.sortIndicator = QStyleOptionHeader::SortDown;
        return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header).width();
    };
    // A title with a font of its own is measured every time.
    const auto *grid = dynamic_cast<const GridHeader *>(header);
    if (!grid || own.isValid()) return measure();
    return grid->titleWidth(text, bold, sortMark, measure);
}

void FitColumnsToTitles(QTableView *view) {
    QHeaderView *header = view->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const int need = TitleWidth(header, c);
        if (header->sectionSize(c) < need) header->resizeSection(c, need);
    }
}

// The strip under the table: one cell per shown column, at the column's place.
class GridFooter : public QWidget {
public:
    GridFooter(GridView *view, GridModel *model, QWidget *parent) : QWidget(parent), m_view(view), m_model(model) {
        setFixedHeight(fontMetrics().height() + 8);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const QHeaderView *header = m_view->horizontalHeader();
        const QWidget *vp = m_view->viewport();
        const int left = vp->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
        const int right = left + vp->width();
        const int frozenCount = m_view->frozenColumns();
        const int frozenRight = left + m_view->frozenWidth();
        const QPen gridPen(palette().color(QPalette::Mid));

        auto paintCell = [&](int logical, int cellX, int clipLeft) {
            const int w = header->sectionSize(logical);
            if (w <= 0 || cellX + w <= clipLeft || cellX >= right) return;
            const QRect cell(cellX, 0, w, height() - 1);
            p.save();
            p.setClipRect(QRect(QPoint(clipLeft, 0), QPoint(right - 1, height())));
            const CellStyle style = m_model->footerStyle(logical);
            if (style.background.isValid()) p.fillRect(cell, style.background);
            p.setPen(gridPen);
            p.drawRect(cell);
            const QString text = m_model->footerText(logical);
            if (!text.isEmpty()) {
                QFont f = font();
                if (style.bold) f.setBold(true);
                p.setFont(f);
                p.setPen(style.text.isValid() ? style.text : palette().color(QPalette::WindowText));
                p.drawText(cell.adjusted(3, 0, -3, 0), int(m_model->column(logical).effectiveFooterAlignment()),
                           fontMetrics().elidedText(text, Qt::ElideRight, w - 6));
            }
            p.restore();
        };

        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (header->isSectionHidden(logical) || logical >= m_model->columnCount()) continue;
            if (logical < frozenCount && m_view->frozenView()) continue;
            paintCell(logical, left + header->sectionViewportPosition(logical), frozenCount > 0 ? frozenRight : left);
        }
        if (const QTableView *frozen = m_view->frozenView(); frozen && frozenCount > 0) {
            for (int logical = 0; logical < frozenCount && logical < m_model->columnCount(); ++logical) {
                if (frozen->isColumnHidden(logical)) continue;
                paintCell(logical, left + frozen->columnViewportPosition(logical), left);
            }
        }
    }

private:
    GridView *m_view;
    GridModel *m_model;
};

// ---- GridView ----

GridView::GridView(QWidget *parent) : QTableView(parent) {
    setUpTable(this);
    viewport()->installEventFilter(this);
    chooseOnDoubleClick(this, [this](const QModelIndex &index) { emit doubleClickedAndReleased(index); });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) { keepFrozenFirst(from, to); });
}

void GridView::setModel(QAbstractItemModel *model) {
    QTableView::setModel(model);
    if (QItemSelectionModel *selection = selectionModel()) {
        connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
            if (!m_extending) anchorAt(current.isValid() ? current.row() : -1);
        });
    }
    if (m_frozen) {
        m_frozen->setModel(model);
        m_frozen->setSelectionModel(selectionModel());
        updateFrozenColumns();
    }
}

GridModel *GridView::gridModel() const { return qobject_cast<GridModel *>(model()); }

void GridView::setColumnsMovable(bool movable) { horizontalHeader()->setSectionsMovable(movable); }

bool GridView::columnsMovable() const { return horizontalHeader()->sectionsMovable(); }

void GridView::resetColumnOrder() {
    QHeaderView *header = horizontalHeader();
    m_restoringOrder = true;
    for (int logical = 0; logical < header->count(); ++logical)
        if (header->visualIndex(logical) != logical) header->moveSection(header->visualIndex(logical), logical);
    m_restoringOrder = false;
}

// The frozen part shows the first columns at the left edge: none may move in among
// them, and they keep their order.
void GridView::keepFrozenFirst(int from, int to) {
    if (m_restoringOrder || m_frozenCount == 0 || (from >= m_frozenCount && to >= m_frozenCount)) return;
    m_restoringOrder = true;
    horizontalHeader()->moveSection(to, from);
    m_restoringOrder = false;
}

void GridView::anchorAt(int row) {
    m_anchorRow = row;
    m_rangeTicked.clear();
}

bool GridView::eventFilter(QObject *watched, QEvent *event) {
    const bool ours = watched == viewport() || (m_frozen && watched == m_frozen->viewport());
    if (ours) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (tickByClick(watched == viewport() ? this : m_frozen, static_cast<QMouseEvent *>(event))) {
                // The rest of this click is ours too: no box toggled on release, no drag selection.
                m_swallowRelease = true;
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (m_swallowRelease) return true;
            break;
        case QEvent::MouseButtonRelease:
            if (m_swallowRelease) {
                m_swallowRelease = false;
                return true;
            }
            break;
        default: break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

bool GridView::tickByClick(QTableView *view, const QMouseEvent *event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    GridModel *grid = gridModel();
    if (!grid || grid->tickColumn() < 0 || event->button() != Qt::LeftButton || mods == Qt::NoModifier) return false;
    const QModelIndex at = view->indexAt(event->position().toPoint());
    if (!at.isValid()) return false;
    setFocus(Qt::MouseFocusReason);
    if (mods & Qt::ShiftModifier) {
        extendTicksTo(at);
        return true;
    }
    grid->setTicked(at.row(), !grid->isTicked(at.row()));
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    anchorAt(at.row());
    return true;
}

// Ticks the rows from the anchor to `index`, which becomes current. Rows this range
// ticked before and no longer reaches are unticked; rows ticked otherwise stay.
void GridView::extendTicksTo(const QModelIndex &index) {
    GridModel *grid = gridModel();
    const int row = index.row();
    if (m_anchorRow < 0 || m_anchorRow >= grid->rowCount())
        anchorAt(currentIndex().isValid() ? currentIndex().row() : row);
    const int first = std::min(m_anchorRow, row);
    const int last = std::max(m_anchorRow, row);
    for (auto it = m_rangeTicked.begin(); it != m_rangeTicked.end();) {
        const int r = grid->rowOfKey(*it);
        if (r >= first && r <= last) {
            ++it;
            continue;
        }
        grid->setKeyTicked(*it, false);
        it = m_rangeTicked.erase(it);
    }
    for (const QString &key : grid->setRangeTicked(first, last, true)) m_rangeTicked.insert(key);
    m_extending = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_extending = false;
    scrollTo(index);
}

void GridView::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
        if (currentIndex().isValid()) emit enterPressed();
        event->accept();
        return;
    }
    if (m_findKeys && ((key == Qt::Key_F && mods == Qt::ControlModifier) || (key == Qt::Key_F3 && mods == Qt::NoModifier))) {
        if (key == Qt::Key_F) emit findRequested();
        else emit findAgainRequested();
        event->accept();
        return;
    }
    if (mods == Qt::ShiftModifier && gridModel() && gridModel()->tickColumn() >= 0) {
        CursorAction action;
        switch (key) {
        case Qt::Key_Up: action = MoveUp; break;
        case Qt::Key_Down: action = MoveDown; break;
        case Qt::Key_PageUp: action = MovePageUp; break;
        case Qt::Key_PageDown: action = MovePageDown; break;
        default: QTableView::keyPressEvent(event); return;
        }
        const QModelIndex next = moveCursor(action, Qt::NoModifier);
        if (next.isValid()) extendTicksTo(next);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::setFrozenColumns(int count) {
    m_frozenCount = std::max(0, count);
    if (m_frozenCount > 0 && !m_frozen) setUpFrozen();
    updateFrozenColumns();
}

void GridView::setUpFrozen() {
    m_frozen = new QTableView(this);
    setUpTable(m_frozen);
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->viewport()->installEventFilter(this);
    m_frozen->setFrameStyle(QFrame::NoFrame);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->setFont(font());
    viewport()->stackUnder(m_frozen);
    if (model()) {
        m_frozen->setModel(model());
        m_frozen->setSelectionModel(selectionModel());
    }

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical < m_frozenCount) {
            m_frozen->setColumnWidth(logical, size);
            updateFrozenGeometry();
        }
    });
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(), &QAbstractSlider::setValue);
    // After a reload the frozen part learns its row range later than the table: a scroll made
    // in between was cut to the old range, so it catches up once the range is there.
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::rangeChanged, this,
            [this] { m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value()); });
    chooseOnDoubleClick(m_frozen, [this](const QModelIndex &index) { emit doubleClickedAndReleased(index); });
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionClicked, horizontalHeader(), &QHeaderView::sectionClicked);
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, m_frozen->horizontalHeader(),
            [this](int section, Qt::SortOrder order) {
                m_frozen->horizontalHeader()->setSortIndicatorShown(horizontalHeader()->isSortIndicatorShown());
                m_frozen->horizontalHeader()->setSortIndicator(section, order);
            });
}

int GridView::frozenWidth() const {
    if (!m_frozen || m_frozenCount == 0) return 0;
    int w = 0;
    for (int c = 0; c < m_frozenCount && c < horizontalHeader()->count(); ++c)
        if (!isColumnHidden(c)) w += columnWidth(c);
    return w;
}

void GridView::updateFrozenColumns() {
    if (!m_frozen) return;
    if (m_frozenCount > 0) {
        // Columns moved before the first ones were frozen go back behind them.
        QHeaderView *header = horizontalHeader();
        m_restoringOrder = true;
        for (int logical = 0; logical < m_frozenCount && logical < header->count(); ++logical)
            if (header->visualIndex(logical) != logical) header->moveSection(header->visualIndex(logical), logical);
        m_restoringOrder = false;
    }
    const int count = model() ? model()->columnCount() : 0;
    for (int c = 0; c < count; ++c) {
        m_frozen->setColumnHidden(c, c >= m_frozenCount || isColumnHidden(c));
        if (c < m_frozenCount) m_frozen->setColumnWidth(c, columnWidth(c));
    }
    m_frozen->horizontalHeader()->setSortIndicatorShown(horizontalHeader()->isSortIndicatorShown());
    m_frozen->horizontalHeader()->setSortIndicator(horizontalHeader()->sortIndicatorSection(),
                                                   horizontalHeader()->sortIndicatorOrder());
    m_frozen->setVisible(m_frozenCount > 0);
    updateFrozenGeometry();
}

void GridView::updateFrozenGeometry() {
    if (!m_frozen || m_frozenCount == 0) return;
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_frozen->setGeometry(viewport()->x(), horizontalHeader()->y(), frozenWidth(),
                          viewport()->height() + horizontalHeader()->height());
}

void GridView::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    updateFrozenGeometry();
}

QModelIndex GridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    const int fw = frozenWidth();
    if (fw > 0 && cursorAction == MoveLeft && current.column() >= m_frozenCount && visualRect(current).left() < fw)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(current).left() - fw);
    return current;
}

void GridView::scrollTo(const QModelIndex &index, ScrollHint hint) {
    if (!m_frozen || m_frozenCount == 0 || !index.isValid() || index.column() >= m_frozenCount) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // A frozen cell is always in view sideways; only the row has to come into view. A
    // list scrolled to its end stays at its end, should the range grow meanwhile (the
    // rows' scroll bar coming up takes room from the columns).
    QScrollBar *across = horizontalScrollBar();
    const int keep = across->value();
    const bool atEnd = across->maximum() > across->minimum() && keep == across->maximum();
    QTableView::scrollTo(index, hint);
    across->setValue(atEnd ? across->maximum() : keep);
}

bool GridView::rowInView(const QModelIndex &index) const {
    if (!index.isValid()) return false;
    const QRect row = visualRect(index);
    return row.bottom() >= 0 && row.top() < viewport()->height();
}

void GridView::showFrom(int offset, const QModelIndex &current) {
    // The scroll range of the rows just loaded, which Qt would set on a later turn.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(offset);
    if (current.isValid() && !rowInView(current)) scrollTo(current);
}

// ---- DataGrid ----

DataGrid::DataGrid(QWidget *parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_model = new GridModel(this);
    m_view = new GridView(this);
    m_view->setFrameStyle(QFrame::NoFrame);
    m_view->setModel(m_model);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footer = new GridFooter(m_view, m_model, this);
    m_footer->hide();
    // The table's own scroll bar would sit between the rows and the footer.
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_hbar->hide();
    setFocusProxy(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_hbar);

    QScrollBar *inner = m_view->horizontalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, &DataGrid::syncScrollBar);
    connect(inner, &QScrollBar::valueChanged, m_hbar, &QScrollBar::setValue);
    connect(m_hbar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    connect(inner, &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));

    QHeaderView *header = m_view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] {
        m_footer->update();
        syncScrollBar();
        keepEveryColumnShown();
    });
    connect(header, &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::geometriesChanged, this, [this] {
        m_footer->update();
        syncScrollBar();
    });
    connect(header, &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);

    connect(m_model, &GridModel::footersChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::layoutChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::rememberCurrent);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::restoreCurrent);
    // Every load ends with the footers: the widths follow the rows and sums there.
    connect(m_model, &GridModel::footersChanged, this, &DataGrid::fitColumns);
    m_titleWatch = new TitleWatch(header, [this] { fitColumns(); });
    connect(m_model, &GridModel::sortChanged, this, [this](int column, Qt::SortOrder order) {
        QHeaderView *h = m_view->horizontalHeader();
        h->setSortIndicatorShown(column >= 0);
        if (column >= 0) h->setSortIndicator(column, order);
        // The sort mark takes room from its title.
        if (column >= 0 && !h->isSectionHidden(column) && h->sectionSize(column) < TitleWidth(h, column))
            h->resizeSection(column, TitleWidth(h, column));
        if (QTableView *frozen = m_view->frozenView()) frozen->horizontalHeader()->setSortIndicatorShown(column >= 0);
    });

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                const int row = current.isValid() ? current.row() : -1;
                const int qr = m_model->queryRow(row);
                // The query's own cursor follows, so code that reads the query sees the current row.
                if (qr >= 0 && m_model->query()) m_model->query()->setRecNo(qr);
                emit currentRowChanged(row);
            });
    connect(m_view, &GridView::doubleClickedAndReleased, this, [this](const QModelIndex &index) {
        if (index.isValid() && !m_model->isGroupHeading(index.row())) emit rowChosen(index.row());
    });
    connect(m_view, &GridView::enterPressed, this, [this] {
        const int row = currentRow();
        if (row >= 0 && !m_model->isGroupHeading(row)) emit rowChosen(row);
    });
    connect(m_view, &GridView::findRequested, this, &DataGrid::showFindDialog);
    connect(m_view, &GridView::findAgainRequested, this, [this] {
        if (m_find && !m_find->textEdit()->text().isEmpty()) m_find->findNext();
        else showFindDialog();
    });
}

DataGrid::~DataGrid() {
    // The titles may not be measured while the grid's parts go.
    delete m_titleWatch;
    // The children go after this destructor and still signal as they go (the model's
    // reset, the header's geometry when the model or view goes): nothing of theirs may
    // reach this grid any more. Nothing may read the query from here on either (the
    // model also lets go of a query destroyed before the grid, as a window's member
    // queries are).
    for (QObject *child : findChildren<QObject *>()) disconnect(child, nullptr, this, nullptr);
    m_model->setQuery(nullptr);
}

void DataGrid::setColumns(const QList<GridColumn> &columns) {
    m_model->setColumns(columns);
    m_view->resetColumnOrder();
    bool footer = false;
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    for (int c = 0; c < columns.size(); ++c) {
        m_view->setColumnWidth(c, columns[c].width);
        m_view->setColumnHidden(c, columns[c].hidden);
        footer = footer || columns[c].footer != FooterKind::None;
    }
    fitColumns();
    setFooterVisible(footer);
    m_view->setFrozenColumns(m_view->frozenColumns());
}

void DataGrid::setColumnHidden(int column, bool hidden) {
    m_view->setColumnHidden(column, hidden);
    m_view->setFrozenColumns(m_view->frozenColumns());
    m_footer->update();
    keepEveryColumnShown();
}

bool DataGrid::isColumnHidden(int column) const { return m_view->isColumnHidden(column); }

void DataGrid::setFooterVisible(bool visible) { m_footer->setVisible(visible); }

bool DataGrid::isFooterVisible() const { return !m_footer->isHidden(); }

void DataGrid::setRowNumbersVisible(bool visible) {
    m_view->verticalHeader()->setVisible(visible);
    keepEveryColumnShown();
}

void DataGrid::setEveryColumnShown(bool shown) {
    m_everyColumnShown = shown;
    if (shown) keepEveryColumnShown();
    else setMinimumWidth(0);
}

void DataGrid::keepEveryColumnShown() {
    if (!m_everyColumnShown) return;
    const QHeaderView *header = m_view->horizontalHeader();
    int width = 2 * frameWidth() + m_view->verticalScrollBar()->sizeHint().width();
    if (m_view->verticalHeader()->isVisible()) width += m_view->verticalHeader()->sizeHint().width();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c)) width += header->sectionSize(c);
    setMinimumWidth(width);
}

void DataGrid::setSortingByTitle(bool enabled) { m_sortByTitle = enabled; }

QList<int> DataGrid::shownColumns() const {
    QList<int> shown;
    const QHeaderView *header = m_view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && logical < m_model->columnCount() && !header->isSectionHidden(logical)) shown.append(logical);
    }
    return shown;
}

void DataGrid::setGroupField(const QString &field, GridModel::GroupCaption caption) {
    if (!m_spansGroups) {
        m_spansGroups = true;
        connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::spanGroupHeadings);
        connect(m_model, &QAbstractItemModel::layoutChanged, this, &DataGrid::spanGroupHeadings);
    }
    m_model->setGroupField(field, std::move(caption));
}

// Each heading row's text runs over the whole row.
void DataGrid::spanGroupHeadings() {
    m_view->clearSpans();
    if (QTableView *frozen = m_view->frozenView()) frozen->clearSpans();
    const int columns = m_model->columnCount();
    if (columns < 2) return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (!m_model->isGroupHeading(row)) continue;
        m_view->setSpan(row, 0, 1, columns);
        if (QTableView *frozen = m_view->frozenView()) frozen->setSpan(row, 0, 1, columns);
    }
}

void DataGrid::setFindEnabled(bool enabled) {
    m_findEnabled = enabled;
    m_view->setFindKeysEnabled(enabled);
    if (!enabled && m_find) m_find->close();
}

GridFindDialog *DataGrid::findDialog() const { return m_find; }

void DataGrid::showFindDialog() {
    if (!m_findEnabled) return;
    if (!m_find) m_find = new GridFindDialog(this);
    m_find->refreshColumns();
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
    m_find->textEdit()->selectAll();
    m_find->textEdit()->setFocus();
}

int DataGrid::findNext(const QString &text, int column, bool forward) {
    const int rows = m_model->rowCount();
    if (text.isEmpty() || rows == 0) return -1;
    QList<int> columns;
    for (const int c : shownColumns())
        if ((column < 0 || c == column) && m_model->column(c).type != ColumnType::Tick) columns.append(c);
    const int step = forward ? 1 : -1;
    const int current = currentRow();
    const int start = current < 0 ? (forward ? 0 : rows - 1) : current + step;
    for (int row = start; row >= 0 && row < rows; row += step) {
        for (const int c : columns) {
            if (!m_model->displayText(row, c).contains(text, Qt::CaseInsensitive)) continue;
            const QModelIndex found = m_model->index(row, c);
            m_view->selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_view->scrollTo(found);
            return row;
        }
    }
    return -1;
}

void DataGrid::syncScrollBar() {
    QScrollBar *inner = m_view->horizontalScrollBar();
    // A list scrolled to its end stays there when its range grows (the rows grow a
    // scroll bar down the side, a column widens): else its last column would end
    // behind that scroll bar.
    const bool atEnd = m_hbar->maximum() > m_hbar->minimum() && m_hbar->value() == m_hbar->maximum()
                       && inner->value() == m_hbar->maximum();
    if (atEnd && inner->maximum() > m_hbar->maximum()) inner->setValue(inner->maximum());
    m_hbar->setRange(inner->minimum(), inner->maximum());
    m_hbar->setPageStep(inner->pageStep());
    m_hbar->setSingleStep(inner->singleStep());
    m_hbar->setValue(inner->value());
    m_hbar->setVisible(inner->maximum() > inner->minimum());
}

void DataGrid::titleClicked(int column) {
    if (!m_sortByTitle || column < 0 || column >= m_model->columnCount()) return;
    if (!m_model->column(column).sortable || m_model->rowCount() == 0) return;
    const bool again = m_model->sortColumn() == column && m_model->sortOrder() == Qt::AscendingOrder;
    // A window that sorts by a new statement may meet a database error here.
    runReported(this, [&] { m_model->sort(column, again ? Qt::DescendingOrder : Qt::AscendingOrder); });
}

void DataGrid::setFrozenColumns(int count) {
    m_view->setFrozenColumns(count);
    // The frozen part shares the selection and clears its current index when the model
    // resets; the current row is put back after that, so this connection must come last.
    disconnect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::restoreCurrent);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::restoreCurrent);
}

void DataGrid::reload(const std::function<void()> &reopen) {
    if (reopen) m_model->refresh(reopen);
    else m_model->reload();
}

void DataGrid::reloadFromFirstRow(const std::function<void()> &reopen) {
    // The row left current is not looked for in the new list; letting it go before
    // the reload would tell every listener of a move for nothing.
    m_fromFirstRow = true;
    {
        const QScopeGuard done([this] { m_fromFirstRow = false; });
        reload(reopen);
    }
    if (rowCount() > 0 && currentRow() != 0) setCurrentRow(0);
}

void DataGrid::fitColumns() {
    // Widths only grow here: a column the user widened stays so.
    QHeaderView *header = m_view->horizontalHeader();
    for (int c = 0; c < m_model->columnCount() && c < header->count(); ++c) {
        const GridColumn &column = m_model->column(c);
        int need = qMax(column.width, TitleWidth(header, c));
        if (column.fit || column.type == ColumnType::Date || m_model->amountRange(c)) need = qMax(need, valueWidth(c));
        // A hidden column keeps its width for when it is shown.
        const int now = header->isSectionHidden(c) ? column.width : header->sectionSize(c);
        if (now < need) m_view->setColumnWidth(c, need);
    }
}

int DataGrid::valueWidth(int column) const {
    // A cell lays its text out to the fraction of a pixel and elides it when that does
    // not fit between the style's focus margin and a pixel a side; the grid line takes one.
    const int cellMargin = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1) + 1;
    const QFont cells = m_view->font();
    const auto widthOf = [&](const QString &text) { return int(std::ceil(textAdvance(cells, text))) + cellMargin; };
    int widest = 0;
    if (const auto range = m_model->amountRange(column)) {
        // Amounts: the ones with the most digits, either way round, are the widest.
        for (const qint64 v : {range->first, range->second}) widest = qMax(widest, widthOf(qz::db::formatWon(v)));
    } else if (m_model->column(column).fit) {
        for (int row = 0; row < m_model->rowCount(); ++row) widest = qMax(widest, widthOf(m_model->displayText(row, column)));
    }
    if (m_model->column(column).type == ColumnType::Date) {
        // Room for any date, before the first row and whatever the font: its widest digit throughout.
        QChar digit = u'0';
        for (char16_t d = u'1'; d <= u'9'; ++d)
            if (textAdvance(cells, QString(QChar(d))) > textAdvance(cells, QString(digit))) digit = QChar(d);
        widest = qMax(widest, widthOf(QString(4, digit) + u'-' + QString(2, digit) + u'-' + QString(2, digit)));
    }
    // The footer draws its text 3 pixels in from either side.
    if (const QString footer = m_model->footerText(column); !footer.isEmpty() && isFooterVisible())
        widest = qMax(widest, int(std::ceil(textAdvance(m_footer->font(), footer))) + 6 + 1);
    return widest;
}

void DataGrid::rememberCurrent() {
    m_keptRow = m_fromFirstRow ? -1 : currentRow();
    m_keptKey = m_keptRow >= 0 ? m_model->key(m_keptRow) : QString();
    m_keptScroll = m_view->verticalScrollBar()->value();
    m_keptInView = m_keptRow >= 0 && m_view->rowInView(m_view->currentIndex());
}

void DataGrid::restoreCurrent() {
    const int rows = m_model->rowCount();
    int row = -1;
    // Whether the current row is still there: found by its key, or (a list without one)
    // at its place.
    bool stillThere = false;
    if (!m_keptKey.isEmpty() && !m_model->keyField().isEmpty()) {
        // Most reloads leave the row where it was: no need to index every key for it.
        row = m_model->key(m_keptRow) == m_keptKey ? m_keptRow : m_model->scanForKey(m_keptKey);
        stillThere = row >= 0;
    } else {
        stillThere = m_keptRow >= 0 && m_keptRow < rows;
    }
    if (row < 0 && m_keptRow >= 0) row = std::min(m_keptRow, rows - 1);
    if (row < 0 && rows > 0) row = 0;
    m_keptKey.clear();
    m_keptRow = -1;
    if (row >= 0) makeCurrent(row, !stillThere);
    // A read the user did not ask for does not take him away from the rows he looks at.
    if (row >= 0 && stillThere) m_view->showFrom(m_keptScroll, m_keptInView ? m_view->currentIndex() : QModelIndex());
    m_view->setFrozenColumns(m_view->frozenColumns());
    m_footer->update();
}

int DataGrid::currentRow() const {
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() && i.row() < m_model->rowCount() ? i.row() : -1;
}

QString DataGrid::currentKey() const {
    const int row = currentRow();
    return row >= 0 ? m_model->key(row) : QString();
}

void DataGrid::setCurrentRow(int row) { makeCurrent(row, true); }

void DataGrid::makeCurrent(int row, bool scroll) {
    if (row < 0 || row >= m_model->rowCount()) return;
    int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
    if (column < 0 || m_view->isColumnHidden(column)) {
        column = 0;
        while (column < m_model->columnCount() - 1 && m_view->isColumnHidden(column)) ++column;
    }
    const QModelIndex i = m_model->index(row, column);
    m_view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (scroll) m_view->scrollTo(i);
}

bool DataGrid::locateKey(const QString &key) {
    const int row = m_model->rowOfKey(key);
    if (row < 0) return false;
    setCurrentRow(row);
    return true;
}

qz::db::Field DataGrid::currentField(const QString &name) const {
    const int row = currentRow();
    if (row < 0) throw qz::db::DbError(QStringLiteral("선택된 자료가 없습니다."), 0, 0, QStringLiteral("grid"));
    return m_model->field(row, name);
}

} // namespace qz::ui
