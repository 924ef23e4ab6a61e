/*
 * Drives the product screens as a user would, with clicks, keys and focus changes, and compares
 * the boxes, the messages and the database rows that result. Most tests work on a list screen that
 * is built on first use and dropped in cleanup, and reach the editor and the price frame through
 * it. A few open the screens by their static functions and must then dispose of that window
 * themselves. Fake scale and label ports stand in for devices, and a message catcher answers the
 * message boxes. Settings, ports and rows that a screen reads while being built have to be in
 * place before it is first asked for.
 */
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/ui/anamenu.h"
#include "core/ui/escapeclose.h"
#include "core/ui/readstate.h"
#include "products/ports.h"
#include "products/editoraids.h"
#include "products/productlist.h"
#include "products/productrecord.h"
#include "products/ui/fiyatdegistirmeframe.h"
#include "products/ui/grub.h"
#include "products/ui/kisiekle2.h"
#include "products/ui/topligrubdegistirme.h"
#include "products/ui/touchkeys.h"
#include "products/ui/urunlistesiyeni.h"
#include "productsfixture.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include "core/ui/screenfit.h"
#include "platform/turkishtext.h"

#include <QtTest>

#include <memory>

namespace {

using productsfixture::firstRow;

// The order of adding matters: tests pick groups by their place in the combo box, 0 for the first
// added and 1 for the second.
bool addGroup(const QString &name, double vat)
{
    QSqlDatabase database = connection::Db();
    return db::appendRow(database, "grub", {{"grubu", name}, {"kdv", vat}});
}

// The fixed values carry into expected texts further down. A cost of 2.0 with 8 % VAT shows as
// 1,85 without VAT, and satis2 is 0.5 above the price, so a product at 6 shows 6,50 there.
bool addProduct(const QString &code, const QString &name, double price, const QString &group = "MEYVE")
{
    QSqlDatabase database = connection::Db();
    return db::appendRow(database, "urunler",
                         {{"barkod", code}, {"urun", name}, {"grub", group}, {"kdv", 8.0}, {"gelis", 2.0},
                          {"satis", price}, {"satis2", price + 0.5}, {"satis3", price}, {"stok", 10.0},
                          {"STOK2", 10.0}, {"a", "ADET"}, {"resimyolu", "boş"}});
}

// A scale whose reading the test sets while the editor is running, so that one sampling can pass
// through several states.
struct FakeScale : products::DevicesPort {
    std::optional<weighing::ScaleWeight> weight;  // none: no scale is read
    std::optional<weighing::ScaleWeight> liveWeight() override { return weight; }
};

// Records the labels asked for and, at that very moment, the price in the database. This lets a
// test tell whether the new price was written before the label was printed, which a look at the
// table afterwards could not show.
struct FakeLabels : products::LabelsPort {
    QList<QPair<int, QString>> printed;
    QString satisAtPrint;
    bool printsLabels() const override { return true; }
    void printPriceChangeLabel(products::PriceChangeLabel kind, const QString &code) override
    {
        printed.append({int(kind), code});
        satisAtPrint = firstRow("SELECT satis FROM urunler WHERE barkod = ?", {code}).value(0).toString();
    }
};

}  // namespace

// Two kinds of list screen occur here. The member m_screen belongs to the test object and is freed
// in cleanup, while urunlistesiyeni::screen() gives the program's own window, which a test using
// it deletes at its end.
class tst_productscreens : public QObject, private productsfixture::ProductsFolder {
    Q_OBJECT

private:
    std::unique_ptr<urunlistesiyeni> m_screen;

    // Building is put off until the first call, so a test can still write settings, add rows or
    // install ports that the new screen is to find.
    urunlistesiyeni &screen()
    {
        if (!m_screen)
            m_screen = std::make_unique<urunlistesiyeni>();
        return *m_screen;
    }
    kisiekle2 &editor() { return *screen().editor(); }

    // Searches the whole tree under the parent, or under the list screen when none is given. A
    // missing control ends the test program through qFatal, so callers may use the result without
    // testing for null.
    template <typename T>
    T *child(const QString &name, QObject *parent = nullptr)
    {
        T *found = (parent ? parent : static_cast<QObject *>(&screen()))->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QLineEdit *box(const QString &name) { return child<QLineEdit>(name, &editor()); }
    // Many buttons share one object name and differ only in their index property. Without an index
    // the first of that name is taken. A button that lacks the property reads as 0, so asking for
    // 0 can match it too.
    CandyButton *button(const QString &name, QObject *parent = nullptr, int index = -1)
    {
        for (CandyButton *each : (parent ? parent : &screen())->findChildren<CandyButton *>(name)) {
            if (index < 0 || each->property("index").toInt() == index)
                return each;
        }
        qFatal("no button %s", qPrintable(name));
    }
    // The keys of the editor's keypad are all named tus, so the caption tells them apart.
    CandyButton *keypad(const QString &caption)
    {
        for (CandyButton *each : editor().findChildren<CandyButton *>("tus")) {
            if (each->text() == caption)
                return each;
        }
        qFatal("no key %s", qPrintable(caption));
    }

    // Boxes gain and lose focus properly only in an active window, and many aids of the editor run
    // when a box is left. Tests therefore call this before they move the focus, and again after a
    // message box. A failed check here marks the test as failed but returns only from this helper.
    void showActive()
    {
        screen().show();
        QApplication::setActiveWindow(&screen());
        QVERIFY(QTest::qWaitForWindowActive(&screen()));
    }

    // Gives an empty path when the image could not be written. The file name matters to the
    // caller, as the editor takes the product's name from it.
    QString writePicture(const QString &name)
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::green);
        const QString path = QDir(folder().path()).filePath(name);
        return image.save(path, "PNG") ? path : QString();
    }

