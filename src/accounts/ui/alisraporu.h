#pragma once

#include "accounts/purchasereport.h"
#include "accounts/supplierstatement.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace grid::ui {
class ListGrid;
}

// "ALIŞ RAPORU": saved purchase lines under five filters and a period, with
// their totals, two printouts, a spreadsheet export and the preview of one
// invoice; opened from a supplier's statement it also takes that invoice
// back and loads it into the purchase invoice screen ("ALIŞ SİL VE
// DÜZENLE"). Closing deletes it: every opening starts afresh.
class alisraporu : public QWidget {
    Q_OBJECT
public:
    explicit alisraporu(QWidget *parent = nullptr);

    // The reports' way in: the list only, without preview and reversal.
    static alisraporu &openList();
    // The statement's way in: the invoice previewed a moment later, with
    // its reversal offered; shown modally.
    static alisraporu &openInvoice(const accounts::suppliers::InvoiceLink &invoice, const QString &supplierName);

    accounts::purchases::ReportFilter filter() const;
    // Runs the query now (filter changes run it a moment later, once).
    void query();
    // "HESAPLA".
    accounts::purchases::ReportTotals computeTotals();
    // "EXCEL E AKTAR": the list on the Desktop, then opened.
    void exportList();
    // "FİŞ YAZICI YAZDIR", "A4 YAZDIR".
    void printList(accounts::purchases::PrintLayout layout);
    QString printout(accounts::purchases::PrintLayout layout);
    // The invoice of `faturano` in the preview frame.
    void previewInvoice();
    // "ALIŞ SİL VE DÜZENLE".
    void reverseAndEdit();

    QLineEdit *const urundenara;
    QLineEdit *const faturano;
    QComboBox *const satisiyapan;
    QLineEdit *const fisnodanara;
    QComboBox *const model_txt;
    QDateEdit *const Tarih1;
    QDateEdit *const Tarih2;
    grid::ui::ListGrid *const ListView1;
    QLineEdit *const toplamstok;
    QLineEdit *const toplammaliyet;
    QGroupBox *const alisframe;
    QLineEdit *const faturatarihi;
    QLineEdit *const alanmusterino;
    QLineEdit *const alanmusteri;
    QLabel *const toplam1;
    QTableWidget *const satisekrani1;
    QPushButton *const vkCommand4;
    QTimer *const Timer1;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildFilters();
    QWidget *buildPreview();
    QWidget *buildCommands();
    void fillChoices();
    void takeOverInvoice();
    void showAs(Qt::WindowModality modality);
    QList<accounts::purchases::ReportLine> listedLines() const;

    QTimer *m_requery;
    std::optional<accounts::suppliers::InvoiceLink> m_invoice;
    QList<accounts::purchases::PreviewLine> m_preview;
    QWidget *m_invoiceScreen = nullptr;
};
