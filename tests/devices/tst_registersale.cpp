// "YAZARKASA" on the sales screen, with the real devices port behind it:
// the sale reaches the register or the outbox and is then posted; a sale
// that did not reach it stays unposted, and one that reached it but was
// not posted is taken back.
#include "checkout/checkoutfixture.h"
#include "checkout/saleposting.h"
#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "devices/registerhandoff.h"
#include "devices/registeroutbox.h"
#include "devices/ui/tilldevices.h"
#include "support/messagecatcher.h"

#include <QDir>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace cr = devices::cashregister;

class tst_registersale : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::MessageCatcher> m_messages;

    settings::Store &store() { return settings::Store::instance(); }

    int count(const QString &table)
    {
        const QList<QVariantList> counted = checkoutfixture::rows("SELECT COUNT(*) FROM " + table);
        return counted.isEmpty() ? -1 : counted[0].value(0).toInt();
    }

    void useModel(cr::Model model) { QVERIFY(store().setPosition(settings::key::CashRegisterModel, int(model))); }

    // ELMA 1,25 at 12,00 and EKMEK 2 at 5,00, VAT 1: 25,00.
    void addLines()
    {
        for (checkout::SaleLine line : {checkoutfixture::saleLine("1", "ELMA", 1.25, 1200),
                                        checkoutfixture::saleLine("2", "EKMEK", 2, 500)}) {
            line.vatRate = "1";
            line.productNo = line.barcode;
            sale().appendLine(line);
        }
        sale().RecalculateTotals();
    }

    QStringList registerFiles()
    {
        return QDir(folder().filePath(cr::kRegisterFolder)).entryList({"*.ftr"}, QDir::Files);
    }

    QList<QVariantList> outboxRows(const QString &sql)
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "outbox_reader");
        database.setDatabaseName(folder().filePath(cr::kTerminalOutboxFile));
        QList<QVariantList> found;
        if (database.open())
            found = testsupport::rows(sql, {}, database);
        database.close();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase("outbox_reader");
        return found;
    }

    void giveMoney(const QString &given)
    {
        child<QFrame>("paraustuframesi")->show();
        child<QLineEdit>("verilen")->setText(given);
    }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        checkout::installDevices(std::make_unique<devices::ui::TillDevices>());
        QVERIFY(store().setText(settings::key::CashRegisterPort, "1"));
        useModel(cr::Model::Perkon);
        m_messages = std::make_unique<testsupport::MessageCatcher>();
        signIn("ŞÜKRÜ", "Personel");
        QVERIFY(!button("kaydetveyazarkasa")->isHidden());
    }

    void cleanup()
    {
        m_messages.reset();
        tearDownSales();
    }

    // The file first, then the posting; the drawer opens for the cash sale
    // the register has.
    void aRegisterFileThenThePosting()
    {
        const QString drawer = installDrawerProgram();
        addLines();
        button("kaydetveyazarkasa")->click();
        QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->lastText()));
        QCOMPARE(count("fisno"), 1);
        QVERIFY(sale().isEmpty());
        const QStringList files = registerFiles();
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.first().endsWith("-N-0.ftr"), qPrintable(files.first()));
        QFile file(QDir(folder().filePath(cr::kRegisterFolder)).filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("ELMA#12.00#1.25#1\r\nEKMEK#5.00#2#1\r\nN25\r\n"));
        QTRY_VERIFY(QFile::exists(drawer));
    }

    // A register folder that cannot be written: the sale stays unposted,
    // the real reason is told and the drawer stays closed. A drawer started
    // by the refused key would have been started before the drawer key's,
    // which is logged apart.
    void aSaleThatDidNotReachTheRegisterIsNotPosted()
    {
        const auto drawerLogging = [this](const QString &name) {
            const QString log = folder().filePath(name + ".log");
            ayarmodul::WriteSetting(settings::section::Ayar, settings::key::CashDrawerProgram,
                                    testsupport::writeArgumentLogger(folder().filePath(name + ".sh"), log),
                                    folder().settingsFile());
            return log;
        };
        const QString refusedLog = drawerLogging("refused");
        QFile blocker(folder().filePath("yazarkasa"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        addLines();
        button("kaydetveyazarkasa")->click();
        QVERIFY2(m_messages->lastText().startsWith("SATIŞ YAZARKASAYA AKTARILAMADI"), qPrintable(m_messages->lastText()));
        QVERIFY2(m_messages->lastText().contains("bir klasör değil: aynı adda bir dosya var"),
                 qPrintable(m_messages->lastText()));
        QCOMPARE(count("fisno"), 0);
        QCOMPARE(sale().lineCount(), 2);

        const QString keyLog = drawerLogging("key");
        button("kasaac")->click();
        QTRY_VERIFY(QFile::exists(keyLog));
        QVERIFY(!QFile::exists(refusedLog));
    }

    // Models without a hand-off post nothing and say so.
    void aModelWithoutHandOff()
    {
        useModel(cr::Model::HuginMikroPlus);
        addLines();
        button("kaydetveyazarkasa")->click();
        QCOMPARE(m_messages->lastText(), cr::kNoHandOffModel);
        QCOMPARE(count("fisno"), 0);
        QCOMPARE(sale().lineCount(), 2);
        QVERIFY(registerFiles().isEmpty());
    }

    // The payment terminal: the outbox rows, the posting, then the bridge
    // with "gonder". A sale whose posting failed leaves the outbox again.
    void thePaymentTerminal()
    {
        useModel(cr::Model::PaymentTerminal);
        const QString log = folder().filePath("bridge.log");
        ayarmodul::WriteSetting("ayar", settings::key::PaymentTerminalProgram,
                                testsupport::writeArgumentLogger(folder().filePath("bridge.sh"), log),
                                folder().settingsFile());
        addLines();
        button("kaydetveyazarkasa")->click();
        QCOMPARE(count("fisno"), 1);
        QCOMPARE(outboxRows("SELECT payment_method, gonderildimi FROM fis"), (QList<QVariantList>{{"CASH", "0"}}));
        QCOMPARE(outboxRows("SELECT sku, Title, price, quantity FROM fisdetayi ORDER BY rowid"),
                 (QList<QVariantList>{{"1", "ELMA", 12.0, 1.25}, {"2", "EKMEK", 5.0, 2.0}}));
        QTRY_COMPARE(testsupport::readTextFile(log).trimmed(), QString("gonder"));

        QVERIFY(QSqlQuery(connection::Db())
                    .exec("CREATE TRIGGER inject BEFORE INSERT ON satislar BEGIN SELECT RAISE(ABORT, 'disk'); END"));
        addLines();
        button("kaydetveyazarkasa")->click();
        QVERIFY(m_messages->lastText().startsWith(checkout::kSaleNotSaved));
        QCOMPARE(sale().lineCount(), 2);
        QCOMPARE(count("fisno"), 1);
        QCOMPARE(outboxRows("SELECT COUNT(*) FROM fis"), (QList<QVariantList>{{1}}));
        QCOMPARE(testsupport::readTextFile(log).count('\n'), 1);
    }

    // The change frame's key checks the money given, closes the frame and
    // hands the sale over.
    void fromTheChangeFrame()
    {
        addLines();
        giveMoney("20");
        button("kaydetveyazarkasa2")->click();
        QCOMPARE(m_messages->lastText(), QString("PARAYI EKSİK ALDINIZ"));
        QVERIFY(registerFiles().isEmpty());
        giveMoney("30");
        button("kaydetveyazarkasa2")->click();
        QVERIFY(child<QFrame>("paraustuframesi")->isHidden());
        QCOMPARE(count("fisno"), 1);
        QCOMPARE(registerFiles().size(), 1);
    }
};

QTEST_MAIN(tst_registersale)
#include "tst_registersale.moc"
