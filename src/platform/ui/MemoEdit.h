#pragma once

#include <QTextEdit>
#include <QPointer>
#include <QStringList>

namespace qz::ui {

// A memo of a few display lines of a fixed number of CP949 bytes (three lines of
// 50 by default): a line wraps by itself when full, a Korean syllable (two
// bytes) is never split across lines, and line breaks typed with Enter are kept
// (stored as CR LF). Typing, pasting and Korean input that would make a fourth
// line, or exceed the column's byte size, are refused; a text set by the program
// is cut to what fits.
//
// Keys: Up on the first line leaves backwards; Enter or Down on the last allowed
// line (the third of three) leaves forwards, and only there: Down on an earlier
// line moves to the next line when there is one, else stays. Enter when no line
// can be added moves down a line instead.
//
// Lines are spaced so that the lower strokes of Korean text (and Latin descenders)
// never touch the line below, and the memo is exactly as high as its lines: what
// it holds is what it shows.
class MemoEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit MemoEdit(QWidget *parent = nullptr);

    // maxBytes counts the text as stored, each line break as two bytes (CR LF).
    void setLimits(int lines, int bytesPerLine, int maxBytes);
    int maxLines() const { return m_lines; }
    int bytesPerLine() const { return m_lineBytes; }
    int maxBytes() const { return m_maxBytes; }

    // The text with CR LF line breaks, as it is stored.
    QString text() const;
    // Takes LF, CR LF or CR breaks; cuts what does not fit.
    void setText(const QString &text);

    // Where focus goes on leaving; the previous / next control in tab order when none is set.
    void setLeaveTargets(QWidget *back, QWidget *forward);

    // The display lines as the memo lays them out (without line breaks).
    QStringList displayLines() const;
    int displayLineCount() const;
    int caretLine() const;
    int caretColumn() const;
    void setCaretLine(int line);
    void setCaretColumn(int column);
    // Pixels from one display line to the next.
    int linePitch() const { return m_pitch; }

    // The same rules for any text, so that other code can check a value before it is stored.
    static QStringList layoutLines(const QString &text, int bytesPerLine);
    static int storedBytes(const QString &text);
    bool fits(const QString &plainText) const;
    QString fitted(const QString &plainText) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Line {
        int start;
        int length;
    };
    static std::vector<Line> layout(const QString &plain, int bytesPerLine);
    std::vector<Line> currentLayout() const;
    void contentsChanged();
    void leave(bool forward);
    void fitSize();
    void applyLineSpacing();

    int m_lines = 3;
    int m_lineBytes = 50;
    int m_maxBytes = 150;
    int m_pitch = 0;     // from one display line to the next
    int m_lineGap = 0;   // of that, the room between one line's strokes and the next
    bool m_fixing = false;
    QString m_previous;   // the text before the latest change
    QPointer<QWidget> m_back;
    QPointer<QWidget> m_forward;
};

} // namespace qz::ui
