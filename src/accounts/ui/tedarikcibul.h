#pragma once

#include "accounts/suppliers.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QTreeWidget;

namespace readstate {
class ReadState;
}
class QTreeWidgetItem;

// The supplier picker: a searchable list of the suppliers that hands the
// chosen one to the screen behind its target code (`nereye`): "1" the
// purchase invoice, "2" the supplier orders; any other code hands nothing
// over. It stays loaded and hidden between uses.
class tedarikcibul : public QWidget {
    Q_OBJECT
public:
    struct Picked {
        int no = 0;
        QString name;
        QString balance;  // as the list shows it
    };
    using Target = std::function<void(const Picked &picked)>;

    explicit tedarikcibul(QWidget *parent = nullptr);

    // What a choice does for a target code, while `owner` lives.
    static void setTarget(const QString &code, QObject *owner, Target target);

    // Shows the picker in front for the target code, the cursor in the
    // search box; a modal picker blocks the other windows until it hides.
    static tedarikcibul &open(const QString &code, bool modal, bool clearSearch = false);

    // Hands the selected supplier to the target and hides the picker.
    void choose();

    QLineEdit *const barkodu;      // "TEDARİKÇİ ADI": the search text
    QTreeWidget *const ListView1;  // name, number, balance, "dolar", "euro"
    QLineEdit *const nereye;       // hidden target code
    QLineEdit *const barkod;       // hidden: the selected supplier's name
    QLineEdit *const no;           // hidden: its number
    QLineEdit *const bakiye;       // hidden: its balance

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitBalanceColumn();
    void loadSuppliers();
    void showMatches();
    void copySelected();
    void addSupplier();

    QList<accounts::suppliers::Supplier> m_suppliers;
    // The suppliers' reading: why they could not be read, over the list.
    readstate::ReadState *m_reads = nullptr;
};
