#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <map>

namespace qz::test {

// What a window's real print preview (no PreviewScript) showed a user who read it.
struct ReadPreview {
    bool opened = false;
    // Of a job, laid out as it is shown; false for a document the window laid out whole before.
    bool ofJob = false;
    // When it came up, before the rest was counted: the pages known and the pages held.
    int countedAtShow = 0;
    int heldAtShow = 0;
    bool countDoneAtShow = false;
    // Once the count was done: the page count, the toolbar's "/ count" and the marks taken.
    int pageCount = -1;
    QString countText;
    int marks = 0;
    // The pages gone to (describePage), by number, and the most pages held on the way beyond
    // those on screen.
    std::map<int, QString> pages;
    int mostHeldOffScreen = 0;
};

// Reads the next preview a window opens, as a user does: it waits while the rest is counted,
// goes to each of `goTo` in turn (0: "마지막 쪽"; a number: typed into the page field) and
// closes it. Give it before the click that opens the preview.
class PreviewReader : public QObject {
public:
    explicit PreviewReader(QList<int> goTo);
    ~PreviewReader() override;

    const ReadPreview &read() const { return m_read; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<int> m_goTo;
    ReadPreview m_read;
};

} // namespace qz::test
