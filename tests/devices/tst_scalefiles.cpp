// The label-scale files and sheets, byte for byte, on the product fixture.
#include "devices/scalefields.h"
#include "devices/scalefiles.h"
#include "devices/scalesheets.h"
#include "devices/scalefixture.h"
#include "platform/programfolder.h"
#include "platform/spreadsheet/spreadsheet.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

using devices::scale::Format;
using devices::scale::Prepared;
using devices::scale::ScaleProduct;
using devices::scale::Sheet;

namespace {

// An entry of a zip archive (an .xlsx) as text.
QString zipEntry(const QString &path, const char *name)
{
    // Gives the entry back as a string so that a test can count in it. An archive that won't open,
    // or an entry that isn't there, comes back empty, so the caller's comparison fails instead of
    // the helper stopping the test.
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray bytes;
    if (zip_file_t *file = zip_fopen(archive, name, 0)) {
        char buffer[4096];
        zip_int64_t read = 0;
        // zip_fread gives the number of bytes read, 0 at the end and -1 on an error. Both of the
        // latter end the loop, and the count is needed because the last piece rarely fills the
        // buffer.
        while ((read = zip_fread(file, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, qsizetype(read));
        zip_fclose(file);
    }
    // The archive was opened for reading, so it is let go without writing anything back. This has
    // to come after zip_fclose, since the entry's handle belongs to the archive.
    zip_discard(archive);
    return QString::fromUtf8(bytes);
}

// A product sold by the kilogram for tests that call the text functions directly, without the
// database. The price is in thousandths of a lira, so 9990 is 9,99 TL or 999 kuruş. Fields not set
// here keep the defaults of ScaleProduct.
ScaleProduct weighed(const QString &code, qint64 priceMilli)
{
    ScaleProduct product;
    product.barkod = code;
    product.urun = QStringLiteral("ÜRÜN");
    product.priceMilli = priceMilli;
    product.a = devices::scale::kUnitKilogram;
    return product;
}

}  // namespace

// Checks the writers in two ways: through the database and real files, with the fixture's
// products, and through fileText, huginLine and the field functions on products made in memory. Qt
// Test runs each slot with a _data partner once per row, calling init and cleanup around every
// run. No products are there until a test calls addProducts itself, which lets the tests of
// refusal start from empty tables.
class tst_scalefiles : public QObject, private scalefixture::Folder {
    Q_OBJECT

private:
    // One folder for the whole run, not one per test: init only checks that it exists. Files left
    // by an earlier row or test are still there, so a test must not take a missing file for
    // granted here.
    QTemporaryDir m_out;

    // Writes each format under the same name, "plu", so a later call has to replace the file of
    // the one before. The last argument shows up in the CAS.PLU lines as the seventh field, 29;
    // the other expected texts don't contain it.
    Prepared prepare(Format format)
    {
        return devices::scale::prepare(connection::Db(), format, m_out.path(), "plu", "29");
    }

private slots:
    // If either check fails, Qt Test skips the test function it was preparing, so no test works on
    // a half-made fixture.
    void init()
    {
        QVERIFY(setUp());
        QVERIFY(m_out.isValid());
    }
    void cleanup() { tearDown(); }

    // The expected texts are written as readable Unicode and turned into code page bytes by the
    // test itself. All the rows come from the same fixture products, so differences between them
    // are differences of the formats: which products are taken, in what order, and how fields are
    // padded or cut.
    void filesAreWrittenByteForByte_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QString>("expected");
        // The name stands here twice and the code is filled to six figures, so 91234 stays whole
        // as 091234. The price is in kuruş, left-aligned in eight characters: the tomatoes'
        // 100000000 has nine figures and loses the last one, giving 10000000.
        QTest::newRow("CAS.PLU") << Format::CasLp1
                                 << QString("1   \t*DANA KIYMA                 \t*DANA KIYMA                 \t450     \t0   0   \t000045\t29\t0   \r\n"
                                            "2   \tDOMATES                     \tDOMATES                     \t10000000\t0   0   \t001500\t29\t0   \r\n"
                                            "3   \tKUZU PİRZOLA                \tKUZU PİRZOLA                \t50      \t0   0   \t002001\t29\t0   \r\n"
                                            "4   \tBEYAZ PEYNİR                \tBEYAZ PEYNİR                \t12550   \t0   0   \t091234\t29\t0   \r\n"
                                            "\r\n");
        // Unlike CAS.PLU, the second name is blank and the code is the four-character field with a
        // zero in front where it is short: 0045 becomes 045, while 91234 is cut to 9123. The price
        // is cut to eight figures as there. HAVUÇ is in this list and not in the one above.
        QTest::newRow("CASlp16.PLU") << Format::CasLp16
                                     << QString("1   \t*DANA KIYMA                 \t                            \t450     \t\t000000\t045\t0   \r\n"
                                                "2   \tDOMATES                     \t                            \t10000000\t\t000000\t1500\t0   \r\n"
                                                "3   \tKUZU PİRZOLA                \t                            \t50      \t\t000000\t2001\t0   \r\n"
                                                "4   \tHAVUÇ                       \t                            \t300     \t\t000000\t777\t0   \r\n"
                                                "5   \tBEYAZ PEYNİR                \t                            \t12550   \t\t000000\t9123\t0   \r\n"
                                                "\r\n");
        // Reading the cheese line from the left: 27, a zero and the code 9123, four blanks, the
        // name in 21 characters, the code again, the price in eight figures as 00012550, then
        // 010000100004. The first product differs at both ends, with 24 in front and 010 at the
        // end.
        QTest::newRow("TERAZI.txt") << Format::Aclas
                                    << QString("24045      *DANA KIYMA          45  00000450010000100010\r\n"
                                               "2701500    DOMATES              150010000000010000100004\r\n"
                                               "2702001    KUZU PİRZOLA         200100000050010000100004\r\n"
                                               "2709123    BEYAZ PEYNİR         912300012550010000100004\r\n"
                                               "\r\n");
        // The same fields with another tail, and one product more. Its name is cut after 21
        // characters, at ŞEKER, where the RLS 1000 row has ŞEKERLEME in full. The price is still
        // eight figures, so the tomatoes' line stays as long as the others.
        QTest::newRow("TERAZI.txt of the product screen")
            << Format::AclasProducts
            << QString("27045      *DANA KIYMA          45  000004500100001000041\r\n"
                       "24012      ÇOK UZUN İSİMLİ ŞEKER12  000007350100001000102\r\n"
                       "2701500    DOMATES              1500100000000100001000041\r\n"
                       "2702001    KUZU PİRZOLA         2001000000500100001000041\r\n"
                       "2709123    BEYAZ PEYNİR         9123000125500100001000041\r\n"
                       "\r\n");
        // Names and prices aren't padded or cut here, as tabs part the fields: the tomatoes keep
        // all nine figures of 100000000. The code field still has its fixed four characters, which
        // is why 45 is followed by two blanks before the tab.
        QTest::newRow("RLS 1000") << Format::Rls1000
                                  << QString("1\t*DANA KIYMA\t1\t45  \t7\t450\t4\t27\t 0.000\t2\t0\t 0.000\t5\t0\t0\t0\t0\t0\t0\t\t0\r\n"
                                             "2\tÇOK UZUN İSİMLİ ŞEKERLEME\t2\t12  \t7\t735\t9\t27\t 0.000\t14\t0\t 0.000\t5\t0\t0\t0\t0\t0\t0\t\t0\r\n"
                                             "3\tDOMATES\t3\t1500\t7\t100000000\t4\t27\t 0.000\t1\t0\t 0.000\t5\t0\t0\t0\t0\t0\t0\t\t0\r\n"
                                             "4\tKUZU PİRZOLA\t4\t2001\t7\t50\t4\t27\t 0.000\t14\t0\t 0.000\t5\t0\t0\t0\t0\t0\t0\t\t0\r\n"
                                             "5\tBEYAZ PEYNİR\t5\t9123\t7\t12550\t4\t27\t 0.000\t7\t0\t 0.000\t5\t0\t0\t0\t0\t0\t0\t\t0\r\n"
                                             "\r\n");
        // Differs from RLS 1000 in the tenth field, which is 5 in each line here but changes with
        // the product there, and in leaving out the long-named product. The numbers in the first
        // and third fields therefore close up: the tomatoes are 2, not 3.
        QTest::newRow("RLSE1000") << Format::Rlse1000
                                  << QString("1\t*DANA KIYMA\t1\t45  \t7\t450\t4\t27\t 0.000\t5\t0\t 0.000\t5\t0\t0\t0\t0\t0\t0\t\t0\r\n"
                                             "2\tDOMATES\t2\t1500\t7\t100000000\t4\t27\t 0.000\t5\t0\t 0.000\t5\t0\t0\t0\t0\t0\t0\t\t0\r\n"
                                             "3\tKUZU PİRZOLA\t3\t2001\t7\t50\t4\t27\t 0.000\t5\t0\t 0.000\t5\t0\t0\t0\t0\t0\t0\t\t0\r\n"
                                             "4\tBEYAZ PEYNİR\t4\t9123\t7\t12550\t4\t27\t 0.000\t5\t0\t 0.000\t5\t0\t0\t0\t0\t0\t0\t\t0\r\n"
                                             "\r\n");
        // In the table's order; a price of nine kuruş digits leaves its line empty.
        QTest::newRow("a.plu") << Format::Mettler
                               << QString("009123 BEYAZ PEYNİR                     12550\r\n"
                                          "0045   *DANA KIYMA                        450\r\n"
                                          "002001 KUZU PİRZOLA                       050\r\n"
                                          "\r\n"
                                          "\r\n");
        // One record pair per weighed product, in the table's order.
        QTest::newRow("PLUDAT") << Format::Digi
                                << QString("WHHA00001\tB12550\tC17\tE5\tF27091230000001\tG997\tH000\tK000\tQ7400\t\r\n"
                                           "WHHA00001\tB1\tC7\tBEYAZ PEYNİR         \r\n"
                                           "WHHA00001\tB450\tC17\tE5\tF27045  0000001\tG997\tH000\tK000\tQ7400\t\r\n"
                                           "WHHA00001\tB1\tC7\t*DANA KIYMA          \r\n"
                                           "WHHA00001\tB50\tC17\tE5\tF27020010000001\tG997\tH000\tK000\tQ7400\t\r\n"
                                           "WHHA00001\tB1\tC7\tKUZU PİRZOLA         \r\n"
                                           "WHHA00001\tB10000\tC17\tE5\tF27015000000001\tG997\tH000\tK000\tQ7400\t\r\n"
                                           "WHHA00001\tB1\tC7\tDOMATES              \r\n");
        // The price is filled up to eight figures but not cut: the tomatoes' nine figures make
        // their line one character longer than the others. The running number stands at the end,
        // after two dashes and with at least two figures.
        QTest::newRow("plu.txt") << Format::Ndp
                                 << QString("2745  *DANA KIYMA              45  000004500100001000--01\r\n"
                                            "271500DOMATES                  15001000000000100001000--02\r\n"
                                            "272001KUZU PİRZOLA             2001000000500100001000--03\r\n"
                                            "279123BEYAZ PEYNİR             9123000125500100001000--04\r\n"
                                            "\r\n");
    }

    // The result is checked before the file is read, so a refusal or a failed write shows as such
    // and not as a difference of bytes. The comparison is on raw bytes, which also covers line
    // ends and trailing blanks.
    void filesAreWrittenByteForByte()
    {
        QFETCH(Format, format);
        QFETCH(QString, expected);
        QVERIFY(addProducts());
        const Prepared prepared = prepare(format);
        QVERIFY(prepared.result.ok());
        QCOMPARE(prepared.path, m_out.filePath("plu"));
        QCOMPARE(scalefixture::fileBytes(prepared.path), scalefixture::turkishBytes(expected));
        // Turkish letters go out as single bytes of the Turkish code page.
        QVERIFY(!scalefixture::fileBytes(prepared.path).contains("\xc4\xb0"));
        // The byte 0xDD is İ in the Turkish code page, while C4 B0 above is the same letter in
        // UTF-8. This check needs an İ in each row's text; PİRZOLA and PEYNİR provide it now, and
        // a new row without one would fail here.
        QVERIFY(scalefixture::fileBytes(prepared.path).contains('\xdd'));
    }

    // "TERAZİYE AKTAR": both files in C:\aktar of the scale files' folder,
    // or neither without a product sold by weight.
    void theProductScreenWritesBothFilesOrNone()
    {
        const QString folder = platform::programFolder().filePath("terazi/aktar");
        // The refusal has to be tested before addProducts. The folder's absence afterwards shows
        // that the products are looked at before anything is made on disk, and after a good run
        // the folder would be there in any case.
        QVERIFY(devices::scale::writeProductScreenFiles(connection::Db()).result.wasRefused());
        QVERIFY(!QDir(folder).exists());
        QVERIFY(addProducts());
        QVERIFY(devices::scale::writeProductScreenFiles(connection::Db()).result.ok());
        const QByteArray aclas = scalefixture::fileBytes(QDir(folder).filePath("TERAZI.txt"));
        const QByteArray rls = scalefixture::fileBytes(QDir(folder).filePath("PLU LİSTE.txp"));
        // The expected text comes from the same fileText that formats the file, so this line
        // checks which products are read and in which order, not the layout. The layout is held by
        // the byte table above and the two line starts below.
        QCOMPARE(aclas, scalefixture::turkishBytes(devices::scale::fileText(
                            Format::AclasProducts, *devices::scale::readProducts(connection::Db(),
                                                                                 devices::scale::Order::ByCode))));
        QVERIFY(aclas.startsWith("27045"));
        QVERIFY(rls.startsWith("1\t*DANA KIYMA\t1\t45  \t"));
        // Five products, one line each, and the empty line that closes the file make six line
        // feeds.
        QCOMPARE(rls.count('\n'), 6);
        // Like every file of the program folder: the owner's alone.
        const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                           | QFileDevice::WriteUser;
        // Qt reports the rights of the owner and those of the current user as separate flags, so
        // both sets are named. The folder has the execute right as well, without which its files
        // couldn't be reached; the files must not have it.
        QCOMPARE(QFile::permissions(folder), owner | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        for (const char *file : {"TERAZI.txt", "PLU LİSTE.txp"})
            QCOMPARE(QFile::permissions(QDir(folder).filePath(file)), owner);
    }

    // No product at all is refused; products but no weighed one give one
    // empty line, except where only weighed products are read.
    void emptyTablesAndFilesWithoutWeighedProducts()
    {
        // This call needs the table still empty; the row added next turns the same request into a
        // good result.
        QVERIFY(prepare(Format::CasLp1).result.wasRefused());
        QSqlDatabase database = connection::Db();
        // The unit ADET makes this a product that isn't weighed. One such row is enough to tell an
        // empty table from a table without weighed products.
        QVERIFY(db::appendRow(database, "urunler", {{"barkod", "1"}, {"urun", "SU"}, {"satis", 1.0}, {"a", "ADET"}}));
        for (const Format format : {Format::CasLp1, Format::Aclas, Format::Mettler, Format::Digi, Format::Ndp}) {
            const Prepared prepared = prepare(format);
            QVERIFY(prepared.result.ok());
            // The formats write to one and the same path in turn. Comparing the whole content also
            // shows that nothing of a longer earlier file is left behind the two bytes.
            QCOMPARE(scalefixture::fileBytes(prepared.path), QByteArray("\r\n"));
        }
        QVERIFY(prepare(Format::CasLp16).result.wasRefused());
    }

    void pluNumbersAndPrices_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("priceMilli");
        QTest::addColumn<Format>("format");
        QTest::addColumn<QString>("lastLineStart");
        // The number is left-aligned in four characters: one figure is followed by three blanks,
        // and the two figures of the next row by two.
        QTest::newRow("9th CAS number") << 9 << qint64(4500) << Format::CasLp1 << "9   \t";
        QTest::newRow("10th CAS number") << 10 << qint64(4500) << Format::CasLp1 << "10  \t";
        // Three figures with two blanks make five characters here, whereas number 1 of the same
        // format in the byte table has four. The field is not simply filled to one fixed width, so
        // a plain padding to four would break this row.
        QTest::newRow("100th CAS number") << 100 << qint64(4500) << Format::CasLp16 << "100  \t";
        // The start of an NDP line holds the code and not the running number, so 27 says little.
        // The number itself is checked at the line's end in the test.
        QTest::newRow("100th NDP number") << 100 << qint64(4500) << Format::Ndp << "27";
        QTest::newRow("Mettler 9,99 TL") << 1 << qint64(9990) << Format::Mettler << "00";
    }

    // Builds the products in memory with codes from 1 to count, so the last line has the running
    // number under test.
    void pluNumbersAndPrices()
    {
        QFETCH(int, count);
        QFETCH(qint64, priceMilli);
        QFETCH(Format, format);
        QFETCH(QString, lastLineStart);
        QList<ScaleProduct> products;
        for (int i = 1; i <= count; ++i)
            products << weighed(QString::number(i), priceMilli);
        const QStringList lines = devices::scale::fileText(format, products, "29").split("\r\n");
        // Each product gives a line, the closing empty line follows, and split adds an empty piece
        // after the last line end. One product gives "line", "", "", which is three pieces, or
        // count + 2. The last product is therefore at count - 1.
        QCOMPARE(lines.size(), count + 2);
        QVERIFY2(lines.at(count - 1).startsWith(lastLineStart), qPrintable(lines.at(count - 1)));
        // The running number has two figures at least but grows when it must: product 1 ends in
        // --01, product 100 in --100.
        if (format == Format::Ndp)
            QVERIFY(lines.at(count - 1).endsWith("--100"));
        if (format == Format::Mettler)
            QVERIFY(lines.at(0).endsWith("       999"));
    }

    // The Mettler price: three to five kuruş digits right-aligned in ten,
    // two with a zero in front, anything else an empty line.
    void mettlerPrices_data()
    {
        // An empty price in a row stands for an empty line, name and code included, not for a line
        // with a blank price.
        QTest::addColumn<qint64>("priceMilli");
        QTest::addColumn<QString>("price");
        QTest::newRow("0,50") << qint64(500) << "       050";
        QTest::newRow("999,99") << qint64(999990) << "     99999";
        // 1000,00 TL is 100000 kuruş, six figures and so one more than the field takes; 999,99
        // above is the highest price that still gives a line.
        QTest::newRow("1000,00") << qint64(1000000) << QString();
        QTest::newRow("0,05") << qint64(50) << QString();
        // 7345 thousandths are 734,5 kuruş. The half kuruş is neither rounded nor dropped here:
        // the product's line stays empty.
        QTest::newRow("7,345") << qint64(7345) << QString();
    }

    void mettlerPrices()
    {
        QFETCH(qint64, priceMilli);
        QFETCH(QString, price);
        const QString line = devices::scale::fileText(Format::Mettler, {weighed("5", priceMilli)}).split("\r\n").first();
        // The code 5 becomes two zeros, the four-character code field "5   " and a blank, seven
        // characters in all. With 28 for the name and 10 for the price, a full line has 45.
        QCOMPARE(line, price.isEmpty() ? QString() : "005    " + QString("ÜRÜN").leftJustified(28) + price);
    }

    // The field holds the number at the start of the code, without leading zeros, left-aligned in
    // four characters. Letters end the number, and a code that starts with one gives 0.
    void fields_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("field");
        QTest::newRow("code 0012") << "0012" << "12  ";
        // The cut keeps the first four figures, so 91234 and 9123 give the same field. Codes that
        // differ only after the fourth figure can't be told apart in it.
        QTest::newRow("code 91234") << "91234" << "9123";
        QTest::newRow("code of letters") << "ABC" << "0   ";
        QTest::newRow("code 12AB") << "12AB" << "12  ";
    }

