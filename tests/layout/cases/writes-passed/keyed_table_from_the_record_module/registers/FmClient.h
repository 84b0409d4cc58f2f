struct ListForm {
    QString table;   // what the list reads
    QString caption;
};
class TFmClient : public QWidget {
    void save();
    void fill();
    KeyedTable m_keyed;
};
