// The window names the table that the struct carries into the writer.
CodeListForm workTimes() {
    CodeListForm f;
    f.caption = QStringLiteral("작업시간 등록");
    f.table = {QStringLiteral("CarGubun"), QStringLiteral("GUBUN")};
    return f;
}
TFmCarGubun::TFmCarGubun(QWidget *parent) : TFmCodeList(workTimes(), parent) {}
