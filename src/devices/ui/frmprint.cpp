/*
 * Fills the customer debt template from the database and shows it in one shared window, which
 * open() builds only when it creates it, so a window already open keeps its earlier allCustomers
 * choice.
 */
#include "devices/ui/frmprint.h"

#include "core/db/connection.h"
#include "core/ui/readstate.h"
#include "devices/debtlist.h"

#include <QPointer>

frmprint::frmprint(QWidget *parent)
    : RtfReportWindow(QStringLiteral("Tarvo BARKOD  MÜŞTERİ RAPORU"), QStringLiteral("Command1"),
                      QStringLiteral("&KAPAT"), parent)
{
    setObjectName(QStringLiteral("frmprint"));
    readstate::followRows(this, [this] { build(m_allCustomers); });
}

frmprint &frmprint::open(bool allCustomers)
{
    // QPointer turns null when the window is destroyed, so the next call makes and builds a new
    // one.
    static QPointer<frmprint> screen;
    if (!screen) {
        screen = new frmprint;
        screen->build(allCustomers);
    }
    screen->show();
    screen->raise();
    screen->activateWindow();
    return *screen;
}

void frmprint::build(bool allCustomers)
{
    namespace debtlist = devices::debtlist;
    // Kept for the followRows callback in the constructor, which builds again with the same
    // choice.
    m_allCustomers = allCustomers;
    connection::EnsureOpen();
    RtfReportWindow::build(debtlist::kTemplate,
                           [allCustomers](const QString &rtf, QString *problem) -> std::optional<QString> {
                               const auto listed = debtlist::customers(connection::Db(), allCustomers, problem);
                               // An absent list ends the fill here, with problem already handed to
                               // customers() for the reason.
                               if (!listed)
                                   return std::nullopt;
                               return debtlist::fill(rtf, *listed);
                           });
}
