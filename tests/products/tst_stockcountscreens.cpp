/*
 * Drives the stock screens through their own widgets and public methods, then checks both what
 * they show and what ends up in the urunler table. Each test fills the table, opens a screen,
 * types or clicks, and compares labels, grid cells and message texts with the stored rows.
 * Listings and imports go on after the call that started them, so the tests wait on the loading
 * state before they look at the result. Screens come from open() and outlive the test body, which
 * is why the cleanup between tests removes the windows before the data.
 */
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridmodel.h"
#include "core/grid/ui/listgrid.h"
#include "core/settingskeys.h"
#include "products/excelimport.h"
#include "products/goodsin.h"
#include "products/stockcount.h"
#include "products/ui/excelimports.h"
#include "products/ui/kisiekle2.h"
#include "products/ui/sayim.h"
#include "products/ui/stokeklemenu.h"
#include "products/ui/uretimrecetesi.h"
#include "products/ui/urunlistesiyeni.h"
#include "productsfixture.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"
#include "support/refusalsaid.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using productsfixture::firstRow;

// Both stock columns start with the same amount, so a test can tell whether a screen wrote the two
// of them. The sale price is twice the cost. Without a supplier the product belongs to the listing
// that sayim opens on.
bool addProduct(const QString &code, const QString &name, double stock, double cost, const QString &supplier = {})
{
    QSqlDatabase database = connection::Db();
    return db::appendRow(database, "urunler",
                         {{"barkod", code}, {"urun", name}, {"grub", "GIDA"}, {"gelis", cost}, {"satis", cost * 2},
                          {"stok", stock}, {"STOK2", stock}, {"a", "ADET"}, {"tedarikci", supplier}});
}

// Looks a widget up by type and object name together, so a right name with the wrong type also
// gives null. Callers use the result unchecked; the warning names the missing widget before the
// null pointer is used.
template <typename T>
T *child(QWidget *screen, const char *name)
{
    T *found = screen->findChild<T *>(name);
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// More products than a listing shows before the rest are read: U0, U1…,
// 10 of each in stock.
constexpr int kLongList = 3 * grid::GridModel::kFirstRows;

// One commit covers all the rows, which keeps filling a long list quick. A failed insert returns
// before the commit.
bool manyProducts(int count)
{
    db::Transaction transaction(connection::Db());
    for (int i = 0; i < count; ++i) {
        if (!addProduct(QStringLiteral("U%1").arg(i), QStringLiteral("ÜRÜN %1").arg(i), 10, 1))
            return false;
    }
    return transaction.commit();
}

// The keys share one object name, so the caption picks the key. A caption that no key carries
// clicks nothing and reports nothing; the caller has to check the text that results.
void pressKeypad(QWidget *screen, const QString &caption)
{
    for (CandyButton *key : screen->findChildren<CandyButton *>("bununamayanurunfiyat")) {
        if (key->text() == caption)
            key->click();
    }
}

}  // namespace

// QObject has to be the first base for moc. Qt Test runs the private slots as tests, except init
// and cleanup, which it calls around each of them.
class tst_stockcountscreens : public QObject, private productsfixture::ProductsFolder {
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the test function, so no test runs on a half-made folder.
    void init() { QVERIFY(setUpProducts()); }
    void cleanup()
    {
        // The windows go first, because the screens work on the database that the next call takes
        // away.
        testsupport::deleteWindows();
        tearDownProducts();
    }

