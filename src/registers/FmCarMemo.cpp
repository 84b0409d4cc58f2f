#include "registers/FmCarMemo.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "data/registers/StatusBoard.h"
#include "app/DM.h"
#include "app/LoginState.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

using qz::ui::MessageBox;

namespace {

constexpr int kWidth = 614;
constexpr int kHeight = 413;

// Enter in the entry line signs a note; the key goes no further.
class EnterFilter : public QObject {
public:
    EnterFilter(QObject *parent, std::function<void()> onEnter) : QObject(parent), m_onEnter(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

} // namespace

TfmCarMemo::TfmCarMemo(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fmCarMemo"));
    setWindowTitle(QStringLiteral("상황판"));
    // Above the other windows, with a title bar that offers closing only.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(qz::ui::Fonts::gulim(12));
    resize(kWidth, kHeight);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BtnSearch = NamedButton(this, QStringLiteral("BtnSearch"), QStringLiteral("알림갱신(&F2)"));
    BtnESave = NamedButton(this, QStringLiteral("BtnESave"), QStringLiteral("수정 저장(&A)"));
    BtnClose = NamedButton(this, QStringLiteral("BtnClose"), QStringLiteral("종  료(F12)"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Edit1, 1);
    buttons->addWidget(BtnSearch);
    buttons->addWidget(BtnESave);
    buttons->addWidget(BtnClose);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Memo1, 1);
    lay->addLayout(buttons);

    connect(BtnSearch, &QPushButton::clicked, this, &TfmCarMemo::BtnSearchClick);
    connect(BtnESave, &QPushButton::clicked, this, &TfmCarMemo::BtnESaveClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    Edit1->installEventFilter(new EnterFilter(this, [this] { Edit1KeyPress(); }));
    qz::ui::KeyNav::installSearchOnF2(this, [this] { BtnSearchClick(); });
    qz::ui::KeyNav::installCloseOnF12(this);

    // 2 pixels below the main window's top, 15 pixels in from its right edge.
    if (QWidget *main = parentWidget() ? parentWidget()->window() : nullptr)
        move(main->x() + main->width() - kWidth - 15, main->y() + 2);
    // Read when first shown; afterwards the board is the user's text until saved
    // ("알림갱신" reads it again).
    qz::ui::TableWatch::onFirstShow(this, [this] {
        BtnSearchClick();
        Memo1->moveCursor(QTextCursor::End);
    });
}

TfmCarMemo::~TfmCarMemo() = default;

void TfmCarMemo::BtnSearchClick() {
    try {
        // A connection known to be gone is opened again first, as every search does.
        if (!DM->AdoConnR.isConnected() || DM->AdoConnR.isLost()) {
            const qz::ui::TableWatch::ReopenedBy by(this, true);
            DM->AdoConnR.reconnect();
        }
        readBoard(false);
    } catch (const std::exception &e) {
        // The refresh says nothing, as the board always did. Nothing is lost: the board
        // keeps the text it shows, and with m_loaded false a save refuses (and says so)
        // until a refresh works, so no text is written over a board that was not read.
        qz::db::logEngineText(e, "status board");
        DM->AdoConnR.noteError(e);
        m_loaded = false;
    }
    Memo1->setFocus();
}

void TfmCarMemo::readBoard(bool keepTyped) {
    const std::optional<BoardText> board = ReadBoard(DM->AdoConnR);
    if (board && !(keepTyped && Memo1->document()->isModified())) Memo1->setPlainText(board->text);
    m_hadRow = board.has_value();
    m_loadedKey = board ? board->key : 0;
    m_loadedText = board ? board->text : QString();
    m_loaded = true;
}

void TfmCarMemo::Edit1KeyPress() {
    Memo1->appendPlainText(QStringLiteral("[") + CurrentUserName + QStringLiteral("]") + Edit1->text().trimmed());
}

TfmCarMemo::Outcome TfmCarMemo::save(bool overwrite) {
    const QString text = Memo1->toPlainText();
    bool changed = false;
    bool keptChanging = false;   // the board went twice under the overwrite
    qint64 key = 0;
    const bool saved =
        qz::ui::Guarded::save(this, DM->AdoConnR,
                              QStringLiteral("자료를 저장하는중 오류가 발생하여 저장할 수 없습니다. 다시 시도 해 보십시요"))
            .run([&] {
                const std::optional<BoardText> stored = ReadBoard(DM->AdoConnR);
                const bool has = stored.has_value();
                const bool changedSince = has != m_hadRow || (has && (stored->key != m_loadedKey || stored->text != m_loadedText));
                if (!overwrite && changedSince) {
                    changed = true;
                    return;
                }
                if (!stored) {
                    key = AddBoard(DM->AdoConnR, text);
                    return;
                }
                if (ChangeBoard(DM->AdoConnR, stored->key, text)) {
                    key = stored->key;
                    return;
                }
                // Deleted on another PC between the read and the write: asked as any change,
                if (!overwrite) {
                    changed = true;
                    return;
                }
                // unless the user already chose this text. It goes over the board another PC
                // may have made meanwhile, or makes the board anew.
                const std::optional<BoardText> now = ReadBoard(DM->AdoConnR);
                if (!now) {
                    key = AddBoard(DM->AdoConnR, text);
                } else if (ChangeBoard(DM->AdoConnR, now->key, text)) {
                    key = now->key;
                } else {
                    keptChanging = true;
                }
            });
    if (!saved) return Outcome::Failed;
    if (keptChanging) {
        MessageBox::information(this, QStringLiteral("다른 PC에서 상황판을 계속 지우거나 바꾸고 있어 저장하지 못했습니다.\r\r"
                                                     "잠시 후 다시 저장하세요."));
        return Outcome::Failed;
    }
    if (changed) return Outcome::ChangedMeanwhile;
    m_hadRow = true;
    m_loadedKey = key;
    m_loadedText = text;
    return Outcome::Saved;
}

void TfmCarMemo::BtnESaveClick() {
    // Opened while the server was away: the board is read first, as "알림갱신" reads it,
    // but what was typed meanwhile stays and is what the save writes. A board that cannot
    // be read for another cause is refused below, as after "알림갱신".
    if (!m_loaded && !qz::ui::Guarded::checkBeforeSave(this).run([this] {
            try {
                readBoard(true);
            } catch (const qz::db::DbError &e) {
                if (e.isConnectionLost()) throw;
                qz::db::logEngineText(e, "status board");   // told as the refusal below
            }
        }))
        return;
    if (!m_loaded) {
        MessageBox::information(this, QStringLiteral("상황판 내용을 불러오지 못하여 저장할 수 없습니다.\r\r\"알림갱신\"을 눌러 다시 "
                                                     "불러온 후 저장하세요."));
        return;
    }
    Outcome outcome = save(false);
    if (outcome == Outcome::ChangedMeanwhile) {
        if (!MessageBox::question(this, QStringLiteral("다른 PC에서 상황판 내용이 변경되었습니다.\r\r지금 화면의 내용으로 "
                                                       "덮어쓰시겠습니까?"),
                                  QStringLiteral("질문"), true))
            return;
        outcome = save(true);
    }
    if (outcome == Outcome::Saved) MessageBox::information(this, QStringLiteral("저장하였습니다."));
}
