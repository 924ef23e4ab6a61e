#pragma once

#include <QWidget>

namespace core {
class Result;
}

class QGroupBox;
class QLineEdit;
class QTreeWidget;

// "GİDER GRUBLARI": the expense groups offered on the expense screen, with a
// search box and a panel to add or rename a group. Closing deletes it.
class gidergrub : public QWidget {
    Q_OBJECT
public:
    explicit gidergrub(QWidget *parent = nullptr);

    // Lists the groups whose name holds the search text.
    void ListGroups();
    void add();
    void edit();
    void save();
    void cancel();
    void remove();

    QTreeWidget *ListView1;
    QLineEdit *barkodu;  // search text
    QGroupBox *urunduzenlemeframesi;
    QLineEdit *urunkodu;  // name being added or edited

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose();
    bool showChange(const core::Result &outcome);

    QString m_name;                       // barkod: the chosen group's name
    QString m_no = QStringLiteral("0");   // no: and its number
};
