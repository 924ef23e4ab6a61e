#pragma once

#include "checkout/saleslist.h"
#include "core/ui/figurebox.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace grid::ui {
class ListGrid;
}

// The sales list browser: the stored sale lines, sorted and filtered by a
// chosen column, searched, one line changed or deleted, or every line
// deleted. Changes are for managers; it closes when the user changes.
class frmcustomers : public QWidget {
    Q_OBJECT
public:
    explicit frmcustomers(QWidget *parent = nullptr);

    static void open();

    void reload();

    grid::ui::ListGrid *DataGrid1 = nullptr;
    QComboBox *cbosort = nullptr;
    QRadioButton *ascending = nullptr;   // "A'dan Z' ya"
    QRadioButton *descending = nullptr;  // "Z' den A' ya"
    QComboBox *cbofield = nullptr;
    QLineEdit *txtvalue = nullptr;
    QPushButton *cmdfilter = nullptr;
    QPushButton *cmdremfilter = nullptr;
    QPushButton *cmdedit = nullptr;      // "&Düzenle"
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdsearch = nullptr;
    QPushButton *cmddelall = nullptr;
    QList<QPushButton *> cmdnavigate;    // first, previous, next, last
    QLabel *lblttlrec = nullptr;
    QPushButton *Command1 = nullptr;     // "Kapat"

private:
    QGroupBox *buildNavigation();
    QGroupBox *buildSorting();
    QGroupBox *buildFiltering();
    QGroupBox *buildOperations();
    void enablecontrols(bool enabled);
    void applyFilter();
    void removeFilter();
    void navigate(int button);
    void editCurrent();
    void deleteCurrent();
    void deleteAll();
    void search();
    qint64 currentNo() const;

    checkout::saleslist::Query m_query;
};

// The edit form of one sale line.
class frmcustomer_addmod : public QDialog {
    Q_OBJECT
public:
    frmcustomer_addmod(qint64 no, const QStringList &values, QWidget *parent);

    QLineEdit *txtc_code = nullptr;
    QLineEdit *txtc_addr = nullptr;      // barkod2
    QLineEdit *txtc_name = nullptr;      // urun2
    QComboBox *txtc_cont_no = nullptr;   // musteriadi
    FigureBox *txtfax_no = nullptr;      // adet
    FigureBox *txtemail_addr = nullptr;  // fiyat
    QLineEdit *Text1 = nullptr;          // toplam, computed

private:
    void recompute();
    void save();

    qint64 m_no;
};
