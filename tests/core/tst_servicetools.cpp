/*
 * Drives the service tools on a real program folder and checks what they leave on disk: printer
 * and customer screen settings, uploaded pictures and videos, exported spreadsheets and the note
 * file. Before each test init makes a fresh folder and opens the database, and cleanup closes and
 * drops them again, so settings, rows and slides do not carry over. Files from outside that folder
 * lie in one directory shared by the whole run. The tools answer with a result that is ok, refused
 * or failed, and most checks pair that answer with the bytes or rows found afterwards.
 */
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/notes.h"
#include "core/servicetools.h"
#include "core/settingskeys.h"
#include "platform/programfolder.h"
#include "platform/report/templatestore.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace servicetools;

namespace {

// A file that cannot be opened gives the same empty array as an empty file. The comparisons here
// all expect some content, so a missing file still fails them.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held, since WriteOnly truncates. A short write counts as a failure
// because the number of bytes written is compared with the size.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Bytes a text copy would change: NUL, CR LF, a lone LF, high bytes.
QByteArray binaryPicture(char seed)
{
    // The length is given because the data holds NUL bytes: without it the array would end before
    // the first one, after 4 bytes instead of 15.
    QByteArray bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\r\n\n\x1A", 15);
    // As 31 is odd, i * 31 runs through all 256 byte values in each 256 steps, so each value
    // occurs 16 times here. The seed shifts the sequence, which gives another picture for another
    // seed.
    for (int i = 0; i < 4096; ++i)
        bytes.append(char((i * 31 + seed) & 0xFF));
    return bytes;
}

}  // namespace

class tst_servicetools : public QObject {
    Q_OBJECT

private:
    // A pointer, so that init can build a new folder for each test and cleanup can remove it
    // before the next.
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
    // Stays for the whole run, unlike the program folder. A file one test leaves here is still
    // there for the next, so names meant to be missing, such as yok and yok.jpg, must not be
    // created by any test.
    QTemporaryDir m_outside;

    // Only builds the path and creates nothing. An empty name gives the folder itself.
    QString slayt(const QString &name) const { return QDir(m_folder->filePath(QStringLiteral("slayt"))).filePath(name); }

    // Adds one product with all listed fields and one with the purchase price, group and tax left
    // out. The barcode with leading zeros would be damaged if it were ever treated as a number,
    // and the list tests count on exactly these two rows in this order.
    void addProducts()
    {
        QSqlDatabase database = connection::Db();
        QString error;
        QVERIFY2(db::appendRow(database, QStringLiteral("urunler"),
                               {{QStringLiteral("barkod"), QStringLiteral("0086900001")},
                                {QStringLiteral("urun"), QStringLiteral("ÇAY 1 KG")},
                                {QStringLiteral("grub"), QStringLiteral("İÇECEK")},
                                {QStringLiteral("gelis"), 999.9},
                                {QStringLiteral("satis"), 1234.5},
                                {QStringLiteral("stok"), 12.5},
                                {QStringLiteral("kdv"), 20}},
                               &error),
                 qPrintable(error));
        QVERIFY2(db::appendRow(database, QStringLiteral("urunler"),
                               {{QStringLiteral("barkod"), QStringLiteral("2")},
                                {QStringLiteral("urun"), QStringLiteral("EKMEK")},
                                {QStringLiteral("satis"), 10},
                                {QStringLiteral("stok"), -3}},
                               &error),
                 qPrintable(error));
    }

private slots:
    // QtTest calls this before each test and before each data row of a test. If a check fails
    // here, the test itself is not run.
    void init()
    {
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
        connection::OpenDatabase();
        QVERIFY(connection::IsOpen());
    }

    // Undoes init in reverse: the connection is closed while the folder still exists, and only
    // then is the folder dropped.
    void cleanup()
    {
        connection::CloseDatabase();
        m_folder.reset();
    }

