/*
 * Fills a rich-text template with supplier rows read from the database and shows the result in the
 * base report window. The choice between every supplier and only those owed is kept in the window,
 * so that a later refresh repeats the same report.
 */
#include "accounts/ui/toptancirapor.h"

#include "accounts/supplierreport.h"
#include "core/db/connection.h"
#include "core/ui/look.h"
#include "core/ui/readstate.h"
#include "core/ui/screens.h"

toptancirapor::toptancirapor(QWidget *parent)
    : RtfReportWindow(QStringLiteral("TOPTANCI RAPORU"), QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), parent)
{
    setObjectName(QStringLiteral("toptancirapor"));
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("supplier"));
    // The refresh reads m_onlyOwed when it runs and not when it is registered, so it follows the
    // latest build.
    readstate::followRows(this, [this] { build(m_onlyOwed); });
}

toptancirapor &toptancirapor::openFor(bool onlyOwed)
{
    toptancirapor &shown = screens::get<toptancirapor>();
    // Qt applies a change of modality only when a window is next shown, so it is set while the
    // window is still hidden.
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
    m_onlyOwed = onlyOwed;
    connection::EnsureOpen();
    // The base class must be named here: this class's own build(bool) hides the inherited one,
    // which takes the template and a function that fills it.
    RtfReportWindow::build(suppliers::kReportTemplate,
                           [onlyOwed](const QString &rtf, QString *problem) -> std::optional<QString> {
                               const auto listed = suppliers::reportSuppliers(connection::Db(), onlyOwed, problem);
                               // No result means the read failed, with the reason left to
                               // `problem`; an empty supplier list is still a result and gets
                               // filled in.
                               if (!listed)
                                   return std::nullopt;
                               return suppliers::fillReport(rtf, *listed);
                           });
}
