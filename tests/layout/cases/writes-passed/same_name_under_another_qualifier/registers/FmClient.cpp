// Calls remove when the pressed key equals the integer Keys::kDelete.
class TFmClient : public QWidget {
    void keyPressEvent(QKeyEvent *e) override;
};
void TFmClient::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Keys::kDelete) remove();
}
