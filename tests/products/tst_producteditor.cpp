/*
 * Runs the product editor's saves, sample saves, deletes, picture copies and typing aids, and
 * checks both the answer given and the rows left behind. Most tests fill a form, pass it to the
 * editor with a database connection, compare the message and the box to focus, then read the
 * tables back with plain SQL. Counting ports installed before each test show whether a save told
 * the devices and the order screen. Edits start from a form loaded from a stored product, because
 * the save works from what was loaded as well as from what was typed. The last two tests repeat
 * the critical writes with two tills at once and on a PostgreSQL server.
 */
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "products/editoraids.h"
#include "products/ports.h"
#include "products/producteditor.h"
#include "products/productpictures.h"
#include "productsfixture.h"
#include "support/testsupport.h"
#include "support/refusalsaid.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace editor = products::editor;
namespace aids = products::aids;

namespace {

using productsfixture::firstRow;

// The default connection is looked up at each call, so a count follows whatever connection::Db()
// gives at that moment. The table name is joined into the SQL as it stands, so pass fixed names
// only.
int count(const QString &table, QSqlDatabase database = connection::Db())
{
    return firstRow("SELECT COUNT(*) FROM " + table, {}, database).value(0).toInt();
}

// Fills the three boxes a save insists on, plus a group and a VAT rate that later checks expect to
// find stored ("GIDA" and 8). The other boxes keep the form's own defaults, and some tests lean on
// those, such as a sample count of "10".
editor::Form newProduct(const QString &code, const QString &name, const QString &price)
{
    editor::Form form;
    form.barkod = code;
    form.urun = name;
    form.satisf = price;
    form.grubum = "GIDA";
    form.kdv = "8";
    return form;
}

// The counter belongs to the test object and must outlive the fake. A test gives the fake away as
// a unique_ptr when installing it, so the outside counter is how it can still read the calls.
struct FakeDevices : products::DevicesPort {
    int *scaleFiles;
    explicit FakeDevices(int *counter) : scaleFiles(counter) {}
    void writeScaleFiles() override { ++*scaleFiles; }
};

// Counts through a borrowed pointer in the same way. The counters are plain ints without locking,
// so these fakes suit saves made on the test's own thread; the two-till test swaps them for ports
// that do nothing.
struct FakeOrders : products::OrdersPort {
    int *reloads;
    explicit FakeOrders(int *counter) : reloads(counter) {}
    void reloadQuickKeyPictures() override { ++*reloads; }
};

}  // namespace

// Qt Test finds the private slots by name: init and cleanup run around each test function and each
// of its data rows, and a slot ending in _data supplies the rows for its namesake. Private
// inheritance brings in the fixture's helpers, such as folder() and mayChangeProducts().
class tst_producteditor : public QObject, private productsfixture::ProductsFolder {
    Q_OBJECT

private:
    // Calls counted since the last init(). They live here, not in the fakes, because the installed
    // ports own the fakes.
    int m_scaleFiles = 0;
    int m_pictureReloads = 0;

    // Writes a small PNG into the fixture's folder and gives its path, or an empty string if the
    // image could not be saved. The format is fixed to PNG whatever ending the name has.
    QString writePicture(const QString &name)
    {
        const QString path = folder().filePath(name);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image.save(path, "PNG") ? path : QString();
    }

private slots:
    void init()
    {
        QVERIFY(setUpProducts());
        // One test object serves the whole run, so the counts of the previous test would otherwise
        // carry over into this one.
        m_scaleFiles = 0;
        m_pictureReloads = 0;
        products::installDevices(std::make_unique<FakeDevices>(&m_scaleFiles));
        products::installOrders(std::make_unique<FakeOrders>(&m_pictureReloads));
    }

    void cleanup()
    {
        // Takes the fakes out before the products are torn down, so no port holding a pointer to
        // this object's counters stays installed between tests.
        products::installDevices(nullptr);
        products::installOrders(nullptr);
        tearDownProducts();
    }

    // ---------------------------------------------------------- typing aids

