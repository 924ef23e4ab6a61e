// With the print server out of reach, every way the program prints says
// what did not print and that the server cannot be reached, and what was
// being sold or held stays saved: a server that is down, and one that takes
// every connection and never answers, which must not hold the till. Run by
// ctest with CUPS_SERVER at a closed port, through the print system's own
// printer. A server that answers and then stalls inside the job: the job
// fails within its bound.

#include "accounts/ui/musterihareketler2.h"
#include "cash/dayend/ui/kasaraporuyeni2.h"
#include "checkout/checkoutfixture.h"
#include "checkout/receiptprint.h"
#include "checkout/saleposting.h"
#include "orders/ui/heldsalesframe.h"
#include "checkout/ui/satisduzenleme.h"
#include "core/grid/ui/gridprintdialog.h"
#include "core/grid/ui/listgrid.h"
#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "core/ui/screens.h"
#include "orders/kitchen.h"
#include "orders/orderprints.h"
#include "orders/tablemap.h"
#include "orders/tableorders.h"
#include "platform/report/ui/systemprinter.h"
#include "pricing/labels.h"
#include "printing/printjob.h"
#include "core/charts/fusionchart.h"
#include "reports/ui/garsonperfonmansi.h"
#include "reports/ui/raporgrafik.h"
#include "reports/ui/raporgrafikgenel.h"
#include "support/shopday.h"
#include "products/productrecord.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cups/cups.h>

#include <functional>

using checkoutfixture::addProduct;
using checkoutfixture::rows;

namespace {

const QString kClosedPort = QStringLiteral("127.0.0.1:9");

// Passes every connection through to the real print server, but of what the
// program sends only the first few KB: a job's pages are swallowed and the
// server waits for the rest of the job as long as the program waits for its
// answer. It runs on a thread of its own, as a server would, whatever the
// program's screen thread does.
class StallingProxy : public QTcpServer {
public:
    static constexpr qint64 kPassedBytes = 8 * 1024;

    ~StallingProxy() override
    {
        m_thread.quit();
        m_thread.wait();
    }

    // The port it listens on; 0 when it could not listen.
    quint16 start(const QString &server)
    {
        const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
        m_host = server.left(colon);
        m_port = server.mid(colon + 1).toUShort();
        m_thread.start();
        moveToThread(&m_thread);
        quint16 listening = 0;
        QMetaObject::invokeMethod(
            this, [this, &listening] { listening = listen(QHostAddress::LocalHost) ? serverPort() : 0; },
            Qt::BlockingQueuedConnection);
        return listening;
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *program = new QTcpSocket(this);
        program->setSocketDescriptor(descriptor);
        auto *server = new QTcpSocket(program);
        auto passed = std::make_shared<qint64>(0);
        QObject::connect(program, &QTcpSocket::readyRead, program, [program, server, passed] {
            const QByteArray bytes = program->readAll();
            const qint64 room = qMax<qint64>(0, kPassedBytes - *passed);
            server->write(bytes.left(room));
            *passed += bytes.size();
        });
        QObject::connect(server, &QTcpSocket::readyRead, program, [program, server] { program->write(server->readAll()); });
        QObject::connect(program, &QTcpSocket::disconnected, program, &QObject::deleteLater);
        server->connectToHost(m_host, m_port);
        server->waitForConnected(1000);
    }

private:
    QThread m_thread;
    QString m_host;
    quint16 m_port = 0;
};

// What a print dialog of the program showed while the print server was
// away: the line under its preview and the message of its print button.
struct DialogSaid {
    QString status;
    QString message;
};

// Opens a print dialog by `open` and presses its print button once it shows.
DialogSaid pressPrintInDialog(const std::function<void()> &open)
{
    DialogSaid said;
    testsupport::MessageCatcher messages;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<grid::ui::GridPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        said.status = dialog->findChild<QLabel *>(QStringLiteral("yazicidurumu"))->text();
        dialog->findChild<QPushButton *>(QStringLiteral("yazdir"))->click();
        dialog->reject();
    });
    poll.start(10);
    open();
    said.message = messages.lastText();
    return said;
}

}  // namespace

