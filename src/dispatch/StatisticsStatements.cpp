/*
 * Produces transaction statements from a search, which is opened here, or from ticked rows the
 * caller already holds. Both sources meet in one overload for the preview and in Write for the
 * page pictures. Write creates the picture folder and names the files after the typed party. It
 * then counts the pages for the progress panel and writes the pages one by one, returning nothing
 * when the work is stopped or a file fails.
 */
#include "dispatch/StatisticsStatements.h"

#include "dispatch/FmPrKiMyeongSe.h"
#include "platform/db/Query.h"
#include "platform/os/FileNames.h"
#include "platform/report/JobOutput.h"
#include "platform/report/RowSource.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "app/DM.h"

#include <QDir>

using qz::ui::MessageBox;

bool StatisticsStatements::Preview(StatementOf of, const StatementInputs &inputs, const qz::db::BoundSql &search) {
    qz::db::Query found(DM->AdoConnR);
    if (!OpenSearch(search, found)) return false;
    qz::report::QueryRows rows(found);
    // The query's rows go to the overload for ticked rows, so both sources share its rows-read
    // step.
    return Preview(of, inputs, rows);
}

bool StatisticsStatements::Preview(StatementOf of, const StatementInputs &inputs, qz::report::RowSource &ticked) {
    // The rows are reported as read before the preview, so the loading panel is gone by the time
    // the preview appears.
    RowsRead();
    return PreviewStatement(m_host.window, DM->AdoConnR, of, inputs, ticked);
}

QString StatisticsStatements::PictureFolder() { return TDM::AppFolder() + QStringLiteral("pdf"); }

std::optional<StatisticsStatements::Pictures> StatisticsStatements::WritePictures(StatementOf of, const StatementInputs &inputs,
                                                                                  const qz::db::BoundSql &search,
                                                                                  const std::function<void()> &rowsFound) {
    qz::db::Query found(DM->AdoConnR);
    if (!OpenSearch(search, found)) return std::nullopt;
    // This runs only once rows exist; with no rows, the caller's callback never runs.
    if (rowsFound) rowsFound();
    qz::report::QueryRows rows(found);
    return Write(of, inputs, rows);
}

std::optional<StatisticsStatements::Pictures> StatisticsStatements::WritePictures(StatementOf of, const StatementInputs &inputs,
                                                                                  qz::report::RowSource &ticked) {
    return Write(of, inputs, ticked);
}

std::optional<StatisticsStatements::Pictures> StatisticsStatements::Write(StatementOf of, const StatementInputs &inputs,
                                                                          qz::report::RowSource &rows) {
    RowsRead();
    const QString folder = PictureFolder();
    // mkpath also returns true when the folder already exists, so only a failure to create it
    // stops here.
    if (!QDir().mkpath(folder)) {
        MessageBox::error(m_host.window,
                          QStringLiteral("거래명세서 그림을 저장할 폴더를 만들 수 없습니다.\r%1").arg(QDir::toNativeSeparators(folder)));
        return std::nullopt;
    }
    // The name the user typed never leads out of the folder and never holds what a disk refuses.
    const QString base = QDir(folder).filePath(qz::os::safeFileStem(inputs.business.trimmed(), 9));
    qz::report::JpegResult written;
    bool stopped = false;
    // Each page is written as it is laid out, never the whole statement held; the pages are
    // counted first for the panel. A refusal of the form shows its own text, as any other error.
    if (!qz::ui::guarded(m_host.window, DM->AdoConnR, QString(), [&] {
            WithStatement(DM->AdoConnR, of, inputs, rows, [&](qz::report::Report &statement) {
                qz::ui::Progress progress(m_host.progress,
                                          QStringLiteral("거래명세서를 그림으로 저장하는 중입니다. 잠시 대기하세요."),
                                          qz::report::countPages(statement));
                try {
                    written = qz::report::writeJpegPages(statement, base, {}, [&progress](int done) { progress.setDone(done); });
                } catch (const qz::ui::ProgressStopped &) {
                    stopped = true;   // the program is ending: the pictures that were there stay as they were
                }
            });
        }))
        return std::nullopt;
    // A stop shows no message; the caller simply gets nothing.
    if (stopped) return std::nullopt;
    if (!written.ok) {
        // The message names the file that failed, written with native separators.
        MessageBox::error(m_host.window, QStringLiteral("거래명세서 그림을 저장하지 못했습니다. 전에 저장한 그림은 그대로 있습니다.\r%1")
                                             .arg(QDir::toNativeSeparators(written.failedFile)));
        return std::nullopt;
    }
    // pagesWritten counts the pages actually written; a three-page statement gives a notice of 3
    // pages.
    return Pictures{folder, written.pagesWritten};
}
