#pragma once

#include "data/registers/StatusBoard.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qz::db {
class Connection;
}

// The status board ("상황판"): one notice text that every user of the database
// reads and edits (table CarMemo, the row with the lowest key), with signed notes
// appended line by line. It stays above the other windows.
//
// A save writes the whole text back, and only over the text it loaded: when the
// last refresh failed it refuses, and when another PC saved the board since, the
// user is told and chooses whether to overwrite it.
class TfmCarMemo : public QWidget {
    Q_OBJECT
public:
    explicit TfmCarMemo(QWidget *parent = nullptr);
    ~TfmCarMemo() override;

    QPlainTextEdit *Memo1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BtnSearch = nullptr;   // "알림갱신(&F2)"
    QPushButton *BtnESave = nullptr;    // "수정 저장(&A)"
    QPushButton *BtnClose = nullptr;

    void BtnSearchClick();
    void BtnESaveClick();
    void Edit1KeyPress();

private:
    enum class Outcome { Saved, ChangedMeanwhile, Failed };
    Outcome save(bool overwrite);
    // The board as stored is what a save claims from now on; it is shown, unless
    // `keepTyped` and the user typed into the board meanwhile (a board that could not be
    // read when the window opened, read before its save).
    void readBoard(bool keepTyped);

    bool m_loaded = false;   // the last refresh read the board
    bool m_hadRow = false;
    qint64 m_loadedKey = 0;
    QString m_loadedText;
};
