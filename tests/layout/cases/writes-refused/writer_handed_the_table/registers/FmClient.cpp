// The window hands KeepRow a table name, which KeepRow passes to Persist.
class TFmClient : public QWidget {
    void save();
};
void TFmClient::save() {
    KeepRow(DM->AdoConnR, u"Business", values, key);
}
