// The register key's hand-off: the register text files, the outbox rows of
// a sale, and what is taken back when the sale is not posted.
#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "devices/registerhandoff.h"
#include "devices/registeroutbox.h"
#include "devices/scalefixture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace cr = devices::cashregister;

namespace {

// The last two fields change places on the way: the parameters take the VAT rate before the
// product number, the Line takes the number first. The quantity is Turkish text with a decimal
// comma and has to be parsable, because the parsed optional is dereferenced without a check. The
// price is per unit, in kurus.
cr::Line line(const QString &barcode, const QString &name, const QString &quantity, qint64 priceKurus,
              const QString &vat = "1", const QString &productNo = "7")
{
    return {barcode, name, *Quantity::parse(quantity), Money::fromKurus(priceKurus), productNo, vat};
}

// The sale of the examples: ELMA 1,25 at 12,00 and EKMEK 2 at 5,00, total 25,00.
cr::Sale breadAndApples(cr::Tab tab)
{
    cr::Sale sale;
    sale.lines = {line("1", "ELMA", "1,25", 1200), line("2", "EKMEK", "2", 500)};
    sale.tab = tab;
    // Set by hand, not summed from the lines: 1,25 × 12,00 + 2 × 5,00 = 15,00 + 10,00 = 25,00, so
    // 2500 kurus. A change to a line above needs the same change here.
    sale.total = Money::fromKurus(2500);
    // Comes back as the last part of the register file's name, the "-4" before ".ftr".
    sale.todaysReceiptCount = 4;
    return sale;
}

// The fixed clock of all the tests. It appears day first in register file names and invoice
// numbers (05032024090807) and year first in the terminal's order codes (20240305090807); since
// its parts differ, a swapped pair would show.
const QDateTime kNow(QDate(2024, 3, 5), QTime(9, 8, 7));

// An outbox that does not open gives an empty list, so the caller's comparison with expected rows
// fails instead of the query running on a dead connection.
QList<QVariantList> rowsOf(const QString &path, const QString &sql)
{
    const platform::ScopedConnection outbox = platform::ScopedConnection::sqliteFile(path);
    return outbox.isOpen() ? testsupport::rows(sql, {}, outbox.database()) : QList<QVariantList>();
}

// The register's files and the outboxes are their owner's alone: the
// bridge programs run as the same user.
bool ownerOnly(const QString &path)
{
    constexpr auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                          | QFileDevice::WriteOther;
    // The existence check comes first so that a missing path counts as a failure rather than as a
    // path without foreign permissions. Mode 0600 passes; 0644 fails on the group's read bit.
    // Execute bits are not looked at.
    return QFile::exists(path) && !(QFile::permissions(path) & others);
}

bool execOn(const QString &path, const QString &sql)
{
    const platform::ScopedConnection outbox = platform::ScopedConnection::sqliteFile(path);
    return outbox.isOpen() && testsupport::run(sql, {}, outbox.database());
}

}  // namespace

// Works with two folders: the inherited fixture's, which holds the settings file that finish()
// depends on, and a temporary program folder in which the register files and outboxes appear. Both
// are set up anew for each test function and data row, so no test finds another's rows or files.
class tst_registerhandoff : public QObject, private scalefixture::Folder {
    Q_OBJECT

private:
    // Held by pointer so that init() can put a fresh folder in its place; the replaced one is
    // deleted from disk with its contents at that moment, not in cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;

    QTemporaryDir &out() { return *m_dir; }

    // The rate "1" stands in the first of the eight places, so the sale's lines belong to
    // department 1. The program folder is the temporary one, which is why the tests look for
    // "yazarkasa/fis" and "Paycell.mdb" under out().
    cr::HandOffSettings settingsFor(cr::Model model)
    {
        cr::HandOffSettings settings;
        settings.registerOn = true;
        settings.model = int(model);
        settings.vatRates = {"1", "", "", "", "", "", "", ""};
        settings.terminalSerialNumber = " PAV123 ";
        settings.programFolder = out().path();
        return settings;
    }

private slots:
    void init()
    {
        // The usual session's mask, under which a folder made plainly is open to all.
        ::umask(022);
        // When a check in init() fails, Qt Test does not run the test function, so the tests can
        // use out() without testing it again.
        QVERIFY(setUp());
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(out().isValid());
    }
    void cleanup() { tearDown(); }