    void aidsWorkFromTheBoxes_data()
    {
        // Each row calls the aid while the table is being built, so the test itself only compares
        // two strings. Figures use the Turkish form: a comma before the decimals and a dot between
        // thousands.
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        // 12,50 / 1,08 = 11,574, shown as 11,57. The next row goes back: 11,57 x 1,08 = 12,4956,
        // shown as 12,50, so the rounding to two places does not lose the typed price here.
        QTest::newRow("cost without VAT") << aids::costWithoutVat("12,50", "8") << "11,57";
        QTest::newRow("and back") << aids::costWithVat("11,57", "8") << "12,50";
        // 1.085,00 / 1,085 = 1.000,00, which covers a rate with decimals as well as the thousands
        // dot on both reading and writing.
        QTest::newRow("fractional VAT") << aids::costWithoutVat("1.085,00", "8,5") << "1.000,00";
        QTest::newRow("cost not a number") << aids::costWithoutVat("abc", "8") << "";
        // The gain is taken on the cost: (12 - 10) / 10 = 20 %. The last argument chooses the
        // wording: true gives the text with "KAR % " in front, false the bare figure. The text is
        // optional, so only cases that have one may be dereferenced here.
        QTest::newRow("margin after cost") << *aids::margin("10", "12", true).text << "KAR % 20";
        QTest::newRow("margin after price") << *aids::margin("10", "12", false).text << "20";
        // (4 - 3) / 3 is 33,333... %, and the text is cut to five characters, comma included.
        QTest::newRow("margin cut to five") << *aids::margin("3", "4", false).text << "33,33";
        QTest::newRow("loss after cost") << *aids::margin("10", "9", true).text << "ZARAR";
        QTest::newRow("equal prices") << *aids::margin("10", "10", false).text << "";
        // 10 plus 25 % is 12,50. In the next row the margin is empty, so the price already typed,
        // given as the third argument, is kept and only written out with two decimals.
        QTest::newRow("price from margin") << aids::priceFromMargin("10", "25", "") << "12,50";
        QTest::newRow("margin not a number") << aids::priceFromMargin("10", "", "7,5") << "7,50";
        QTest::newRow("critical of 12") << aids::proposedCriticalStock("12") << "2";
        QTest::newRow("critical of 3") << aids::proposedCriticalStock("3") << "1";
        // A stock too small for a proposal gives an empty text, not "0".
        QTest::newRow("critical of 2") << aids::proposedCriticalStock("2") << "";
        // 10 for 500 g makes 20,00 for 1000 g. Zero grams would mean dividing by nothing, so the
        // aid gives no value, and the "-" put in by value_or shows that in the table.
        QTest::newRow("unit price of 500 g") << aids::unitPrice("500", "10").value_or("-") << "20,00";
        QTest::newRow("unit price of 0 g") << aids::unitPrice("0", "10").value_or("-") << "-";
        // Takes grams and makes a good scale reading from them: 250 thousandths are 0,250 kg.
        const auto kg = [](qint64 grams) { return weighing::ScaleWeight::of(Quantity::fromThousandths(grams)); };
        using State = weighing::ScaleWeight::State;
        // 0,250 / 10 = 0,025 kg a piece. The following rows need more than three decimals: 0,333 /
        // 7 = 0,047571 and 0,004 / 10 = 0,0004. Rounding to whole grams would turn the last one
        // into zero.
        QTest::newRow("piece of 10 on 0,250") << aids::pieceWeight(kg(250), "10") << "0,025";
        QTest::newRow("piece of 7 on 0,333") << aids::pieceWeight(kg(333), "7") << "0,047571";
        QTest::newRow("screws under a gram") << aids::pieceWeight(kg(4), "10") << "0,0004";
        // From here on no piece weight can be worked out, because of either the count (zero, a
        // fraction, letters) or the reading (negative, zero, over range, unreadable). Each gives
        // "0,000", a weight that the sample save refuses.
        QTest::newRow("no sample count") << aids::pieceWeight(kg(250), "0") << "0,000";
        QTest::newRow("half a piece") << aids::pieceWeight(kg(250), "2,5") << "0,000";
        QTest::newRow("letters for the count") << aids::pieceWeight(kg(250), "abc") << "0,000";
        QTest::newRow("a negative weight") << aids::pieceWeight(kg(-500), "10") << "0,000";
        QTest::newRow("nothing on the scale") << aids::pieceWeight(kg(0), "10") << "0,000";
        QTest::newRow("over the bound") << aids::pieceWeight({State::OverRange, {}}, "10") << "0,000";
        QTest::newRow("no frame") << aids::pieceWeight({State::Unreadable, {}}, "10") << "0,000";
    }

    void aidsWorkFromTheBoxes()
    {
        QFETCH(QString, result);
        QFETCH(QString, expected);
        QCOMPARE(result, expected);
    }

    // Covers what the string table cannot: the loss flag, the absent text, and which codes are
    // looked up.
    void lossMarksAndLookups()
    {
        QVERIFY(aids::margin("10", "9", false).loss);
        // No text is different from an empty text: it tells the caller to leave the box alone,
        // while an empty text, as for equal prices, clears it.
        QVERIFY2(!aids::margin("10", "9", false).text, "a price change leaves the loss text as it is");
        QVERIFY(!aids::margin("10", "12", true).loss);
        // Codes of 8 and 13 digits are looked up; one of 12 digits and an empty one are not.
        QVERIFY(aids::codeIsLookedUp("12345678"));
        QVERIFY(aids::codeIsLookedUp("8690504000017"));
        QVERIFY(!aids::codeIsLookedUp("869050400001"));
        QVERIFY(!aids::codeIsLookedUp(""));
    }

    // ---------------------------------------------------------- checks

    void emptyRequiredBoxesAreRefused_data()
    {
        // The box travels as an int and is compared with the answer's focus after a cast, here and
        // in the next table.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("message");
        // The code is a single blank, not an empty string, so blanks alone count as an empty box.
        QTest::newRow("code") << " " << "ELMA" << "5" << int(editor::Box::Barcode) << "Barkod alanı boş bırakmayın";
        QTest::newRow("name") << "123" << "" << "5" << int(editor::Box::Name) << "Ürün alanı boş bırakmayın";
        QTest::newRow("price") << "123" << "ELMA" << "" << int(editor::Box::Price) << "Fiyat alanı boş bırakmayın";
        // A price that is filled in but unreadable gets a different message from an empty one,
        // with the same box to focus.
        QTest::newRow("price no number") << "123" << "ELMA" << "1,2,5" << int(editor::Box::Price)
                                         << "Fiyat alanına geçerli bir sayı girin";
    }

