// The window's member, declared in its header...
class TFmClient : public QWidget {
public:
    explicit TFmClient(QWidget *parent);
private:
    void remove();
    KeyedTable m_rows;
};