    // Two things vary by model and tab, independently of each other: the letter in the file name
    // and the closing line. An N file can close with the total or with an empty line, as PERKON
    // cash and account show. PERKON writes a whole total bare, "25"; HUGİNT300 writes "25.00".
    void registerFiles_data()
    {
        QTest::addColumn<cr::Model>("model");
        QTest::addColumn<cr::Tab>("tab");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // Both models share these lines only because of the chosen rate: PERKON ends a line with
        // the VAT rate, HUGİNT300 with the department's number, and here both are 1. Amounts use a
        // decimal point although the sale's quantities were given with a comma.
        const QString lines5 = "ELMA#12.00#1.25#1\r\nEKMEK#5.00#2#1\r\n";
        QTest::newRow("PERKON cash") << cr::Model::Perkon << cr::Tab::Cash << "05032024090807-N-4.ftr"
                                     << lines5 + "N25\r\n";
        QTest::newRow("PERKON card") << cr::Model::Perkon << cr::Tab::Card << "05032024090807-K-4.ftr"
                                     << lines5 + "K25\r\n";
        QTest::newRow("PERKON account") << cr::Model::Perkon << cr::Tab::Account << "05032024090807-N-4.ftr"
                                        << lines5 + "\r\n";
        QTest::newRow("PERKON return") << cr::Model::Perkon << cr::Tab::Return << "05032024090807-i-4.ftr"
                                       << lines5 + "i25\r\n";
        QTest::newRow("HUGİNT300 cash") << cr::Model::HuginT300 << cr::Tab::Cash << "05032024090807-N-4.ftr"
                                        << lines5 + "N25.00\r\n";
        QTest::newRow("HUGİNT300 account") << cr::Model::HuginT300 << cr::Tab::Account << "05032024090807-i-4.ftr"
                                           << lines5 + "i25.00\r\n";
        QTest::newRow("HUGİNT300 return") << cr::Model::HuginT300 << cr::Tab::Return << "05032024090807-N-4.ftr"
                                          << lines5 + "\r\n";
        QTest::newRow("HUGİNT300 discounted") << cr::Model::HuginT300 << cr::Tab::Discounted
                                              << "05032024090807-N-4.ftr" << lines5 + "\r\n";
    }

    void registerFiles()
    {
        QFETCH(cr::Model, model);
        QFETCH(cr::Tab, tab);
        QFETCH(QString, name);
        QFETCH(QString, text);
        cr::RegisterHandOff handOff;
        QVERIFY(handOff.handOff(breadAndApples(tab), settingsFor(model), kNow).ok());
        QCOMPARE(handOff.writtenPath(), QDir(out().path()).filePath("yazarkasa/fis/" + name));
        // Compared as bytes, so the CR LF line ends count too. Latin-1 is enough for the expected
        // text, which is plain ASCII in these rows.
        QCOMPARE(scalefixture::fileBytes(handOff.writtenPath()), text.toLatin1());
        QVERIFY(ownerOnly(handOff.writtenPath()));
        // The parent is checked apart from the folder inside it: under the mask set in init() a
        // plainly made folder would get mode 0755, and restricting only the innermost one would
        // leave this one readable.
        QVERIFY(ownerOnly(out().filePath("yazarkasa")));
        QVERIFY(ownerOnly(out().filePath("yazarkasa/fis")));
    }