    // A figure that cannot be read is refused, never stored as nothing.
    void unreadableFiguresAreRefused_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // All digits, yet larger than a signed 64-bit integer can hold. It must be refused just
        // like letters, not wrapped or cut to fit.
        const QString twenty(20, '9');
        QTest::newRow("stock of 20 digits") << int(editor::Box::Stock) << twenty
                                            << "Stok miktarı alanına geçerli bir sayı girin";
        QTest::newRow("stock 1,2,3") << int(editor::Box::Stock) << "1,2,3" << "Stok miktarı alanına geçerli bir sayı girin";
        QTest::newRow("price of 20 digits") << int(editor::Box::Price) << twenty << "Fiyat alanına geçerli bir sayı girin";
        QTest::newRow("cost") << int(editor::Box::Cost) << "3,4,5" << "Alış fiyatı alanına geçerli bir sayı girin";
        QTest::newRow("card price") << int(editor::Box::CardPrice) << twenty << "POS fiyatı alanına geçerli bir sayı girin";
        QTest::newRow("critical stock") << int(editor::Box::CriticalStock) << "az"
                                        << "Kritik stok alanına geçerli bir sayı girin";
        QTest::newRow("points") << int(editor::Box::Points) << "x" << "Puan alanına geçerli bir sayı girin";
    }

    // Puts one bad figure into a new product and into a stored one, and tries both kinds of save
    // on each. That makes four attempts for each data row, none of which may write.
    void unreadableFiguresAreRefused()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        editor::Form added = newProduct("8690010", "ELMA", "5");
        // A stock other than zero makes the last check meaningful: a bad figure stored as nothing
        // would show up as 0 in place of 7.
        added.stok = "7";
        QCOMPARE(editor::save(connection::Db(), added).result.message(), editor::kAdded);
        editor::Form stored = editor::fromProduct(*products::findByBarcode(connection::Db(), "8690010"));
        for (editor::Form form : {newProduct("8690011", "ARMUT", "5"), stored}) {
            // The pointers lead into this round's copy of the form, so the map has to be built
            // anew inside the loop. It turns the box number of the data row into the field to
            // spoil.
            QMap<editor::Box, QString *> boxes{{editor::Box::Stock, &form.stok},         {editor::Box::Price, &form.satisf},
                                               {editor::Box::Cost, &form.gelis},         {editor::Box::CardPrice, &form.satis2},
                                               {editor::Box::CriticalStock, &form.kritikstok}, {editor::Box::Points, &form.Puan}};
            *boxes.value(editor::Box(box)) = text;
            for (const bool sample : {false, true}) {
                // A save takes the form by reference and may rewrite it, so each kind of save gets
                // its own copy.
                editor::Form attempt = form;
                const editor::SaveAnswer answer = sample ? editor::saveSample(connection::Db(), attempt)
                                                         : editor::save(connection::Db(), attempt);
                QVERIFY(answer.result.wasRefused());
                QCOMPARE(int(*answer.focus), box);
                QCOMPARE_SAID(answer.result.message(), message);
            }
        }
        // One row with its first figures shows that neither the adds nor the edits got through.
        // Both stock columns are read, since a save fills the two of them.
        QCOMPARE(count("urunler"), 1);
        QCOMPARE(firstRow("SELECT stok, STOK2, satis FROM urunler"), (QVariantList{7.0, 7.0, 5.0}));
    }

    // Runs each row through both saves, because the required boxes are checked by the sample save
    // too. No product and no purchase line may be left.
    void emptyRequiredBoxesAreRefused()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(int, box);
        QFETCH(QString, message);
        for (const bool sample : {false, true}) {
            editor::Form form = newProduct(code, name, price);
            const editor::SaveAnswer answer = sample ? editor::saveSample(connection::Db(), form)
                                                     : editor::save(connection::Db(), form);
            QVERIFY(answer.result.wasRefused());
            QCOMPARE(int(*answer.focus), box);
            QCOMPARE_SAID(answer.result.message(), message);
        }
        QCOMPARE(count("urunler"), 0);
        QCOMPARE(count("alislar"), 0);
    }

    void withoutThePermissionNothingIsWritten()
    {
        mayChangeProducts(false);
        editor::Form form = newProduct("123", "ELMA", "5");
        QCOMPARE(editor::save(connection::Db(), form).result.message(), QString("ÜRÜN İŞLEMLERİ YETKİNİZ BULUNMAMAKTADIR"));
        testsupport::signInUser({}, signin::Role::Manager);
        // The same code can still be added here. Had the refused attempt stored a row, this save
        // would be turned away because the code is taken.
        QCOMPARE(editor::save(connection::Db(), form).result.message(), editor::kAdded);
    }

    // ---------------------------------------------------------- writes

    void newProductTakesCapitalsAndDefaults()
    {
        // The name has both a dotted and a dotless i, which Turkish capitals keep apart: "çiğ"
        // becomes "ÇİĞ" and "ıspanak" becomes "ISPANAK". With its 50 letters x it is also longer
        // than the 50 characters that are stored.
        editor::Form form = newProduct("8690001", "çiğ süt ıspanak " + QString(50, 'x'), "12,50");
        form.gelis = "10";
        form.a = "KİLOGRAM";
        form.Puan = "";
        form.numara = "";
        const editor::SaveAnswer answer = editor::save(connection::Db(), form);
        QVERIFY(answer.saved());
        QCOMPARE(answer.result.message(), QString("Kayıt Yapıldı"));
        QCOMPARE(answer.savedCode, QString("8690001"));
        // The save writes the capitals back into the caller's form, not just into the table.
        QVERIFY(form.urun.startsWith("ÇİĞ SÜT ISPANAK X"));

        const QVariantList stored = firstRow("SELECT urun, satis, satis2, satis3, satis4, birim, numara, kalankar, stok, STOK2,"
                                        " kritikstok, kdv, resimyolu, ulke, hazirlanisi, kayittarih, grub, a FROM urunler");
        // The words and blanks before the run of X take 16 characters, so 34 of the 50 X remain
        // after the cut.
        QCOMPARE(stored.at(0).toString(), ("ÇİĞ SÜT ISPANAK " + QString(50, 'X')).left(50));
        // Columns 1 to 5 are satis, satis2, satis3, satis4 and birim. Only satisf was typed, and
        // the others take its value.
        for (int column = 1; column <= 5; ++column)
            QCOMPARE(stored.at(column).toDouble(), 12.5);
        QCOMPARE(stored.at(6).toString(), QString("1"));
        // Columns 7 to 10 are kalankar, stok, STOK2 and kritikstok. A NULL would read as 0 here as
        // well.
        for (int column = 7; column <= 10; ++column)
            QCOMPARE(stored.at(column).toDouble(), 0.0);
        QCOMPARE(stored.at(11).toDouble(), 8.0);
        // "boş" is the text stored when a product has no picture; the picture tests below expect
        // it too.
        QCOMPARE(stored.at(12).toString(), QString("boş"));
        QCOMPARE(stored.at(13).toString(), QString("Türkiye"));
        QCOMPARE(stored.at(14).toString(), QString("HAZIR ÜRÜN"));
        QCOMPARE(db::dateFromDb(stored.at(15)), QDate::currentDate());
        QCOMPARE(stored.at(16).toString(), QString("GIDA"));
        QCOMPARE(stored.at(17).toString(), QString("KİLOGRAM"));
        // One save tells each port exactly once. With no opening stock there is also no purchase
        // line.
        QCOMPARE(m_scaleFiles, 1);
        QCOMPARE(m_pictureReloads, 1);
        QCOMPARE(count("alislar"), 0);
    }

    // A new product with stock on hand also gets a line in alislar, dated today: 5 pieces at a
    // cost of 3 make a total of 15. The supplier columns stay empty, and both stock columns of the
    // product start at 5.
    void openingStockBecomesAPurchaseLine()
    {
        editor::Form form = newProduct("8690002", "elma", "4");
        form.stok = "5";
        form.gelis = "3";
        QCOMPARE(editor::save(connection::Db(), form).result.message(), editor::kAdded);
        const QVariantList line = firstRow("SELECT barkod, urun, adet, gelenstok, fiyat, alisfiyati, toplam, toptanciadi,"
                                      " toptancikodu, grub, tarih FROM alislar");
        QCOMPARE(line.at(0).toString(), QString("8690002"));
        QCOMPARE(line.at(1).toString(), QString("ELMA"));
        QCOMPARE(line.at(2).toDouble(), 5.0);
        QCOMPARE(line.at(3).toDouble(), 5.0);
        QCOMPARE(line.at(4).toDouble(), 3.0);
        QCOMPARE(line.at(5).toDouble(), 3.0);
        QCOMPARE(line.at(6).toDouble(), 15.0);
        QCOMPARE(line.at(7).toString(), QString());
        QCOMPARE(line.at(8).toString(), QString());
        QCOMPARE(line.at(9).toString(), QString("GIDA"));
        QCOMPARE(db::dateFromDb(line.at(10)), QDate::currentDate());
        QCOMPARE(firstRow("SELECT stok, STOK2 FROM urunler"), (QVariantList{5.0, 5.0}));
    }

    void aFailedSaveChangesNothing()
    {
        QSqlQuery ddl(connection::Db());
        // Without this table the purchase line cannot be written, so the save breaks partway
        // through.
        QVERIFY(ddl.exec("DROP TABLE alislar"));
        editor::Form form = newProduct("8690003", "armut", "4");
        // The stock is what makes the save reach for the missing table; a product without stock
        // writes no purchase line and would be saved.
        form.stok = "2";
        const editor::SaveAnswer answer = editor::save(connection::Db(), form);
        QVERIFY(answer.result.hasFailed());
        QCOMPARE(answer.result.message(), QStringLiteral("Kayıt yapılamadı:"));
        // The product row must go together with its purchase line, so a failure in one leaves
        // neither. The order screen is not told either, as nothing changed.
        QCOMPARE(count("urunler"), 0);
        QCOMPARE(m_pictureReloads, 0);
    }

    // An edit writes the stock as a difference from what was loaded, not as the typed figure, so a
    // sale posted in between is not lost. It also leaves the name in the case it was typed and
    // does not touch the supplier columns.
    void editKeepsTheNameAndASaleMeanwhile()
    {
        editor::Form added = newProduct("8690004", "elma şekeri", "4");
        added.stok = "10";
        QCOMPARE(editor::save(connection::Db(), added).result.message(), editor::kAdded);
        QSqlQuery query(connection::Db());
        // The form does not set these columns, so they are filled directly to show later that the
        // edit leaves them alone.
        QVERIFY(db::exec(query, "UPDATE urunler SET tedarikci = 'TEDARİK', tedarikcino = '5' WHERE barkod = '8690004'"));

        editor::Form form = editor::fromProduct(*products::findByBarcode(connection::Db(), "8690004"));
        QCOMPARE(form.mode, QString("DÜZENLE"));
        QCOMPARE(form.gelis2, QString("0,00"));
        // A sale of 3 posted while the editor is open.
        QVERIFY(db::exec(query, "UPDATE urunler SET stok = stok - 3, STOK2 = STOK2 - 3 WHERE barkod = '8690004'"));
        form.urun = "elma şekeri";
        form.stok = "12";
        form.satisf = "4,75";
        const editor::SaveAnswer answer = editor::save(connection::Db(), form);
        QVERIFY(answer.saved());
        QCOMPARE(answer.result.message(), QString("Kayıt Düzenlendi"));
        // Loaded 10, typed 12, so the edit adds 2. The sale brought the row down to 7, and 7 + 2 =
        // 9. Writing the typed 12 would have undone the sale.
        QCOMPARE(firstRow("SELECT urun, stok, STOK2, satis, tedarikci, tedarikcino FROM urunler"),
                 (QVariantList{"elma şekeri", 9.0, 9.0, 4.75, "TEDARİK", "5"}));
        // The single line comes from the opening stock; raising the stock by an edit adds no
        // other.
        QCOMPARE(count("alislar"), 1);

        // Once the row has been deleted, an edit answers "gone" and must not bring the product
        // back as a new row.
        QVERIFY(db::exec(query, "DELETE FROM urunler"));
        QVERIFY(editor::save(connection::Db(), form).gone);
        QCOMPARE(count("urunler"), 0);
    }

    // A code belongs to one product: adding it again, or giving it to
    // another product, is refused; an edit writes the row it loaded even
    // where an older row shares its code.
    void aCodeBelongsToOneProduct()
    {
        editor::Form first = newProduct("12345", "ELMA", "5");
        first.stok = "10";
        QCOMPARE(editor::save(connection::Db(), first).result.message(), editor::kAdded);
        // Blanks around a code do not make it a different code.
        for (const QString &code : {QString("12345"), QString(" 12345 ")}) {
            for (const bool sample : {false, true}) {
                editor::Form again = newProduct(code, "armut", "7");
                // The sample save needs a weight above zero; with this one set, the taken code is
                // the reason left for refusing.
                again.tekgram = "0,025";
                const editor::SaveAnswer answer = sample ? editor::saveSample(connection::Db(), again)
                                                         : editor::save(connection::Db(), again);
                QVERIFY(answer.result.wasRefused());
                QCOMPARE(*answer.focus, editor::Box::Barcode);
                QCOMPARE(answer.result.message(), QString("Bu ürün kayıtlıdır Lütfen stok ekleyi kullanın"));
                // A refused save leaves the form as typed: the name has not been turned into
                // capitals.
                QCOMPARE(again.urun, QString("armut"));
            }
        }
        QCOMPARE(count("urunler"), 1);
        QCOMPARE(count("alislar"), 1);

        // A twin stored before codes were checked.
        QSqlQuery query(connection::Db());
        // Written straight into the table, since the editor would refuse a second row with this
        // code.
        QVERIFY(db::exec(query, "INSERT INTO urunler (barkod, urun, satis, stok, STOK2) VALUES (?, ?, ?, ?, ?)",
                         {"12345", "İKİZ", 9.0, 2.0, 2.0}));
        const qint64 twin = firstRow("SELECT MAX(no) FROM urunler").value(0).toLongLong();
        // The row is loaded by its number, because the code alone no longer tells the two products
        // apart.
        editor::Form edited = editor::fromProduct(*products::findByNo(connection::Db(), twin));
        edited.urun = "İKİZ ÜRÜN";
        edited.satisf = "11";
        edited.stok = "3";
        QCOMPARE(editor::save(connection::Db(), edited).result.message(), editor::kEdited);
        // The edit keeps its code, so the older twin does not block it. Stock goes from 2 to 3, a
        // difference of 1, and the other row of the same code must stay as it was.
        QCOMPARE(firstRow("SELECT urun, satis, stok, STOK2 FROM urunler WHERE no = ?", {twin}),
                 (QVariantList{"İKİZ ÜRÜN", 11.0, 3.0, 3.0}));
        QCOMPARE(firstRow("SELECT urun, satis, stok, STOK2 FROM urunler WHERE no <> ?", {twin}),
                 (QVariantList{"ELMA", 5.0, 10.0, 10.0}));

        // A product given a new code.
        editor::Form other = newProduct("777", "ARMUT", "3");
        QCOMPARE(editor::save(connection::Db(), other).result.message(), editor::kAdded);
        for (const bool sample : {false, true}) {
            // The first pass moves the product from 777 to 778, so the second pass has to look for
            // it under 778 and then moves it on to 779.
            editor::Form moved = editor::fromProduct(*products::findByBarcode(connection::Db(), sample ? "778" : "777"));
            moved.barkod = "12345";
            moved.tekgram = "0,025";
            moved.adet = "10";
            const auto saveIt = [sample](editor::Form &form) {
                return sample ? editor::saveSample(connection::Db(), form) : editor::save(connection::Db(), form);
            };
            // The same form is used again after the refusal, so a refused change of code must not
            // spoil it for the next try.
            QCOMPARE(saveIt(moved).result.message(), QString("Bu ürün kayıtlıdır Lütfen stok ekleyi kullanın"));
            moved.barkod = sample ? "779" : "778";
            QCOMPARE(saveIt(moved).result.message(), editor::kEdited);
            QCOMPARE(firstRow("SELECT barkod FROM urunler WHERE no = ?", {moved.no}).value(0).toString(), moved.barkod);
        }
        // ELMA, its twin and ARMUT: changing a code rewrites a row and never adds one.
        QCOMPARE(count("urunler"), 3);
    }

    // The sample save keeps the piece weight in tedarikcino and the number of pieces in tedarikci,
    // both as text. Unlike the ordinary save it leaves the name in small letters and calls neither
    // port.
    void sampleSaveKeepsThePieceWeight()
    {
        editor::Form form = newProduct("0042", "vida m4", "0,50");
        form.a = "Sayim";
        form.tekgram = "0,025";
        // The blanks must be gone from the stored count, which is expected as "10".
        form.adet = " 10 ";
        form.stok = "100";
        form.gelis = "0,2";
        form.numara = "7";
        const editor::SaveAnswer added = editor::saveSample(connection::Db(), form);
        QCOMPARE(added.result.message(), editor::kAdded);
        const QVariantList stored = firstRow("SELECT urun, tedarikcino, tedarikci, a, stok, numara, birim, cesit FROM urunler");
        QCOMPARE(stored.mid(0, 5), (QVariantList{"vida m4", "0,025", "10", "Sayim", 100.0}));
        // These are numara, birim and cesit. The form holds "7" for numara, yet the column stays
        // NULL.
        for (int column = 5; column < stored.size(); ++column)
            QVERIFY2(stored.at(column).isNull(), "the sample save writes no shelf life, unit price or options");
        // Opening stock makes a purchase line here too: 100 x 0,2 = 20.
        QCOMPARE(firstRow("SELECT adet, toplam FROM alislar"), (QVariantList{100.0, 20.0}));
        QCOMPARE(m_scaleFiles, 0);
        QCOMPARE(m_pictureReloads, 0);

        editor::Form edited = editor::fromProduct(*products::findByBarcode(connection::Db(), "0042"));
        edited.tekgram = "0,030";
        edited.adet = "20";
        QCOMPARE(editor::saveSample(connection::Db(), edited).result.message(), editor::kEdited);
        QCOMPARE(firstRow("SELECT tedarikcino, tedarikci FROM urunler"), (QVariantList{"0,030", "20"}));
        // No row has this number. The answer is "gone" although a product with the form's code is
        // still stored, so an edit goes by the number.
        edited.no = 999;
        QVERIFY(editor::saveSample(connection::Db(), edited).gone);
    }

    // A sample of no whole count, or of no positive weight, stores nothing:
    // the till would count by it.
    void sampleNeedsWholePiecesAndAWeight_data()
    {
        QTest::addColumn<QString>("pieces");
        QTest::addColumn<QString>("pieceWeight");
        QTest::addColumn<QString>("message");
        const QString count = editor::kSampleCountRefused;
        const QString weight = editor::kSampleWeightRefused;
        QTest::newRow("letters") << "abc" << "0,025" << count;
        QTest::newRow("nothing") << "" << "0,025" << count;
        QTest::newRow("zero") << "0" << "0,025" << count;
        QTest::newRow("a part of a piece") << "2,5" << "0,025" << count;
        QTest::newRow("below zero") << "-3" << "0,025" << count;
        // "0,000" is also the text the piece weight aid gives when it cannot work out a weight, so
        // an unsuccessful weighing ends in this refusal.
        QTest::newRow("no weight sampled") << "10" << "0,000" << weight;
        QTest::newRow("negative weight") << "10" << "-0,050" << weight;
        QTest::newRow("no number") << "10" << "kayıp" << weight;
    }

    // Tries each bad sample on a new product and on a stored one, then checks that the stored
    // sample is still the first one.
    void sampleNeedsWholePiecesAndAWeight()
    {
        QFETCH(QString, pieces);
        QFETCH(QString, pieceWeight);
        QFETCH(QString, message);
        editor::Form added = newProduct("0042", "vida m4", "0,50");
        added.a = "Sayim";
        added.tekgram = "0,025";
        QCOMPARE(editor::saveSample(connection::Db(), added).result.message(), editor::kAdded);
        editor::Form stored = editor::fromProduct(*products::findByBarcode(connection::Db(), "0042"));
        for (editor::Form form : {newProduct("0043", "vida m5", "0,60"), stored}) {
            form.a = "Sayim";
            form.adet = pieces;
            form.tekgram = pieceWeight;
            const editor::SaveAnswer answer = editor::saveSample(connection::Db(), form);
            QVERIFY(answer.result.wasRefused());
            QCOMPARE(answer.result.message(), message);
            const bool countRefused = message == editor::kSampleCountRefused;
            // A bad count sends the user to its box; a bad weight names no box to focus.
            QCOMPARE(answer.focus, countRefused ? std::optional(editor::Box::SampleCount) : std::nullopt);
        }
        QCOMPARE(count("urunler"), 1);
        // The "10" was never typed in this test; it is the form's default count, stored by the
        // first save.
        QCOMPARE(firstRow("SELECT tedarikcino, tedarikci FROM urunler"), (QVariantList{"0,025", "10"}));
    }

    // Codes made of letters, digits, dash and underscore serve as file names here. A path, a blank
    // or a Turkish letter gives a picture problem and "boş", but the product itself is still
    // added.
    void pictureIsCopiedUnderItsCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("problem");
        QTest::newRow("plain code") << "4001" << "4001.jpg" << false;
        QTest::newRow("letters, dash, underscore") << "AB-7_x" << "AB-7_x.jpg" << false;
        QTest::newRow("climbing out") << "../../etc/passwd" << "boş" << true;
        QTest::newRow("blank inside") << "40 01" << "boş" << true;
        QTest::newRow("Turkish letter") << "ÇAY1" << "boş" << true;
    }

    void pictureIsCopiedUnderItsCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, stored);
        QFETCH(bool, problem);
        // The chosen file has a blank in its name and ends in .png. The copy takes its name from
        // the product code and ends in .jpg, so nothing of the original name remains.
        const QString picture = writePicture("secilen resim.png");
        QVERIFY(!picture.isEmpty());
        editor::Form form = newProduct(code, "ELMA", "5");
        form.yol1 = picture;
        const editor::SaveAnswer answer = editor::save(connection::Db(), form);
        QCOMPARE(answer.result.message(), editor::kAdded);
        QCOMPARE(!answer.pictureProblem.isEmpty(), problem);
        QCOMPARE(firstRow("SELECT resimyolu FROM urunler").value(0).toString(), stored);
        // The folder is listed as well as the column, so a copy left behind after a problem would
        // be noticed.
        const QStringList kept = QDir(products::pictures::folder()).entryList(QDir::Files);
        QCOMPARE(kept, problem ? QStringList() : QStringList{stored});
    }

    // An edited product's form already points at the copy in the picture folder, so source and
    // target of the next save are one file. The image must still be readable afterwards, with no
    // second file beside it.
    void pictureSurvivesASaveOfItsOwnCopy()
    {
        const QString picture = writePicture("elma.png");
        editor::Form form = newProduct("4001", "ELMA", "5");
        form.yol1 = picture;
        QCOMPARE(editor::save(connection::Db(), form).result.message(), editor::kAdded);
        editor::Form edited = editor::fromProduct(*products::findByBarcode(connection::Db(), "4001"));
        QCOMPARE(edited.yol1, QDir(products::pictures::folder()).filePath("4001.jpg"));
        const editor::SaveAnswer answer = editor::save(connection::Db(), edited);
        QCOMPARE(answer.result.message(), editor::kEdited);
        QVERIFY(answer.pictureProblem.isEmpty());
        QVERIFY(!QImage(edited.yol1).isNull());
        QCOMPARE(QDir(products::pictures::folder()).entryList(QDir::Files), QStringList{"4001.jpg"});
    }

    // Only the last part of a stored name counts, after either kind of slash, so a stored path
    // cannot lead out of the folder. Names that leave nothing to use, ".." and "boş", give an
    // empty path.
    void storedPictureNamesStayInTheFolder()
    {
        const QString folder = products::pictures::folder();
        QCOMPARE(products::pictures::storedPath("4001.jpg"), QDir(folder).filePath("4001.jpg"));
        QCOMPARE(products::pictures::storedPath("C:\\resim\\4001.jpg"), QDir(folder).filePath("4001.jpg"));
        QCOMPARE(products::pictures::storedPath("../../../etc/passwd"), QDir(folder).filePath("passwd"));
        QCOMPARE(products::pictures::storedPath(".."), QString());
        QCOMPARE(products::pictures::storedPath("boş"), QString());
        QCOMPARE(products::pictures::productNameFromFile("/a/ELMA ŞEKERİ.jpg"), std::optional<QString>("ELMA ŞEKERİ"));
        // Nothing stands before the ending, so there is no product name to offer.
        QVERIFY(!products::pictures::productNameFromFile("/a/.jpg"));
    }

    // Deleting a product also resets the quick keys that carry its code, here two of them on
    // different letters, and leaves a key with another code alone.
    void deleteClearsOnlyItsQuickKeys()
    {
        editor::Form form = newProduct("8690005", "ELMA", "5");
        QCOMPARE(editor::save(connection::Db(), form).result.message(), editor::kAdded);
        QSqlQuery query(connection::Db());
        QVERIFY(db::exec(query, "UPDATE hizlisatis SET hizlibarkod = ?, hizliurunadi = ?, resimyolu = ?, gorunen = 1"
                                " WHERE hizlisatisno IN ('a1', 'c7')", {"8690005", "ELMA", "8690005.jpg"}));
        QVERIFY(db::exec(query, "UPDATE hizlisatis SET hizlibarkod = '777', hizliurunadi = 'ARMUT', gorunen = 0"
                                " WHERE hizlisatisno = 'a2'"));
        // The number is read while the product still exists; it is needed again at the end, when
        // the code no longer finds a row.
        const qint64 no = products::findByBarcode(connection::Db(), "8690005")->no;

        mayChangeProducts(false);
        QVERIFY(editor::remove(connection::Db(), no).result.wasRefused());
        mayChangeProducts(true);
        const editor::DeleteAnswer answer = editor::remove(connection::Db(), no);
        QVERIFY(answer.result.ok());
        QCOMPARE(answer.result.message(), QString("Ürün silindi"));
        QCOMPARE(count("urunler"), 0);
        for (const char *key : {"a1", "c7"})
            QCOMPARE(firstRow("SELECT hizlibarkod, hizliurunadi, resimyolu, gorunen FROM hizlisatis WHERE hizlisatisno = ?", {key}),
                     (QVariantList{"0", "boş", "boş", 0}));
        QCOMPARE(firstRow("SELECT hizlibarkod, hizliurunadi FROM hizlisatis WHERE hizlisatisno = 'a2'"),
                 (QVariantList{"777", "ARMUT"}));
        // A second delete of the same number answers "gone" instead of reporting another success.
        QVERIFY(editor::remove(connection::Db(), no).gone);
    }

    // Group, unit, VAT rate and gelis2 stay for the next product; the other boxes checked here go
    // back to their starting values.
    void clearingKeepsGroupUnitAndVat()
    {
        editor::Form form = newProduct("1", "ELMA", "5");
        form.a = "KİLOGRAM";
        form.yol1 = "/x.png";
        form.gelis2 = "4,63";
        editor::clear(form, QDate(2024, 1, 31));
        QCOMPARE(form.barkod, QString());
        QCOMPARE(form.urun, QString());
        QCOMPARE(form.grubum, QString("GIDA"));
        QCOMPARE(form.a, QString("KİLOGRAM"));
        QCOMPARE(form.kdv, QString("8"));
        QCOMPARE(form.gelis2, QString("4,63"));
        // The date lies 365 days ahead, not one calendar year: 2024 has a 29 February, so 31
        // January 2024 leads to 30 January 2025.
        QCOMPARE(form.sontarih, QDate(2025, 1, 30));
        QCOMPARE(form.yol1, QString("boş"));
        QCOMPARE(form.Puan, QString("0"));
        QCOMPARE(form.adet, QString("10"));
        QCOMPARE(form.tekgram, QString("0,000"));
    }

    // Two tills giving one code at once, on both engines: one adds a new
    // product with it while the other gives it to a stored product. One of
    // them gets the code; the other is refused and writes nothing.
    void oneCodeForTwoTillsAtOnce_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgres") << true;
    }

    // Looking for the code first and writing afterwards is not enough when two connections do it
    // together, since both could find it free. Exactly one of the two saves may succeed.
    void oneCodeForTwoTillsAtOnce()
    {
        QFETCH(bool, server);
        // The ports do nothing: the saves run on threads of their own.
        products::installDevices(std::make_unique<products::DevicesPort>());
        products::installOrders(std::make_unique<products::OrdersPort>());
        testsupport::TwoTills tills(server, connection::Db(), QStringLiteral("tst_producteditor"));
        DALVEX_REQUIRE_SERVICE(tills.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + tills.error());
        QSqlDatabase database = tills.database();
        // One round could pass by lucky timing, so the race is run ten times, each round with
        // codes of its own (770 and 550, then 771 and 551).
        for (int round = 0; round < 10; ++round) {
            const QString code = QStringLiteral("77%1").arg(round);
            editor::Form stored = newProduct(QStringLiteral("55%1").arg(round), "ARMUT", "3");
            QVERIFY(editor::save(database, stored).saved());
            // Loaded before the race starts, so till 1 has nothing left to do in it but save the
            // new code.
            editor::Form edited = editor::fromProduct(*products::findByBarcode(database, stored.barkod));
            edited.barkod = code;
            // Each till fills only its own slot, so the two threads never write to the same
            // answer.
            std::optional<editor::SaveAnswer> answers[2];
            QVERIFY(tills.run([&](int till, QSqlDatabase &connection) {
                // Till 0 adds a new product and till 1 edits the stored one. Each works on its own
                // copy of the form, because a save may change it.
                editor::Form form = till == 0 ? newProduct(code, "ELMA", "5") : edited;
                answers[till] = editor::save(connection, form);
            }));
            // The two must differ: both saved would mean a shared code, and neither saved a code
            // refused to everyone.
            QVERIFY2(answers[0]->saved() != answers[1]->saved(),
                     qPrintable(answers[0]->result.message() + " / " + answers[1]->result.message()));
            const editor::SaveAnswer &refusal = answers[0]->saved() ? *answers[1] : *answers[0];
            QCOMPARE(refusal.result.message(), products::kCodeHeld);
            QCOMPARE(firstRow("SELECT COUNT(*) FROM urunler WHERE barkod = ?", {code}, database).value(0).toInt(), 1);
            // If till 1 won, its product has left the old code and no row has it any more; if it
            // lost, the product must still be there under that code.
            QCOMPARE(firstRow("SELECT COUNT(*) FROM urunler WHERE barkod = ?", {stored.barkod}, database).value(0).toInt(),
                     answers[1]->saved() ? 0 : 1);
        }
    }

    // The writes on the server engine: relative stock, the purchase line and
    // the quick-key clearing in their transactions.
    void writesOnTheServerEngine()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());
        QSqlDatabase database = pg.open("tst_producteditor_pg");
        QString error;
        // This test opens a database of its own, so it has to create the tables before the first
        // save.
        QVERIFY2(db::schema::create(database, db::schema::Target::Main, &error), qPrintable(error));
        editor::Form form = newProduct("8690006", "ıhlamur", "7,25");
        form.stok = "4";
        form.gelis = "2,5";
        QCOMPARE(editor::save(database, form).result.message(), editor::kAdded);
        // 4 pieces at 2,5 make 10.
        QCOMPARE(firstRow("SELECT toplam FROM alislar", {}, database).value(0).toDouble(), 10.0);
        editor::Form edited = editor::fromProduct(*products::findByBarcode(database, "8690006"));
        QSqlQuery query(database);
        // No WHERE is needed, as the table holds a single product.
        QVERIFY(db::exec(query, "UPDATE urunler SET stok = stok - 1, STOK2 = STOK2 - 1"));
        edited.stok = "6";
        QCOMPARE(editor::save(database, edited).result.message(), editor::kEdited);
        // Loaded 4, typed 6, so the edit adds 2 to the 3 left after the sale, giving 5. The name
        // went through Turkish capitals when it was added, with "ı" becoming "I".
        QCOMPARE(firstRow("SELECT urun, stok, STOK2 FROM urunler", {}, database), (QVariantList{"IHLAMUR", 5.0, 5.0}));
        QVERIFY(db::exec(query, "UPDATE hizlisatis SET hizlibarkod = '8690006' WHERE hizlisatisno = 'b3'"));
        QCOMPARE(editor::remove(database, edited.no).result.message(), editor::kDeleted);
        QCOMPARE(firstRow("SELECT hizlibarkod FROM hizlisatis WHERE hizlisatisno = 'b3'", {}, database).value(0).toString(),
                 QString("0"));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc file has to be included here, after
// the class.
QTEST_MAIN(tst_producteditor)
#include "tst_producteditor.moc"
