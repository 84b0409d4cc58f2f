// The window passes Persist a table; Persist's body then runs an update.
class TFmClient : public QWidget {
    void save();
};
void TFmClient::save() {
    Persist(DM->AdoConnR, QStringLiteral("Business"), values, key);
}
