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

Q_DECLARE_METATYPE(cr::Model)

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

    QList<QVariantList> outboxRows(const QString &sql, const QString &file = cr::kTerminalOutboxFile)
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "outbox_reader");
        database.setDatabaseName(folder().filePath(file));
        QList<QVariantList> found;
        if (database.open())
            found = testsupport::rows(sql, {}, database);
        database.close();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase("outbox_reader");
        return found;
    }

    // What the model holds of handed-over sales: register files, or the
    // outbox's header and line rows.
    int handedOver(cr::Model model)
    {
        const auto outbox = [this](const QString &file, const QString &header, const QString &lines) {
            if (!QFile::exists(folder().filePath(file)))
                return 0;
            return outboxRows("SELECT (SELECT COUNT(*) FROM " + header + ") + (SELECT COUNT(*) FROM " + lines + ")",
                              file)
                .value(0)
                .value(0)
                .toInt();
        };
        switch (model) {
        case cr::Model::EArchive:
            return outbox(cr::kEArchiveOutboxFile, "efatura", "efaturaurunler");
        case cr::Model::PaymentTerminal:
            return outbox(cr::kTerminalOutboxFile, "fis", "fisdetayi");
        default:
            return int(registerFiles().size());
        }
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
    }

    // A posting that fails after the hand-off: what was handed over is
    // gone before the message says the sale was not saved, so a register
    // program reading its folder meanwhile finds nothing to print; no
    // companion program starts.
    void aFailedPostingTakesTheHandOffBack_data()
    {
        QTest::addColumn<cr::Model>("model");
        QTest::newRow("PERKON file") << cr::Model::Perkon;
        QTest::newRow("HUGİNT300 file") << cr::Model::HuginT300;
        QTest::newRow("e-archive outbox") << cr::Model::EArchive;
        QTest::newRow("payment terminal outbox") << cr::Model::PaymentTerminal;
    }
    void aFailedPostingTakesTheHandOffBack()
    {
        QFETCH(cr::Model, model);
        useModel(model);
        const QString log = folder().filePath("companion.log");
        const QString program = testsupport::writeArgumentLogger(folder().filePath("companion.sh"), log);
        for (const QString &key : {settings::key::PaymentTerminalProgram, settings::key::EArchiveProgram})
            ayarmodul::WriteSetting("ayar", key, program, folder().settingsFile());
        QVERIFY(QSqlQuery(connection::Db())
                    .exec("CREATE TRIGGER inject BEFORE INSERT ON satislar BEGIN SELECT RAISE(ABORT, 'disk'); END"));
        QList<int> whileTold;
        m_messages->whileShown = [&](const testsupport::MessageCatcher::Message &) { whileTold << handedOver(model); };

        addLines();
        button("kaydetveyazarkasa")->click();
        QVERIFY2(m_messages->lastText().startsWith(checkout::kSaleNotSaved), qPrintable(m_messages->lastText()));
        QCOMPARE(whileTold, QList<int>{0});
        QCOMPARE(handedOver(model), 0);
        QCOMPARE(count("fisno"), 0);
        QCOMPARE(sale().lineCount(), 2);
        QTest::qWait(200);
        QVERIFY(!QFile::exists(log));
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
