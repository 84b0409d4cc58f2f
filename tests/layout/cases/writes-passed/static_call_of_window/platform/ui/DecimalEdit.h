// A widget of the kit.
class DecimalEdit : public QLineEdit {
public:
    static QString plainText(const QString &t);
};
