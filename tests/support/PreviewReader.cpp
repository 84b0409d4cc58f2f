/*
 * Reads a print preview as a user would, in two stages that fill the same ReadPreview. An
 * application-wide event filter records the dialog's state at its first Show. A handler given to
 * whenModal then waits up to 60 seconds for the page count to finish. It reads the count and
 * marks, goes to each requested page in turn and closes the dialog.
 */
#include "support/PreviewReader.h"

#include "support/DescribePage.h"
#include "support/Typing.h"

#include "platform/report/preview/Preview.h"
#include "platform/report/preview/PreviewPages.h"
#include "platform/report/preview/PreviewView.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace qz::test {

using qz::report::PreviewDialog;

PreviewReader::PreviewReader(QList<int> goTo) : m_goTo(std::move(goTo)) {
    // The dialog's show is seen before its own show event starts the count.
    qApp->installEventFilter(this);
    whenModal<PreviewDialog>([this](PreviewDialog *dialog) {
        QElapsedTimer clock;
        clock.start();
        while (!dialog->pages().countDone() && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_read.pageCount = dialog->pages().pageCount();
        m_read.countText = dialog->findChild<QLabel *>(QStringLiteral("pageCount"))->text().trimmed();
        m_read.marks = dialog->pages().marks();
        for (const int target : m_goTo) {
            if (target == 0) {
                dialog->findChild<QAction *>(QStringLiteral("lastPageAction"))->trigger();
            } else {
                QLineEdit *edit = dialog->findChild<QLineEdit *>(QStringLiteral("pageNumber"));
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QString::number(target));
                QTest::keyClick(edit, Qt::Key_Return);
            }
            // Target 0 stands for the last page, so the page checked is the counted total: goTo
            // {0} on a 7-page preview checks page 7.
            const int number = target == 0 ? m_read.pageCount : target;
            // Repainting at once makes the view paint the page just gone to, so paintedPages
            // includes it before the check below.
            dialog->view()->viewport()->repaint();
            // Keeps the largest count of pages held beyond those visible after any jump: 5 held
            // with 2 visible gives 3.
            m_read.mostHeldOffScreen =
                std::max(m_read.mostHeldOffScreen, dialog->pages().heldCount() - int(dialog->view()->visiblePages().size()));
            // A page is described only if it is held and was painted, so a jump that did not reach
            // it leaves no entry in `pages`.
            if (const qz::report::Page *page = dialog->pages().page(number);
                page && dialog->view()->paintedPages().contains(number))
                m_read.pages[number] = describePage(*page);
        }
        dialog->reject();
    });
}

PreviewReader::~PreviewReader() { qApp->removeEventFilter(this); }

bool PreviewReader::eventFilter(QObject *watched, QEvent *event) {
    // The `opened` flag keeps only the first preview's show, so later Show events do not overwrite
    // the values taken then.
    if (event->type() == QEvent::Show && !m_read.opened)
        if (auto *dialog = qobject_cast<PreviewDialog *>(watched)) {
            m_read.opened = true;
            // A null document marks a preview fed by a job, not one laid out whole beforehand.
            m_read.ofJob = dialog->pages().document() == nullptr;
            m_read.countedAtShow = dialog->pages().counted();
            m_read.heldAtShow = dialog->pages().heldCount();
            m_read.countDoneAtShow = dialog->pages().countDone();
        }
    return QObject::eventFilter(watched, event);
}

} // namespace qz::test
