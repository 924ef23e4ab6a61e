/*
 * Provides the building blocks and the base window of the report screens. Free functions make
 * keys, lists and frames and report the result of writing a file. QuickPeriods turns a choice into
 * dates on a shared selector and then signals it, so that the report can read again. ReportWindow
 * keeps a flag saying its figures are stale: leaving for another window sets it, and the next show
 * or activation clears it and calls the subclass's refresh().
 */
#include "reports/ui/reportwindow.h"

#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/gridprintdialog.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/warning.h"
#include "platform/programfolder.h"
#include "platform/report/plaintext.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace reports::ui {

QLabel *label(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

CandyButton *addKey(QBoxLayout *row, QWidget *parent, const QString &name, const QString &caption,
                    const std::function<void()> &action, int points)
{
    CandyButton *button = namedwidgets::touchButton(name, caption, parent, kKey.withPoints(points));
    // The key is also the context of the connection, so the action cannot run after the key is
    // destroyed. What the action captures must live at least as long as the key.
    QObject::connect(button, &CandyButton::clicked, button, action);
    row->addWidget(button);
    return button;
}

grid::ui::ListGrid *plainList(const QString &screen, const QString &name, grid::Columns columns, QWidget *parent)
{
    // The screen and list names are joined by a dot, as in "raporozel.TDBGrid1", while the object
    // name is the list's name alone.
    auto *grid = new grid::ui::ListGrid(screen + QLatin1Char('.') + name, std::move(columns), parent);
    grid->setObjectName(name);
    grid->setFilterRowVisible(false);
    return grid;
}

QGroupBox *titled(const QString &name, const QString &title, QWidget *content, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 8, 4, 4);
    layout->addWidget(content);
    return box;
}

QHBoxLayout *layOutFramed(QWidget *window, const QString &title, const QList<FramedList> &lists)
{
    auto *frame = new QGroupBox(title, window);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *header = new QHBoxLayout;
    auto *inFrame = new QVBoxLayout(frame);
    inFrame->addLayout(header);
    QHBoxLayout *row = nullptr;
    for (const FramedList &list : lists) {
        // The first list always starts a row, whatever its mark. With three lists of which only
        // the third is marked, the first two stand side by side and the third goes under them.
        // Every row gets the same stretch, so they share the height evenly.
        if (!row || list.below) {
            row = new QHBoxLayout;
            inFrame->addLayout(row, 1);
        }
        row->addWidget(titled(list.name, list.title, list.list, frame), list.stretch);
    }
    auto *root = new QVBoxLayout(window);
    root->setContentsMargins(6, 6, 6, 6);
    root->addWidget(frame);
    return header;
}

void printText(QWidget *parent, const QString &text, const QString &title, Paper paper)
{
    constexpr double kA4Width = 210.0;
    constexpr int kA4Lines = 66;
    // A4 passes its own width and number of lines; the receipt roll takes the defaults of
    // plainTextReport().
    const report::PreparedReport pages = paper == Paper::A4 ? report::plainTextReport(text, kA4Width, kA4Lines)
                                                            : report::plainTextReport(text);
    grid::ui::GridPrintDialog dialog(pages, title, parent);
    // The dialog is modal, so this returns only when it has been closed.
    dialog.exec();
}

bool tellWritten(QWidget *parent, const spreadsheet::WriteResult &written, const QString &title,
                 const QString &message)
{
    if (!written.ok) {
        modulegeneral::ShowWarning(written.error, parent);
        return false;
    }
    // An empty message means success is not announced; the caller still gets true.
    if (!message.isEmpty())
        msgbox::show(parent, QMessageBox::Information, title,
                     platform::exportMessage(message, written.path));
    return true;
}

void openWritten(QWidget *parent, const spreadsheet::WriteResult &written)
{
    if (!written.ok) {
        modulegeneral::ShowWarning(written.error, parent);
        return;
    }
    // Where the system cannot open the file, the user is at least told where it was saved.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(written.path)))
        msgbox::show(parent, QMessageBox::Information, QStringLiteral("  "),
                     QStringLiteral("Dosya kaydedildi: ") + written.path);
}

QuickPeriods::QuickPeriods(PeriodSelector *period, QWidget *parent)
    : QWidget(parent)
    , bellitarihlerarasi(new QFrame(this))
    , bellitarihler(namedwidgets::partKey(QStringLiteral("bellitarihler"), QStringLiteral("..."), bellitarihlerarasi, this))
    , m_period(period)
{
    bellitarihler->setToolTip(QStringLiteral("Belli tarihler"));
    bellitarihlerarasi->setObjectName(QStringLiteral("bellitarihlerarasi"));
    auto *frameLayout = new QHBoxLayout(bellitarihlerarasi);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    const QList<std::tuple<QString, QString, QuickPeriod>> choices{
        {QStringLiteral("bugun"), QStringLiteral("BUGÜN"), QuickPeriod::Today},
        {QStringLiteral("dun"), QStringLiteral("DÜN"), QuickPeriod::Yesterday},
        {QStringLiteral("haftalik"), QStringLiteral("HAFTALIK"), QuickPeriod::Week},
        {QStringLiteral("aylik"), QStringLiteral(" AYLIK"), QuickPeriod::Month}};
    for (const auto &[name, caption, quick] : choices) {
        QPushButton *button = namedwidgets::button(name, caption, bellitarihlerarasi);
        // The choice is copied into the handler, since the list it comes from is gone once the
        // constructor ends.
        connect(button, &QPushButton::clicked, this, [this, quick = quick] { choose(quick); });
        frameLayout->addWidget(button);
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bellitarihler);
}

void QuickPeriods::choose(QuickPeriod period)
{
    const auto [first, last] = quickPeriodDays(period, QDate::currentDate());
    // The dates are set before the signal goes out, because its receivers read the period from the
    // selector. Signalling first would make them read the old days.
    m_period->setDates(first, last);
    bellitarihlerarasi->hide();
    emit chosen();
}

// The window flag keeps the report a window of its own even when it has a parent. Closing deletes
// it, so pointers to it must not be kept past that; a newly built one starts stale and reads again
// when shown.
ReportWindow::ReportWindow(const QString &name, const QString &title, QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(name);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("report"));
}

void ReportWindow::showInFront()
{
    // Width and height are limited separately: a window of 1366 by 768 with 1280 by 900 available
    // becomes 1280 by 768.
    resize(size().boundedTo(screenfit::availableSize()));
    show();
    raise();
    activateWindow();
}

bool ReportWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WindowActivate:
        if (m_stale) {
            // The flag is cleared before refresh() runs. Opening brings both a show and an
            // activation, and a message shown by refresh() can bring another; with the flag
            // already down these do not read a second time.
            m_stale = false;
            refresh();
        }
        break;
    case QEvent::WindowDeactivate:
        // Coming back from its own messages and dialogs is no return from
        // another screen.
        if (isVisible() && !ownsActiveWindow())
            m_stale = true;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// The window taking over from this one (already active when this one hears
// of it) is one of its dialogs, messages or drop-downs.
bool ReportWindow::ownsActiveWindow() const
{
    // An open drop-down is checked first, since a popup need not be the active window.
    if (QApplication::activePopupWidget())
        return true;
    // Walks from the active window up through its parents, so a message opened from a dialog of
    // this report still counts as its own. When another program takes over there is no active
    // window here, the loop does not run, and the report is read again on return.
    for (const QWidget *window = QApplication::activeWindow(); window; window = window->parentWidget()) {
        if (window == this)
            return true;
    }
    return false;
}

}  // namespace reports::ui
