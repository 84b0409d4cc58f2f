/* Code-list dialogs get caption and table via CodeListForm; TFmCarGubun is one. */
struct CodeListForm {
    QString caption;
    CodeTable table;
};
class TFmCodeList : public QDialog {
protected:
    TFmCodeList(const CodeListForm &form, QWidget *parent);
};
class TFmCarGubun : public TFmCodeList {
public:
    explicit TFmCarGubun(QWidget *parent);
};
