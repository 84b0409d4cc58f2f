/*
 * Builds the fixed messages the row-editing windows show. Two of them take a caller's phrase: one
 * puts it in front, the other substitutes it for %1.
 */
#include "rowedit/RowEditTexts.h"

QString VehicleSaveFailedText() {
    // The \r inside the text breaks the message into two lines.
    return QStringLiteral("등록이 안된 차량번호를 입력 하셨거나 기타 다른 이유로 저장할 수 없습니다.\r"
                          "만약 등록이 안된 차량인 경우 먼저 차량 등록 메뉴에서 차량을 등록하세요.");
}

QString ListNotReadText(const QString &done) {
    return done + QStringLiteral(" 목록을 다시 불러오지 못했습니다.\r\"검색\"을 눌러 다시 자료를 불러오세요.");
}

QString RowGoneText() {
    return QStringLiteral("불러온자료가 다른 사용자에 의해 삭제되었거나 찾을 수 없습니다. 다시 자료를 불러오세요.");
}

QString NoRowToChangeText() { return QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다."); }

QString RowTakenText(const QString &action) {
    // %1 takes the action word, which the text joins directly to the word after it.
    return QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 %1할 수 없습니다.\r\r"
                          "화면을 최근 자료로 갱신 하겠습니다.")
        .arg(action);
}
