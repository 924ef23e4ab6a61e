/*
 * Shows a prepared report in a preview and sends it to the printer picked in the box below. The
 * constructor settles which printer is offered and, when none is, keeps the reason in one of two
 * members. Those members word the caption and later make printList() refuse without calling the
 * printer. The dialog ends accepted only after a print that succeeded; a failure leaves it open
 * for another try.
 */
#include "core/grid/ui/gridprintdialog.h"

#include "core/ui/msgbox.h"
#include "platform/report/ui/reportpreview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace grid::ui {

namespace {

const QString kChooseOne = QStringLiteral("Listeden bir yazıcı seçin.");

}  // namespace

GridPrintDialog::GridPrintDialog(report::PreparedReport list, const QString &title, QWidget *parent,
                                 const QString &queue)
    : QDialog(parent)
    , m_list(std::move(list))
    , m_title(title)
    , m_preview(new report::ui::ReportPreview(this))
    , m_printers(new QComboBox(this))
    , m_print(new QPushButton(QStringLiteral("YAZDIR"), this))
{
    setObjectName(QStringLiteral("listeyazdir"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Yazdır") : title);
    resize(900, 700);
    // The argument was moved into m_list, so only the member still holds the pages from here on.
    m_preview->showReport(m_list);

    m_printers->setObjectName(QStringLiteral("yazici"));
    m_printers->setMinimumHeight(40);
    // Read once: the box keeps this set of printers for as long as the dialog lives.
    const report::PrintSystem system = report::printer().printSystem();
    m_printers->addItems(system.printers);
    QString reason;
    const std::optional<QString> offered = report::printer().printerFor(queue, &reason);
    // Neither the queue nor a default: the user picks one, told why.
    m_printers->setCurrentIndex(offered ? m_printers->findText(*offered) : -1);
    // At most one of the two reasons is set: with no printers the box goes too, with some it stays
    // at index -1 for the user to pick from.
    if (system.printers.isEmpty()) {
        m_nothingToChoose = reason;
        m_printers->hide();
    } else if (!offered) {
        m_noneOffered = reason;
    }
    m_print->setObjectName(QStringLiteral("yazdir"));
    m_print->setMinimumSize(140, 40);
    auto *close = new QPushButton(QStringLiteral("KAPAT"), this);
    close->setObjectName(QStringLiteral("kapat"));
    close->setMinimumSize(140, 40);

    auto *buttons = new QHBoxLayout;
    auto *printerCaption = new QLabel(this);
    if (!m_nothingToChoose.isEmpty())
        printerCaption->setText(QStringLiteral("Yazdırılamaz: ") + m_nothingToChoose);
    else if (!m_noneOffered.isEmpty())
        printerCaption->setText(m_noneOffered + QLatin1Char(' ') + kChooseOne);
    else
        printerCaption->setText(QStringLiteral("Yazıcı:"));
    printerCaption->setWordWrap(!m_noneOffered.isEmpty());
    printerCaption->setObjectName(QStringLiteral("yazicidurumu"));
    buttons->addWidget(printerCaption);
    buttons->addWidget(m_printers, 1);
    buttons->addWidget(m_print);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_preview, 1);
    layout->addLayout(buttons);

    connect(m_print, &QPushButton::clicked, this, &GridPrintDialog::printList);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void GridPrintDialog::printList()
{
    // A text already here means no print is tried: PrinterMissing then only stands for "not
    // printed".
    QString error = m_nothingToChoose;
    if (error.isEmpty() && m_printers->currentIndex() < 0)
        error = m_noneOffered + QLatin1Char(' ') + kChooseOne;
    // Off while print() runs, on again whatever the outcome, so that a failed print can be
    // repeated.
    m_print->setEnabled(false);
    const report::PrintOutcome outcome =
        error.isEmpty() ? report::printer().print(m_list, m_printers->currentText(), m_title, &error)
                        : report::PrintOutcome::PrinterMissing;
    m_print->setEnabled(true);
    if (outcome == report::PrintOutcome::Printed) {
        accept();
        return;
    }
    // The window's title, not m_title, which may be empty where the window shows "Yazdır".
    msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), report::notPrinted(windowTitle(), error));
}

}  // namespace grid::ui