    // Free lines stay out; a name is cut to 16 characters and cannot add a
    // field; HUGİNT300 finds the department by the exact rate text.
    void registerLines()
    {
        cr::Sale sale;
        // 3 × 45,75 + 0,5 × 1,50 = 137,25 + 0,75 = 138,00, the total set below; the free bag adds
        // nothing.
        sale.lines = {line("1", "ÇAY, SİYAH #1 PAKET 500 GR", "3", 4575, "18"), line("2", "POŞET", "1", 0, "18"),
                      line("3", "SU", "0,5", 150, "8")};
        sale.total = Money::fromKurus(13800);
        // The comma becomes a point and the "#", the field separator, a blank, which with the
        // blank before it makes two. "ÇAY. SİYAH  1 PA" is then exactly 16 characters. PERKON
        // writes the rate itself, so the list of rates may be empty here.
        QCOMPARE(cr::fileText(cr::Model::Perkon, sale, {}),
                 QString("ÇAY. SİYAH  1 PA#45.75#3#18\r\nSU#1.50#0.5#8\r\nN138\r\n"));
        // "18" stands in the third and fourth places and the line gets 4, so the last match
        // decides. "8" is in the second place and gives 2.
        QCOMPARE(cr::fileText(cr::Model::HuginT300, sale, {"1", "8", "18", "18", "", "", "", ""}),
                 QString("ÇAY. SİYAH  1 PA#45.75#3#4\r\nSU#1.50#0.5#2\r\nN138.00\r\n"));
        // The file is written in the Turkish code page.
        cr::RegisterHandOff handOff;
        QVERIFY(handOff.handOff(sale, settingsFor(cr::Model::Perkon), kNow).ok());
        // The literal is split after \xc7 because the A that follows is a hex digit and would be
        // read as part of the escape. Ç is C7 and İ is DD in Windows-1254.
        QVERIFY(scalefixture::fileBytes(handOff.writtenPath()).startsWith("\xc7" "AY. S\xddYAH"));
    }

    void paymentTerminalOutbox()
    {
        const QString path = out().filePath("Paycell.mdb");
        // The card tab is what gives the payment method "CC" below; the discounted sale further
        // down leaves that column NULL.
        cr::Sale sale = breadAndApples(cr::Tab::Card);
        sale.lines << line("3", "POŞET", "1", 0, "18", "9");
        QString error;
        const std::optional<QString> code = cr::writeTerminalOutbox(path, sale, kNow, " PAV123 ", &error);
        QVERIFY2(code, qPrintable(error));
        QCOMPARE(*code, QString("20240305090807"));
        QVERIFY(ownerOnly(path));
        QCOMPARE(rowsOf(path, "SELECT order_code, special_code, Name, tax_office, order_date, discount_amount, "
                              "payment_type, payment_method, installment, serial_no, yazilimid IS NULL, gonderildimi FROM fis"),
                 (QList<QVariantList>{{"20240305090807", "", "", "", "2024-03-05 09:08:07", "0", "POS", "CC", "0",
                                       "PAV123", 1, "0"}}));
        // Every line, the free one too.
        QCOMPARE(rowsOf(path, "SELECT order_code, urun_id, sku, Title, vat_include, price, quantity, tax_rate, unit, "
                              "product_type, discount_type, discount_value FROM fisdetayi ORDER BY rowid"),
                 (QList<QVariantList>{
                     {"20240305090807", "7", "1", "ELMA", 1, 12.0, 1.25, 1.0, "Adet", "PHYSICALLY", "", "0"},
                     {"20240305090807", "7", "2", "EKMEK", 1, 5.0, 2.0, 1.0, "Adet", "PHYSICALLY", "", "0"},
                     {"20240305090807", "9", "3", "POŞET", 1, 0.0, 1.0, 18.0, "Adet", "PHYSICALLY", "", "0"}}));

        // A second sale in the same second takes the next second's code.
        const std::optional<QString> second = cr::writeTerminalOutbox(path, breadAndApples(cr::Tab::Discounted), kNow, "", &error);
        QCOMPARE(second.value_or(QString()), QString("20240305090808"));
        QCOMPARE(rowsOf(path, "SELECT payment_method IS NULL FROM fis WHERE order_code = '20240305090808'"),
                 (QList<QVariantList>{{1}}));

        // Taken back while the bridge has not sent it; a sent one stays.
        QVERIFY(cr::withdrawTerminalOutbox(path, *second, &error));
        QCOMPARE(rowsOf(path, "SELECT COUNT(*) FROM fisdetayi WHERE order_code = '20240305090808'"),
                 (QList<QVariantList>{{0}}));
        // Only the first sale is left in the table by now, so the update needs no WHERE.
        QVERIFY(execOn(path, "UPDATE fis SET gonderildimi = '1'"));
        // Withdrawing a sent sale still reports success, although it removes nothing. The single
        // row counted next shows both halves: the first sale's header stayed, and the second's
        // went with its lines.
        QVERIFY(cr::withdrawTerminalOutbox(path, *code, &error));
        QCOMPARE(rowsOf(path, "SELECT COUNT(*) FROM fis"), (QList<QVariantList>{{1}}));
    }