    void goodsInScanKeypadAndSave()
    {
        QVERIFY(addProduct("8690001", "ÇAY", 10, 4));
        testsupport::MessageCatcher messages;
        stokeklemenu &screen = *stokeklemenu::open();
        QLineEdit *barkod = child<QLineEdit>(&screen, "barkod");
        auto *save = child<CandyButton>(&screen, "TAMAM");
        // Save stays disabled until a scan has found a product; the unknown code below does not
        // enable it.
        QVERIFY(!save->isEnabled());

        testsupport::typeText(barkod, "8690009");
        QTest::keyClick(barkod, Qt::Key_Return);
        QCOMPARE(messages.lastText(), products::goodsin::kNotFound);
        QCOMPARE(messages.messages.last().title, products::goodsin::kNotFoundTitle);

        testsupport::typeText(barkod, "8690001");
        QTest::keyClick(barkod, Qt::Key_Return);
        QVERIFY(save->isEnabled());
        QCOMPARE(child<QLineEdit>(&screen, "urun")->text(), QString("ÇAY"));
        QCOMPARE(child<QLineEdit>(&screen, "alis")->text(), QString("4,00"));
        // The keypad types into the quantity box; letters cannot be typed.
        QLineEdit *gelen = child<QLineEdit>(&screen, "GELEN");
        // SİL takes the 7 away again, and the keypad lets a second comma through, which leaves
        // "2,,5".
        for (const QString caption : {"7", "SİL", "2", ",", ",", "5"})
            pressKeypad(&screen, caption);
        QCOMPARE(gelen->text(), QString("2,,5"));
        gelen->clear();
        // The box keeps the letter as typed. Only the text is checked here; the quantity is
        // replaced before anything is saved.
        testsupport::typeText(gelen, "2a,5");
        QCOMPARE(gelen->text(), QString("2a,5"));
        gelen->setText("2,5");
        save->click();
        QCOMPARE(messages.lastText(), products::goodsin::kSaved);
        // The delivery is added to the stock, 10 + 2,5 = 12,5, in both columns.
        QCOMPARE(firstRow("SELECT stok, STOK2 FROM urunler"), (QVariantList{12.5, 12.5}));
        // Saving empties the form, so a second click cannot add the same delivery again.
        QVERIFY(!save->isEnabled());
        QVERIFY(child<QLineEdit>(&screen, "urun")->text().isEmpty());
    }

    void listCountTypedOverwrittenOnYesOnly()
    {
        QVERIFY(addProduct("1", "A", 10, 2.5));
        QVERIFY(addProduct("2", "B", 4, 1, "TOPTANCI"));
        testsupport::MessageCatcher messages;
        sayim &screen = sayim::open();
        grid::GridModel *rows = screen.grid()->model();
        // It opens on the products without a supplier.
        QTRY_VERIFY(!rows->isLoading());
        // Product B has a supplier, so only A is listed here; the listing by group below brings
        // both.
        QCOMPARE(screen.countRows().size(), 1);
        screen.listByGroup();
        QTRY_VERIFY(!rows->isLoading());
        QCOMPARE(screen.countRows().size(), 2);
        const int counted = rows->columnOf("sayim");
        // A text with two commas is no number: setData returns false and the next line can still
        // enter a proper count.
        QVERIFY(!rows->setData(rows->index(0, counted), ",5,7", Qt::EditRole));
        QVERIFY(rows->setData(rows->index(0, counted), "0,5", Qt::EditRole));
        // The difference is stock less count, 10 - 0,5 = 9,5, and karzarar is that times the cost,
        // 9,5 × 2,5 = 23,75. A shortage therefore shows as a positive figure.
        QTRY_COMPARE(rows->text(0, rows->columnOf("fark")), QString("9,5"));
        QCOMPARE(rows->text(0, counted), QString("0,5"));
        QCOMPARE(rows->text(0, rows->columnOf("karzarar")), QString("23,75"));
        // Delivers layout requests still waiting, so that the position noted next is the settled
        // one and a late layout pass is not mistaken for a shift caused by the summary.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect listAt = screen.grid()->geometry();
        screen.calculate();
        // The summary fills the room kept for it: the list keeps its place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(screen.grid()->geometry(), listAt);
        QCOMPARE(child<QLabel>(&screen, "sonuc2")->text(),
                 QString("Toplam ürün 2 Sayım Stok Miktarı girilen ürün sayısı 1"));

        // A No makes overwrite() return false and leaves the stock at 10. The second call has no
        // answer queued and relies on the catcher's default reply.
        messages.queueAnswers({QMessageBox::No});
        QVERIFY(!screen.overwrite());
        QCOMPARE(firstRow("SELECT stok FROM urunler WHERE barkod = '1'"), QVariantList{10.0});
        QVERIFY(screen.overwrite());
        QVERIFY(messages.lastText().startsWith(products::stockcount::kOverwritten));
        // B was listed but not counted, so it keeps its 4 instead of dropping to 0.
        QCOMPARE(testsupport::rows("SELECT stok, STOK2 FROM urunler ORDER BY no"),
                 (QList<QVariantList>{{0.5, 0.5}, {4.0, 4.0}}));
        // Listed again, with the stock as now written.
        QTRY_VERIFY(!rows->isLoading());
        QCOMPARE(rows->text(0, rows->columnOf("stok")), QString("0,5"));

        // The sheet goes to the Desktop, here one of the test's own.
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        screen.exportToExcel();
        // HOME is put back before the check, because a failing QVERIFY2 returns from the function
        // at once and would leave the later tests with the temporary folder. Nothing here creates
        // the Desktop folder inside it, so the export has to.
        qputenv("HOME", oldHome);
        QVERIFY2(QFileInfo::exists(home.filePath("Desktop/STOK SAYIMI.xlsx")), qPrintable(messages.lastText()));
        child<QLineEdit>(&screen, "barkod")->setText("yok");
        screen.listByBarcode();
        QCOMPARE(messages.lastText(), products::stockcount::kNoRows);
        QVERIFY(screen.countRows().isEmpty());
        screen.exportToExcel();
        QCOMPARE(messages.lastText(), products::stockcount::kEmptyList);
    }