    // Every designer button names a template the program has, and a
    // kitchen template exists for each kitchen position only.
    void templatesOfTheButtonsExist()
    {
        // A fixed number, so adding or removing a button has to be matched here.
        QCOMPARE(templateButtons().size(), 15);
        for (const TemplateButton &button : templateButtons()) {
            QString error;
            QVERIFY2(report::templates::read(button.fileName, &error), qPrintable(button.fileName + error));
        }
        // Positions count from 0 and file names from 1: position 2 gives mutfak3.fr3. The last two
        // entries lie just past each end of the range 0 to 4 and must give an empty name, for
        // which no template is read.
        const QList<std::pair<int, QString>> kitchens{{0, QStringLiteral("mutfak1.fr3")},
                                                      {2, QStringLiteral("mutfak3.fr3")},
                                                      {4, QStringLiteral("mutfak5.fr3")},
                                                      {5, QString()},
                                                      {-1, QString()}};
        for (const auto &[position, name] : kitchens) {
            QCOMPARE(kitchenTemplate(position), name);
            QString error;
            if (!name.isEmpty())
                QVERIFY(report::templates::read(name, &error));
        }
    }

    // A missing key reads as empty, and saving writes all five, the empty
    // ones included; a name that does not reach the file is said.
    void kitchenPrintersAreReadAndSaved()
    {
        const QString file = m_folder->settingsFile();
        // Only the first and third keys are written. The list keeps a place for each of the five,
        // with key number n at index n - 1, so MUTFAK3 must turn up at index 2 and not move up to
        // 1.
        ayarmodul::WriteSetting(settings::section::Ayar, QStringLiteral("MUTFAK1"), QStringLiteral("mutfak1"), file);
        ayarmodul::WriteSetting(settings::section::Ayar, QStringLiteral("MUTFAK3"), QStringLiteral("Izgara Yazıcısı"), file);
        QCOMPARE(kitchenPrinters(), (QStringList{QStringLiteral("mutfak1"), QString(), QStringLiteral("Izgara Yazıcısı"),
                                                 QString(), QString()}));

        // The second printer is left empty, so that saving has to write an empty value and reading
        // has to give it back in its place.
        const QStringList chosen{QStringLiteral("mutfak2"), QString(), QStringLiteral("mutfak3"),
                                 QStringLiteral("mutfak4"), QStringLiteral("mutfak5")};
        QVERIFY(saveKitchenPrinters(chosen).ok());
        QCOMPARE(kitchenPrinters(), chosen);
        // Reading alone could not tell a missing key from an empty one, so the text of the file is
        // searched for the key itself.
        QVERIFY(testsupport::readTextFile(file).contains(QStringLiteral("MUTFAK2=")));

        // The settings file replaced by a folder: nothing can be written.
        QVERIFY(QFile::remove(file));
        // The file had to go first, because a folder cannot be made under a name that is taken.
        QVERIFY(QDir().mkdir(file));
        const core::Result failed = saveKitchenPrinters(chosen);
        QVERIFY(failed.hasFailed());
        // The message must name the key that was not written, not just say that saving failed.
        QVERIFY(failed.message().contains(QStringLiteral("MUTFAK1")));
        QVERIFY(failed.message().contains(QStringLiteral("yazılamadı")));
    }