    // Header and lines go together: a line that cannot be written leaves
    // no header behind.
    void outboxHeaderAndLinesInOneTransaction()
    {
        const QString path = out().filePath("Paycell.mdb");
        QString error;
        QVERIFY(cr::writeTerminalOutbox(path, breadAndApples(cr::Tab::Cash), kNow, "", &error));
        // The outbox file already exists and now lacks its line table, so the next sale's header
        // can be inserted but its lines cannot.
        QVERIFY(execOn(path, "DROP TABLE fisdetayi"));
        // A minute later, so that the order code is a new one and the missing table is the only
        // reason to fail.
        QVERIFY(!cr::writeTerminalOutbox(path, breadAndApples(cr::Tab::Cash), kNow.addSecs(60), "", &error));
        // Said in Turkish; the driver's words go to the log.
        QVERIFY2(error.startsWith(path + " yazılamadı: "), qPrintable(error));
        QVERIFY2(!error.contains("no such table"), qPrintable(error));
        // The one row is the first sale's header; a header left behind by the failed write would
        // make it two.
        QCOMPARE(rowsOf(path, "SELECT COUNT(*) FROM fis"), (QList<QVariantList>{{1}}));
    }

    void eArchiveOutbox()
    {
        const QString path = out().filePath("fatura.mdb");
        cr::Sale sale;
        // The second rate is half a percent, written with a decimal comma. The lines come to 2 ×
        // 5,50 = 11,00 and 0,25 × 120,00 = 30,00, together the 41,00 set as the total.
        sale.lines = {line("8690001", "SU", "2", 550, "8"), line("12", "PEYNİR", "0,25", 12000, "0,5")};
        sale.total = Money::fromKurus(4100);
        QString error;
        const std::optional<qint64> id = cr::writeEArchiveOutbox(path, sale, kNow, &error);
        QVERIFY2(id, qPrintable(error));
        QVERIFY(ownerOnly(path));
        // The returned id has to be the header's own, since the lines refer to it in efaturaid and
        // the withdrawal below finds the invoice by it.
        QCOMPARE(rowsOf(path, "SELECT id, tarih, gonderimsekli, faturatipi, faturasanaryo, parabirimi, faturano, firmaadi, "
                              "vergino, gibpostakodu, mersisno, ulke, aratoplam, geneltoplam, nettoplam, iskontotoplami, "
                              "kdvtoplam, faturaturu, aciklama, efaturaolusturuldu, efaturano, efaturaUUID FROM efatura"),
                 (QList<QVariantList>{{*id, "2024-03-05 09:08:07", "E-Fatura", "Satış", "EARSIVFATURA", "TRY",
                                       "05032024090807", "PERAKENDE MÜŞTERİ", "11111111111", "11111111111",
                                       "11111111111", "Türkiye", 41.0, 41.0, 41.0, "0", "18", "gonderdik", " ", 0, "",
                                       ""}}));
        const QList<QVariantList> lines = rowsOf(path, "SELECT efaturaid, barkod, ad, miktar, birim, kdv, kdvlifiyat, "
                                                       "toplamkdvlifiyat, kdvsizfiyat, toplamkdvsizfiyat "
                                                       "FROM efaturaurunler ORDER BY id");
        // QCOMPARE leaves the test when it fails, which keeps the at(0) and at(1) below within the
        // list.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).mid(0, 8), (QVariantList{*id, "8690001", "SU", 2.0, "Adet", 8.0, 5.5, 11.0}));
        // Prices include VAT, and the net ones are found by dividing: 5,50 / 1,08 is about 5,0926
        // and the line's 11,00 / 1,08 about 10,1852. These quotients have no exact decimal form,
        // hence the tolerance.
        QVERIFY(qAbs(lines.at(0).at(8).toDouble() - 5.5 / 1.08) < 1e-9);
        QVERIFY(qAbs(lines.at(0).at(9).toDouble() - 11.0 / 1.08) < 1e-9);
        QCOMPARE(lines.at(1).mid(5, 3), (QVariantList{0.5, 120.0, 30.0}));
        // The rate of 0,5 percent divides by 1,005, not 1,5: 30,00 becomes about 29,85.
        QVERIFY(qAbs(lines.at(1).at(9).toDouble() - 30.0 / 1.005) < 1e-9);

        QVERIFY(cr::withdrawEArchiveOutbox(path, *id, &error));
        QCOMPARE(rowsOf(path, "SELECT COUNT(*) FROM efaturaurunler"), (QList<QVariantList>{{0}}));
    }

