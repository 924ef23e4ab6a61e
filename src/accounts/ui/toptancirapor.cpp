#include "accounts/ui/toptancirapor.h"

#include "accounts/supplierreport.h"
#include "accounts/ui/supplierstyle.h"
#include "core/connection.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "platform/report/printer.h"
#include "platform/report/richtext.h"
#include "platform/report/templatestore.h"
#include "platform/report/ui/reportpreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("TOPTANCI RAPORU");

}  // namespace

toptancirapor::toptancirapor(QWidget *parent)
    : QWidget(parent, Qt::Window), rpt1(new report::ui::ReportPreview(this)), m_problem(new QLabel(this))
{
    setObjectName(QStringLiteral("toptancirapor"));
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(supplierstyle::sheet(objectName()));
    resize(900, 700);
    rpt1->setObjectName(QStringLiteral("rpt1"));
    m_problem->setObjectName(QStringLiteral("sorun"));
    m_problem->setWordWrap(true);
    m_problem->hide();

    QPushButton *print = namedwidgets::button(QStringLiteral("cmdprint"), QStringLiteral("&YAZDIR"), this);
    QPushButton *back = namedwidgets::button(QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), this);
    connect(print, &QPushButton::clicked, this, &toptancirapor::print);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(print);
    buttons->addWidget(back);
    auto *root = new QVBoxLayout(this);
    root->addWidget(m_problem);
    root->addWidget(rpt1, 1);
    root->addLayout(buttons);
    print->setFocus();
}

toptancirapor &toptancirapor::openFor(bool onlyOwed)
{
    toptancirapor &shown = screens::get<toptancirapor>();
    if (!shown.isVisible())
        shown.setWindowModality(Qt::ApplicationModal);
    shown.build(onlyOwed);
    shown.show();
    shown.raise();
    shown.activateWindow();
    return shown;
}

void toptancirapor::build(bool onlyOwed)
{
    namespace suppliers = accounts::suppliers;
    QString problem;
    connection::EnsureOpen();
    const std::optional<QString> rtf = report::templates::read(suppliers::kReportTemplate, &problem);
    const std::optional<QList<suppliers::Supplier>> listed =
        rtf ? suppliers::reportSuppliers(connection::Db(), onlyOwed, &problem) : std::nullopt;
    std::optional<report::richtext::Document> document;
    if (listed)
        document = report::richtext::parse(suppliers::fillReport(*rtf, *listed), &problem);
    m_pages = document ? report::richtext::layOut(*document) : report::PreparedReport();
    m_text = document ? document->plainText() : QString();
    m_problem->setText(problem);
    m_problem->setVisible(!document);
    rpt1->showReport(m_pages);
}

void toptancirapor::print()
{
    if (m_pages.pages.isEmpty())
        return;
    QPrinter chosen;
    QPrintDialog dialog(&chosen, this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int copy = 0; copy < qMax(1, chosen.copyCount()); ++copy) {
        QString error;
        if (report::printer().print(m_pages, chosen.printerName(), kTitle, &error) != report::PrintOutcome::Printed) {
            msgbox::show(this, QMessageBox::Warning, kTitle, error);
            return;
        }
    }
}