    // A long listing shows its first rows while the rest are read: a count
    // typed into them stays, and what works on the whole count waits for
    // every row.
    void countTypedWhileTheRestIsRead()
    {
        QVERIFY(manyProducts(kLongList));
        testsupport::MessageCatcher messages;
        sayim &screen = sayim::open();
        grid::GridModel *rows = screen.grid()->model();
        QTRY_VERIFY(!rows->isLoading());
        const int counted = rows->columnOf("sayim");
        bool typed = false;
        // Connected after the opening listing has finished, so it fires for the listing started
        // below. A failing QVERIFY in the lambda leaves only the lambda; typed is set last, so it
        // proves that every check before it passed.
        connect(rows, &grid::GridModel::firstRowsShown, this, [&] {
            QVERIFY(rows->isLoading());
            QVERIFY(rows->setData(rows->index(1, counted), "4", Qt::EditRole));
            for (const char *command : {"hesabiyap", "kaydet", "yazdir", "yazdira4", "exceleaktar"})
                QVERIFY2(!child<QWidget>(&screen, command)->isEnabled(), command);
            // Called directly, past the disabled buttons, both methods must still refuse: no
            // summary and no overwrite. The empty message list checked later shows that they do so
            // silently.
            screen.calculate();
            QVERIFY(child<QLabel>(&screen, "sonuc2")->text().isEmpty());
            QVERIFY(!screen.overwrite());
            typed = true;
        });
        screen.listByGroup();
        QTRY_VERIFY(!rows->isLoading());
        QVERIFY(typed);
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(rows->rowCount(), kLongList);
        QCOMPARE(rows->text(1, counted), QString("4"));
        // The count typed during the load is worked out like any other: 10 - 4 = 6.
        QCOMPARE(rows->text(1, rows->columnOf("fark")), QString("6"));
        QVERIFY(child<QWidget>(&screen, "kaydet")->isEnabled());
        screen.calculate();
        QCOMPARE(child<QLabel>(&screen, "sonuc2")->text(),
                 QString("Toplam ürün %1 Sayım Stok Miktarı girilen ürün sayısı 1").arg(kLongList));
        QVERIFY(screen.overwrite());
        QCOMPARE(firstRow("SELECT stok FROM urunler WHERE barkod = 'U1'"), QVariantList{4.0});
    }

