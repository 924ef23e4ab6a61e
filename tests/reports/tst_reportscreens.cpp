/*
 * Drives the report screens through their own buttons, boxes and lists, and compares what they
 * show, print and export with the figures of a known fixture. Before each test a temporary program
 * folder, a Desktop folder, a filled database and a signed-in user are set up; afterwards they are
 * taken down, windows first. A typical test opens a screen, puts the days kFirst to kLast on its
 * period, waits until the list's model has stopped loading, and only then reads rows, footers and
 * labels. A modal dialog holds up the click that opens it, so its answer has to be queued with
 * whenDialogShows before that click. Messages, print jobs and exported files are caught or read
 * back in place of a person looking at them.
 */
#include "core/ayarmodul.h"
#include "core/charts/fusionchart.h"
#include "core/charts/ucchartbar.h"
#include "core/db/connection.h"
#include "core/controls/klavyeyeni.h"
#include "core/controls/periodselector.h"
#include "core/currentuser.h"
#include "core/settingskeys.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/escapeclose.h"
#include "core/ui/screenopeners.h"
#include "core/ui/screens.h"
#include "platform/programfolder.h"
#include "platform/report/printer.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "reportfixture.h"
#include "reports/salelinereport.h"
#include "reports/ui/chartperiod.h"
#include "reports/ui/garsonperfonmansi.h"
#include "reports/ui/genelrapor.h"
#include "reports/ui/raporgirrcik.h"
#include "reports/ui/raporgrafik.h"
#include "reports/ui/raporgrafikgenel.h"
#include "reports/ui/raporlar.h"
#include "reports/ui/raporlarrestarant.h"
#include "reports/ui/raporlaryeni.h"
#include "reports/ui/raporozel.h"
#include "reports/ui/supheliraporlar.h"
#include "support/messagecatcher.h"
#include "support/paperprinter.h"
#include "support/screensupport.h"

#include <QChartView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

using reportfixture::kFirst;
using reportfixture::kLast;

namespace {

// Finds a button by its object name at any depth below the screen. An unknown name gives null, and
// the callers click the result directly, so the names here must follow the screens.
CandyButton *key(QWidget *screen, const QString &name)
{
    return screen->findChild<CandyButton *>(name);
}

// Runs `answer` on the next modal dialog once it is up.
void whenDialogShows(const std::function<void(QDialog *)> &answer)
{
    // A modal dialog runs its own event loop inside the click that opened it; a timer still fires
    // in that loop, which is how the answer gets in. The timer has no parent and ends only after
    // it has met a dialog, so queue an answer only right before a step that opens one, or it will
    // answer the next dialog that appears.
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            // Stopped before answering, because the answer may itself run events and a second tick
            // would answer twice. deleteLater, not delete: the timer owns the lambda that is
            // running here, the captured answer included.
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start();
}

// The chart screen's own chart: its bar labels and values.
QString bars(const raporgrafik *screen)
{
    // Reads the values of the first series only. QString::number drops a zero fraction, so 40.0
    // becomes "40" and four values read like "40|35|15|-10"; a chart without series gives an empty
    // string, which the tests use to mean an emptied chart.
    const QList<ChartSerie> &series = screen->ucChartBar1->series();
    if (series.isEmpty())
        return {};
    QStringList bars;
    for (const double value : series.first().values)
        bars << QString::number(value);
    return bars.join(QLatin1Char('|'));
}

// Every row of a list, its cells joined by blanks, rows by "|".
QString listed(const grid::ui::ListGrid *list)
{
    // Goes through the list's model and not through rows(), so rows that a filter box has taken
    // out of view would still be listed.
    const grid::GridModel &model = *list->model();
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.text(row, column);
        rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QLatin1Char('|'));
}

// The chart reports' openers need the main menu's permissions 1 and 3 too.
void signInForCharts()
{
    // init signs in with permission 2 alone, so a test that opens the cash summary, the yearly or
    // monthly preset or the staff screen calls this first. The AsLeft preset is also opened with
    // permission 2 alone, in chartDetailViewer.
    testsupport::signInUser({1, 2, 3}, signin::Role::Manager, QStringLiteral("MÜDÜR"));
}

// Sets a range as a user would: the kind of period first, then the two days, then the confirming
// button. On the chart screen this only sets the range and its report still waits for its own
// button; on the staff screen the confirmation reads the list at once.
void chooseBetween(reports::ui::ChartPeriod *period, const QDate &first, const QDate &last)
{
    period->choose(reports::charts::kBetweenDates);
    period->setDates(first, last);
    period->grafiktarihonayla->click();
}

// A word of a printed PDF and its box in points, as pdftotext -bbox gives it.
struct PrintedWord {
    QString text;
    QRectF box;
};

// The words of each page of pdftotext's -bbox output; their boxes shrunk a
// little, so words that only touch do not count as lying over each other.
QList<QList<PrintedWord>> printedWords(const QString &bbox)
{
    // Captures the four edges as numbers with a decimal point, then the text up to the next tag.
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<QList<PrintedWord>> pages;
    // What stands before the first page tag is the document's head, and mid(1) drops it: a head
    // and two pages split into three parts, of which two are read.
    for (const QString &page : bbox.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        QList<PrintedWord> words;
        for (const QRegularExpressionMatch &match : word.globalMatch(page)) {
            const QRectF box(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                             QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
            QString text = match.captured(5);
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
            // A box from x 10 to 20 and y 100 to 110 becomes 10.3 to 19.7 and 101 to 109. A
            // neighbour that starts exactly at 20 then starts at 20.3 and does not intersect it,
            // while a cell that runs some points into the next column still does.
            words.append({text, box.adjusted(0.3, 1, -0.3, -1)});
        }
        // A page without words is appended too, so the result has one entry for each page.
        pages.append(words);
    }
    return pages;
}

// Gives the first cell of the first row. QList::value falls back to a default, so a query that
// finds no row reads as 0 and not as an error; compare with a figure other than 0 where a missing
// row has to be noticed.
double number(const QString &sql)
{
    return testsupport::rows(sql).value(0).value(0).toDouble();
}

}  // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it. A slot whose
// name ends in _data supplies the rows for the slot it is named after, and init and cleanup then
// run around every row, so no row sees what another one changed.
class tst_reportscreens : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init can make a new folder for each test and cleanup can remove it
    // at a chosen moment, after the database is closed.
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
    QString m_desktop;

    // The fixture's days on a report's period.
    static void showFixtureDays(PeriodSelector *period)
    {
        // Setting the days and emitting changed belong together here: the signal is what stands
        // for the user's change and has the screen read the new days.
        period->setDates(kFirst, kLast);
        emit period->changed();
    }

