// A window with a static member a record module may call.
class TFmCarFix : public QWidget {
public:
    static QString caption();
    void BtnSaveClick();
};