    // Another listing while one is read takes its place: nothing of the
    // first one stays, typed counts included.
    void newListingWhileOneIsRead()
    {
        QVERIFY(manyProducts(kLongList));
        QVERIFY(addProduct("T1", "TOPTAN", 3, 1, "TOPTANCI"));
        sayim &screen = sayim::open();
        grid::GridModel *rows = screen.grid()->model();
        QTRY_VERIFY(!rows->isLoading());
        auto *firma = child<QComboBox>(&screen, "firma");
        // The first round replaces the listing with one of the same kind, the second with the
        // supplier's, which holds T1 alone. By group the expected number is the long list plus T1.
        for (const bool bySupplier : {false, true}) {
            // The lambda reads relist by reference, which works because the signal comes after
            // connect() has returned. It must disconnect before it lists again, since the new
            // listing shows first rows too and would start yet another one.
            const QMetaObject::Connection relist = connect(rows, &grid::GridModel::firstRowsShown, this, [&] {
                QVERIFY(rows->setData(rows->index(0, rows->columnOf("sayim")), "1", Qt::EditRole));
                firma->setCurrentText(bySupplier ? "TOPTANCI" : "");
                disconnect(relist);
                if (bySupplier)
                    screen.listBySupplier();
                else
                    screen.listByGroup();
            });
            screen.listByGroup();
            QTRY_VERIFY(!rows->isLoading());
            QCOMPARE(rows->rowCount(), bySupplier ? 1 : kLongList + 1);
            // The 1 typed into the first listing must be gone, so no row counts as counted.
            QCOMPARE(products::stockcount::summarize(screen.countRows()).counted, 0);
        }
    }

    void scanCountKeepsItsListWhenHidden()
    {
        QVERIFY(addProduct("8690001", "ÇAY", 10, 2));
        testsupport::MessageCatcher messages;
        sayim2 &screen = sayim2::open();
        QLineEdit *barkod = child<QLineEdit>(&screen, "barkod");
        // Each scan of the same code adds one to its row: three scans give one row with a count of
        // 3. The unknown 555 after them adds no row.
        for (int i = 0; i < 3; ++i) {
            testsupport::typeText(barkod, "8690001");
            QTest::keyClick(barkod, Qt::Key_Return);
        }
        testsupport::typeText(barkod, "555");
        QTest::keyClick(barkod, Qt::Key_Return);
        QCOMPARE(messages.lastText(), products::stockcount::kUnknownProduct);
        QCOMPARE(screen.countRows().size(), 1);
        QCOMPARE(screen.countRows().at(0).counted, Quantity::units(3));

        // Hiding keeps the screen alive, and open() hands back the same object with its rows, so a
        // count can be continued later.
        child<CandyButton>(&screen, "gizle")->click();
        QVERIFY(!screen.isVisible());
        QCOMPARE(&sayim2::open(), &screen);
        QCOMPARE(screen.countRows().size(), 1);

        grid::GridModel *rows = screen.grid()->model();
        // A text that is not a whole number is refused; an empty one counts 0.
        QVERIFY(!rows->setData(rows->index(0, rows->columnOf("sayim")), "2,5", Qt::EditRole));
        QVERIFY(rows->setData(rows->index(0, rows->columnOf("sayim")), "", Qt::EditRole));
        QTRY_COMPARE(screen.countRows().at(0).counted, Quantity());
        QVERIFY(screen.overwrite());
        // A count of 0 is still a count: it replaces the stock of 10. Afterwards the list is
        // emptied, where sayim lists its products again.
        QCOMPARE(firstRow("SELECT stok, STOK2 FROM urunler"), (QVariantList{0.0, 0.0}));
        QVERIFY(screen.countRows().isEmpty());
    }

