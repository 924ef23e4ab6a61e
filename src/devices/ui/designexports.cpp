/*
 * Connects the buttons of the design screen "servis" with the scale exports. registerOpeners()
 * ties each button's name to a function that opens a file screen, shows the help, writes a text
 * file or fills a spreadsheet. The writing paths ensure the database is open, let the scale code
 * do the work, and show its result through tellScaleFile().
 */
#include "devices/ui/designexports.h"

#include "core/db/connection.h"
#include "core/ui/msgbox.h"
#include "core/ui/screenopeners.h"
#include "core/ui/warning.h"
#include "devices/scalefiles.h"
#include "devices/ui/scalefilemessage.h"
#include "devices/ui/scalefilescreen.h"
#include "devices/ui/teraziayarim.h"
#include "platform/programfolder.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace devices::ui::designexports {

namespace {

using Kind = ScaleFileScreen::Kind;

// The design screen, where its buttons show their messages.
QWidget *designScreen()
{
    // Searched anew at each call, because the screen may have been closed or opened since. Without
    // a visible "servis" the active window stands in, and that is null when the application has
    // none.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("servis") && window->isVisible())
            return window;
    }
    return QApplication::activeWindow();
}

void writeFile(QWidget *parent, scale::Format format, const QString &folder, const QString &name)
{
    // Has to come before connection::Db() is used on the next line.
    connection::EnsureOpen();
    tellScaleFile(parent, scale::prepare(connection::Db(), format, folder, name).result);
}

// The help screen takes the design screen's place.
void showScaleHelp()
{
    // Looked up before the help opens, since the new window could otherwise be the active one that
    // designScreen() falls back to.
    QWidget *design = designScreen();
    teraziayarim::open();
    // The name is tested again because designScreen() may have returned some other active window,
    // which must stay open.
    if (design && design->objectName() == QLatin1String("servis"))
        design->close();
}

}  // namespace

void registerOpeners()
{
    // Returns a function that holds its own copy of the kind, so it remains valid after
    // registerOpeners() ends.
    const auto opens = [](Kind kind) { return [kind] { ScaleFileScreen::open(kind); }; };
    screenopeners::set(QStringLiteral("servis/vkCommand10"), opens(Kind::CasLp1));
    screenopeners::set(QStringLiteral("servis/Command6"), opens(Kind::CasLp16));
    screenopeners::set(QStringLiteral("servis/vkCommand4"), opens(Kind::Aclas));
    screenopeners::set(QStringLiteral("servis/vkCommand5"), opens(Kind::Digi));
    screenopeners::set(QStringLiteral("servis/vkCommand7"), opens(Kind::Mettler));
    screenopeners::set(QStringLiteral("servis/Command11"), showScaleHelp);
    screenopeners::set(QStringLiteral("servis/vkCommand14"), [] { writeNdp(designScreen(), kNdp2018Folder); });
    screenopeners::set(QStringLiteral("servis/Command13"), [] { writeNdp(designScreen(), kNdpNetFolder); });
    screenopeners::set(QStringLiteral("servis/vkCommand13"), [] { writeRlse1000(designScreen()); });
    // designScreen() is called inside the inner function, so the parent window is found when the
    // button is used, not at registration.
    const auto fills = [](scale::Sheet sheet) { return [sheet] { fillSheet(designScreen(), sheet); }; };
    screenopeners::set(QStringLiteral("servis/vkCommand6"), fills(scale::Sheet::CasLp2));
    screenopeners::set(QStringLiteral("servis/vkCommand11"), fills(scale::Sheet::CasProduce));
    screenopeners::set(QStringLiteral("servis/vkCommand12"), fills(scale::Sheet::CasButcher));
    screenopeners::set(QStringLiteral("servis/vkCommand8"), fills(scale::Sheet::Hugin));
}

void writeNdp(QWidget *parent, const QString &folder)
{
    // The file name is the same for both NDP buttons; only the folder passed in tells their
    // exports apart.
    writeFile(parent, scale::Format::Ndp, folder, QStringLiteral("plu.txt"));
}

void writeRlse1000(QWidget *parent)
{
    writeFile(parent, scale::Format::Rlse1000, QStringLiteral("C:\\aktar"), QStringLiteral("PLU LİSTE.txp"));
}

void fillSheet(QWidget *parent, scale::Sheet sheet)
{
    // The register's list skips the question and is written at once.
    if (sheet != scale::Sheet::Hugin) {
        const QString title = sheet == scale::Sheet::CasLp2 ? QStringLiteral("Sil") : QStringLiteral(" ");
        // No spreadsheet program: nothing is written, and no page is opened.
        if (!msgbox::ask(parent, QMessageBox::Warning, title, kOfficeQuestion))
            return;
    }
    // Comes after the question, so an answer that stops the export leaves the database alone.
    connection::EnsureOpen();
    const scale::SheetWritten written =
        scale::writeSheet(connection::Db(), sheet, platform::desktopFolder(), QDate::currentDate());
    // Ends here unless tellScaleFile() returns true, so the path is opened and shown only past
    // this point.
    if (!tellScaleFile(parent, written.result))
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(written.path));
    msgbox::show(parent, QMessageBox::NoIcon, modulegeneral::ProgramTitle(),
                 platform::exportMessage(QStringLiteral("Liste masaüstüne yazıldı:\n%1\n\nPROGRAMA DÖN")
                                             .arg(QDir::toNativeSeparators(written.path)),
                                         written.path));
}

}  // namespace devices::ui::designexports
