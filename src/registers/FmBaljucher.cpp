/*
 * Builds the partner-firm register by handing TFmFirmRegister a fixed set of texts: object name,
 * caption, the Partner kind, the word its messages use and the delete question.
 */
#include "registers/FmBaljucher.h"

namespace {

FirmRegisterTexts partnerTexts() {
    FirmRegisterTexts t;
    t.objectName = QStringLiteral("FmBaljucher");
    t.caption = QStringLiteral("협력사 등록");
    t.kind = FirmKind::Partner;
    t.word = QStringLiteral("협력사");
    t.deleteQuestion = QStringLiteral("지금 선택한 협력사를 삭제하시겠습니까?");
    return t;
}

} // namespace

TFmBaljucher::TFmBaljucher(QWidget *parent) : TFmFirmRegister(partnerTexts(), parent) {}

TFmBaljucher::~TFmBaljucher() = default;