    void countImportListsUnknownCodesForTheEditor()
    {
        QVERIFY(addProduct("0100", "A", 50, 1));
        QTemporaryDir dir;
        spreadsheet::Table table;
        // The code 0100 comes twice and its counts are summed, 3 + 4 = 7. The sum replaces the
        // stock of 50 and is not added to it. 777 matches no product and goes to the list for the
        // editor.
        table.rows = {{"0100", 3.0}, {"777", 1.0}, {"0100", 4.0}};
        QVERIFY(spreadsheet::writeTable(dir.filePath("sayim.xlsx"), table).ok);
        testsupport::MessageCatcher messages;
        excelsayimdanal &screen = excelsayimdanal::open();
        // Nothing loaded: the message, then the file dialog, cancelled here.
        QTimer dialogCloser;
        // save() does not return while the modal dialog is open, so a timer has to close it from
        // within the dialog's event loop. It repeats because the dialog may not be up at the first
        // tick.
        connect(&dialogCloser, &QTimer::timeout, this, [] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        dialogCloser.start(20);
        screen.save();
        dialogCloser.stop();
        // value(0) gives an empty entry when no message came, so the comparison fails cleanly
        // where an index would run past the end.
        QCOMPARE(messages.messages.value(0).text, products::excelimport::kNothingLoaded);
        screen.loadFile(dir.filePath("sayim.xlsx"));
        QTRY_COMPARE(child<QLabel>(&screen, "satirsayisi")->text(), QString("3"));
        screen.save();
        QTRY_VERIFY(!screen.isImporting());
        QTRY_VERIFY(messages.lastText().startsWith(products::excelimport::kCountsImported));
        QCOMPARE(firstRow("SELECT stok, STOK2 FROM urunler"), (QVariantList{7.0, 7.0}));
        QCOMPARE(child<QLabel>(&screen, "satirsayisi2")->text(), QString("2"));
        QCOMPARE(screen.List1->count(), 1);
        // Emitting the signal stands in for a click on the row; the product editor then opens with
        // the unknown code filled in.
        emit screen.List1->itemClicked(screen.List1->item(0));
        QCOMPARE(urunlistesiyeni::screen().editor()->findChild<QLineEdit *>("barkod")->text(), QString("777"));
    }

    void recipeComposedAndSaved()
    {
        QVERIFY(addProduct("301", "UN", 10, 12.5));
        QVERIFY(addProduct("302", "TUZ", 10, 0.333));
        productsfixture::setSetting(settings::key::NextProductionCode, "1234567");
        testsupport::MessageCatcher messages;
        uretimrecetesi &screen = uretimrecetesi::open();
        child<CandyButton>(&screen, "brkodver")->click();
        // The stored seven digits get an eighth. The 0 agrees with the EAN-8 check digit: 3 ×
        // (1+3+5+7) + (2+4+6) = 60, already a multiple of ten.
        QCOMPARE(child<QLineEdit>(&screen, "uretimkodu")->text(), QString("12345670"));
        testsupport::typeText(child<QLineEdit>(&screen, "uretimadi"), "TOST");
        QLineEdit *adet = child<QLineEdit>(&screen, "adet");
        QLineEdit *code = child<QLineEdit>(&screen, "barkodokut1");
        // The quantity goes in first, because Enter in the code box is what adds the line.
        const auto add = [adet, code](const QString &quantity, const QString &ingredient) {
            adet->setText(quantity);
            code->setText(ingredient);
            QTest::keyClick(code, Qt::Key_Return);
        };
        // A refused quantity stays in its box, to be corrected there.
        add("1,2,3", "301");
        QCOMPARE_SAID(messages.lastText(), products::recipes::kBadQuantity);
        QCOMPARE(adet->text(), QStringLiteral("1,2,3"));
        add("0,2", "301");
        add("3", "302");
        add("1", "999");
        QCOMPARE(messages.lastText(), products::recipes::kNotAProduct);
        QCOMPARE(screen.lines().size(), 2);
        QCOMPARE(child<QLabel>(&screen, "uretimmaliyeti")->text(), QString("3,50"));
        messages.queueAnswers({QMessageBox::Yes});
        screen.askRemoveLine(0);
        QCOMPARE(child<QLabel>(&screen, "uretimmaliyeti")->text(), QString("1,00"));

        child<QLineEdit>(&screen, "fiyat")->setText("45");
        QVERIFY(screen.saveRecipe());
        QCOMPARE(messages.lastText(), products::recipes::kRecipeSaved);
        // The cost of 0,999 is stored rounded, as 1,0, and not just shown that way.
        QCOMPARE(firstRow("SELECT urun, gelis, grub, a FROM urunler WHERE barkod = '12345670'"),
                 (QVariantList{"TOST", 1.0, "Ürün grubu seçiniz", "REÇETE"}));
        QVERIFY(screen.lines().isEmpty());
        QCOMPARE(screen.findChild<grid::ui::ListGrid *>("receteicerigi")->model()->rowCount(), 1);

        // Editing leaves the product where it is, for the till to sell, and
        // dropping the edit loses nothing.
        const QVariant no = firstRow("SELECT no FROM urunler WHERE barkod = '12345670'").value(0);
        // Saving comes first and dropping second, so the price of 47,5 expected after the drop is
        // the one saved in the round before.
        for (const bool drop : {false, true}) {
            screen.chooseRecipe("12345670", "TOST");
            messages.queueAnswers({QMessageBox::Yes});
            screen.editRecipe();
            // The code is locked during an edit, so the recipe cannot be saved under another one;
            // saving and dropping both unlock it.
            QVERIFY(child<QLineEdit>(&screen, "uretimkodu")->isReadOnly());
            QCOMPARE(screen.lines().size(), 1);
            QCOMPARE(firstRow("SELECT no FROM urunler WHERE barkod = '12345670'").value(0), no);
            if (drop) {
                messages.queueAnswers({QMessageBox::Yes});
                screen.dropPreparation();
            } else {
                child<QLineEdit>(&screen, "fiyat")->setText("47,5");
                QVERIFY(screen.saveRecipe());
                QCOMPARE(messages.lastText(), products::recipes::kRecipeEdited);
            }
            QVERIFY(!child<QLineEdit>(&screen, "uretimkodu")->isReadOnly());
            QCOMPARE(firstRow("SELECT no, satis FROM urunler WHERE barkod = '12345670'"), (QVariantList{no, 47.5}));
            QCOMPARE(screen.findChild<grid::ui::ListGrid *>("receteicerigi")->model()->rowCount(), 1);
        }
    }

    void screenshots()
    {
        DALVEX_SCREENSHOT_TEST();
        QVERIFY(addProduct("8690001", "ÇAY FİLİZ 1000 GR", 10, 42.5));
        QVERIFY(addProduct("8690002", "TOZ ŞEKER 5 KG", 3, 120));
        // The screens are made with new, not open(), so each size gets a fresh one that the loop
        // can delete.
        const QList<QPair<QString, std::function<QWidget *()>>> made{
            {"stokekle", [] { return new stokeklemenu; }},
            {"sayim", [] {
                 auto *screen = new sayim;
                 screen->listByGroup();
                 // Without the wait the picture could show a half-read list, and calculate() would
                 // leave the summary empty.
                 QTest::qWaitFor([screen] { return !screen->grid()->model()->isLoading(); });
                 screen->calculate();
                 return screen;
             }},
            {"sayim2", [] { return new sayim2; }},
            {"excellverial2", [] { return new excellverial2; }},
            {"excellverial", [] { return new excellverial; }},
            {"excelsayimdanal", [] { return new excelsayimdanal; }},
            {"uretimrecetesi", [] { return new uretimrecetesi; }}};
        for (const QSize size : {QSize(1366, 768), QSize(1024, 768)}) {
            for (const auto &[name, make] : made) {
                QWidget *screen = make();
                // Only shrinks: a screen already smaller than the given size keeps its own.
                screen->resize(screen->size().boundedTo(size));
                screen->show();
                QVERIFY(testsupport::saveScreenshot(screen, QStringLiteral("%1-%2").arg(name).arg(size.width())));
                delete screen;
            }
        }
    }
};

// The class is defined in a .cpp file, so its moc output has to be included after it, in this same
// file.
QTEST_MAIN(tst_stockcountscreens)
#include "tst_stockcountscreens.moc"
