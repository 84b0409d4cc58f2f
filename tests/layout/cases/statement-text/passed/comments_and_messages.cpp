// A comment may quote a statement: "select * from CarMile where ID=:ID".
/* So may a block: "delete from CarMileLog" */
void TFmList::BtnDelClick() {
    tell(QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"));
    const char quote = '"';
    tell(QStringLiteral("\"선택\"을 누르세요. Delete 키로 지웁니다."), quote);
}
