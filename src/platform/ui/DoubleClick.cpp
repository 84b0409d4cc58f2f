#include "platform/ui/DoubleClick.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPersistentModelIndex>

#include <utility>

namespace qz::ui {

namespace {

// Watches one view's viewport for the release that ends its double click.
class DoubleClickRelease : public QObject {
public:
    DoubleClickRelease(QAbstractItemView *view, std::function<void(const QModelIndex &)> chosen)
        : QObject(view), m_view(view), m_chosen(std::move(chosen)) {
        view->viewport()->installEventFilter(this);
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
            if (QGuiApplication::mouseButtons() & Qt::LeftButton) m_pending = index;
            else tell(index);
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonPress) m_pending = QPersistentModelIndex();
        if (event->type() == QEvent::MouseButtonRelease && m_pending.isValid()
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // Told once this release has been handled in full.
            QMetaObject::invokeMethod(
                this, [this, index = std::exchange(m_pending, {})] {
                    if (index.isValid()) tell(index);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    // The item pressed is the one chosen, and the current one when `chosen` hears of it:
    // the pointer moved on with the button down took the current item along, and most
    // handlers open the current one.
    void tell(const QModelIndex &index) {
        if (index != m_view->currentIndex()) m_view->setCurrentIndex(index);
        m_chosen(index);
    }

    QAbstractItemView *m_view;   // the parent
    std::function<void(const QModelIndex &)> m_chosen;
    QPersistentModelIndex m_pending;   // double clicked, with the button still down
};

} // namespace

void chooseOnDoubleClick(QAbstractItemView *view, std::function<void(const QModelIndex &)> chosen) {
    new DoubleClickRelease(view, std::move(chosen));
}

} // namespace qz::ui
