#pragma once

#include "accounts/ui/correctionframe.h"
#include "books/statement.h"
#include "core/ui/figurebox.h"
#include "platform/money.h"

#include <QWidget>

#include <optional>

class ElidedLabel;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace grid::ui {
class ColumnFitter;
}

namespace readstate {
class ReadState;
}

// The supplier account card "TEDARİKCİ BİLGİSİ" (`toptancidüzenle2`): the
// supplier's details with a letter keyboard, and the entries of a payment,
// goods bought on credit and goods returned with a digit pad. Every entry is
// stored with the supplier's balance recomputed from its ledger. The list
// opens it modally for one supplier; closing deletes it.
class toptanciduzenle2 : public QWidget {
    Q_OBJECT
public:
    explicit toptanciduzenle2(int supplierNo, QWidget *parent = nullptr);

    // Closes a card that is open and opens one for the supplier.
    static toptanciduzenle2 &openFor(int supplierNo);

    int supplierNo() const { return m_no; }

    // The balance cache recomputed from the ledger and shown; the confirm
    // buttons follow their amount boxes. Every activation runs it.
    void refreshBalance();
    // "ÖDEMEYİ ONAYLA", "ÜRÜN ALMAYI ONAYLA", "İADEYİ   ONAYLA".
    void confirmPayment();
    void confirmPurchase();
    void confirmReturn();
    // "GÜNCELLE": the details into the supplier's row; the card closes.
    void saveDetails();

    // The statement tab: the ledger of the period with the balance carried
    // over and a running balance.
    void FillStatement();
    // A click on a statement cell: the whole text of a description, or the
    // amount of a movement that may be corrected in the edit frame.
    void chooseStatementCell(int row, int column);
    // "KAYDET", "SİL" of the edit frame; "BAKIM YAP"; "YAZDIR";
    // "ALIŞ FATURASINA GİT".
    void saveMovement();
    void deleteMovement();
    void maintainBalance();
    void printStatement();
    void openInvoice();
    const books::statement::Statement &statement() const { return m_statement; }
    // The balance's and the statement's reading: where either could not be
    // read, its figures are "…", printing is off and the card says why.
    readstate::ReadState *reads() const { return m_reads; }

    QTabWidget *const XTab1;
    QLineEdit *const nom;        // hidden: the supplier number
    QLineEdit *const musterino;  // hidden: the same, for the ledger
    QLineEdit *const txtLName;
    QLineEdit *const txtFName;
    QLineEdit *const txtCourse;
    QLineEdit *const fax;
    QLineEdit *const adres;
    QLineEdit *const mail;
    QLineEdit *const site;
    ElidedLabel *const firmadi;   // the name on the statement tab
    ElidedLabel *const firmadi2;  // the name on the entries tab
    QLineEdit *const ilkborcu;   // balance on the entries tab
    QLineEdit *const ilkborcu1;  // balance on the statement tab
    QDateEdit *const islemtarihi;
    QLineEdit *const faturanoa;  // document text
    QComboBox *const odemeturu;
    FigureBox *const odemeyap;
    FigureBox *const borcal;
    QComboBox *const aciklamaurunal;
    FigureBox *const iadever;
    QComboBox *const aciklamaiade;
    QPushButton *const Command1;  // payment
    QPushButton *const Command2;  // credit purchase
    QPushButton *const Command3;  // return
    // Statement tab.
    QDateEdit *const ilktarih1;
    QDateEdit *const ilktarih2;
    QComboBox *const sir;
    QLineEdit *const devreden;
    QTableWidget *const satisekrani1;
    grid::ui::ColumnFitter *m_statementColumns = nullptr;
    QLineEdit *const id;          // hidden: the movement chosen for editing
    CorrectionFrame *const islemframe;
    QLineEdit *const tutar;
    QLabel *const islembilgi;
    QDateEdit *const tarhinibul;
    QLineEdit *const fisnoyazmayeri;

signals:
    void closed();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildDetailsTab();
    QWidget *buildEntriesTab();
    QWidget *buildStatementTab();
    QWidget *buildDigitPad(QWidget *parent);
    void loadDetails();
    void pressLetter(int index);
    void enableConfirms();
    void amountChanged(QLineEdit *box);
    void showBalance(Money balance);
    // The amount of an entry: asked for when the box is empty, refused when
    // it cannot be held, then confirmed with the question; empty on any stop.
    std::optional<Money> confirmedAmount(FigureBox *box, const QString &missing, const QString &refusal,
                                         const QString &title, const QString &question);
    bool post(int kind, Money amount, QLineEdit *amountBox, const QString &description);

    // The edit frame for a statement row: opened with its amount, or hidden
    // for a row whose amount is not corrected here.
    void editMovement(int row);
    QWidget *buildStatementControls(QWidget *tab);
    QWidget *buildInvoiceSearch(QWidget *tab);
    void resetStatementPeriod();

    int m_no;
    books::statement::Statement m_statement;
    readstate::ReadState *m_reads = nullptr;
    QPushButton *m_statementPrint = nullptr;
    QLineEdit *m_letterTarget = nullptr;  // nereyeyaz
    QLineEdit *m_digitTarget = nullptr;   // yazmasirasi
};