private slots:
    void init()
    {
        // Has to come first, since the Desktop path below is derived from this folder.
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        // The Desktop of these tests is a folder beside the program folder:
        // nothing a user's export writes may land in the program folder.
        m_desktop = QDir::cleanPath(m_folder->filePath(QStringLiteral("../Masaüstü")));
        QDir().mkpath(m_desktop);
        const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
        QDir().mkpath(config);
        // On Linux, Qt looks up the Desktop folder in this file of the XDG configuration folder.
        // Opening it for writing empties it, so XDG_CONFIG_HOME has to name a folder of the test
        // run and not the settings of the person running it.
        QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DESKTOP_DIR=\"" + m_desktop.toUtf8() + "\"\n");
        // Closing writes out the buffered line; the check below reads the file through another
        // handle and would otherwise find it empty.
        dirs.close();
        // Stops the test here if the redirection did not take, before an export could land on
        // another Desktop.
        QCOMPARE(platform::desktopFolder(), m_desktop);
        // Written before any screen opens. MULTINET is the name the sale-line report's payment box
        // and the chart ranking are later expected to show.
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::MealCard(1), QStringLiteral("MULTINET"),
                                ayarmodul::SettingsFile());
        connection::OpenDatabase();
        QVERIFY(connection::IsOpen());
        // QSqlDatabase is a handle, so this copy works on the same connection that the screens
        // use.
        QSqlDatabase database = connection::Db();
        reportfixture::fill(database);
        // Permission 2 is the one the reports ask for. Tests that need other permissions sign in
        // again over this.
        testsupport::signInUser({2}, signin::Role::Manager, QStringLiteral("MÜDÜR"));
    }

    // Runs after a failed test as well, so nothing may rely on a test having tidied up. Windows go
    // first, while the database their lists read from is still open, and the folder goes last,
    // once the connection to the database is closed.
    void cleanup()
    {
        testsupport::deleteWindows();
        report::installPrinter(nullptr);
        signin::currentUser().signOut();
        connection::CloseDatabase();
        m_folder.reset();
    }

    // Opening the menu repairs yesterday's and today's receipts whose parts
    // fall short, in one go with an audit row each; while it stays open a
    // second opening repairs nothing, the next one after closing does.
    void menuRepairsRecentReceipts()
    {
        QSqlDatabase database = connection::Db();
        const QDate today = QDate::currentDate();
        // Nets 100 less a discount of 10, so 90 is due; cash and card together stay below that.
        // Receipt 501 with 50 in cash is therefore 40 short.
        const auto shortReceipt = [&](int number, const QDate &day, double cash, double card) {
            reportfixture::append(database, QStringLiteral("fisno"),
                                  {{"fisno", number}, {"tarih", db::toDb(day)}, {"Tarih2", db::toDb(day.startOfDay())},
                                   {"satisiyapan", QStringLiteral("AYŞE")}, {"nettoplam", 100.0},
                                   {"iskontotutari", 10.0}, {"toplam", 90.0}, {"nakit", cash}, {"pos", card}});
        };
        // The three receipts mark the edges of the repair: today and yesterday are within it, the
        // day before yesterday is not. One is paid in cash and one by card, which shows that the
        // missing amount is added to the part already used: 50 cash becomes 90 cash, 60 card
        // becomes 90 card.
        shortReceipt(501, today, 50, 0);
        shortReceipt(502, today.addDays(-1), 0, 60);
        shortReceipt(503, today.addDays(-2), 50, 0);
        // Counted beforehand because the fixture brings audit rows of its own; only the two added
        // for 501 and 502 are of interest.
        const int audited = int(number(QStringLiteral("SELECT COUNT(*) FROM suphelisatislar")));

        raporlar *menu = raporlar::open();
        QVERIFY(menu);
        QCOMPARE(number(QStringLiteral("SELECT nakit FROM fisno WHERE fisno = 501")), 90.0);
        QCOMPARE(number(QStringLiteral("SELECT pos FROM fisno WHERE fisno = 502")), 90.0);
        QCOMPARE(number(QStringLiteral("SELECT nakit FROM fisno WHERE fisno = 503")), 50.0);
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM suphelisatislar")), double(audited + 2));

        shortReceipt(504, today, 20, 0);
        // While the menu is open, open() hands back the same window and skips the repair, so 504
        // keeps its 20.
        QCOMPARE(raporlar::open(), menu);
        QCOMPARE(number(QStringLiteral("SELECT nakit FROM fisno WHERE fisno = 504")), 20.0);
        // The pointer turns null when the window is destroyed, not when it is merely hidden.
        // Waiting for that makes sure the next open() builds a new menu and runs the repair again.
        const QPointer<raporlar> closed(menu);
        menu->close();
        QTRY_VERIFY(!closed);
        QVERIFY(raporlar::open());
        QCOMPARE(number(QStringLiteral("SELECT nakit FROM fisno WHERE fisno = 504")), 90.0);
    }

    // The menu's own reports open in front; the other screens open through
    // what the program registered; the menu closes where it should.
    void menuButtons_data()
    {
        // The first column is the button's object name, which is also the last part of the place
        // it is registered under. The second says whether it opens its screen through
        // screenopeners, the third whether the menu is gone after the click. The row's own name
        // only labels the test output.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("closes");
        QTest::newRow("ÜRÜN BAZLI SATIŞ RAPORU") << "Command2" << false << true;
        QTest::newRow("FİŞ BAZLI SATIŞ") << "vkCommand10" << false << false;
        QTest::newRow("GENEL RAPORLAR") << "vkCommand5" << false << false;
        QTest::newRow("ŞÜPHELİ İŞLEM RAPORU") << "vkCommand8" << false << false;
        QTest::newRow("STOK GİRİŞ ÇIKIŞ RAPORU") << "vkCommand11" << false << false;
        QTest::newRow("RAPORLAR TOPLAMI") << "vkCommand9" << true << false;
        QTest::newRow("KASA RAPORU") << "vkCommand7" << true << true;
        QTest::newRow("FİŞ BAZINDA RAPOR") << "ss" << true << true;
        QTest::newRow("STOK RAPORU") << "vkCommand2" << true << true;
        QTest::newRow("KRİTİK STOK RAPORU") << "vkCommand6" << true << false;
        QTest::newRow("AZ KALAN ÜRÜN RAPORU") << "Command4" << true << true;
        QTest::newRow("SON KULLANMA TARİHİ GEÇENLER") << "vkCommand4" << true << true;
        QTest::newRow("ALIŞ RAPORU") << "vkCommand3" << true << false;
        // The way back is the one button that opens nothing: it is not registered, and menuButtons
        // leaves it out of the window count.
        QTest::newRow("GERİ") << "vkCommand1" << false << true;
    }

    void menuButtons()
    {
        QFETCH(QString, button);
        QFETCH(bool, registered);
        QFETCH(bool, closes);
        int opened = 0;
        // For example "raporlar/vkCommand7"; the menu looks its openers up under this key.
        const QString place = QStringLiteral("raporlar/") + button;
        if (registered)
            screenopeners::set(place, [&opened] { ++opened; });
        raporlar *menu = raporlar::open();
        QVERIFY(menu);
        // Counts the top-level widgets before the click. For a report of the menu's own it is
        // enough that there are more of them afterwards; which one opened is not checked here.
        const int windowsBefore = int(QApplication::topLevelWidgets().size());
        key(menu, button)->click();
        // The opener holds a reference to the local counter, so it is taken out again before the
        // comparisons below can leave the function.
        screenopeners::set(place, {});
        QCOMPARE(opened, registered ? 1 : 0);
        if (!registered && button != QLatin1String("vkCommand1"))
            QVERIFY(int(QApplication::topLevelWidgets().size()) > windowsBefore);
        // A closing menu may need the event loop to disappear, hence the wait. A menu that is to
        // stay open passes on the first look.
        QTRY_COMPARE(testsupport::shownWindow<raporlar>() == nullptr, closes);
    }

    // Without an opener under its place, the button reports that the screen is not ready. The menu
    // then stays open, although the same button closes it in menuButtons, where an opener is
    // registered.
    void menuPlaceNotReady()
    {
        testsupport::MessageCatcher catcher;
        raporlar *menu = raporlar::open();
        key(menu, QStringLiteral("vkCommand7"))->click();
        QCOMPARE(catcher.lastText(), QStringLiteral("Bu ekran henüz hazır değil."));
        QVERIFY(testsupport::shownWindow<raporlar>());
    }

    // Every report asks for the reports' permission where it opens.
    void refusedWithoutPermission()
    {
        // Grants the permissions from 1 to 10 except 2. A screen that asked for one of the others
        // by mistake would open here and fail the test.
        testsupport::signInUser({1, 3, 4, 5, 6, 7, 8, 9, 10});
        testsupport::MessageCatcher catcher;
        QVERIFY(!raporlar::open());
        QVERIFY(!raporlaryeni::open());
        QVERIFY(!raporlarrestarant::open());
        QVERIFY(!genelrapor::open());
        QVERIFY(!supheliraporlar::open());
        QVERIFY(!raporgirrcik::open());
        QVERIFY(!raporozel::openWith(nullptr, kFirst, kLast));
        QVERIFY(!raporgrafik::open(raporgrafik::Preset::AsLeft));
        // Eight openers, one message each: a refusal that stays silent or speaks twice changes the
        // count.
        QCOMPARE(catcher.messages.size(), 8);
        QCOMPARE(catcher.lastText(), QStringLiteral("RAPORLAR için yetkiniz yok."));
        QVERIFY(!testsupport::shownWindow<raporlaryeni>());
    }

    // The sale-line report: the payment buttons, the list's choice boxes,
    // the totals, the keyboard for the product filter, the analysis on the
    // same days.
    void saleLineReport()
    {
        raporlaryeni *report = raporlaryeni::open();
        QVERIFY(report);
        // The report opens on today, where the fixture has no part in the figures checked; its
        // days are put on next.
        QCOMPARE(report->period->from(), QDate::currentDate().startOfDay());
        showFixtureDays(report->period);
        QTRY_VERIFY(!report->TDBGrid1->model()->isLoading());
        QCOMPARE(report->TDBGrid1->rows()->rowCount(), 11);

        // The payment column is out of view on a narrow window: the key's
        // filter is seen in its box all the same.
        report->resize(700, report->height());
        // The button filters through the payment box and not beside it, so box and list must
        // agree: three rows left and the box showing the same kind. The box is waited for because
        // it becomes visible with the layout.
        key(report, QStringLiteral("islemde"))->click();
        QTRY_VERIFY(!report->TDBGrid1->model()->isLoading());
        QCOMPARE(report->TDBGrid1->rows()->rowCount(), 3);
        QTRY_VERIFY(report->odemesi->isVisible());
        QCOMPARE(report->odemesi->currentText(), QStringLiteral("PEŞİN"));
        // This total covers what the list shows, the three filtered lines with 5 pieces. Compare
        // the next button.
        key(report, QStringLiteral("alttoplam"))->click();
        QCOMPARE(report->sonuc->text(), QStringLiteral("Toplam 3 işlemde 5 Adet ürün satıldı  KAR % 36,36"));
        // Counts the whole period whatever the filter: 14 pieces for 203,00 while three lines with
        // 5 pieces are shown. The analysis further down reaches the same 203,00 for these days.
        key(report, QStringLiteral("vkCommand2"))->click();
        QCOMPARE(report->sonuc->text(), QStringLiteral("Satış adet 14 Toplam Satışınız 203,00 Toplam Kazancınız 57,50"));
        // The summary line follows every change of the list, as the footers
        // do: a payment key, a choice box, another period.
        const auto summary = [report] { return report->sonuc->text(); };
        key(report, QStringLiteral("tumu"))->click();
        QTRY_VERIFY(!report->TDBGrid1->model()->isLoading());
        QCOMPARE(report->TDBGrid1->rows()->rowCount(), 11);
        QVERIFY2(summary().startsWith(QStringLiteral("Toplam 11 işlemde ")), qPrintable(summary()));
        // findText gives -1 for a missing entry, and entry 0 is the one that filters nothing, so
        // above 0 means the name is offered as a choice.
        QVERIFY(report->odemesi->findText(QStringLiteral("MULTINET")) > 0);
        QVERIFY(report->satisiyapan->findText(QStringLiteral("AYŞEGÜL")) > 0);
        // Here changing the index filters at once, without a new read, so nothing has to be waited
        // for. It is set back to entry 0 below, or the later counts would be narrowed to one row.
        report->turne->setCurrentIndex(report->turne->findText(QStringLiteral("MASA")));
        QCOMPARE(report->TDBGrid1->rows()->rowCount(), 1);
        QVERIFY2(summary().startsWith(QStringLiteral("Toplam 1 işlemde ")), qPrintable(summary()));
        report->turne->setCurrentIndex(0);
        // Five days after the last fixture day, a stretch without sales; other tests use it as
        // their empty period too.
        report->period->setDates(kLast.addDays(5), kLast.addDays(5));
        emit report->period->changed();
        QTRY_VERIFY(!report->TDBGrid1->model()->isLoading());
        // With nothing sold there is no profit rate to work out, so the line ends after the
        // percent sign instead of showing a number.
        QCOMPARE(summary(), QStringLiteral("Toplam 0 işlemde 0 Adet ürün satıldı  KAR % "));
        showFixtureDays(report->period);
        QTRY_VERIFY(!report->TDBGrid1->model()->isLoading());

        // Switches the on-screen keyboard on, and the caption tells so. Only then does the click
        // on a cell further down bring the keyboard up.
        key(report, QStringLiteral("vkCommand3"))->click();
        QCOMPARE(key(report, QStringLiteral("vkCommand3"))->text(), QStringLiteral("KLAVYE AKTİF"));
        // Queued before the click on the cell, because the keyboard is modal and the click does
        // not return until it is closed.
        whenDialogShows([](QDialog *dialog) {
            auto *keyboard = qobject_cast<klavyeyeni *>(dialog);
            QVERIFY(keyboard);
            keyboard->yazilan->setText(QStringLiteral("SÜT"));
            keyboard->DeliverText();
        });
        // Item views take mouse events in their viewport, and visualRect is given in the
        // viewport's coordinates, so the click is sent there and not to the view itself.
        const QModelIndex cell = report->TDBGrid1->view()->model()->index(0, 0);
        QTest::mouseClick(report->TDBGrid1->view()->viewport(), Qt::LeftButton, {},
                          report->TDBGrid1->view()->visualRect(cell).center());
        QTRY_COMPARE(report->TDBGrid1->rows()->rowCount(), 3);

        // The analysis has to take over the report's days and not start on days of its own.
        key(report, QStringLiteral("vkCommand1"))->click();
        raporozel *analysis = testsupport::shownWindow<raporozel>();
        QVERIFY(analysis);
        QCOMPARE(analysis->period->firstDate(), kFirst);
        QTRY_VERIFY(!analysis->TDBGrid1->model()->isLoading());
        // Seven rows here against eleven lines in the report for the same days.
        QCOMPARE(analysis->TDBGrid1->model()->rowCount(), 7);
        // Read again, the old totals give way until the new rows are all in.
        const auto soldTotal = [analysis] {
            return analysis->TDBGrid1->rows()->footerText(reports::analysis::SoldTotalColumn);
        };
        QCOMPARE(soldTotal(), QStringLiteral("203,00 TL."));
        // The read runs in the background, so the checks right after it must come before any wait:
        // as soon as events are handled, the rows may be in and the ellipsis gone. The button is
        // disabled during that time so that it cannot work on half the rows.
        analysis->refresh();
        QCOMPARE(soldTotal(), QStringLiteral("…"));
        QVERIFY(!key(analysis, QStringLiteral("vkCommand1"))->isEnabled());
        QTRY_VERIFY(!analysis->TDBGrid1->model()->isLoading());
        QCOMPARE(soldTotal(), QStringLiteral("203,00 TL."));
        key(analysis, QStringLiteral("vkCommand1"))->click();
        QCOMPARE(analysis->satisekrani1->model()->rowCount(), 7);
        // The last of the seven rows, index 6, carries the mark for a deleted product in column 4.
        QCOMPARE(analysis->satisekrani1->model()->text(6, 4), QStringLiteral("SİLİNDİ"));
    }

    // Nothing to print says so; the export is written on the Desktop.
    void saleLinePrintAndExport()
    {
        testsupport::MessageCatcher catcher;
        raporlaryeni *report = raporlaryeni::open();
        // An empty period first, so that the print button has nothing to send and must answer with
        // a message instead of a dialog.
        report->period->setDates(kLast.addDays(5), kLast.addDays(5));
        emit report->period->changed();
        QTRY_VERIFY(!report->TDBGrid1->model()->isLoading());
        key(report, QStringLiteral("yazdir"))->click();
        QCOMPARE(catcher.lastText(), reports::salelines::kNothingShown);
        showFixtureDays(report->period);
        QTRY_VERIFY(!report->TDBGrid1->model()->isLoading());
        key(report, QStringLiteral("excelekaydet"))->click();
        QCOMPARE(catcher.lastText(), reports::salelines::kExported);
        QString error;
        // The leading blank belongs to the file name. When the sheet cannot be read the result is
        // empty and the reason is in error, which the check prints.
        const auto sheet = spreadsheet::readSheet(platform::shopfiles::toRead(QDir(m_desktop).filePath(QStringLiteral(" Satış Raporu.xlsx"))), 0, &error);
        QVERIFY2(sheet, qPrintable(error));
        // Eleven sale lines and two rows more, as many as one row of headings and one of totals
        // take.
        QCOMPARE(sheet->rowCount(), 13);
    }

    // The printed list carries every cell whole, as the screen shows it:
    // the sale-line report with seven-digit amounts, printed to a PDF and
    // its text read back; no figure, date, code or heading is cut.
    void saleLinePrintsEveryCellWhole()
    {
        QSqlDatabase database = connection::Db();
        // Adds three lines to the fixture's days with long values in every column. The total is
        // twice the price on each: 1234567.89 gives 2469135.78, and the second line with
        // 1234568.89 gives 2469137.78, hence the step of 2 in the total.
        for (int line = 0; line < 3; ++line)
            reportfixture::append(database, QStringLiteral("satislar"),
                                  {{"adet", 2}, {"odemesi", "PEŞİN + POS + VERESİYE"}, {"tarih", db::toDb(kFirst)},
                                   {"fiyat", 1234567.89 + line}, {"toplam", 2469135.78 + 2 * line},
                                   {"kar", 1000000.01 + line}, {"urun2", "ANTEP FISTIKLI BAKLAVA TEPSİ"},
                                   {"grub2", "TATLILAR VE PASTALAR"}, {"satisiyapan", "AYŞEGÜL"},
                                   {"saat", "16:45:30"}, {"barkod2", "8690000000017"}, {"fisno", "1234567"},
                                   {"durum", 2469135.78}, {"Tarih2", db::toDb(reportfixture::at(kFirst, 16, 45, 30))},
                                   {"satisturu", "PERAKENDE"}, {"musteriadi", "ALİ VELİ"}});
        testsupport::InstalledPaperPrinter paper;
        QTemporaryDir pdfs;
        // Makes the recording printer write each job to a PDF here. The folder is removed with its
        // object at the end of the test, so the text has to be read back before that.
        paper->pdfFolder = pdfs.path();
        raporlaryeni *report = raporlaryeni::open();
        showFixtureDays(report->period);
        QTRY_VERIFY(!report->TDBGrid1->model()->isLoading());
        // The print button of the screen opens a dialog with a button of the same name; this one
        // sends the job.
        whenDialogShows([](QDialog *dialog) { dialog->findChild<QPushButton *>(QStringLiteral("yazdir"))->click(); });
        key(report, QStringLiteral("yazdir"))->click();
        QCOMPARE(paper->jobs.size(), 1);
        // The dash sends the result to standard output, where it is collected as read.output.
        const testsupport::ToolRun read = testsupport::runTool("pdftotext", {"-bbox", paper->jobs[0].pdf, "-"});
        DALVEX_REQUIRE_SERVICE(read.installed, "pdftotext (poppler-utils)");
        QCOMPARE(read.exitCode, 0);
        const QList<QList<PrintedWord>> pages = printedWords(read.output);
        // If the output could not be parsed there would be no pages, and the overlap check below
        // would pass without having compared anything.
        QVERIFY(!pages.isEmpty());
        // The words of all pages go into one list, because a cell may be printed on any of them.
        QStringList printed;
        for (const QList<PrintedWord> &page : pages) {
            for (const PrintedWord &word : page)
                printed << word.text;
        }

        // No word runs into another: a cell wider than its column would lie
        // over its neighbour, or be cut at the page's edge.
        for (const QList<PrintedWord> &page : pages) {
            // Compares each pair of words once, starting b behind a. Pages are taken one by one
            // since their coordinates start again on each page.
            for (qsizetype a = 0; a < page.size(); ++a) {
                for (qsizetype b = a + 1; b < page.size(); ++b)
                    QVERIFY2(!page[a].box.intersects(page[b].box),
                             qPrintable(page[a].text + " lies over " + page[b].text));
            }
        }

        // Every word of every printed cell, heading and total, as on the screen.
        const grid::ui::ListGrid *list = report->TDBGrid1;
        // Only the columns shown on the screen are expected on paper. The rows come from
        // shownRows(), whose numbers are rows of the model, so that text() can be asked with them
        // directly.
        const grid::ShownColumns columns = list->shownColumns();
        QStringList shownTexts;
        for (const int column : columns.columns) {
            shownTexts << list->model()->column(column).caption << list->rows()->footerText(column);
            for (const int row : list->rows()->shownRows())
                shownTexts << list->model()->text(row, column);
        }
        QStringList cut;
        for (const QString &text : shownTexts) {
            // Cells are taken apart at blanks because the PDF is read back word by word: "PEŞİN +
            // POS + VERESİYE" is looked for as PEŞİN, +, POS, + and VERESİYE.
            for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                // The whole word has to match, so a figure that lost its last digits on paper is
                // not found. Each missing word is kept once, to keep the failure text short.
                if (!printed.contains(word) && !cut.contains(word))
                    cut << word;
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable("not printed whole: " + cut.join(" | ")));
        // Names one figure outright, the total of the first added line. It would be missing if the
        // lines had not reached the list at all, which the comparison with the screen alone would
        // not notice.
        QVERIFY(printed.contains("2.469.135,78"));
    }

    // The receipt report counts its totals when it opens; the till summary
    // prints the last totals only when the print button is pressed.
    void receiptReportPrintsOnlyWhenAsked()
    {
        testsupport::InstalledPaperPrinter recorded;
        raporlarrestarant *report = raporlarrestarant::open();
        QVERIFY(report);
        showFixtureDays(report->period);
        QTRY_VERIFY(!report->TDBGrid1->model()->isLoading());
        // The label is filled apart from the list, so it is waited for on its own. It may hold
        // non-breaking spaces, which are turned into plain ones so that the text can be compared.
        QTRY_VERIFY(QString(report->sonuc->text())
                        .replace(QChar::Nbsp, QLatin1Char(' '))
                        .startsWith(QStringLiteral("Toplam Satışınız : 198,00  T.L.")));
        // The total footer has to agree with the label above. The guests' footer is a text with a
        // unit, which matters for the export tested next.
        QCOMPARE(report->TDBGrid1->rows()->footerText(reports::receipts::TotalColumn), QStringLiteral("198,00"));
        QCOMPARE(report->TDBGrid1->rows()->footerText(reports::receipts::CashColumn), QStringLiteral("105,00"));
        QCOMPARE(report->TDBGrid1->rows()->footerText(reports::receipts::GuestsColumn), QStringLiteral("5 Kişi"));
        // The last receipt is current, its lines shown.
        QCOMPARE(report->TDBGrid2->model()->rowCount(), 1);
        QCOMPARE(report->TDBGrid2->model()->text(0, 2), QStringLiteral("EKMEK"));

        // First round: the dialog is turned down, and no job may have reached the printer.
        whenDialogShows([](QDialog *dialog) { dialog->reject(); });
        key(report, QStringLiteral("vkCommand1"))->click();
        QVERIFY(recorded->jobs.isEmpty());

        whenDialogShows([](QDialog *dialog) {
            // If the button is missing or disabled, the dialog is rejected instead. Left open it
            // would hold the test in its loop; this way the test goes on and fails at the
            // comparison below.
            auto *print = dialog->findChild<QPushButton *>(QStringLiteral("yazdir"));
            if (print && print->isEnabled())
                print->click();
            else
                dialog->reject();
        });
        // Back from its own dialog, the report was not read again.
        QVERIFY(key(report, QStringLiteral("vkCommand1"))->isEnabled());
        key(report, QStringLiteral("vkCommand1"))->click();
        // Also checks the target: the till summary goes to the receipt queue and to no other
        // printer.
        QCOMPARE(recorded->printersUsed(), QStringList{report::kReceiptQueue});
    }

    // "EXCEL AKTAR" writes the figures of the footer row as numbers, the
    // plain TOPLAM sum among them, so that a sheet sums them.
    void receiptReportExportsItsFootersAsNumbers()
    {
        testsupport::MessageCatcher catcher;
        raporlarrestarant *report = raporlarrestarant::open();
        showFixtureDays(report->period);
        QTRY_VERIFY(!report->TDBGrid1->model()->isLoading());
        QTRY_COMPARE(report->TDBGrid1->rows()->footerText(reports::receipts::TotalColumn), QStringLiteral("198,00"));
        // On this screen the button named yazdir does not print; it writes the workbook, as the
        // message shows.
        key(report, QStringLiteral("yazdir"))->click();
        QCOMPARE(catcher.lastText(), reports::receipts::kExported);
        QString error;
        const auto sheet =
            spreadsheet::readSheet(platform::shopfiles::toRead(QDir(m_desktop).filePath(QStringLiteral(" genel Raporu.xlsx"))), 0, &error);
        QVERIFY2(sheet, qPrintable(error));
        // The footers are the last row of the sheet, the captions row 0.
        const int footer = sheet->rowCount() - 1;
        // Looks the column up by its caption, so the test does not depend on the order of the
        // columns. An unknown caption gives an invalid QVariant, which fails the comparisons
        // below.
        const auto footerUnder = [&sheet, footer](const QString &caption) {
            for (int column = 0; column < sheet->rows.at(0).size(); ++column) {
                if (sheet->text(0, column) == caption)
                    return sheet->cell(footer, column);
            }
            return QVariant();
        };
        // The type is checked by itself because QVariant compares numbers across types: an integer
        // 198 would also equal 198.0.
        QCOMPARE(footerUnder(QStringLiteral("TOPLAM")).typeId(), QMetaType::Double);
        QCOMPARE(footerUnder(QStringLiteral("TOPLAM")), QVariant(198.0));
        QCOMPARE(footerUnder(QStringLiteral("NAKİT")), QVariant(105.0));
        // This footer carries a word next to its number, so it stays a text in the sheet.
        QCOMPARE(footerUnder(QStringLiteral("KİŞİ")), QVariant(QStringLiteral("5 Kişi")));
    }

    // The product summary: today's rows when it opens, the group choice
    // narrows them and totals them at once, the Word file in the program
    // folder.
    void productSummary()
    {
        testsupport::MessageCatcher catcher;
        genelrapor *report = genelrapor::open();
        QVERIFY(report);
        QCOMPARE(report->period->firstDate(), QDate::currentDate());
        report->period->setDates(kFirst, kLast);
        emit report->period->changed();
        QTRY_VERIFY(!report->TDBGrid4->model()->isLoading());
        QCOMPARE(report->TDBGrid4->model()->rowCount(), 7);
        report->grubu->setCurrentIndex(report->grubu->findText(QStringLiteral("MEYVE")));
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex.
        // The screen narrows its rows on that signal, so the test sends it itself.
        emit report->grubu->activated(report->grubu->currentIndex());
        // rows() counts what the group leaves, 3 of the model's 7, and the footer follows the same
        // rows.
        QCOMPARE(report->TDBGrid4->rows()->rowCount(), 3);
        QCOMPARE(report->TDBGrid4->rows()->footerText(reports::productsummary::ProductColumn),
                 QStringLiteral("Adet : 3"));
        // Unlike the two Excel exports, which go to the Desktop, this file is written into the
        // program folder and looked for there.
        key(report, QStringLiteral("vkCommand1"))->click();
        QCOMPARE(catcher.lastText(), reports::productsummary::kWordExported);
        QVERIFY(QFile::exists(platform::programFolder().filePath(QStringLiteral("Çok satılanlar.doc"))));
        report->period->setDates(kLast.addDays(5), kLast.addDays(5));
        emit report->period->changed();
        QTRY_VERIFY(!report->TDBGrid4->model()->isLoading());
        key(report, QStringLiteral("yazdir"))->click();
        QCOMPARE(catcher.lastText(), reports::productsummary::kEmptyList);
    }

    // The audit report: every filter box narrows the rows read, and the
    // totals follow.
    void auditReport()
    {
        supheliraporlar *report = supheliraporlar::open();
        QVERIFY(report);
        showFixtureDays(report->period);
        // No wait is needed: the rows are there as soon as the signal returns. The label counts 5
        // operations while the list has 6 rows, so the two are not the same count.
        QCOMPARE(report->ListView1->rows()->rowCount(), 6);
        QCOMPARE(report->toplamstok->text(), QStringLiteral(" Toplam 5 işlemde 4 Adet ürün işlem gördü "));
        testsupport::typeText(report->kodu_txt, QStringLiteral("0001"));
        QCOMPARE(report->ListView1->rows()->rowCount(), 2);
        // Emptied before the next box is used, since the filters work together and would narrow
        // each other.
        report->kodu_txt->clear();
        report->odemesi->setCurrentIndex(report->odemesi->findText(QStringLiteral("Satış iptali")));
        QCOMPARE(report->ListView1->rows()->rowCount(), 1);
        QCOMPARE(report->toplammaliyet->text(), QStringLiteral(" Toplam şüpheli işlem : 20,00  T.L."));
        // Comes on top of the payment kind still chosen. Nothing is left to add up, and the label
        // then uses another sentence, with its own spacing around the 0.
        testsupport::typeText(report->fisno, QStringLiteral("9"));
        QCOMPARE(report->toplammaliyet->text(), QStringLiteral(" Toplam  0   T.L. şüpheli işlem yaptınız"));
    }

    // Stock in-and-out: the status on "HESAPLA", kept when the days change.
    void stockInAndOut()
    {
        raporgirrcik *report = raporgirrcik::open();
        QVERIFY(report);
        // The one report here that opens on the last thirty days instead of today.
        QCOMPARE(report->period->firstDate(), QDate::currentDate().addDays(-30));
        showFixtureDays(report->period);
        QCOMPARE(report->TDBGrid1->model()->rowCount(), 7);
        QCOMPARE(report->TDBGrid2->model()->rowCount(), 5);
        // The status is worked out only on this button, and the label beside it gives the number
        // of its rows.
        key(report, QStringLiteral("vkCommand1"))->click();
        QCOMPARE(report->satisekrani1->model()->rowCount(), 8);
        QCOMPARE(report->sayine->text(), QStringLiteral("8"));
        // The two lists follow the new days at once and become empty, while the status keeps its 8
        // rows from the last calculation until the button is pressed again.
        report->period->setDates(kLast.addDays(5), kLast.addDays(5));
        emit report->period->changed();
        QCOMPARE(report->TDBGrid1->model()->rowCount(), 0);
        QCOMPARE(report->satisekrani1->model()->rowCount(), 8);
    }

    // "KASA ÖZET" opens on today's payment kinds; a range between two dates
    // and a user narrow them at "  GÖSTER"; a limit or a kind picked changes
    // nothing until then; a report type picked runs at once.
    void chartScreenRankings()
    {
        signInForCharts();
        raporgrafik *screen = raporgrafik::open(raporgrafik::Preset::CashSummary);
        QVERIFY(screen);
        // The box's index is compared with the enum's value, so the entries of the box and the
        // values of ReportType have to stay in the same order.
        QCOMPARE(screen->grafikraporturu->currentIndex(), int(reports::charts::ReportType::PaymentKinds));
        QCOMPARE(screen->period->range(), reports::charts::kToday);
        QVERIFY(!screen->period->grafiktakvimframsei->isVisible());
        // The fixture has no sales today, so the screen opens with an empty list and no bars.
        QCOMPARE(screen->grafikdata->model()->rowCount(), 0);
        QCOMPARE(bars(screen), QString());
        QCOMPARE(screen->windowTitle(), QStringLiteral("RAPOR"));

        // Index and signal together stand for a user's choice. They only bring up the frame with
        // the two dates; the range counts once it is confirmed there.
        screen->period->grafikzamanaralik->setCurrentIndex(reports::charts::kBetweenDates);
        emit screen->period->grafikzamanaralik->activated(reports::charts::kBetweenDates);
        QVERIFY(screen->period->grafiktakvimframsei->isVisible());
        chooseBetween(screen->period, kFirst, kLast);
        QVERIFY(!screen->period->grafiktakvimframsei->isVisible());
        // A user is picked, but the list stays empty until the button below is pressed.
        screen->grub->setCurrentIndex(screen->grub->findText(QStringLiteral("AYŞE")));
        QCOMPARE(screen->grafikdata->model()->rowCount(), 0);
        key(screen, QStringLiteral("grafikraporgoster"))->click();
        // Ordered by amount, largest first. The return counts against the sales: 40 + 35 + 15 - 10
        // gives the total of 80,00.
        QCOMPARE(listed(screen->grafikdata), QStringLiteral("VERESİYE 40,00|PEŞİN 35,00|MULTINET 15,00|İADE -10,00"));
        QCOMPARE(screen->toplami->text(), QStringLiteral("Toplam 80,00"));
        QCOMPARE(bars(screen), QStringLiteral("40|35|15|-10"));
        QCOMPARE(screen->ucChartBar1->look().LabelsFormats, QStringLiteral("{V} TL"));
        QCOMPARE(screen->windowTitle(), QStringLiteral("VORLAK YAZILIM BİLİŞİM TEKNOLOJİLERİ"));

        // Picking a report type differs from the other boxes: it runs the report straight away,
        // without the button.
        screen->grafikraporturu->setCurrentIndex(int(reports::charts::ReportType::BestSelling));
        emit screen->grafikraporturu->activated(int(reports::charts::ReportType::BestSelling));
        QCOMPARE(screen->grafikdata->model()->rowCount(), 7);
        QCOMPARE(screen->grafikdata->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ÜRÜN ADI"));
        // The list holds all 7 products, but the chart stops at the limit chosen in its box, here
        // five bars.
        QCOMPARE(bars(screen), QStringLiteral("5|4|1|1|1"));
        // Pieces sold are counted, not priced.
        QCOMPARE(screen->ucChartBar1->look().LabelsFormats, QStringLiteral("{V} ADET"));
        // Lifting the limit leaves the five bars standing until the next run. After it there are
        // seven, and 5 + 4 + 1 + 1 + 1 + 1 + 1 makes the 14,00 of the total.
        screen->grafiksurunsatisi->setCurrentIndex(screen->grafiksurunsatisi->findText(QStringLiteral("TÜMÜ")));
        QCOMPARE(bars(screen), QStringLiteral("5|4|1|1|1"));
        key(screen, QStringLiteral("grafikraporgoster"))->click();
        QCOMPARE(bars(screen), QStringLiteral("5|4|1|1|1|1|1"));
        QCOMPARE(screen->toplami->text(), QStringLiteral("Toplam 14,00"));
    }

    // "YILLIK ANALİZ" and "AYLIK ANALİZ": the months of the year and the
    // days of the month in their boxes and as bars; a month picked empties
    // days 29 to 31 before its run.
    void chartScreenSeries()
    {
        signInForCharts();
        raporgrafik *screen = raporgrafik::open(raporgrafik::Preset::Yearly);
        QVERIFY(screen);
        QCOMPARE(screen->grafikraporturu->currentIndex(), int(reports::charts::ReportType::MonthlySales));
        screen->buyil->setCurrentText(QStringLiteral("2026"));
        key(screen, QStringLiteral("grafikraporgoster"))->click();
        QVERIFY(screen->ayframesi->isVisible());
        QVERIFY(!screen->gunframesi->isVisible());
        // The boxes count from 0, so index 2 is March. A month without sales keeps its box empty,
        // yet has a bar of 0 in the chart, which therefore always shows twelve here.
        QCOMPARE(screen->aylar[2]->text(), QStringLiteral("308,00"));
        QCOMPARE(screen->aylar[3]->text(), QString());
        QCOMPARE(screen->toplami->text(), QStringLiteral("Toplam 308,00"));
        QCOMPARE(bars(screen), QStringLiteral("0|0|308|0|0|0|0|0|0|0|0|0"));
        QCOMPARE(screen->ucChartBar1->look().LabelsFormats, QStringLiteral("{V} TL"));

        // A second open with another preset switches the window that is already there instead of
        // making a new one.
        QCOMPARE(raporgrafik::open(raporgrafik::Preset::Monthly), screen);
        screen->buyil2->setCurrentText(QStringLiteral("2026"));
        // The number shown is the index plus one, with two digits: index 2 gives "03".
        screen->ay->setCurrentIndex(2);
        QCOMPARE(screen->buay->text(), QStringLiteral("03"));
        key(screen, QStringLiteral("grafikraporgoster"))->click();
        QVERIFY(screen->gunframesi->isVisible());
        // Index 8 is the ninth day. The days of March add up to the same 308,00 that the yearly
        // run showed for that month.
        QCOMPARE(screen->gunler[8]->text(), QStringLiteral("138,00"));
        QCOMPARE(screen->ucChartBar1->series().value(0).values.size(), 31);
        QCOMPARE(screen->toplami->text(), QStringLiteral("Toplam 308,00"));
        // Puts a figure into the box of day 31, which February does not have, so that it can be
        // seen to disappear.
        screen->gunler[30]->setText(QStringLiteral("77"));
        screen->ay->setCurrentIndex(1);
        emit screen->ay->activated(1);
        QCOMPARE(screen->buay->text(), QStringLiteral("02"));
        // Already empty before the run. Otherwise a figure left from a longer month would stand on
        // a day that the chosen month lacks.
        QCOMPARE(screen->gunler[30]->text(), QString());
        // February has no sales, so the run must also clear what March left in the other boxes.
        key(screen, QStringLiteral("grafikraporgoster"))->click();
        QCOMPARE(screen->gunler[8]->text(), QString());
        QCOMPARE(screen->toplami->text(), QStringLiteral("Toplam 0,00"));
    }

    // A detail report fills the viewer in front and empties the screen's
    // own chart, the last report's labels too; the viewer's chart is drawn
    // once a kind is picked; the printed table leaves out the price column
    // and the screen keeps it; an empty table says so.
    void chartDetailViewer()
    {
        testsupport::MessageCatcher catcher;
        raporgrafik *screen = raporgrafik::open(raporgrafik::Preset::AsLeft);
        QVERIFY(screen);
        chooseBetween(screen->period, kFirst, kLast);
        // Runs a report with bars first. Without labels on the chart at this point, finding none
        // after the detail report would prove nothing.
        screen->chooseReport(reports::charts::ReportType::PaymentKinds);
        QVERIFY(!screen->ucChartBar1->axisItems().labels.isEmpty());
        screen->chooseReport(reports::charts::ReportType::SaleDetail);
        // The detail report's rows go to this separate window, while the screen's own chart is
        // emptied. The rows arrive in the background, so they are waited for.
        raporgrafikgenel *viewer = screen->viewer();
        QVERIFY(viewer && viewer->isVisible());
        QTRY_COMPARE(viewer->grafikdata->model()->rowCount(), 7);
        QCOMPARE(viewer->grafikdata->model()->text(0, 1), QStringLiteral("KAHVE"));
        QCOMPARE(bars(screen), QString());
        QVERIFY(screen->ucChartBar1->axisItems().labels.isEmpty());
        // The rows are in, but no chart kind has been chosen, so nothing is drawn yet.
        QCOMPARE(viewer->FusionChart1->kind(), ChartKind::None);

        // Choosing the kind alone does not redraw; the button runs the report again, and entry 2
        // then gives the 3D pie.
        screen->grafikturu->setCurrentIndex(2);
        key(screen, QStringLiteral("grafikraporgoster"))->click();
        QTRY_COMPARE(viewer->grafikdata->model()->rowCount(), 7);
        QTRY_COMPARE(viewer->FusionChart1->kind(), ChartKind::Pie3D);
        QVERIFY(viewer->FusionChart1->chartView());
        QCOMPARE(viewer->FusionChart1->message(), QString());

        // The price column is hidden only while the print dialog is up, so it has to be looked at
        // from inside the dialog's answer. Capturing the local by reference works because the
        // click returns only after the dialog has closed.
        bool leftOut = false;
        whenDialogShows([&leftOut, viewer](QDialog *dialog) {
            leftOut = viewer->grafikdata->view()->isColumnHidden(3);
            dialog->reject();
        });
        key(viewer, QStringLiteral("tabloyazdir"))->click();
        QVERIFY(leftOut);
        // Turning the dialog down must bring the column back as well, not just a finished print.
        QVERIFY(!viewer->grafikdata->view()->isColumnHidden(3));

        // Without rows the same button shows a message and opens no dialog, so no answer is queued
        // here.
        screen->period->setDates(kLast.addDays(5), kLast.addDays(5));
        screen->chooseReport(reports::charts::ReportType::PurchaseDetail);
        QTRY_VERIFY(!viewer->grafikdata->model()->isLoading());
        QCOMPARE(viewer->grafikdata->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("TUTAR"));
        key(viewer, QStringLiteral("tabloyazdir"))->click();
        QCOMPARE(catcher.lastText(), QStringLiteral("Ekranda kayıt yok"));
    }

    // The receipt report's chart: the monthly sales on its own days.
    void receiptReportOpensTheMonthlyChart()
    {
        raporlarrestarant *report = raporlarrestarant::open();
        showFixtureDays(report->period);
        // The button has the same name as the one that runs a report on the chart screen, but here
        // it belongs to the receipt report and opens that screen.
        key(report, QStringLiteral("grafikraporgoster"))->click();
        raporgrafik *screen = testsupport::shownWindow<raporgrafik>();
        QVERIFY(screen);
        QCOMPARE(screen->grafikraporturu->currentIndex(), int(reports::charts::ReportType::MonthlySales));
        // The days come across as a confirmed range, so the frame for choosing them stays closed.
        QCOMPARE(screen->period->range(), reports::charts::kBetweenDates);
        QCOMPARE(screen->period->firstDate(), kFirst);
        QCOMPARE(screen->period->lastDate(), kLast);
        QVERIFY(!screen->period->grafiktakvimframsei->isVisible());
    }

    // Staff performance: today's sellers when it opens ("VERİ YOK" without
    // any), the range between two dates on "  TAMAM", then one seller's
    // months.
    void staffPerformanceScreen()
    {
        signInForCharts();
        garsonperfonmansi *screen = garsonperfonmansi::open();
        QVERIFY(screen);
        QCOMPARE(screen->period->range(), reports::charts::kToday);
        QCOMPARE(screen->grafikdata->model()->rowCount(), 0);
        // No seller has sales today, so the notice for missing data is shown. The year box belongs
        // to the second kind of report and is hidden for now.
        QVERIFY(screen->verivarmi->isVisible());
        QVERIFY(!screen->buyil->isVisible());

        screen->period->grafikzamanaralik->setCurrentIndex(reports::charts::kBetweenDates);
        emit screen->period->grafikzamanaralik->activated(reports::charts::kBetweenDates);
        // Choosing the kind of period reads nothing yet; the list fills when the two dates are
        // confirmed.
        QCOMPARE(screen->grafikdata->model()->rowCount(), 0);
        chooseBetween(screen->period, kFirst, kLast);
        // One seller a row, ordered by the amount in the second column, largest first.
        QCOMPARE(listed(screen->grafikdata), QStringLiteral("MEHMET 83 30|AYŞE 80 19|AYŞEGÜL 40 9"));
        QVERIFY(!screen->verivarmi->isVisible());
        QCOMPARE(screen->FusionChart1->kind(), ChartKind::Column3D);
        // The chart's own menu on a right click over it.
        QCOMPARE(testsupport::rightClickMenu(screen->FusionChart1->chartView()->viewport()),
                 QStringList{QStringLiteral("YAZDIR")});

        screen->grafikraporturu->setCurrentIndex(1);
        emit screen->grafikraporturu->activated(1);
        // Switching to the second report picks entry 1 of the sellers by itself, so there is a
        // seller to show before the user chooses.
        QCOMPARE(screen->satisiyapan->currentIndex(), 1);
        QVERIFY(screen->buyil->isVisible());
        screen->buyil->setCurrentText(QStringLiteral("2026"));
        // findText looks for the exact text by default, so AYŞE does not land on AYŞEGÜL.
        screen->satisiyapan->setCurrentIndex(screen->satisiyapan->findText(QStringLiteral("AYŞE")));
        emit screen->satisiyapan->activated(screen->satisiyapan->currentIndex());
        QVERIFY(screen->ayframesi->isVisible());
        QCOMPARE(screen->aylar[2]->text(), QStringLiteral("190,00"));
        QCOMPARE(screen->aylar[21]->text(), QStringLiteral("46,00"));
        QCOMPARE(screen->aylar[0]->text(), QString());
    }

    // One picture of each chart type, to look at (DALVEX_SCREENSHOTS=1).
    void chartPictures()
    {
        // The pictures are for the eye and prove nothing by themselves, so a normal run skips
        // them.
        if (!testsupport::screenshotsWanted())
            QSKIP("pictures only with DALVEX_SCREENSHOTS=1");
        signInForCharts();
        raporgrafik *screen = raporgrafik::open(raporgrafik::Preset::AsLeft);
        // Range, limit, year and month are all set before the loop, since each report type draws
        // on a different part of them and the settings stay for every run.
        chooseBetween(screen->period, kFirst, kLast);
        screen->grafiksurunsatisi->setCurrentIndex(10);
        screen->buyil->setCurrentText(QStringLiteral("2026"));
        screen->buyil2->setCurrentText(QStringLiteral("2026"));
        screen->ay->setCurrentIndex(2);
        // Takes the numbers 0 to 10 as report types; a type added to the enum needs a higher bound
        // here.
        for (int type = 0; type < 11; ++type) {
            const auto report = reports::charts::ReportType(type);
            // Goes round the first five chart kinds, so type 7 is drawn with kind 2.
            screen->grafikturu->setCurrentIndex(type % 5);
            screen->chooseReport(report);
            QWidget *pictured = screen;
            // Detail reports show their rows in the viewer, so that window is pictured, and only
            // after its rows are in.
            if (reports::charts::targetOf(report) == reports::charts::Target::Viewer) {
                QTRY_VERIFY(!screen->viewer()->grafikdata->model()->isLoading());
                pictured = screen->viewer();
            }
            QTest::qWait(100);  // laid out and painted
            QVERIFY(testsupport::saveScreenshot(pictured, QStringLiteral("chart-type-%1").arg(type)));
        }
        garsonperfonmansi *staff = garsonperfonmansi::open();
        chooseBetween(staff->period, kFirst, kLast);
        QTest::qWait(100);
        QVERIFY(testsupport::saveScreenshot(staff, QStringLiteral("staff-sellers")));
        staff->chooseKind(1);
        staff->satisiyapan->setCurrentIndex(staff->satisiyapan->findText(QStringLiteral("AYŞE")));
        staff->buyil->setCurrentText(QStringLiteral("2026"));
        // Setting the boxes from code sends no activated signal, so the screen is told to read
        // again.
        staff->refresh();
        QTest::qWait(100);
        QVERIFY(testsupport::saveScreenshot(staff, QStringLiteral("staff-months")));
    }

    // Each screen fits the till's displays and closes with Escape.
    void screensFitAndCloseWithEscape_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QSize>("size");
        for (const char *name : {"raporlar", "raporlaryeni", "raporlarrestarant", "genelrapor", "supheliraporlar",
                                 "raporgirrcik", "raporozel", "raporgrafik", "raporgrafikgenel", "garsonperfonmansi"}) {
            // Ten screens in two sizes make twenty rows, each named by screen and width, such as
            // "raporlar 1024".
            for (const QSize size : {QSize(1024, 768), QSize(1366, 768)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(size.width())))
                    << QString::fromLatin1(name) << size;
        }
    }

    void screensFitAndCloseWithEscape()
    {
        QFETCH(QString, screen);
        QFETCH(QSize, size);
        // Holds functions and not windows, so that only the screen of the current row is opened.
        // Each name from the data slot needs an entry: an unknown one yields an empty function,
        // and calling that throws.
        const QHash<QString, std::function<QWidget *()>> openers{
            {"raporlar", [] { return raporlar::open(); }},
            {"raporlaryeni", [] { return raporlaryeni::open(); }},
            {"raporlarrestarant", [] { return raporlarrestarant::open(); }},
            {"genelrapor", [] { return genelrapor::open(); }},
            {"supheliraporlar", [] { return supheliraporlar::open(); }},
            {"raporgirrcik", [] { return raporgirrcik::open(); }},
            {"raporozel", [] { return raporozel::openWith(nullptr, kFirst, kLast); }},
            // The daily boxes are the largest shape of the chart screen.
            {"raporgrafik", [] {
                 signInForCharts();
                 return raporgrafik::open(raporgrafik::Preset::Monthly);
             }},
            {"raporgrafikgenel", []() -> QWidget * {
                 // The viewer is reached through the chart screen, by running a report that is
                 // shown there. That screen stays open behind it while the viewer is tested.
                 raporgrafik *screen = raporgrafik::open(raporgrafik::Preset::AsLeft);
                 screen->chooseReport(reports::charts::ReportType::ProductList);
                 return screen->viewer();
             }},
            {"garsonperfonmansi", []() -> QWidget * {
                 signInForCharts();
                 garsonperfonmansi *screen = garsonperfonmansi::open();
                 // The second kind of report shows the month boxes, which also have to fit.
                 screen->chooseKind(1);
                 screen->refresh();
                 return screen;
             }}};
        // A guarded pointer, because the last check waits for the window to be destroyed by the
        // key.
        QPointer<QWidget> window = openers.value(screen)();
        QVERIFY(window);
        // Footers written once the rows are in take their room at the next layout.
        QStringList unfitted;
        // The list is measured again at every try and kept outside the macro, so the failure text
        // names the controls that did not fit at the last try.
        QTRY_VERIFY2_WITH_TIMEOUT((unfitted = testsupport::unfittedControls(window, size)).isEmpty(),
                                  qPrintable(unfitted.join(QStringLiteral("; "))), 5000);
        QVERIFY(testsupport::saveScreenshot(window, QStringLiteral("%1-%2").arg(screen).arg(size.width())));
        // The key goes to the widget that has the focus, so the window has to be active first; the
        // window itself takes it when nothing in it is focused.
        QVERIFY(QTest::qWaitForWindowActive(window));
        escapeclose::install();  // as the program does
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.data(), Qt::Key_Escape);
        QTRY_VERIFY(!window);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_reportscreens)
#include "tst_reportscreens.moc"
