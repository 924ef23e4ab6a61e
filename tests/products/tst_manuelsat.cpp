/*
 * Drives the product picker as a cashier does: typing into its boxes, pressing its on-screen keys
 * and choosing a row. A pick is handed to the function registered for the mode the picker was
 * opened in, after which the window closes. The window is hidden and not destroyed, so many tests
 * check what a second opening still shows or has forgotten. The list comes from the shared product
 * catalogue, which can be read again in the background, so some results are waited for with the
 * QTRY macros.
 */
#include "checkoutfixture.h"
#include "core/db/connection.h"
#include "core/settingsstore.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/userchange.h"
#include "products/picktargets.h"
#include "products/ui/manuelsat.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

namespace {

// A product at one price on every list, bought at half of it.
bool addOnePriceProduct(const QString &barcode, const QString &name, const QString &group, double price)
{
    return checkoutfixture::addProduct({.barcode = barcode, .name = name, .price1 = price, .price2 = price,
                                        .price3 = price, .cost = price / 2, .group = group});
}

// Reads the first column through the model the view shows, so the names come in list order and
// only for rows that pass the current filter.
QStringList listedNames(manuelsat &picker)
{
    QStringList names;
    QAbstractItemModel *model = picker.DGCustomer->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

}  // namespace

// init() and cleanup() run around every test and every data row, so each starts with three known
// products and no picker built.
class tst_manuelsat : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // Becomes null by itself when the window is destroyed. Tests use that to tell a hidden picker
    // from a deleted one, and cleanup() can delete it whether or not a test opened it.
    QPointer<manuelsat> m_picker;

    manuelsat &openPicker(const QString &mode)
    {
        m_picker = &manuelsat::open(mode);
        return *m_picker;
    }

    // The keys share one object name and differ by their "index" property. A wrong index ends the
    // run through qFatal, so callers need no null check, but m_picker must be set first.
    CandyButton *key(int index)
    {
        for (CandyButton *each : m_picker->findChildren<CandyButton *>(QStringLiteral("vkCommand1"))) {
            if (each->property("index").toInt() == index)
                return each;
        }
        qFatal("no key %d", index);
    }