    void fields()
    {
        QFETCH(QString, given);
        QFETCH(QString, field);
        QCOMPARE(devices::scalefields::codeField(given), field);
    }

    // Separators and control characters of a name become blanks; the
    // width stays.
    void namesKeepTheirWidth()
    {
        // Each character is replaced by one blank, so CR and LF give two: "A B  C" has six
        // characters, and two more fill it to eight.
        QCOMPARE(devices::scalefields::nameField("A\tB\r\nC", 8), QString("A B  C  "));
        QCOMPARE(devices::scalefields::nameField("ÇAY", 5), QString("ÇAY  "));
        // The second argument names further characters to blank out, here the comma, for formats
        // that use them as separators.
        QCOMPARE(devices::scalefields::cleaned("1,5 KG", u","), QString("1 5 KG"));
        // A character the code page lacks is one "?".
        QCOMPARE(devices::scalefields::nameField("€✓X", 4), QString("€?X "));
    }

    // A file that cannot be written says why, and a name may not leave its folder.
    void writingFailuresSaySo()
    {
        // Products have to be there first: without them the answer would be a refusal, and the
        // checks below ask for a failure.
        QVERIFY(addProducts());
        // A plain file now has the name that the path dosya/alt needs as a folder, so the folder
        // can't be made, whatever rights the test runs with.
        QFile blocker(m_out.filePath("dosya"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Prepared prepared = devices::scale::prepare(connection::Db(), Format::Ndp, m_out.filePath("dosya/alt"), "plu.txt");
        QVERIFY(prepared.result.hasFailed());
        // Only the end of the message is compared, which leaves its beginning free. The whole
        // message is printed if the check fails.
        QVERIFY2(prepared.result.message().endsWith("dosya bir klasör değil: aynı adda bir dosya var."),
                 qPrintable(prepared.result.message()));
        prepared = devices::scale::prepare(connection::Db(), Format::Ndp, m_out.path(), "../plu.txt");
        QVERIFY(prepared.result.hasFailed());
        QVERIFY(!QFile::exists(QDir(m_out.path()).filePath("../plu.txt")));
    }

    // Folders written the Windows way live in the scale files' own folder
    // of the program folder.
    void windowsFoldersMapIntoTheScaleFolder()
    {
        const QString root = platform::programFolder().filePath("terazi");
        // The drive and the closing backslash are dropped and backslashes become slashes. The next
        // lines add a small drive letter, a blank within a folder name, and the bare drive, which
        // is the scale folder itself. A path that starts with a slash is passed through unchanged.
        QCOMPARE(devices::scale::folderOf("C:\\aktar\\"), root + "/aktar");
        QCOMPARE(devices::scale::folderOf("c:\\Program Files\\Orvesk"), root + "/Program Files/Orvesk");
        QCOMPARE(devices::scale::folderOf("C:\\"), root);
        QCOMPARE(devices::scale::folderOf("/srv/terazi"), QString("/srv/terazi"));
    }

    // The scale files' own folder is theirs: a file is made there and
    // written over only where a scale screen wrote it; a name with a folder
    // part, or a folder elsewhere in the program folder, writes nothing.
    void scaleFilesStayInTheirOwnFolder()
    {
        QVERIFY(addProducts());
        const QDir program = platform::programFolder();
        const auto prepareAt = [](const QString &folder, const QString &name) {
            return devices::scale::prepare(connection::Db(), Format::Aclas, folder, name).result;
        };
        QVERIFY(prepareAt("C:\\", "TERAZI.txt").ok());
        // The same call again on purpose: the first makes the file, the second must be able to
        // write over what a scale screen wrote.
        QVERIFY(prepareAt("C:\\", "TERAZI.txt").ok());
        QVERIFY(QFileInfo::exists(program.filePath("terazi/TERAZI.txt")));
        QVERIFY(QDir().mkpath(program.filePath("templates")));
        // Stands for a file of another part of the program. Its content is what the calls below
        // must leave alone, so it is written and closed before them.
        QFile own(program.filePath("templates/my.fr3"));
        QVERIFY(own.open(QIODevice::WriteOnly) && own.write("şablon") > 0);
        own.close();
        // The four ways out of the folder: a name that climbs up, a name with a subfolder, another
        // folder of the program folder given as a full path, and the program folder itself. The
        // first and third aim at the template made above.
        for (const auto &[folder, name] : QList<QPair<QString, QString>>{{"C:\\", "../templates/my.fr3"},
                                                                          {"C:\\", "alt/TERAZI.txt"},
                                                                          {program.filePath("templates"), "my.fr3"},
                                                                          {program.path(), "TERAZI.txt"}}) {
            const core::Result refused = prepareAt(folder, name);
            QVERIFY2(refused.hasFailed(), qPrintable(folder + " " + name));
        }
        QVERIFY(own.open(QIODevice::ReadOnly));
        // Comparing the content, not just the file's presence, would also show a file that was
        // opened for writing and emptied before the refusal.
        QCOMPARE(own.readAll(), QByteArray("şablon"));
        QVERIFY(!QFileInfo::exists(program.filePath("TERAZI.txt")));
        // The subfolder must not appear either, so a name has to be turned down before any folder
        // is made for it.
        QVERIFY(!QFileInfo::exists(program.filePath("terazi/alt")));
    }

    void sheets()
    {
        QVERIFY(addProducts());
        // One date serves all four sheets; the expiry column of the LP2 sheet is worked out
        // against it.
        const QDate today = QDate::currentDate();
        using devices::scale::SheetWritten;
        const SheetWritten produce = devices::scale::writeSheet(connection::Db(), Sheet::CasProduce, m_out.path(), today);
        QVERIFY(produce.result.ok());
        QCOMPARE(produce.path, m_out.filePath("CAS MANAV.xlsx"));
        QString error;
        auto sheet = spreadsheet::readSheet(platform::shopfiles::toRead(produce.path), 0, &error);
        QVERIFY2(sheet, qPrintable(error));
        // The heading and a single product; row 0 is the heading, so products start at row 1.
        QCOMPARE(sheet->rowCount(), 2);
        QCOMPARE(sheet->text(0, 0), QString("PLUNo"));
        QCOMPARE(sheet->text(0, 8), QString("MessageNo"));
        // Numbers come back from the sheet as doubles, while the code is text. The price 100000.0
        // equals the eight figures 10000000 of CAS.PLU taken as kuruş, not the full 100000000 that
        // the Hugin line shows.
        QCOMPARE(sheet->rows.at(1), (spreadsheet::Row{1.0, "1500", "DOMATES", QVariant(), 100000.0, 0.0, 0.0, 27.0, 0.0}));
        // The widths of the heading's columns.
        const QString xml = zipEntry(produce.path, "xl/worksheets/sheet1.xml");
        // PLUNo to MessageNo are nine columns, each with a width of its own. The widths are
        // counted in the sheet's XML; an entry that couldn't be read would be empty and give 0.
        QCOMPARE(xml.count("customWidth=\"1\""), 9);

        const SheetWritten butcher = devices::scale::writeSheet(connection::Db(), Sheet::CasButcher, m_out.path(), today);
        sheet = spreadsheet::readSheet(platform::shopfiles::toRead(butcher.path), 0, &error);
        QCOMPARE(sheet->rowCount(), 2);
        QCOMPARE(sheet->text(1, 1), QString("2001"));
        QCOMPARE(sheet->text(1, 2), QString("KUZU PİRZOLA"));

        const SheetWritten lp2 = devices::scale::writeSheet(connection::Db(), Sheet::CasLp2, m_out.path(), today);
        sheet = spreadsheet::readSheet(platform::shopfiles::toRead(lp2.path), 0, &error);
        QCOMPARE(sheet->rowCount(), 5);
        QCOMPARE(sheet->rows.at(0).size(), 28);
        QCOMPARE(sheet->text(0, 27), QString("DisContent"));
        // The code keeps its leading zeros here, where the scale files' code field has 45, yet a
        // long one is still cut: 91234 is 9123 in the fourth row.
        QCOMPARE(sheet->text(1, 3), QString("0045"));
        QCOMPARE(sheet->text(1, 8), QString());  // no expiry date
        // An expiry date already past stays a negative number and is not raised to 0 or left
        // blank.
        QCOMPARE(sheet->text(3, 8), QString("-3"));
        QCOMPARE(sheet->text(4, 1), QString("4"));
        QCOMPARE(sheet->text(4, 3), QString("9123"));
        QCOMPARE(sheet->text(4, 8), QString("10"));
        QCOMPARE(sheet->text(4, 13), QString("12550"));

        // This sheet has no heading: each row is one register line, held whole in the first
        // column. It also takes products not sold by weight, such as SU.
        const SheetWritten hugin = devices::scale::writeSheet(connection::Db(), Sheet::Hugin, m_out.path(), today);
        sheet = spreadsheet::readSheet(platform::shopfiles::toRead(hugin.path), 0, &error);
        const QString flags = ",Y,Y,N,N,N,N,N,N,N,N,N,N,Y,N,N,N,N,N,Y,Y,Y,Y,Y,N,N,N,Y,N,N,N,0,0,";
        QStringList lines;
        for (int row = 0; row < sheet->rowCount(); ++row)
            lines << sheet->text(row, 0);
        // Codes are written in full, 91234 and 0045, while names are cut after 18 characters. The
        // long-named product costs 734 here and 735 in the RLS 1000 file, so one writer's price
        // can't stand in for the other's.
        QCOMPARE(lines, (QStringList{"91234,BEYAZ PEYNİR" + flags + "3,12550,,", "0045,*DANA KIYMA" + flags + "2,450,,",
                                     "12,ÇOK UZUN İSİMLİ ŞE" + flags + "4,734,,", "8690001,SU" + flags + "4,500,,",
                                     "2001,KUZU PİRZOLA" + flags + "1,50,,", "1500,DOMATES" + flags + "3,100000000,,",
                                     "777,HAVUÇ" + flags + "2,300,,"}));
    }

    // A comma of a code or name would shift the register line's fields.
    void huginLinesKeepTheirFields()
    {
        // The code and the name each hold a comma. Unless both are replaced, the first two fields
        // of the line would be "12" and "3".
        ScaleProduct product = weighed("12,3", 12750);
        product.urun = "ÇAY, SİYAH";
        product.kdv = 18;
        // The name shows two blanks after ÇAY: one in place of the comma, and the one that was
        // there before.
        QCOMPARE(devices::scale::huginLine(product).section(',', 0, 1), QString("12 3,ÇAY  SİYAH"));
        // 12750 thousandths are 1275 kuruş, and a kdv of 18 gives the 4 before the price. Checking
        // the end as well shows that the cleaning leaves the later fields in place.
        QVERIFY(devices::scale::huginLine(product).endsWith(",0,0,4,1275,,"));
    }
};

QTEST_MAIN(tst_scalefiles)
#include "tst_scalefiles.moc"