    void customerScreenModeIsStoredAtOnce()
    {
        // Nothing has been stored yet in the fresh folder, and that reads as an empty mode.
        QCOMPARE(customerScreenMode(), QString());
        setCustomerScreenMode(kVideo);
        // Read through the settings and not through customerScreenMode, so a value kept only in
        // memory would not pass.
        QCOMPARE(ayarmodul::ReadProgramSetting(settings::key::CustomerScreenMedia), kVideo);
        // A mode the program does not know leaves the one before it in force.
        setCustomerScreenMode(QStringLiteral("SES"));
        QCOMPARE(customerScreenMode(), kVideo);
        // Written past the setter, straight into the file: reading has to check the value as well,
        // and one it does not accept counts as no mode.
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::CustomerScreenMedia, QStringLiteral("resim"),
                                m_folder->settingsFile());
        QCOMPARE(customerScreenMode(), QString());
    }

    void mediaCopiesAreByteIdentical_data()
    {
        // The kind travels as a plain int, a type QtTest can store without further registration,
        // and is cast back in the test. The slide number means something for slides only and is 0
        // in the other rows.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("slide");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("4th slide") << int(MediaKind::Slide) << 4 << QStringLiteral("4.jpg");
        QTest::newRow("10th slide") << int(MediaKind::Slide) << 10 << QStringLiteral("10.jpg");
        QTest::newRow("video") << int(MediaKind::Video) << 0 << QStringLiteral("a.mp4");
        QTest::newRow("sales screen picture") << int(MediaKind::SalesScreenPicture) << 0 << QStringLiteral("0.jpg");
    }

    // An upload replaces the file an upload put there before; one the owner
    // put there by hand is the shop's and stays as it is.
    void mediaCopiesAreByteIdentical()
    {
        QFETCH(int, kind);
        QFETCH(int, slide);
        QFETCH(QString, fileName);
        const MediaTarget target{MediaKind(kind), slide};
        // The first file comes in by an upload of its own, since only a file that was uploaded may
        // be replaced later in this test.
        const QString older = m_outside.filePath(QStringLiteral("eski.jpg"));
        QVERIFY(writeBytes(older, QByteArrayLiteral("old")));
        QVERIFY(uploadMedia(older, target).result.ok());
        const QString chosen = m_outside.filePath(QStringLiteral("seçilen resim.jpg"));
        // The slide number seeds the content, so the 4th and the 10th slide get different bytes.
        QVERIFY(writeBytes(chosen, binaryPicture(char(slide))));

        // Cancelled: nothing changes.
        const WrittenFile cancelled = uploadMedia(QString(), target);
        // An empty source path stands for a closed file dialog. The result is ok but carries no
        // path, and that is how a caller tells it from a finished copy.
        QVERIFY(cancelled.result.ok());
        QVERIFY(cancelled.path.isEmpty());
        QCOMPARE(readBytes(slayt(fileName)), QByteArrayLiteral("old"));

        const WrittenFile result = uploadMedia(chosen, target);
        QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
        QCOMPARE(result.path, slayt(fileName));
        QCOMPARE(readBytes(slayt(fileName)), binaryPicture(char(slide)));
        // The source is read again as well: the upload has to copy the file, not move it.
        QCOMPARE(readBytes(chosen), binaryPicture(char(slide)));
        // Hidden files are counted too, so a leftover partial or backup copy beside the picture
        // would make this more than 1.
        QCOMPARE(QDir(m_folder->filePath(QStringLiteral("slayt"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // Like every file of the program folder: the owner's alone.
        QCOMPARE(QFile::permissions(result.path),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

        // Removed before it is written again, so the name now belongs to a new file and not to the
        // uploaded one with other contents.
        QVERIFY(QFile::remove(slayt(fileName)));
        QVERIFY(writeBytes(slayt(fileName), QByteArrayLiteral("elle konan")));
        const WrittenFile refused = uploadMedia(chosen, target);
        // Refused and not failed: nothing went wrong, the tool declined to overwrite. The message
        // has to show the path in the platform's own notation, so the owner can find the file.
        QVERIFY(refused.result.wasRefused());
        QVERIFY2(refused.result.message().contains(QDir::toNativeSeparators(slayt(fileName))),
                 qPrintable(refused.result.message()));
        QCOMPARE(readBytes(slayt(fileName)), QByteArrayLiteral("elle konan"));
    }

    // A failed or stopped copy says why and leaves the older file as it
    // was, with no part of the new one beside it.
    void failedCopyKeepsTheOldFile()
    {
        // Slide 3 and the video get a small known content by upload. These are the files that must
        // still read "old" after each failure below.
        const QString older = m_outside.filePath(QStringLiteral("eski.jpg"));
        QVERIFY(writeBytes(older, QByteArrayLiteral("old")));
        QVERIFY(uploadMedia(older, {MediaKind::Slide, 3}).result.ok());
        QVERIFY(uploadMedia(older, {MediaKind::Video}).result.ok());
        const WrittenFile missing = uploadMedia(m_outside.filePath(QStringLiteral("yok.jpg")), {MediaKind::Slide, 3});
        QVERIFY(missing.result.hasFailed());
        QVERIFY(missing.result.message().contains(QStringLiteral("bulunamadı")));
        QCOMPARE(readBytes(slayt(QStringLiteral("3.jpg"))), QByteArrayLiteral("old"));

        // The target cannot be replaced (a folder stands in its place).
        const QString chosen = m_outside.filePath(QStringLiteral("yeni.jpg"));
        QVERIFY(writeBytes(chosen, binaryPicture(1)));
        QVERIFY(QDir().mkdir(slayt(QStringLiteral("5.jpg"))));
        // A file inside keeps the folder from being empty, so it cannot simply be removed or
        // replaced by a rename.
        QVERIFY(writeBytes(slayt(QStringLiteral("5.jpg/inside")), QByteArrayLiteral("x")));
        const WrittenFile blocked = uploadMedia(chosen, {MediaKind::Slide, 5});
        // Either refusal or failure is accepted here. What counts is that there is a message and
        // that no .part file stays behind.
        QVERIFY(!blocked.result.ok());
        QVERIFY(!blocked.result.message().isEmpty());
        QVERIFY(!QFile::exists(slayt(QStringLiteral("5.jpg.part"))));

        // The last slide is number 10, so 11 is turned down before any file is made.
        QVERIFY(uploadMedia(chosen, {MediaKind::Slide, 11}).result.wasRefused());
        QVERIFY(!QFile::exists(slayt(QStringLiteral("11.jpg"))));

        // Stopped after its first megabyte of three: no part of it stays.
        const QString video = m_outside.filePath(QStringLiteral("video.mp4"));
        // 3 << 20 is 3145728 bytes, three times the piece copied between two questions.
        QVERIFY(writeBytes(video, QByteArray(3 << 20, 'v')));
        int asked = 0;
        // The callback is asked whether to stop. It says no the first time and yes the second, so
        // one piece is copied before the end; asked must then be exactly 2, as the upload may not
        // go on after a yes.
        const WrittenFile stopped = uploadMedia(video, {MediaKind::Video}, [&asked] { return ++asked > 1; });
        QVERIFY(stopped.result.hasFailed());
        QVERIFY(stopped.path.isEmpty());
        QCOMPARE(asked, 2);
        QCOMPARE(readBytes(slayt(QStringLiteral("a.mp4"))), QByteArrayLiteral("old"));
        // Lists files only, so the 5.jpg folder made above is left out. Any partial copy, hidden
        // or not, would show up as a third name.
        QCOMPARE(QDir(slayt(QString())).entryList(QDir::Files | QDir::Hidden), (QStringList{"3.jpg", "a.mp4"}));
    }

    void productListColumnsAndRows()
    {
        addProducts();
        QString error;
        const spreadsheet::Table table = listTable(ListKind::Products, connection::Db(), &error);
        QCOMPARE(error, QString());
        QCOMPARE(table.header, QStringList{QStringLiteral("VUDUZAVORA ZODAZE VOZODIRE ÜRÜN LİSTESİ")});
        // One row of captions and two products. The title is kept apart in header and is not
        // counted among the rows.
        QCOMPARE(table.rows.size(), 3);
        QCOMPARE(table.rows.at(0),
                 (spreadsheet::Row{QStringLiteral("BARKODU"), QStringLiteral("ÜRÜN ADI"), QStringLiteral("GELİŞ FİYATI"),
                                   QStringLiteral("SATIŞ FİYATI"), QStringLiteral("MEVCUT STOK"),
                                   QStringLiteral("ÜRÜN GRUBU"), QStringLiteral("KDV")}));
        // Prices arrive as finished Turkish texts, with a point for thousands and a comma for
        // decimals: 1234.5 becomes 1.234,50 TL. Stock and tax stay numbers, so a spreadsheet can
        // still add them up.
        const spreadsheet::Row first = table.rows.at(1);
        QCOMPARE(first.at(0).toString(), QStringLiteral("0086900001"));
        QCOMPARE(first.at(1).toString(), QStringLiteral("ÇAY 1 KG"));
        QCOMPARE(first.at(2).toString(), QStringLiteral("999,90 TL"));
        QCOMPARE(first.at(3).toString(), QStringLiteral("1.234,50 TL"));
        QCOMPARE(first.at(4).toDouble(), 12.5);
        QCOMPARE(first.at(5).toString(), QStringLiteral("İÇECEK"));
        QCOMPARE(first.at(6).toDouble(), 20.0);
        // Empty fields stay empty rather than becoming "0,00 TL".
        const spreadsheet::Row second = table.rows.at(2);
        QCOMPARE(second.at(2).toString(), QString());
        QCOMPARE(second.at(3).toString(), QStringLiteral("10,00 TL"));
        // A negative stock is passed on as it is and not raised to zero.
        QCOMPARE(second.at(4).toDouble(), -3.0);
    }

    void customerAndSupplierListColumnsAndRows()
    {
        QSqlDatabase database = connection::Db();
        QString error;
        // The opening debt is a stored 0, which has to appear as 0,00 TL; only a field without a
        // value stays empty. The balance is negative, since 2500 - 2512.3 = -12.3, and the sign
        // must survive the formatting.
        QVERIFY(db::appendRow(database, QStringLiteral("musteriler"),
                              {{QStringLiteral("ad"), QStringLiteral("AYŞE")},
                               {QStringLiteral("soyad"), QStringLiteral("IŞIK")},
                               {QStringLiteral("adres"), QStringLiteral("Kule Sok. 3")},
                               {QStringLiteral("telefon"), QStringLiteral("05320000000")},
                               {QStringLiteral("ilkborcu"), 0},
                               {QStringLiteral("toplamborcu"), -12.3},
                               {QStringLiteral("tumaldiklari"), 2500},
                               {QStringLiteral("tumodemeleri"), 2512.3}},
                              &error));
        // One of the column names starts with a letter outside ASCII, so the insert and the list
        // query must both spell it exactly so.
        QVERIFY2(db::appendRow(database, QStringLiteral("toptanci"),
                              {{QStringLiteral("firma"), QStringLiteral("ÖZ GIDA")},
                               {QStringLiteral("yetkili"), QStringLiteral("Şükrü")},
                               {QStringLiteral("tel1"), QStringLiteral("0212")},
                               {QStringLiteral("mail"), QStringLiteral("oz@example.com")},
                               {QStringLiteral("aldiklarin"), 100},
                               {QStringLiteral("ödemelerin"), 40.5},
                               {QStringLiteral("borcun"), 59.5}},
                              &error),
                qPrintable(error));

        const spreadsheet::Table customers = listTable(ListKind::Customers, database, &error);
        QCOMPARE(error, QString());
        QCOMPARE(customers.header.value(0), QStringLiteral("VUDUZAVORA ZODAZE VOZODIRE MÜŞTERİ LİSTESİ"));
        QCOMPARE(customers.rows.at(0).size(), 8);
        QCOMPARE(customers.rows.at(0).at(1).toString(), QStringLiteral("MÜŞTERİ ADI"));
        // The separator between first and last name is two spaces and a tab, and the comparison is
        // exact, so a change to that spacing fails here.
        QCOMPARE(customers.rows.at(1),
                 (spreadsheet::Row{1, QStringLiteral("AYŞE  \tIŞIK"), QStringLiteral("Kule Sok. 3"),
                                   QStringLiteral("05320000000"), QStringLiteral("0,00 TL"), QStringLiteral("-12,30 TL"),
                                   QStringLiteral("2.500,00 TL"), QStringLiteral("2.512,30 TL")}));

        // The same error variable is used for each list and has to be empty after each successful
        // call.
        const spreadsheet::Table suppliers = listTable(ListKind::Suppliers, database, &error);
        QCOMPARE(error, QString());
        QCOMPARE(suppliers.rows.at(0),
                 (spreadsheet::Row{QStringLiteral("NO"), QStringLiteral("FİRMA"), QStringLiteral("YETKİLİ"),
                                   QStringLiteral("TELEFON"), QStringLiteral("E-MAİL"), QStringLiteral("ALDIKLARIN"),
                                   QStringLiteral("ÖDEMELERİN"), QStringLiteral("BORCUN")}));
        QCOMPARE(suppliers.rows.at(1),
                 (spreadsheet::Row{1, QStringLiteral("ÖZ GIDA"), QStringLiteral("Şükrü"), QStringLiteral("0212"),
                                   QStringLiteral("oz@example.com"), QStringLiteral("100,00 TL"),
                                   QStringLiteral("40,50 TL"), QStringLiteral("59,50 TL")}));
    }

    // The file holds what the table holds; an empty table writes nothing,
    // and a folder that cannot take the file is a failure, not a success.
    void exportWritesTheFileOrSaysWhy()
    {
        // The folder name holds letters outside ASCII on purpose of the path handling: the export
        // has to write there and the reader has to find the file again.
        const QString desktop = m_outside.filePath(QStringLiteral("Masaüstü"));
        QVERIFY(QDir().mkpath(desktop));
        const WrittenFile empty = exportList(ListKind::Products, connection::Db(), desktop);
        // A list without rows is a refusal with its own fixed message, and the folder must stay
        // empty, so no file with captions alone is left.
        QVERIFY(empty.result.wasRefused());
        QCOMPARE(empty.result.message(), kNoRows);
        QVERIFY(QDir(desktop).isEmpty());

        addProducts();
        const WrittenFile done = exportList(ListKind::Products, connection::Db(), desktop);
        QVERIFY(done.result.ok());
        QCOMPARE(done.path, QDir(desktop).filePath(QStringLiteral("ÜRÜN LİSTESİ.xlsx")));
        QString error;
        const auto sheet = spreadsheet::readSheet(platform::shopfiles::toRead(done.path), 0, &error);
        QVERIFY2(sheet, qPrintable(error));
        // One row more than the table has, because the title takes sheet row 0: 1 title + 1
        // caption row + 2 products = 4. Row r of the table is therefore row r + 1 of the sheet.
        QCOMPARE(sheet->rowCount(), 4);
        QCOMPARE(sheet->text(0, 0), QStringLiteral("VUDUZAVORA ZODAZE VOZODIRE ÜRÜN LİSTESİ"));
        QCOMPARE(sheet->text(1, 6), QStringLiteral("KDV"));
        QCOMPARE(sheet->text(2, 0), QStringLiteral("0086900001"));
        QCOMPARE(sheet->text(2, 3), QStringLiteral("1.234,50 TL"));
        QCOMPARE(sheet->text(3, 4), QStringLiteral("-3"));

        // This folder is never made, and the export must report that instead of creating it.
        const WrittenFile nowhere = exportList(ListKind::Products, connection::Db(), m_outside.filePath(QStringLiteral("yok")));
        QVERIFY(nowhere.result.hasFailed());
        QVERIFY(!nowhere.result.message().isEmpty());
    }

    void deliveryPriceListReplacesTheOldFile()
    {
        addProducts();
        const QString desktop = m_outside.path();
        const QString target = QDir(desktop).filePath(QStringLiteral("getir.xlsx"));
        // Not a spreadsheet at all, so reading the result below can only work if the whole file
        // was replaced. Unlike a picture put into the slide folder by hand, an older price list is
        // overwritten without a refusal.
        QVERIFY(writeBytes(target, QByteArrayLiteral("eski")));
        const WrittenFile result = exportDeliveryPrices(connection::Db(), desktop);
        QVERIFY(result.result.ok());
        QCOMPARE(result.path, target);
        QString error;
        const auto sheet = spreadsheet::readSheet(platform::shopfiles::toRead(target), 0, &error);
        QVERIFY2(sheet, qPrintable(error));
        // There is no title here: the captions are row 0 and the products start at row 1, which
        // makes 3 rows.
        QCOMPARE(sheet->rowCount(), 3);
        QCOMPARE(sheet->rows.at(0), (spreadsheet::Row{QStringLiteral("barkod"), QStringLiteral("satis")}));
        QCOMPARE(sheet->text(1, 0), QStringLiteral("0086900001"));
        // The price is a plain number, unlike the formatted text of the product list, while the
        // barcode stays text and keeps its leading zeros.
        QCOMPARE(sheet->cell(1, 1).toDouble(), 1234.5);
        QCOMPARE(sheet->text(2, 0), QStringLiteral("2"));
        QCOMPARE(sheet->cell(2, 1).toDouble(), 10.0);

        QVERIFY(exportDeliveryPrices(connection::Db(), m_outside.filePath(QStringLiteral("yok"))).result.hasFailed());
    }

    // A missing note file reads as no note and is made by the first save; a
    // file whose table has no row keeps nothing and says so.
    void theNoteIsKeptInItsOwnFile()
    {
        const QString file = m_folder->filePath(notes::FileName);
        QVERIFY(!QFile::exists(file));
        // No note is nullopt, which is different from a note with empty text. The check after it
        // makes sure that reading alone does not create the file.
        QCOMPARE(notes::read(), std::nullopt);
        QVERIFY(!QFile::exists(file));

        // The text has a line break and Turkish letters, and both must come back unchanged.
        const core::Result saved = notes::save(QStringLiteral("Süt siparişi ver\nÇarşamba"));
        QVERIFY2(saved.ok(), qPrintable(saved.message()));
        QCOMPARE(notes::read(), QStringLiteral("Süt siparişi ver\nÇarşamba"));
        QVERIFY(notes::save(QStringLiteral("ikinci")).ok());
        QCOMPARE(notes::read(), QStringLiteral("ikinci"));
        {
            // A second connection to the same file, kept in a scope of its own so that it is gone
            // before the note is read and saved again.
            const platform::ScopedConnection notesFile = platform::ScopedConnection::sqliteFile(file);
            QVERIFY(notesFile.isOpen());
            // A single row after two saves: the second replaced the text of the first and did not
            // add to it.
            QCOMPARE(testsupport::rows(QStringLiteral("SELECT notlar FROM notlar"), {}, notesFile.database()),
                     (QList<QVariantList>{{QStringLiteral("ikinci")}}));
            // The DELETE gives back no rows, hence the empty list. It leaves the table in place
            // but without the row that a save writes to.
            QVERIFY(testsupport::rows(QStringLiteral("DELETE FROM notlar"), {}, notesFile.database()).isEmpty());
        }

        QCOMPARE(notes::read(), std::nullopt);
        // The save has to notice that it changed no row. Without that check the text would be lost
        // while the user is told it was kept.
        const core::Result noRow = notes::save(QStringLiteral("kaybolmasın"));
        QVERIFY(noRow.hasFailed());
        QVERIFY(noRow.message().contains(QStringLiteral("not satırı yok")));
    }
};

// Needs no display, as it starts a QCoreApplication. The moc file is included because the Q_OBJECT
// class stands in this source file.
QTEST_GUILESS_MAIN(tst_servicetools)
#include "tst_servicetools.moc"