    // Without a register, or with a model that has no hand-off, nothing is
    // written; a folder that cannot be made fails the hand-off.
    void whatIsNotHandedOver()
    {
        cr::RegisterHandOff handOff;
        cr::HandOffSettings off = settingsFor(cr::Model::Perkon);
        off.registerOn = false;
        QVERIFY(handOff.handOff(breadAndApples(cr::Tab::Cash), off, kNow).wasRefused());
        for (const cr::Model model : {cr::Model::Teknokasa, cr::Model::ProfiloVerifone}) {
            const core::Result outcome = handOff.handOff(breadAndApples(cr::Tab::Cash), settingsFor(model), kNow);
            QVERIFY(outcome.wasRefused());
            QCOMPARE(outcome.message(), cr::kNoHandOffModel);
        }
        // Has to come before the blocker file is made, as it demands an entirely empty program
        // folder: a refusal leaves not even the register folder behind.
        QVERIFY(QDir(out().path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

        // A plain file takes the name of the folder the hand-off needs, so making the folder fails
        // whatever the user's rights are.
        QFile blocker(out().filePath("yazarkasa"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const core::Result failed =
            handOff.handOff(breadAndApples(cr::Tab::Cash), settingsFor(cr::Model::HuginT300), kNow);
        QVERIFY(failed.hasFailed());
        // The real reason: the folder is a file.
        QCOMPARE(failed.message(), "Yazarkasa dosyası yazılamadı: " + QDir::toNativeSeparators(blocker.fileName())
                                     + " bir klasör değil: aynı adda bir dosya var.");
    }

    // After the posting: the companion program starts with its arguments,
    // or what was written is taken back.
    void finishingTheHandOff()
    {
        const QString log = out().filePath("bridge.log");
        const QString bridge = testsupport::writeArgumentLogger(out().filePath("bridge.sh"), log);
        // Written to the fixture's settings file, not passed in HandOffSettings: finish() gets
        // only the posting's outcome and looks the program up itself.
        ayarmodul::WriteSetting("ayar", settings::key::PaymentTerminalProgram, bridge, folder().settingsFile());
        cr::RegisterHandOff handOff;
        QVERIFY(handOff.handOff(breadAndApples(cr::Tab::Cash), settingsFor(cr::Model::PaymentTerminal), kNow).ok());
        QCOMPARE(handOff.finish(true).message(), QString());
        // The program runs as a process of its own and may write its log after finish() has
        // returned, so the log is polled.
        QTRY_COMPARE(testsupport::readTextFile(log).trimmed(), QString("gonder"));

        // The first sale's row is still in the outbox, so this one gets the code ending in 08.
        // finish(false) removes just that one and the row ending in 07 remains: only the latest
        // hand-off is taken back.
        QVERIFY(handOff.handOff(breadAndApples(cr::Tab::Cash), settingsFor(cr::Model::PaymentTerminal), kNow).ok());
        QCOMPARE(handOff.finish(false).message(), QString());
        QCOMPARE(rowsOf(out().filePath("Paycell.mdb"), "SELECT order_code FROM fis"),
                 (QList<QVariantList>{{"20240305090807"}}));

        QVERIFY(handOff.handOff(breadAndApples(cr::Tab::Cash), settingsFor(cr::Model::Perkon), kNow).ok());
        // Kept before finish(), so that the check afterwards does not depend on what writtenPath()
        // returns by then.
        const QString file = handOff.writtenPath();
        QVERIFY(QFile::exists(file));
        QCOMPARE(handOff.finish(false).message(), QString());
        QVERIFY(!QFile::exists(file));

        // A missing e-archive program is told after the posting.
        QVERIFY(handOff.handOff(breadAndApples(cr::Tab::Cash), settingsFor(cr::Model::EArchive), kNow).ok());
        // This test sets only the payment terminal's program, so there is no e-archive program to
        // start. The failure arrives as the message of finish(), where success gave an empty one.
        QVERIFY(handOff.finish(true).message().contains("E-arşiv programı başlatılamadı"));
    }
};

QTEST_MAIN(tst_registerhandoff)
#include "tst_registerhandoff.moc"
