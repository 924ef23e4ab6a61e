#include "core/grid/ui/gridprintdialog.h"

#include "core/ui/msgbox.h"
#include "platform/report/printer.h"
#include "platform/report/ui/reportpreview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace grid::ui {

GridPrintDialog::GridPrintDialog(report::PreparedReport list, const QString &title, QWidget *parent,
                                 const QString &preferredPrinter)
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
    m_preview->showReport(m_list);

    m_printers->setObjectName(QStringLiteral("yazici"));
    m_printers->setMinimumHeight(40);
    m_printers->addItems(QPrinterInfo::availablePrinterNames());
    int preferred = preferredPrinter.isEmpty() ? -1 : m_printers->findText(preferredPrinter, Qt::MatchFixedString);
    if (preferred < 0)
        preferred = m_printers->findText(QPrinterInfo::defaultPrinterName());
    if (preferred >= 0)
        m_printers->setCurrentIndex(preferred);
    m_print->setObjectName(QStringLiteral("yazdir"));
    m_print->setMinimumSize(140, 40);
    m_print->setEnabled(m_printers->count() > 0);
    auto *close = new QPushButton(QStringLiteral("KAPAT"), this);
    close->setObjectName(QStringLiteral("kapat"));
    close->setMinimumSize(140, 40);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(m_printers->count() > 0 ? QStringLiteral("Yazıcı:")
                                                           : QStringLiteral("Yazıcı bulunamadı."),
                                  this));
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
    QString error;
    m_print->setEnabled(false);
    const report::PrintOutcome outcome = report::printer().print(m_list, m_printers->currentText(), m_title, &error);
    m_print->setEnabled(true);
    if (outcome == report::PrintOutcome::Printed) {
        accept();
        return;
    }
    msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), error);
}

}  // namespace grid::ui
