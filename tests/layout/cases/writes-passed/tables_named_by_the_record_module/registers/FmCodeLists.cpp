class TFmCarGubun : public QDialog {
    void save();
};
void TFmCarGubun::save() {
    Query list(conn, QStringLiteral("select Gubun from CarGubun"));
    AddCodeRow(conn, CodeList::WorkTimes, values);
}