class tst_printserverdown : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // A print server that takes every connection and never says a word.
    QTcpServer m_silentServer;
    // The test print server of the environment, if any.
    QString m_realServer = qEnvironmentVariable("CUPS_SERVER");

    int post()
    {
        checkout::PostingRequest request;
        request.lines = {checkoutfixture::saleLine("111", "ELMA", 2, 1000)};
        request.totals.lineSum = Money::fromKurus(2000);
        request.totals.net = request.totals.lineSum;
        request.userName = QStringLiteral("AYŞE");
        request.at = QDateTime::currentDateTime();
        return checkout::SalePosting(connection::Db()).write(request).sale.receiptNumber;
    }

    static void verifySaysUnreachable(const QString &message, const QString &what)
    {
        QVERIFY2(message.startsWith(what + QStringLiteral(" yazdırılamadı: ")) && message.contains(report::why::serverUnreachable()),
                 qPrintable(message));
    }

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("server down") << false;
        QTest::newRow("server silent") << true;
    }

    void initTestCase()
    {
        if (qEnvironmentVariable("DALVEX_TEST_CLOSED_PRINT_PORT") != kClosedPort)
            QSKIP("run by ctest, which names the closed port");
        QVERIFY(m_silentServer.listen(QHostAddress::LocalHost));
        report::installPrinter(std::make_unique<report::ui::SystemPrinter>());
    }

    void init()
    {
        QFETCH_GLOBAL(bool, silent);
        const QString server = silent ? QStringLiteral("127.0.0.1:%1").arg(m_silentServer.serverPort()) : kClosedPort;
        qputenv("CUPS_SERVER", server.toUtf8());
        // The print library reads the server again.
        cupsSetServer(nullptr);
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        QVERIFY(addProduct({.barcode = "111", .name = "ELMA", .price1 = 10, .stock = 50}));
        testsupport::signInUser({1, 2, 3, 4, 10}, signin::Role::Manager, QStringLiteral("AYŞE"));
    }

    void cleanup()
    {
        tearDownSales();
        testsupport::deleteWindows();
    }

    void cleanupTestCase() { report::installPrinter(nullptr); }

    // A job the print server stalls on, of each print kind: a failure within
    // the bound (else the watchdog ends the test); a kitchen's lines stay
    // marked, since the ticket may have reached it.
    void aStalledJobFailsWithinItsBound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("kitchen ticket") << "kitchen ticket";
        QTest::newRow("receipt") << "receipt";
        QTest::newRow("label") << "label";
    }
    void aStalledJobFailsWithinItsBound()
    {
        QFETCH_GLOBAL(bool, silent);
        if (!silent)
            QSKIP("the print server is the stalling one here, once");
        DALVEX_REQUIRE_SERVICE(!m_realServer.isEmpty() && m_realServer != kClosedPort,
                               QStringLiteral("CUPS (CUPS_SERVER)"));
        QFETCH(QString, kind);
        StallingProxy proxy;
        const quint16 port = proxy.start(m_realServer);
        QVERIFY(port > 0);
        qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(port).toUtf8());
        cupsSetServer(nullptr);
        const QString unconfirmed = report::why::unconfirmed(kind == "kitchen ticket" ? QStringLiteral("mutfak1")
                                                             : kind == "receipt"      ? report::kReceiptQueue
                                                                                      : report::kLabelQueue);
        if (kind == "kitchen ticket") {
            ayarmodul::WriteSetting(settings::section::Ayar, settings::key::KitchenPrinter(1), QStringLiteral("mutfak1"),
                                    ayarmodul::SettingsFile());
            orders::tablemap::TableRead freeTable;
            freeTable.onlyWaiter = QStringLiteral("ALİ");
            orders::tablemap::loadTable(sale(), 3, freeTable);
            checkout::SaleLine line = checkoutfixture::saleLine("111", "ELMA", 1, 1000);
            line.preparation = QStringLiteral("MUTFAK 1");
            sale().appendLine(line);
            sale().RecalculateTotals();
            QSqlDatabase database = connection::Db();
            const orders::SendAnswer sent =
                orders::sendOrder(database, orders::orderSaveOf(sale(), QDateTime::currentDateTime()));
            const QString message = sent.result().message();
            QVERIFY2(sent.save.result.ok() && message.contains(unconfirmed) && message.contains("yazdırılmış olabilir"),
                     qPrintable(message));
            const QList<QVariantList> marked = rows("SELECT urun, durum FROM masalar");
            QCOMPARE(marked.size(), 1);
            QVERIFY2(orders::kitchen::KitchenMark::of(marked[0][1].toString()).value_or(orders::kitchen::KitchenMark(0)).unconfirmed(),
                     qPrintable(marked[0][1].toString()));
            QString error;
            const std::optional<QList<orders::kitchen::LeftSend>> left = orders::kitchen::leftSends(database, &error);
            QVERIFY2(left && left->size() == 1 && left->first().lines.first().name == "ELMA", qPrintable(error));
            // The waiter is asked in the words of what happened.
            const QString asked = orders::kitchen::leftSendQuestion(left->first());
            QVERIFY2(asked.contains("yazıcı sunucusu mutfak fişini aldı ama yazdırıldığını onaylamadı"), qPrintable(asked));
        } else if (kind == "receipt") {
            checkout::ReceiptPrinter printer;
            QSignalSpy failed(&printer, &checkout::ReceiptPrinter::failed);
            QSignalSpy finished(&printer, &checkout::ReceiptPrinter::finished);
            checkout::PostedSale posted;
            posted.receiptNumber = post();
            posted.postedAt = QDateTime::currentDateTime();
            posted.lines = {checkoutfixture::saleLine("111", "ELMA", 2, 1000)};
            printer.printReceipt(posted);
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
            QCOMPARE(failed.count(), 1);
            QVERIFY2(failed.first().first().toString().contains(unconfirmed), qPrintable(failed.first().first().toString()));
        } else {
            const std::optional<products::Product> product = products::findByBarcode(connection::Db(), "111");
            QVERIFY(product);
            QSignalSpy finished(&printing::labelQueue(), &printing::LabelQueue::finished);
            printing::LabelJob job = pricing::labels::productJob(products::ListLabel::Barcode, product->ulke);
            job.labels = {pricing::labels::productLabel(products::ListLabel::Barcode, *product, QStringLiteral("DÜKKAN"))};
            job.footer = pricing::labels::footer(QStringLiteral("DÜKKAN"));
            printing::labelQueue().add(job, 0);
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
            QCOMPARE(finished.first().at(1).value<report::PrintOutcome>(), report::PrintOutcome::Unconfirmed);
            QCOMPARE(finished.first().at(2).toString(), unconfirmed);
        }
    }

    // The posted sale's receipt.
    void receipt()
    {
        const int number = post();
        checkout::ReceiptPrinter printer;
        QSignalSpy failed(&printer, &checkout::ReceiptPrinter::failed);
        QSignalSpy finished(&printer, &checkout::ReceiptPrinter::finished);
        checkout::PostedSale sale;
        sale.receiptNumber = number;
        sale.postedAt = QDateTime::currentDateTime();
        sale.lines = {checkoutfixture::saleLine("111", "ELMA", 2, 1000)};
        printer.printReceipt(sale);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(failed.count(), 1);
        const QString message = failed.first().first().toString();
        verifySaysUnreachable(message, QStringLiteral("Fiş"));
        QVERIFY(message.endsWith(QStringLiteral("Satış kaydedildi.")));
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno WHERE fisno = ?", {number}).value(0).value(0).toInt(), 1);
    }

    // A table's kitchen ticket: the kitchen is named, and its line waits for
    // the next send.
    void kitchenTicket()
    {
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::KitchenPrinter(1), QStringLiteral("mutfak1"),
                                ayarmodul::SettingsFile());
        orders::tablemap::loadTable(sale(), 3, {{}, {}, QStringLiteral("ALİ")});
        checkout::SaleLine line = checkoutfixture::saleLine("111", "ELMA", 1, 1000);
        line.preparation = QStringLiteral("MUTFAK 1");
        sale().appendLine(line);
        sale().RecalculateTotals();
        QSqlDatabase database = connection::Db();
        const orders::SendAnswer sent = orders::sendOrder(database, orders::orderSaveOf(sale(), QDateTime::currentDateTime()));
        const QString message = sent.result().message();
        QVERIFY2(sent.save.result.ok() && message.startsWith(QStringLiteral("MUTFAK 1 siparişi yazdırılamadı (mutfak1): "))
                     && message.contains(report::why::serverUnreachable()),
                 qPrintable(message));
        QCOMPARE(rows("SELECT urun, durum FROM masalar"), (QList<QVariantList>{{"ELMA", "HAZIRLANIYOR"}}));
    }

    // MENÜ → SON SATIŞLAR: the reprint and the invoice's preview.
    void reprintAndInvoice()
    {
        const int number = post();
        testsupport::MessageCatcher messages;
        satisduzenleme::open(screen());
        satisduzenleme *shown = testsupport::shownWindow<satisduzenleme>();
        QVERIFY(shown);
        shown->yazdir->click();
        QTRY_COMPARE(messages.messages.size(), 1);
        verifySaysUnreachable(messages.lastText(), QStringLiteral("Fiş"));

        shown->kaydetyazarkasa->click();
        shown->CandyButton1->click();
        QWidget *preview = testsupport::shownWindow(QStringLiteral("faturaonizleme"));
        QVERIFY(preview);
        preview->findChild<QPushButton *>(QStringLiteral("yazdir"))->click();
        QCOMPARE(messages.messages.size(), 2);
        verifySaysUnreachable(messages.lastText(), QStringLiteral("FATURA"));
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno WHERE fisno = ?", {number}).value(0).value(0).toInt(), 1);
    }

    // "SATIŞI BEKLET VE YAZDIR": the sale is held, its slip is not printed.
    void heldSaleSlip()
    {
        sale().appendLine(checkoutfixture::saleLine("111", "ELMA", 2, 1000));
        sale().RecalculateTotals();
        testsupport::MessageCatcher messages;
        auto *frame = screen().findChild<orders::ui::HeldSalesFrame *>(QStringLiteral("bekletmeframe"));
        QVERIFY(frame);
        frame->open();
        frame->bekletmeyapyaz->click();
        QTRY_COMPARE(messages.messages.size(), 1);
        verifySaysUnreachable(messages.lastText(), QStringLiteral("Bekletme fişi"));
        QVERIFY(messages.lastText().endsWith(QStringLiteral("Satış bekletildi.")));
        QCOMPARE(rows("SELECT COUNT(*) FROM bekleyengenel").value(0).value(0).toInt(), 1);
    }

    // A label job, on its queue and through the print dialog alike.
    void labels()
    {
        const std::optional<products::Product> product = products::findByBarcode(connection::Db(), "111");
        QVERIFY(product);
        QSignalSpy finished(&printing::labelQueue(), &printing::LabelQueue::finished);
        for (const products::ListLabel kind : {products::ListLabel::Barcode, products::ListLabel::MiniPoster}) {
            printing::LabelJob job = pricing::labels::productJob(kind, product->ulke);
            job.labels = {pricing::labels::productLabel(kind, *product, QStringLiteral("DÜKKAN"))};
            job.footer = pricing::labels::footer(QStringLiteral("DÜKKAN"));
            printing::labelQueue().add(job, 0);
        }
        QTRY_COMPARE(finished.count(), 2);
        for (const QList<QVariant> &ended : finished) {
            QCOMPARE(ended.at(1).value<report::PrintOutcome>(), report::PrintOutcome::PrinterMissing);
            QCOMPARE(ended.at(2).toString(), report::why::serverUnreachable());
        }
    }

    // "YAZDIR" of the staff performance and "GRAFİK YAZDIR" of the chart
    // viewer: the chart is not printed, said under its caption.
    void charts()
    {
        QString error;
        QVERIFY2(shopday::fill(connection::Db(), &error), qPrintable(error));
        testsupport::MessageCatcher messages;
        garsonperfonmansi *staff = garsonperfonmansi::open();
        QVERIFY(staff);
        testsupport::click(staff, QStringLiteral("raporyazdir"));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.last().title, QStringLiteral("EN ÇOK SATIŞ YAPAN PERSONEL"));
        verifySaysUnreachable(messages.lastText(), QStringLiteral("EN ÇOK SATIŞ YAPAN PERSONEL"));

        raporgrafik *charts = raporgrafik::open(raporgrafik::Preset::AsLeft);
        QVERIFY(charts);
        charts->grafikturu->setCurrentIndex(0);
        charts->chooseReport(reports::charts::ReportType::ProductList);
        QTRY_VERIFY(charts->viewer()->FusionChart1->kind() != ChartKind::None);
        testsupport::click(charts->viewer(), QStringLiteral("raporyazdir"));
        QCOMPARE(messages.messages.size(), 2);
        verifySaysUnreachable(messages.lastText(), QStringLiteral("AYRINTILI ÜRÜN LİSTESİ"));
    }

    // The print dialogs: the day-end report, a customer statement, a
    // report's list.
    void printDialogs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("day-end") << "day-end";
        QTest::newRow("statement") << "statement";
        QTest::newRow("report preview") << "report preview";
    }
    void printDialogs()
    {
        QFETCH(QString, path);
        grid::ui::ListGrid list(QStringLiteral("tst_printserverdown.list"),
                                {grid::Column(QStringLiteral("urun"), QStringLiteral("ÜRÜN"), grid::ValueKind::Text, 120)});
        list.setTitle(QStringLiteral("SATIŞ RAPORU"));
        list.model()->setRows({{QStringLiteral("ELMA")}});
        QString what;
        const DialogSaid said = pressPrintInDialog([&] {
            if (path == "day-end") {
                auto &report = *screens::show<kasaraporuyeni2>();
                what = report.windowTitle();
                report.print();
            } else if (path == "statement") {
                musterihareketler2 &statement = musterihareketler2::openFor(1, QStringLiteral("ALİ VELİ"), QStringLiteral("0"));
                what = statement.windowTitle();
                statement.printWithChoice();
            } else {
                what = list.title();
                list.showPrintPreview();
            }
        });
        QCOMPARE(said.status, QStringLiteral("Yazdırılamaz: ") + report::why::serverUnreachable());
        verifySaysUnreachable(said.message, what);
    }
};

QTEST_MAIN(tst_printserverdown)
#include "tst_printserverdown.moc"