    // Gives the text back when some label shows it and an empty string otherwise, so QTRY_COMPARE
    // can call it again until the caption appears.
    QString label(const QString &text)
    {
        for (QLabel *each : m_picker->findChildren<QLabel *>()) {
            if (each->text() == text)
                return text;
        }
        return {};
    }

private slots:
    // Rows are listed in the order added: EKMEK is row 0, ŞEKER row 1 and ÇAY row 2. Tests that
    // choose a row by number rely on this.
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        QVERIFY(addOnePriceProduct("8690001", "EKMEK 350 GR", "FIRIN", 10));
        QVERIFY(addOnePriceProduct("8690002", "ŞEKER 1 KG", "GIDA", 45.5));
        QVERIFY(addOnePriceProduct("8690003", "ÇAY 1000 GR", "GIDA", 189.5));
    }

    // The picker goes first, while the data it was opened on is still there. The targets are then
    // replaced by empty ones, because a test may have registered a lambda that refers to its own
    // local variables, which are gone by now.
    void cleanup()
    {
        delete m_picker;
        for (const QString &mode : {products::pickmode::Sale, products::pickmode::Label})
            products::registerPickTarget(mode, {});
        tearDownSales();
    }

    // The boxes do not narrow each other. After "şek" the name box still holds its text, yet
    // "gıda" in the group box lists both GIDA products, and "0001" in the barcode box finds EKMEK,
    // which neither earlier text matches.
    void typedTextFiltersAndTheLastBoxWins()
    {
        manuelsat &picker = openPicker(products::pickmode::Sale);
        QCOMPARE(listedNames(picker).size(), 3);
        testsupport::typeText(picker.txtSearch, QStringLiteral("şek"));
        QCOMPARE(listedNames(picker), QStringList{"ŞEKER 1 KG"});
        testsupport::typeText(picker.Text1, QStringLiteral("gıda"));
        QCOMPARE(listedNames(picker), (QStringList{"ŞEKER 1 KG", "ÇAY 1000 GR"}));
        testsupport::typeText(picker.txtSearch2, QStringLiteral("0001"));
        QCOMPARE(listedNames(picker), QStringList{"EKMEK 350 GR"});
    }

    // No box is focused at first, so the first keys show that the name box is the one chosen on
    // opening. Text entered by key filters the list just as typed text does.
    void keypadTypesIntoTheChosenBox()
    {
        manuelsat &picker = openPicker(products::pickmode::Sale);
        for (int index : {71, 59, 57, 44, 8})  // E K M BOŞLUK 1
            key(index)->click();
        QCOMPARE(picker.txtSearch->text(), QStringLiteral("EKM 1"));
        // Two presses take off the "1" and then the space, leaving "EKM".
        key(19)->click();  // <-----
        key(19)->click();
        QCOMPARE(picker.txtSearch->text(), QStringLiteral("EKM"));
        QCOMPARE(listedNames(picker), QStringList{"EKMEK 350 GR"});
        key(18)->click();  // SİL
        QVERIFY(picker.txtSearch->text().isEmpty());

        picker.txtSearch2->setFocus();
        // Focus may arrive only after events are handled, and the keys write to the box that has
        // it, so the test waits before pressing them.
        QTRY_VERIFY(picker.txtSearch2->hasFocus());
        for (int index : {8, 10})  // 1 2
            key(index)->click();
        QCOMPARE(picker.txtSearch2->text(), QStringLiteral("12"));
        QVERIFY(picker.txtSearch->text().isEmpty());
    }

    void backspaceOnAnEmptyBoxAsksToPointAtTheBox()
    {
        openPicker(products::pickmode::Sale);
        testsupport::MessageCatcher messages;
        key(19)->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Fare imlecini programda bilgi girişi yapacağınız yere getirin"));
    }

    // The setting is stored before the picker is opened, and each data row builds a new picker, so
    // captions are checked as they are on a first opening.
    void captionsFollowTheShopType_data()
    {
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("nameLabel");
        QTest::addColumn<QString>("groupColumn");
        QTest::newRow("bookshop") << "K" << "KİTAP VE YAZARI" << "RAF";
        QTest::newRow("clothes") << "M" << "MODEL" << "RENK";
        QTest::newRow("plain") << "" << "ÜRÜNDEN ARA" << "GRUP";
    }
    void captionsFollowTheShopType()
    {
        QFETCH(QString, web);
        QFETCH(QString, nameLabel);
        QFETCH(QString, groupColumn);
        settings::Store::instance().setText(settings::key::TradeCode, web);
        manuelsat &picker = openPicker(products::pickmode::Sale);
        QTRY_COMPARE(label(nameLabel), nameLabel);
        QCOMPARE(picker.DGCustomer->model()->headerData(4, Qt::Horizontal).toString(), groupColumn);
    }

    // Each row gives a search text, a way of picking and the barcode that must arrive. With an
    // empty list the target is still called once, with a product whose barcode is empty, so the
    // receiver has to cope with that.
    void aPickGoesToTheModesTargetAndCloses_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("handedOver");
        QTest::newRow("double-click") << "çay" << "double-click" << "8690003";
        QTest::newRow("keypad ENTER") << "şeker" << "keypad" << "8690002";
        QTest::newRow("Enter on a row of the list") << "" << "list Enter" << "8690002";
        QTest::newRow("empty list") << "yok böyle" << "keypad" << "";
    }
    void aPickGoesToTheModesTargetAndCloses()
    {
        QFETCH(QString, search);
        QFETCH(QString, how);
        QFETCH(QString, handedOver);
        // The target writes to this local list by reference; cleanup() removes the target before
        // another test could call it.
        QStringList received;
        products::registerPickTarget(products::pickmode::Label,
                                     [&](const products::ProductRow &picked) { received << picked.barkod; });
        manuelsat &picker = openPicker(products::pickmode::Label);
        testsupport::typeText(picker.txtSearch, search);
        if (how == "keypad") {
            key(39)->click();
        } else if (how == "list Enter") {
            QTableView *list = picker.DGCustomer;
            list->setFocus();
            // Chooses the second row, ŞEKER, so the test would notice Enter picking the first row
            // whatever is current.
            list->setCurrentIndex(list->model()->index(1, 0));
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            // The cell's place is only reliable once the window is on screen. The single click
            // comes first, as it does in a real double-click.
            QVERIFY(QTest::qWaitForWindowExposed(&picker));
            QTableView *list = picker.DGCustomer;
            const QRect cell = list->visualRect(list->model()->index(0, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        }
        QCOMPARE(received, QStringList{handedOver});
        QTRY_VERIFY(!m_picker->isVisible());
    }

    // The picker is opened in a mode nobody registered. Picking then must neither close nor
    // destroy it, so the user is not left without a window and without a product.
    void aModeWithoutTargetLeavesThePickerOpen()
    {
        manuelsat &picker = openPicker(QStringLiteral("bilinmeyen"));
        picker.pick();
        QVERIFY(!m_picker.isNull());
        QVERIFY(picker.isVisible());
    }

    void escapeCloses()
    {
        manuelsat &picker = openPicker(products::pickmode::Sale);
        QTest::keyClick(picker.txtSearch, Qt::Key_Escape);
        QTRY_VERIFY(!m_picker->isVisible());
    }

    void salesScreenAddsThePickedProduct()
    {
        screen().show();
        button(QStringLiteral("urunbul"))->click();
        // Here the sales screen opens the picker, not openPicker(), so the pointer is fetched by
        // hand for the checks and for cleanup().
        m_picker = &screens::get<manuelsat>();
        QVERIFY(m_picker->isVisible());
        QVERIFY(m_picker->DGCustomer->isColumnHidden(1));
        QCOMPARE(m_picker->DGCustomer->horizontalHeader()->sectionSize(2), 167);
        testsupport::typeText(m_picker->txtSearch, QStringLiteral("şeker"));
        m_picker->pick();
        QTRY_VERIFY(!m_picker->isVisible());
        QTRY_COMPARE(sale().lineCount(), 1);
        QCOMPARE(sale().line(0).barcode, QStringLiteral("8690002"));
        // The barcode box has the focus again after the pick, so the next code entered goes into
        // the sale without a click.
        QTRY_VERIFY(child<QLineEdit>(QStringLiteral("barkod"))->hasFocus());
    }

    // The picker is kept from one opening to the next, and each starts from
    // its design values: empty boxes, the letter keys typing into the name
    // box, the list's own widths, every product listed from the first; a
    // product added while it was closed is listed, one removed left out.
    void everyOpeningStartsAfresh()
    {
        manuelsat &picker = openPicker(products::pickmode::Label);
        products::ProductCatalogue::shared().finishReload();
        // Changes as much as possible before closing: a column width, three boxes, the focus and
        // the current row. Each is checked below to be back at its starting value.
        picker.setListColumnWidth(products::ProductListModel::Cost, 120);
        testsupport::typeText(picker.txtSearch, QStringLiteral("a"));
        testsupport::typeText(picker.Text1, QStringLiteral("gıda"));
        picker.txtSearch2->setFocus();
        QTRY_VERIFY(picker.txtSearch2->hasFocus());
        testsupport::typeText(picker.txtSearch2, QStringLiteral("869"));
        picker.DGCustomer->setCurrentIndex(picker.DGCustomer->model()->index(1, 0));
        picker.close();
        QVERIFY(!picker.isVisible());

        // Both changes go straight to the database while the window is closed, so the opening
        // itself has to notice them.
        QVERIFY(addOnePriceProduct("8690004", "ARPA ŞEHRİYE", "GIDA", 12));
        QVERIFY(QSqlQuery(connection::Db()).exec(QStringLiteral("DELETE FROM urunler WHERE barkod = '8690001'")));
        manuelsat &again = openPicker(products::pickmode::Sale);
        QCOMPARE(&again, &picker);
        QCOMPARE(again.nereye->text(), products::pickmode::Sale);
        for (QLineEdit *box : {again.txtSearch, again.txtSearch2, again.Text1, again.Text2})
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
        QVERIFY(again.DGCustomer->isColumnHidden(products::ProductListModel::Cost));
        QCOMPARE(again.DGCustomer->currentIndex().row(), 0);
        // The added product must be there at once, while the removed one may still be listed until
        // the index has been read again; that is why the next line waits.
        QVERIFY(listedNames(again).contains(QStringLiteral("ARPA ŞEHRİYE")));
        QTRY_COMPARE(listedNames(again), (QStringList{"ŞEKER 1 KG", "ÇAY 1000 GR", "ARPA ŞEHRİYE"}));
        // The index read anew once the count found one gone; the first row
        // still the current one.
        products::ProductCatalogue::shared().finishReload();
        QCOMPARE(again.DGCustomer->currentIndex().row(), 0);
        // The focus was in the barcode box when the picker was closed, so the letter landing in
        // the name box shows that the choice of box was reset too. "E" leaves out ÇAY 1000 GR,
        // which has none.
        key(71)->click();  // E
        QCOMPARE(again.txtSearch->text(), QStringLiteral("E"));
        QCOMPARE(listedNames(again), (QStringList{"ŞEKER 1 KG", "ARPA ŞEHRİYE"}));
    }

    // Built ahead after sign-in, hidden, the picker is the one the first
    // opening shows, listing every product; built once, it is not built again.
    void preparedAheadIsTheOneShown()
    {
        // prepare() builds the window without showing it, and the second call must find it already
        // built. The test compares addresses, as a rebuilt picker would look the same.
        manuelsat::prepare();
        m_picker = screens::built<manuelsat>();
        QVERIFY(m_picker);
        QVERIFY(!m_picker->isVisible());
        manuelsat::prepare();
        QCOMPARE(screens::built<manuelsat>(), m_picker.data());
        QCOMPARE(&manuelsat::open(products::pickmode::Sale), m_picker.data());
        QVERIFY(m_picker->isVisible());
        QTRY_COMPARE(listedNames(*m_picker), (QStringList{"EKMEK 350 GR", "ŞEKER 1 KG", "ÇAY 1000 GR"}));
    }

    // A change of user closes the picker but keeps it built: the next
    // user's opening is warm, and starts afresh.
    void aChangeOfUserKeepsItBuilt()
    {
        manuelsat &picker = openPicker(products::pickmode::Sale);
        testsupport::typeText(picker.txtSearch, QStringLiteral("şek"));
        userchange::closeScreensOfUser();
        // A window marked with deleteLater() is destroyed only when this event is delivered.
        // Without the line the pointer would still be set even if the change of user had discarded
        // the picker.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_picker);
        QVERIFY(!m_picker->isVisible());
        QCOMPARE(screens::built<manuelsat>(), m_picker.data());
        QCOMPARE(&openPicker(products::pickmode::Sale), &picker);
        QVERIFY(picker.txtSearch->text().isEmpty());
        QCOMPARE(listedNames(picker).size(), 3);
    }

    // The product index read again while the picker is open (texts changed
    // in place) lists the change and leaves the cashier on the same product.
    void backgroundReadKeepsTheRow()
    {
        manuelsat &picker = openPicker(products::pickmode::Sale);
        auto &catalogue = products::ProductCatalogue::shared();
        catalogue.finishReload();
        // Row 2 is ÇAY, whose name is changed next. The product added after it makes the list
        // longer, so the reading really has to rebuild the list around the current row.
        picker.DGCustomer->setCurrentIndex(picker.DGCustomer->model()->index(2, 0));
        QSqlQuery query(connection::Db());
        QVERIFY(query.exec(QStringLiteral("UPDATE urunler SET urun = 'AÇIK ÇAY' WHERE barkod = '8690003'")));
        QVERIFY(addOnePriceProduct("8690004", "ARPA ŞEHRİYE", "GIDA", 12));
        // The spy is connected before the reading starts, so the signal cannot be missed however
        // fast it ends.
        QSignalSpy reindexed(&catalogue, &products::ProductCatalogue::reindexed);
        catalogue.reloadInBackground(connection::Db());
        QVERIFY(reindexed.wait());
        QCOMPARE(listedNames(picker), (QStringList{"EKMEK 350 GR", "ŞEKER 1 KG", "AÇIK ÇAY", "ARPA ŞEHRİYE"}));
        QCOMPARE(picker.DGCustomer->currentIndex().row(), 2);
        // Searching for the new name shows that the search texts were renewed and not only the
        // names on display.
        testsupport::typeText(picker.txtSearch, QStringLiteral("açık"));
        QCOMPARE(listedNames(picker), QStringList{"AÇIK ÇAY"});
    }

    // On a small and a wide display: nothing cut, and at least eight rows
    // of the list in sight above the letter keys.
    void fitsTheScreen_data()
    {
        testsupport::addScreenSizeRows();
    }

    void fitsTheScreen()
    {
        QFETCH(QSize, size);
        screenfit::setAvailableSize(size);
        manuelsat &picker = openPicker(products::pickmode::Sale);
        const QStringList unfitted = testsupport::unfittedControls(&picker, size);
        // Counts whole rows only: with rows 30 pixels high the list would need 240 pixels to pass.
        const int rows = picker.DGCustomer->viewport()->height() / picker.DGCustomer->verticalHeader()->defaultSectionSize();
        // The size is shared by all screens, so it is given back before the checks; a failing
        // QVERIFY2 leaves the method at once and would carry the size into later tests.
        screenfit::setAvailableSize({});
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));
        QVERIFY2(rows >= 8, qPrintable(QString::number(rows)));
    }

    void screenshot()
    {
        DALVEX_SCREENSHOT_TEST();
        // Thirty products, codes 8690500 to 8690529, fill the list. Each name holds an E, so the
        // search for "e" below keeps them all.
        for (int i = 0; i < 30; ++i)
            QVERIFY(addOnePriceProduct(QStringLiteral("86905%1").arg(i, 2, 10, QLatin1Char('0')),
                                       QStringLiteral("ÜRÜN %1 İÇECEK").arg(i + 1), QStringLiteral("İÇECEK"), 12.75 + i));
        manuelsat &picker = openPicker(products::pickmode::Sale);
        picker.resize(1280, 800);
        picker.setListColumnWidth(products::ProductListModel::Price, 167);
        testsupport::typeText(picker.txtSearch, QStringLiteral("e"));
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QVERIFY(testsupport::saveScreenshot(&picker, QStringLiteral("manuelsat")));
    }
};

QTEST_MAIN(tst_manuelsat)
#include "tst_manuelsat.moc"
