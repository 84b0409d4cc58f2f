#include "registers/FmBusiness.h"

namespace {

FirmRegisterTexts businessTexts() {
    FirmRegisterTexts t;
    t.objectName = QStringLiteral("FmBusiness");
    t.caption = QStringLiteral("거래처 등록");
    t.kind = FirmKind::Client;
    t.word = QStringLiteral("거래처");
    // Dispatch rows keep the client's name and key as text; deleting the client leaves them.
    t.deleteQuestion = QStringLiteral("지금 선택한 거래처를 삭제하시겠습니까?\r\r이미 저장된 배차자료 등은 삭제되지 않고 그대로 남습니다.");
    return t;
}

} // namespace

TFmBusiness::TFmBusiness(QWidget *parent) : TFmFirmRegister(businessTexts(), parent) {}

TFmBusiness::~TFmBusiness() = default;