private slots:
    void init()
    {
        QVERIFY(setUpProducts());
        // The store is a single instance that outlives each test, so it is loaded once the new
        // folder stands. Otherwise it could still hold a value from an earlier test, such as the
        // trade code.
        settings::Store::instance().load();
        QVERIFY(addGroup("MEYVE", 8));
        QVERIFY(addGroup("İÇKİ", 18));
    }

    void cleanup()
    {
        // The screen goes first, while the ports and the database it uses are still there. The
        // ports follow, since they are global and would reach into the next test, and the folder
        // comes last.
        m_screen.reset();
        products::installDevices(nullptr);
        products::installLabels(nullptr);
        tearDownProducts();
    }

    // ---------------------------------------------------------- editor

    void mainMenuOpensTheEditor()
    {
        mainmenu::setOpener("vkCommand1", [] { urunlistesiyeni::openFromMainMenu(); });
        anamenu menu;
        menu.vkCommand(1)->click();
        urunlistesiyeni &shown = urunlistesiyeni::screen();
        QVERIFY(shown.isVisible());
        kisiekle2 *frame = shown.editor();
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->title(), QString("EKLE"));
        QCOMPARE(frame->findChild<QComboBox *>("grubum")->currentText(), QString("MEYVE"));
        QCOMPARE(frame->findChild<QLineEdit *>("kdv")->text(), QString("8"));
        // Focus may arrive only after the event loop has run, hence the waiting check.
        QTRY_VERIFY(frame->findChild<QLineEdit *>("barkod")->hasFocus());
        shown.close();
        // This window is not the one held in m_screen, so cleanup would leave it standing with its
        // database gone. The opener is emptied for the same reason, as it is registered for the
        // whole program.
        delete &shown;
        mainmenu::setOpener("vkCommand1", {});
    }

    // Closed by its own key, the screen keeps only its window: the next
    // opening has empty boxes, no editor, and the rows read anew.
    void closingStartsAfreshInTheSameWindow()
    {
        mayChangeProducts(true);
        QVERIFY(addProduct("1", "ELMA", 5));
        QVERIFY(urunlistesiyeni::showScreen());
        urunlistesiyeni &shown = urunlistesiyeni::screen();
        QTRY_COMPARE(shown.list()->rows()->rowCount(), 1);
        testsupport::typeText(child<QLineEdit>("ara", &shown), "ELM");
        shown.addProduct();
        // Added after the list was read, and not matched by the search ELM. Two rows after
        // reopening thus prove both that the table was read again and that the old search no
        // longer filters.
        QVERIFY(addProduct("2", "ARMUT", 6));

        button("vkCommand3", &shown)->click();
        QVERIFY(!shown.isVisible());
        QVERIFY(urunlistesiyeni::showScreen());
        QCOMPARE(&urunlistesiyeni::screen(), &shown);
        // The same window gets new contents, and exactly one search box shows that the old ones
        // were removed and not merely covered.
        QCOMPARE(shown.findChildren<QLineEdit *>("ara").size(), 1);
        QCOMPARE(child<QLineEdit>("ara", &shown)->text(), QString());
        QCOMPARE(shown.findChild<kisiekle2 *>(), nullptr);
        QTRY_COMPARE(shown.list()->rows()->rowCount(), 2);
        shown.close();
        delete &shown;
    }

    // Escape over a frame of the list does what the frame's KAPAT does: the
    // list stays, or the window that asked for the product comes back. Only
    // then does Escape close the list.
    void escapeOverAFrameIsItsKapat_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("fromCaller");
        QTest::newRow("EKLE") << "EKLE" << false;
        QTest::newRow("DÜZENLE") << "DÜZENLE" << false;
        QTest::newRow("price frame") << "FİYAT" << false;
        QTest::newRow("missing code of another window") << "EKLE" << true;
    }

    void escapeOverAFrameIsItsKapat()
    {
        QFETCH(QString, opened);
        QFETCH(bool, fromCaller);
        escapeclose::install();
        mayChangeProducts(true);
        QVERIFY(addProduct("1", "ELMA", 5));
        QWidget caller;
        caller.setObjectName("arayan");
        QWidget *frame = nullptr;
        if (fromCaller) {
            caller.show();
            // Here the list is opened on behalf of another window with a code that was not found,
            // so it comes up with the editor already showing. The caller has to be visible
            // beforehand for its return to mean anything.
            urunlistesiyeni::openForMissingCode("869", &caller);
            frame = urunlistesiyeni::screen().editor();
        } else {
            QVERIFY(urunlistesiyeni::showScreen());
            urunlistesiyeni &shown = urunlistesiyeni::screen();
            QTRY_COMPARE(shown.list()->rows()->rowCount(), 1);
            // The editor and the price frame are opened by the product's number, not by its row,
            // so the number is read from the model once the row has arrived.
            const auto no = qint64(shown.list()->model()->number(0, products::productlist::No));
            if (opened == "EKLE")
                shown.addProduct();
            else if (opened == "DÜZENLE")
                shown.editProduct(no);
            else
                shown.changePrices(no);
            frame = opened == "FİYAT" ? static_cast<QWidget *>(shown.priceFrame()) : shown.editor();
        }
        urunlistesiyeni &shown = urunlistesiyeni::screen();
        QApplication::setActiveWindow(&shown);
        QVERIFY(QTest::qWaitForWindowActive(&shown));
        QVERIFY(frame->isVisible());
        // The key is sent where a real one would land, to the focused control, and to the window
        // only if nothing has the focus.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &shown, Qt::Key_Escape);
        QVERIFY(!frame->isVisible());
        // Opened from the list, the list must still be there after Escape. Opened for a caller,
        // the list goes with the frame and the caller is visible. In the other rows the caller was
        // never shown and has to stay hidden.
        QCOMPARE(shown.isVisible(), !fromCaller);
        QVERIFY(caller.isVisible() == fromCaller);
        if (!fromCaller) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &shown, Qt::Key_Escape);
            QVERIFY(!shown.isVisible());
        }
        delete &shown;
    }

    // One editor is carried through the whole test, so each step starts from the values the
    // previous one left. The order of the steps cannot be changed without working out the expected
    // texts again.
    void typingAidsFollowTheBoxes()
    {
        showActive();
        screen().addProduct();
        QCOMPARE(child<QComboBox>("grubum")->currentText(), QString("MEYVE"));
        testsupport::typeText(box("gelis"), "12,50");
        // The cost without VAT is worked out while typing: 12,50 / 1.08 = 11,57. There is no sale
        // price yet, so the profit box stays empty.
        QCOMPARE(box("gelis2")->text(), QString("11,57"));
        QCOMPARE(box("kar2")->text(), QString());

        // Keypad target 3, the sale price: the other prices follow.
        box("satisf")->clear();
        // The keypad writes into the box numbered by nereye and not into the focused one.
        editor().nereye = 3;
        for (const char *key : {"1", "5", ",", "5"})
            keypad(key)->click();
        QCOMPARE(box("satisf")->text(), QString("15,5"));
        for (const char *copy : {"satis2", "satis3", "satis4"})
            QCOMPARE(box(copy)->text(), QString("15,5"));
        // (15,5 - 12,50) / 12,50 is 24 %. After a change of the sale price the bare number is
        // shown, while a change of the cost, further down, gives it as KAR % 24.
        QCOMPARE(box("kar2")->text(), QString("24"));
        QCOMPARE(box("satisf")->property("class").toString(), QString());
        // A cost of 20 is above the sale price of 15,5, so the percentage gives way to the word
        // for a loss.
        box("gelis")->setText("20");
        QCOMPARE(box("kar2")->text(), QString("ZARAR"));
        // The loss is marked for the program's look; the editor sets no sheet of its own.
        for (const char *marked : {"satisf", "kar2"}) {
            QCOMPARE(box(marked)->property("class").toString(), QString("loss"));
            QCOMPARE(box(marked)->styleSheet(), QString());
            QCOMPARE(box(marked)->palette().color(QPalette::Base), QColor(0xff, 0x3b, 0x30));
        }
        box("gelis")->setText("12,50");
        QCOMPARE(box("kar2")->text(), QString("KAR % 24"));
        // The target is still 3, so the delete key empties the sale price.
        keypad("SİL")->click();
        QCOMPARE(box("satisf")->text(), QString());

        // Letters in a price box are kept as typed, to be mended.
        testsupport::typeText(box("satisf"), "1a2");
        QCOMPARE(box("satisf")->text(), QString("1a2"));
        box("satisf")->clear();

        // A VAT-free cost typed and left sets the cost.
        box("gelis2")->setFocus();
        box("gelis2")->clear();
        testsupport::typeText(box("gelis2"), "10");
        // Leaving the box is what carries the value over: 10 x 1.08 = 10,80.
        box("stok")->setFocus();
        QCOMPARE(box("gelis")->text(), QString("10,80"));
        // Passing through it does not round the cost.
        box("gelis")->setText("10,00");
        child<QComboBox>("grubum")->setCurrentIndex(1);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the test emits it.
        emit child<QComboBox>("grubum")->activated(1);
        QCOMPARE(box("kdv")->text(), QString("18"));
        // 10,00 / 1.18 = 8,47. Working back from the rounded figure would give 8,47 x 1.18 = 9,99,
        // so leaving the box untouched must not recalculate the cost, or a mere pass with the Tab
        // key would change it.
        QCOMPARE(box("gelis2")->text(), QString("8,47"));
        box("gelis2")->setFocus();
        box("stok")->setFocus();
        QCOMPARE(box("gelis")->text(), QString("10,00"));

        box("kar")->setText("25");
        // The profit box works the other way round: 25 % on a cost of 10,00 sets the sale price to
        // 12,50.
        QCOMPARE(box("satisf")->text(), QString("12,50"));
        testsupport::typeText(box("stok"), "12");
        QCOMPARE(box("kritikstok")->text(), QString("2"));
        testsupport::typeText(box("br"), "500");
        // A price of 12,50 for 500 comes to 25,00 for 1000.
        QCOMPARE(box("birim2")->text(), QString("25,00"));

        child<QComboBox>("grubum")->setEditText("YOK BÖYLE GRUP");
        // The text matches no group, so the index is -1. The VAT must then go back to 8 and not
        // keep the 18 of the group chosen before.
        emit child<QComboBox>("grubum")->activated(-1);
        QCOMPARE(box("kdv")->text(), QString("8"));
    }

    void codeButtonsAndTheCodeCheck()
    {
        showActive();
        screen().addProduct();
        productsfixture::setSetting("SON-KOD", "0");
        button("barkodver")->click();
        QCOMPARE(box("barkod")->text(), QString("40000008"));
        QTRY_VERIFY(box("urun")->hasFocus());
        productsfixture::setSetting("SON-TERAZİ", "0042");
        button("vkCommand5")->click();
        QCOMPARE(box("barkod")->text(), QString("0042"));

        QVERIFY(addProduct("8690504000017", "ÇAY", 10));
        box("barkod")->setText("8690504000017");
        box("barkod")->setFocus();
        // The catcher has to exist before the focus moves, since the message comes up while the
        // barcode box is being left.
        testsupport::MessageCatcher catcher;
        box("urun")->setFocus();
        QCOMPARE(catcher.lastText(), QString("Bu ürün kayıtlıdır Lütfen stok ekleyi kullanın"));
        QCOMPARE(box("barkod")->text(), QString());
        showActive();

        // A code of the catalogue names the product.
        QVERIFY(addCatalogueRow("8690000000019", productsfixture::enciphered("KAHVE 100 GR")));
        box("barkod")->setText("8690000000019");
        box("barkod")->setFocus();
        // The test sends the focus to the stock box, yet it ends in the cost box: once the
        // catalogue has filled in the name, the editor moves on to the next thing to enter.
        box("stok")->setFocus();
        QCOMPARE(box("urun")->text(), QString("KAHVE 100 GR"));
        QVERIFY(box("gelis")->hasFocus());
        box("barkod")->setText("869000000001");
        box("barkod")->setFocus();
        box("stok")->setFocus();
        // The code just left is neither a product nor in the catalogue, so it is accepted silently
        // and the count stays at the one message from before.
        QCOMPARE(catcher.messages.size(), 1);

        // A known code of any length is refused as the box is left.
        QVERIFY(addProduct("12345", "ELMA", 5));
        box("barkod")->setText("12345");
        box("barkod")->setFocus();
        box("stok")->setFocus();
        QCOMPARE(catcher.messages.size(), 2);
        QCOMPARE(box("barkod")->text(), QString());
    }

    void pictureNamesAndNumbersAProduct()
    {
        showActive();
        screen().addProduct();
        const QString path = writePicture("ELMA ŞEKERİ.png");
        editor().choosePicture(path);
        // The name comes from the file name without its ending, and the code from the picture
        // counter, which moves on to 4002 at once and not at the save. The keypad is turned to the
        // sale price, the value still to be entered.
        QCOMPARE(box("urun")->text(), QString("ELMA ŞEKERİ"));
        QCOMPARE(box("barkod")->text(), QString("4001"));
        QCOMPARE(box("yol1")->text(), path);
        QCOMPARE(editor().nereye, 3);
        QCOMPARE(productsfixture::setting("SON-TERAZİ2"), QString("4002"));

        box("satisf")->setText("5");
        QVERIFY(editor().save());
        // The picture is filed under the product's code in the resim folder, and the row keeps
        // only that file name and not the path it was chosen from.
        QCOMPARE(firstRow("SELECT urun, resimyolu FROM urunler"), (QVariantList{"ELMA ŞEKERİ", "4001.jpg"}));
        QVERIFY(QFile::exists(QDir(folder().path()).filePath("resim/4001.jpg")));
        QCOMPARE(box("yol1")->text(), QString("boş"));

        // A picture named after a known product is refused.
        testsupport::MessageCatcher catcher;
        // The save above stored a product with this name, so the same picture now meets a known
        // one.
        editor().choosePicture(path);
        QCOMPARE(catcher.lastText(), QString("Bu ürün kayıtlıdır  "));
        QCOMPARE(box("urun")->text(), QString());
        QCOMPARE(box("yol1")->text(), QString("boş"));

        editor().choosePicture(QDir(folder().path()).filePath("ZELTO.dll"));
        QCOMPARE(box("yol1")->text(), QString("boş"));
    }

    void saveClearsForTheNextProduct()
    {
        showActive();
        screen().addProduct();
        // The spy starts before the refused save, so the count of one further down also shows that
        // a refusal reports no change.
        QSignalSpy changed(&screen(), &urunlistesiyeni::productsChanged);
        testsupport::MessageCatcher catcher;
        box("barkod")->setText("111");
        testsupport::typeText(box("satisf"), "4");
        testsupport::typeText(box("stok"), "3");
        // Return in the stock box saves. With the name empty nothing is stored, the entries stay,
        // and the focus goes to the box that needs filling.
        QTest::keyClick(box("stok"), Qt::Key_Return);
        QCOMPARE(catcher.lastText(), QString("Ürün alanı boş bırakmayın"));
        QCOMPARE(box("barkod")->text(), QString("111"));
        QCOMPARE(box("numara")->text(), QString("1"));
        showActive();
        QTRY_VERIFY(box("urun")->hasFocus());

        testsupport::typeText(box("urun"), "ayva");
        QTest::keyClick(box("stok"), Qt::Key_Return);
        // The name was typed in small letters and is stored in capitals. Group and VAT were never
        // touched and come from the first group.
        QCOMPARE(firstRow("SELECT urun, satis, stok, grub, kdv FROM urunler"), (QVariantList{"AYVA", 4.0, 3.0, "MEYVE", 8.0}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(child<QLabel>("uyari", &editor())->text(), QString("Kayıt Yapıldı"));
        QVERIFY(editor().isVisible());
        QCOMPARE(editor().title(), QString("EKLE"));
        QCOMPARE(box("barkod")->text(), QString());
        QCOMPARE(child<QComboBox>("grubum")->currentText(), QString("MEYVE"));
        // The notice hides itself after a while, so the test waits for it.
        QTRY_VERIFY(child<QLabel>("uyari", &editor())->isHidden());
    }

    void editingClosesTheEditorAfterTheSave()
    {
        QVERIFY(addProduct("222", "ARMUT", 6));
        showActive();
        screen().editProduct(products::findByBarcode(connection::Db(), "222")->no);
        QCOMPARE(editor().title(), QString("DÜZENLE"));
        // Built by this first edit, the editor offers the groups all the same.
        QCOMPARE(child<QComboBox>("grubum")->count(), 2);
        // The barcode is locked while a known product is edited. It must be free again after the
        // save, because the same editor is used for adding.
        QVERIFY(!box("barkod")->isEnabled());
        QCOMPARE(box("satisf")->text(), QString("6,00"));
        QCOMPARE(box("satis2")->text(), QString("6,50"));
        QCOMPARE(box("gelis2")->text(), QString("1,85"));
        // Set from code, the name keeps its small letters and is stored that way. Capitals are
        // made while typing, not by the save.
        box("urun")->setText("armut deveci");
        button("kaydet", &editor())->click();
        QCOMPARE(firstRow("SELECT urun FROM urunler"), (QVariantList{"armut deveci"}));
        QVERIFY(!editor().isVisible());
        QCOMPARE(editor().title(), QString("EKLE"));
        QVERIFY(box("barkod")->isEnabled());
    }

    void samplingWeighsOnePiece()
    {
        auto scale = std::make_unique<FakeScale>();
        // The port takes over ownership of the scale. The plain pointer serves to change its
        // reading and is valid until cleanup installs a null port.
        FakeScale *fake = scale.get();
        products::installDevices(std::move(scale));
        showActive();
        screen().addProduct();
        QComboBox *unit = child<QComboBox>("a");
        QVERIFY(!button("sayim")->isVisible());
        unit->setCurrentText("Sayim");
        // As with the groups, the choice of a unit has to be announced by hand. Only then does the
        // editor swap the expiry date for the sampling button.
        emit unit->activated(unit->currentIndex());
        QVERIFY(button("sayim")->isVisible());
        QVERIFY(!child<QWidget>("sontarih")->isVisible());
        // No scale read: a word about it, and no sampling.
        {
            const testsupport::MessageCatcher messages;
            // With no weight to read, the timer that polls the scale must not be left running.
            button("baslat")->click();
            QCOMPARE(messages.lastText(), products::aids::kNoScaleToSample);
            QCOMPARE(child<QLabel>("net")->text(), QString("0,000"));
            QVERIFY(!child<QTimer>("verial", &editor())->isActive());
        }
        // A weight more than a till scale weighs is told as such, and
        // weighs no piece.
        fake->weight = weighing::ScaleWeight{weighing::ScaleWeight::State::OverRange, {}};
        button("baslat")->click();
        QTRY_COMPARE(child<QLabel>("net")->text(), weighing::kOverRangeCaption);
        QCOMPARE(child<QLabel>("tekgram")->text(), QString("0,000"));
        fake->weight = weighing::ScaleWeight::of(Quantity::fromThousandths(250));
        // The timer picks up the new reading, so the test waits for it. The sample counts ten
        // pieces: 0,250 / 10 = 0,025 for one.
        QTRY_COMPARE(child<QLabel>("tekgram")->text(), QString("0,025"));
        QCOMPARE(child<QLabel>("net")->text(), QString("0,250"));

        box("barkod")->setText("0077");
        box("urun")->setText("vida");
        box("satisf")->setText("0,5");
        QVERIFY(editor().saveSample());
        // For a product sold by the piece count, the weight of one piece is kept in tedarikcino
        // and the number of pieces sampled in tedarikci.
        QCOMPARE(firstRow("SELECT urun, a, tedarikcino, tedarikci FROM urunler"), (QVariantList{"vida", "Sayim", "0,025", "10"}));
        QCOMPARE(child<QLabel>("tekgram")->text(), QString("0,000"));
        QVERIFY2(!child<QTimer>("verial", &editor())->isActive(), "the save stops the sampling");
    }

    void lettersTypeIntoTheName()
    {
        showActive();
        screen().addProduct();
        QTest::mouseClick(box("urun"), Qt::LeftButton);
        QWidget *abc = child<QWidget>("abc", &editor());
        QVERIFY(abc->isVisible());
        // The five keys give A, I, K, a space and İ in turn, so the dotless and the dotted capital
        // are both covered. Of the keys pressed afterwards, 48 removes the last character, 30
        // empties the box and 50 closes the keyboard.
        for (int index : {22, 17, 29, 49, 33})
            button("vkCommand1", abc, index)->click();
        QCOMPARE(box("urun")->text(), QString("AIK İ"));
        button("vkCommand1", abc, 48)->click();
        QCOMPARE(box("urun")->text(), QString("AIK "));
        button("vkCommand1", abc, 30)->click();
        QCOMPARE(box("urun")->text(), QString());
        button("vkCommand1", abc, 50)->click();
        QVERIFY(!abc->isVisible());
    }

    void tradeCaptions_data()
    {
        QTest::addColumn<QString>("trade");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("addGroup");
        QTest::addColumn<bool>("scaleCode");
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("market") << "" << "ÜRÜN GRUBU" << "ÜRÜN ADI" << "ÜRÜN AÇIKLAMASI" << "GRUBU YOKSA EKLE" << true << true;
        QTest::newRow("bookshop") << "K" << "RAF" << "KİTAP VE YAZAR" << "YAYIN EVİ" << "RAF YOKSA EKLE" << false << false;
        QTest::newRow("clothing") << "M" << "RENK" << "MODEL" << "BEDEN" << "GRUBU YOKSA EKLE" << false << true;
    }

    void tradeCaptions()
    {
        QFETCH(QString, trade);
        QFETCH(QString, group);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, addGroup);
        QFETCH(bool, scaleCode);
        QFETCH(bool, keyboard);
        // Written before the first call of screen(), so that the screen and its editor are built
        // for this trade.
        QVERIFY(settings::Store::instance().setText(settings::key::TradeCode, trade));
        showActive();
        screen().addProduct();
        QStringList captions;
        const QLabel *descriptionCaption = nullptr;
        // Captions are looked up by their text among all labels of the editor. The description
        // label is remembered as well, because its colour is checked below.
        for (const QLabel *label : editor().findChildren<QLabel *>()) {
            captions << label->text();
            if (label->text() == description)
                descriptionCaption = label;
        }
        for (const QString &caption : {group, name, description})
            QVERIFY2(captions.contains(caption), qPrintable(caption));
        // A caption the shop kind renames stands out in light yellow.
        QCOMPARE(descriptionCaption->palette().color(QPalette::Window) == QColor(255, 255, 128), !trade.isEmpty());
        QCOMPARE(captions.contains("ANA KATEGORİ"), !trade.isEmpty());
        QCOMPARE(button("vkCfffff")->text(), addGroup);
        QCOMPARE(button("vkCommand5")->isVisible(), scaleCode);
        QTest::mouseClick(box("urun"), Qt::LeftButton);
        // The click on the name box is the same for each trade, but the letter keyboard must stay
        // away for the bookshop.
        QCOMPARE(child<QWidget>("abc", &editor())->isVisible(), keyboard);
    }

    void deleteAsksAndClearsQuickKeys()
    {
        QVERIFY(addProduct("333", "AYVA", 5));
        QSqlQuery query(connection::Db());
        QVERIFY(db::exec(query, "UPDATE hizlisatis SET hizlibarkod = '333', hizliurunadi = 'AYVA' WHERE hizlisatisno = 'd5'"));
        const qint64 no = products::findByBarcode(connection::Db(), "333")->no;
        testsupport::MessageCatcher catcher;
        // One refusal is queued for the first question. The second deletion relies on the
        // catcher's own answer, which has to be a yes for the product to go.
        catcher.queueAnswers({QMessageBox::No});
        screen().deleteProduct(no);
        QCOMPARE(catcher.messages.at(0).title, QString("ÜRÜN SİLME ONAYI"));
        QCOMPARE(catcher.messages.at(0).text, trtext::isolated("AYVA") + QString(" ÜRÜNÜ  SİLİNSİN Mİ?"));
        QVERIFY(products::findByNo(connection::Db(), no));
        screen().deleteProduct(no);
        QCOMPARE(catcher.lastText(), QString("Ürün silindi"));
        QVERIFY(!products::findByNo(connection::Db(), no));
        // A quick key that pointed to the deleted product is set back to code 0 and the name boş.
        // The key's row itself stays.
        QCOMPARE(firstRow("SELECT hizlibarkod, hizliurunadi FROM hizlisatis WHERE hizlisatisno = 'd5'"),
                 (QVariantList{"0", "boş"}));
    }

    // Switched on, the search keyboard comes up under a click on the list
    // (the first click too) and types into the search of the clicked column.
    void searchKeyboardTypesIntoTheSearch()
    {
        QVERIFY(addProduct("1", "ELMA", 5));
        QVERIFY(addProduct("2", "ARMUT", 5));
        // Written before the screen is built, which reads the switch for its keyboard and for the
        // button's caption. The caption names what a click will do, so it offers PASİF while the
        // keyboard is on.
        ayarmodul::WriteSetting("ayar", settings::key::ProductFormKeyboard, "ON", ayarmodul::SettingsFile());
        showActive();
        QTRY_COMPARE(screen().list()->rows()->rowCount(), 2);
        QCOMPARE(button("htmlkaydet")->text(), QString("KLAVYE PASİF"));
        QTableView *view = screen().list()->view();
        // The cell's place is worked out anew at each call, since the rows shown change between
        // the two clicks.
        const auto clickName = [view] {
            const QModelIndex name = view->model()->index(0, products::productlist::Name);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(name).center());
        };
        clickName();
        QWidget *keys = child<QWidget>("klavyemfrmae");
        QVERIFY(keys->isVisible());
        for (int index : {12, 31})  // E, L
            button("klavyem", keys, index)->click();
        QCOMPARE(child<QLineEdit>("arama")->text(), QString("EL"));
        // EL leaves ELMA and drops ARMUT, which also shows that the keys reach the filter and not
        // just the box.
        QCOMPARE(screen().list()->rows()->rowCount(), 1);
        button("klavyem", keys, products::ui::kLastLetterKey)->click();
        QVERIFY(!keys->isVisible());

        button("htmlkaydet")->click();
        QCOMPARE(button("htmlkaydet")->text(), QString("KLAVYE AKTİF"));
        QCOMPARE(ayarmodul::ReadProgramSetting(settings::key::ProductFormKeyboard), QString("OFF"));
        clickName();
        QVERIFY(!keys->isVisible());
    }

    // A search of the open list first takes in what another till wrote
    // since the list was read: a price changed, and a product removed and
    // another added under its code, are found as they now stand.
    void aSearchOfTheOpenListFindsAnotherTillsWrites()
    {
        QVERIFY(addProduct("1", "ELMA", 5));
        QVERIFY(addProduct("2", "ARMUT", 5));
        showActive();
        grid::GridModel *rows = screen().list()->model();
        QTRY_COMPARE(screen().list()->rows()->rowCount(), 2);
        // These statements go straight to the database, so the open list hears nothing of them,
        // just as with a write from another till.
        for (const char *sql : {"UPDATE urunler SET satis = 7 WHERE barkod = '1'", "DELETE FROM urunler WHERE barkod = '2'",
                                "INSERT INTO urunler (barkod, urun, satis) VALUES ('2', 'YENİ ARMUT', 9)"})
            QVERIFY2(QSqlQuery(connection::Db()).exec(sql), sql);
        const struct {
            const char *code;
            const char *name;
            const char *price;
        } found[] = {{"1", "ELMA", "7,00"}, {"2", "YENİ ARMUT", "9,00"}};
        for (const auto &product : found) {
            QLineEdit *scanned = child<QLineEdit>("arabarkod");
            scanned->clear();
            QTest::keyClicks(scanned, product.code);
            // Checked without waiting: the changes must have been taken in by the time the last
            // key is handled. The row shown is then translated to its row in the model, because
            // the texts are read from there.
            QCOMPARE(screen().list()->rows()->rowCount(), 1);
            const int row = screen().list()->rows()->shownRows().front();
            QCOMPARE(rows->text(row, products::productlist::Name), QString::fromUtf8(product.name));
            QCOMPARE(rows->text(row, products::productlist::Price), QString::fromUtf8(product.price));
        }
    }

    // ---------------------------------------------------------- price change

    void priceFrameWritesThePrices()
    {
        QVERIFY(addProduct("444", "KİRAZ", 5));
        showActive();
        screen().changePrices(products::findByBarcode(connection::Db(), "444")->no);
        fiyatdegistirmeframe *frame = screen().priceFrame();
        QVERIFY(frame->isVisible());
        QCOMPARE(child<QLineEdit>("al1", frame)->text(), QString("2,00"));
        QCOMPARE(child<QLineEdit>("al3", frame)->text(), QString("5,50"));
        QCOMPARE(child<QLabel>("bilgi2", frame)->text(), QString("KİRAZ"));
        child<QLineEdit>("al2", frame)->clear();
        // The sale price is the keypad's target from the start, though the test only cleared the
        // box and did not choose it.
        QCOMPARE(frame->alnereye, 2);
        for (int index : {8, 9, 10})  // "3", ",", "0"
            button("fiyattusu", frame, index)->click();
        button("fiyattusu", frame, 7)->click();  // "2"
        QCOMPARE(child<QLineEdit>("al2", frame)->text(), QString("3,02"));
        frame->alnereye = 3;
        button("fiyattusu", frame, 11)->click();  // "SİL"
        QCOMPARE(child<QLineEdit>("al3", frame)->text(), QString());
        QSignalSpy changed(&screen(), &urunlistesiyeni::productsChanged);
        button("satiskalici", frame)->click();
        // The second price is still 5.5 although its box was emptied: an empty box leaves the
        // stored price alone and does not write 0. The sale price takes the 3,02 from the keypad.
        QCOMPARE(firstRow("SELECT gelis, satis, satis2 FROM urunler"), (QVariantList{2.0, 3.02, 5.5}));
        QVERIFY(!frame->isVisible());
        QCOMPARE(changed.size(), 1);
    }

    void priceFrameLabelsWriteFirst()
    {
        QVERIFY(addProduct("555", "ERİK", 5));
        showActive();
        fiyatdegistirmeframe *frame = screen().priceFrame();
        screen().changePrices(products::findByBarcode(connection::Db(), "555")->no);
        testsupport::MessageCatcher catcher;
        // No label port is installed yet, so the button gives a message and the frame stays open
        // for another choice.
        button("vkCommand21", frame)->click();
        QCOMPARE(catcher.lastText(), QString("Bu ekran henüz hazır değil."));
        QVERIFY(frame->isVisible());

        auto labels = std::make_unique<FakeLabels>();
        FakeLabels *fake = labels.get();
        products::installLabels(std::move(labels));
        child<QLineEdit>("al2", frame)->setText("7,25");
        button("vkCommand19", frame)->click();
        QCOMPARE(fake->printed, (QList<QPair<int, QString>>{{int(products::PriceChangeLabel::ShelfOnLabelPrinter), "555"}}));
        // The price noted during the print call is already the new 7.25, so the frame writes first
        // and prints afterwards. A label made before the write would carry the old price of 5.
        QCOMPARE(fake->satisAtPrint.toDouble(), 7.25);
        QVERIFY(!frame->isVisible());
    }

    // ---------------------------------------------------------- groups

    void groupEditorAddsEditsAndDeletes()
    {
        grub &groups = grub::open();
        QTreeWidget *list = groups.findChild<QTreeWidget *>("ListView1");
        QCOMPARE(list->topLevelItemCount(), 2);
        testsupport::MessageCatcher catcher;

        groups.findChild<CandyButton *>("vkCommand1")->click();
        QLineEdit *name = groups.findChild<QLineEdit *>("urunkodu");
        QLineEdit *vat = groups.findChild<QLineEdit *>("urunduzeleadi");
        testsupport::typeText(name, "içecek");
        QCOMPARE(name->text(), QString("İÇECEK"));
        testsupport::typeText(vat, "1x50");
        QCOMPARE(vat->text(), QString("1x50"));
        vat->setText("150");
        groups.findChild<CandyButton *>("vkToggleButton1")->click();
        // A VAT of 150 does not stop the saving. The message is shown, 8 is put in its place and
        // the group is added, which makes two messages from one click.
        QCOMPARE(catcher.messages.at(0).text, QString("KDV miktarını yanlış girdiniz.  ÖRNEK : 8 "));
        QCOMPARE(catcher.messages.at(1).text, QString("Grup eklendi"));
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(2)->text(1), QString("8"));

        // DÜZENLE needs a choice; the choice stays after a deletion.
        groups.findChild<CandyButton *>("vkCommand2")->click();
        QCOMPARE(catcher.lastText(), QString("Listeden bir grup seçin"));
        list->setCurrentItem(list->topLevelItem(0));
        // Choosing the current item from code sends no click, and the window learns of the choice
        // by the click.
        emit list->itemClicked(list->topLevelItem(0), 0);
        groups.findChild<CandyButton *>("vkCommand2")->click();
        QCOMPARE(name->text(), QString("MEYVE"));
        name->setText("SEBZE MEYVE");
        groups.findChild<CandyButton *>("vkToggleButton1")->click();
        QCOMPARE(catcher.lastText(), QString("Grup düzenlendi"));
        QCOMPARE(list->topLevelItem(0)->text(0), QString("SEBZE MEYVE"));

        list->setCurrentItem(list->topLevelItem(1));
        emit list->itemClicked(list->topLevelItem(1), 0);
        // Later checks count from here. The first deletion adds the question and the confirmation,
        // the second only the question, as the group still chosen is already gone. That makes
        // three.
        const int shown = catcher.messages.size();
        groups.findChild<CandyButton *>("vkCommand3")->click();
        QCOMPARE(catcher.messages.at(shown).title, QString("Ürün grubu silme onayı"));
        QCOMPARE(catcher.lastText(), QString("Grup silindi"));
        QCOMPARE(list->topLevelItemCount(), 2);
        groups.findChild<CandyButton *>("vkCommand3")->click();
        QCOMPARE(catcher.messages.size(), shown + 3);
        QCOMPARE(catcher.lastText(), QString(" Ürün grubu silinsinmi  ?  "));

        // Both groups left have a VAT of 8, so both stay in the list. The name search then narrows
        // it to SEBZE MEYVE.
        testsupport::typeText(groups.findChild<QLineEdit *>("urunadi"), "8");
        QCOMPARE(list->topLevelItemCount(), 2);
        testsupport::typeText(groups.findChild<QLineEdit *>("barkodu"), "seb");
        QCOMPARE(groups.findChild<QLineEdit *>("barkodu")->text(), QString("SEB"));
        QCOMPARE(list->topLevelItemCount(), 1);
        // The pointer turns null when the window is destroyed, which shows that Escape frees it
        // and does not just hide it. The reference groups must not be used after that.
        QPointer<grub> closing(&groups);
        QTest::keyClick(groups.findChild<QLineEdit *>("urunadi"), Qt::Key_Escape);
        QTRY_VERIFY(!closing);
    }

    // The totals under the list are written whole, however narrow their
    // columns were.
    void totalsAreWrittenWhole()
    {
        QVERIFY(addProduct("1", "ELMA", 5051.45602));
        QSqlQuery query(connection::Db());
        // The sums follow from these values. The cost counts unrounded, 0.333 x 100000 =
        // 33.300,00, while the price is first rounded to 5051,46 and gives 505.146.000,00, where
        // the exact price would give 505.145.602,00.
        QVERIFY(db::exec(query, "UPDATE urunler SET stok = 100000, gelis = 0.333"));
        screen().resize(1024, 768);
        showActive();
        screen().reload();
        QTRY_COMPARE(screen().list()->rows()->rowCount(), 1);
        // The row count alone may be reached before the reading is finished, so the test waits for
        // both before asking for totals.
        QTRY_VERIFY(screen().list()->reads()->isRead());
        screen().showTotals();
        const QHeaderView *header = screen().list()->view()->horizontalHeader();
        QStringList footers;
        for (int column = 0; column < header->count(); ++column) {
            const QLabel *footer = screen().list()->footerLabel(column);
            if (footer->text().isEmpty())
                continue;
            footers << footer->text();
            // A label narrower than its size hint would cut the figure off.
            QVERIFY2(footer->sizeHint().width() <= footer->width(), qPrintable(footer->text()));
        }
        QCOMPARE(footers, (QStringList{"TOPLAM", "1 Çeşit ürün  -5.051,46 TL. -", "33.300,00", "505.146.000,00",
                                       "100.000"}));
    }

    void bulkRegroupMovesProducts()
    {
        QVERIFY(addProduct("1", "ELMA", 5, "MEYVE"));
        QVERIFY(addProduct("2", "ARMUT", 5, "MEYVE"));
        // ALKOL is not among the groups added in init and exists only as text in this product, so
        // the change has to go by the product's own group name.
        QVERIFY(addProduct("3", "RAKI", 5, "ALKOL"));
        topligrubdegistirme &screen = topligrubdegistirme::open();
        QCOMPARE(screen.objectName(), QString("toplıgrubdegistirme"));
        auto *target = screen.findChild<QComboBox *>("greubsec");
        target->setCurrentIndex(1);
        // The second group is İÇKİ, and its VAT of 18 is taken along to the products that are
        // moved.
        emit target->activated(1);
        QCOMPARE(screen.findChild<QLineEdit *>("kdvrakam")->text(), QString("18"));
        screen.findChild<QLineEdit *>("eski")->setText("ALKOL");
        testsupport::MessageCatcher catcher;
        screen.changeAll();
        QCOMPARE(catcher.messages.at(0).text, QString("Tüm ürün grup adları değişsinmi .??"));
        QCOMPARE(catcher.lastText(),
                 QString("Ürün grupları düzenlendi.Ürün listenizi Ayarlardan düzenle menüsünden yenileyin"));
        // All three products are counted in say, and only the one that was changed in say1.
        QCOMPARE(screen.findChild<QLabel *>("say")->text(), QString("3"));
        QCOMPARE(screen.findChild<QLabel *>("say1")->text(), QString("1"));
        QCOMPARE(firstRow("SELECT grub, kdv FROM urunler WHERE barkod = '3'"), (QVariantList{"İÇKİ", 18.0}));
        screen.close();
    }
};

QTEST_MAIN(tst_productscreens)
#include "tst_productscreens.moc"
