// Every path that reads an amount typed by hand reads it with the one exact
// reader: a figure with more decimals than kuruş is refused and told so, a
// figure that is no amount is refused, a grouped amount is read exactly;
// nothing is ever rounded, and a refused amount writes nothing.
#include "accounts/supplierorders.h"
#include "accounts/ui/alisyeni.h"
#include "cash/bookviewer.h"
#include "cash/cashstatus.h"
#include "cash/ledgers.h"
#include "cash/tillentries.h"
#include "cash/ui/ledgerscreens.h"
#include "checkout/accountsale.h"
#include "checkout/checkoutfixture.h"
#include "checkout/discounts.h"
#include "checkout/lineedits.h"
#include "checkout/payment.h"
#include "checkout/quicksale.h"
#include "core/controls/keyboardtargets.h"
#include "core/controls/klavyeyeni.h"
#include "core/glossy/candybutton.h"
#include "core/ui/amountbox.h"
#include "devices/scalepanel.h"
#include "pricing/priceentry.h"
#include "pricing/quickprice.h"
#include "products/goodsin.h"
#include "products/pricechange.h"
#include "products/producteditor.h"
#include "products/productlist.h"
#include "products/quickentry.h"
#include "products/recipes.h"
#include "products/ui/hizligiris.h"
#include "products/ui/kisiekle2.h"
#include "products/ui/stokeklemenu.h"
#include "products/ui/uretimrecetesi.h"
#include "products/ui/urunlistesiyeni.h"
#include "staff/staffrecords.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

Q_DECLARE_METATYPE(std::optional<Money>)

namespace {

const QDateTime kAt(QDate(2026, 3, 10), QTime(10, 0));
const QString kUser = QStringLiteral("MÜDÜR");
const QString kCode = QStringLiteral("8690001");

// What a path made of the text: the amount it stored or took (none when it
// took nothing) and what it said.
struct Reading {
    std::optional<Money> amount;
    QString said;
};

std::optional<Money> sum(const QString &sql)
{
    const QVariant value = checkoutfixture::rows(sql).value(0).value(0);
    if (value.isNull())
        return std::nullopt;
    return Money::fromStored(value.toDouble());
}

// The stored amount after a write, or what refused it.
Reading written(const core::Result &result, const QString &sql)
{
    return {sum(sql), result.ok() ? QString() : result.message()};
}

// A product whose prices a path changes, its cost and price 1,00.
void addProduct()
{
    QVERIFY(checkoutfixture::addProduct({.barcode = kCode, .name = "ÇAY", .price1 = 1, .cost = 1}));
}

std::optional<Money> productColumn(const QString &column)
{
    return sum("SELECT " + column + " FROM urunler WHERE barkod = '" + kCode + "'");
}

using Path = std::function<Reading(checkout::SaleSession &, const QString &)>;

// Each path by the name of the box the amount is typed into.
const std::map<QString, Path> &paths()
{
    static const std::map<QString, Path> all{
        {"KASA EKLE",
         [](checkout::SaleSession &, const QString &text) {
             QSqlDatabase database = connection::Db();
             const auto result =
                 cash::till::addCash(database, {cash::till::CashMove::Add, text, "KASA", kUser, kAt});
             return written(result, "SELECT SUM(gelen) FROM kasadefteri");
         }},
        {"KASA TESLİM: kalan",
         [](checkout::SaleSession &, const QString &text) {
             QSqlDatabase database = connection::Db();
             const auto result =
                 cash::till::handOver(database, {cash::till::HandOverMode::HandOver, text, "", kUser, kAt});
             return written(result, "SELECT SUM(cıkan) FROM kasadefteri");
         }},
        {"KASA TESLİM: yetkiliye",
         [](checkout::SaleSession &, const QString &text) {
             QSqlDatabase database = connection::Db();
             const auto result =
                 cash::till::handOver(database, {cash::till::HandOverMode::HandOver, "0", text, kUser, kAt});
             return written(result, "SELECT SUM(cıkan) FROM kasadefteri");
         }},
        {"EK GELİR EKLE",
         [](checkout::SaleSession &, const QString &text) {
             QSqlDatabase database = connection::Db();
             const auto result = cash::ledgers::add(database, cash::ledgers::Ledger::Income,
                                                    {text, "KİRA", 0, kUser, kAt, {}, {}, {}, {}});
             return written(result, "SELECT SUM(gelen) FROM kasa");
         }},
        {"GİDER EKLE",
         [](checkout::SaleSession &, const QString &text) {
             QSqlDatabase database = connection::Db();
             const auto result = cash::ledgers::add(database, cash::ledgers::Ledger::Expense,
                                                    {text, "FATURA", 0, kUser, kAt, "FATURA", {}, {}, {}});
             return written(result, "SELECT SUM(cıkan) FROM kasa");
         }},
        {"KASA VİRMAN",
         [](checkout::SaleSession &, const QString &text) {
             QSqlDatabase database = connection::Db();
             const auto result = cash::status::transfer(database, {0, 1, "BANKA", text, kUser, kAt});
             return written(result, "SELECT SUM(gelen) FROM pos");
         }},
        {"KASA DEFTERİ EKLE",
         [](checkout::SaleSession &, const QString &text) {
             QSqlDatabase database = connection::Db();
             const auto result = cash::viewer::book(database, books::Book::Cash,
                                                    {cash::viewer::Direction::Add, "EKLEME", text, kUser, kAt});
             return written(result, "SELECT SUM(gelen) FROM kasa");
         }},
        {"PERSONEL MAAŞI",
         [](checkout::SaleSession &, const QString &text) {
             QSqlDatabase database = connection::Db();
             staff::Card card;
             card.ad = "ALİ";
             card.salary = text;
             const auto result = staff::addCard(database, card, {}, kAt.date());
             return written(result, "SELECT \"limit\" FROM personel");
         }},
        {"GENEL İSKONTO",
         [](checkout::SaleSession &sale, const QString &text) {
             sale.appendLine(checkoutfixture::saleLine(kCode, "ÇAY", 1, 200000));
             sale.RecalculateTotals();
             const checkout::DiscountAnswer result = checkout::confirmDiscount(sale, text, {});
             return Reading{result.result.ok() ? std::optional(result.discount) : std::nullopt,
                            result.result.message()};
         }},
        {"VERİLEN PARA",
         [](checkout::SaleSession &, const QString &text) {
             const checkout::ChangeFigures figures = checkout::changeFigures(text, Money::fromKurus(100));
             return Reading{figures.givenIsNumber ? std::optional(figures.given) : std::nullopt,
                            checkout::changeRefusal(figures).value_or(QString())};
         }},
        {"PEŞİN ÖDENEN",
         [](checkout::SaleSession &, const QString &text) {
             const checkout::PartPaymentAnswer answer = checkout::readPartPayment(text, false);
             return Reading{answer.amount, answer.refusal};
         }},
        {"SATIR FİYATI",
         [](checkout::SaleSession &sale, const QString &text) {
             sale.appendLine(checkoutfixture::saleLine(kCode, "ÇAY", 1, 100));
             const core::Result result =
                 checkout::applyLineEdit(sale, {connection::Db(), kUser}, 0, {}, text);
             return Reading{result.ok() ? std::optional(sale.line(0).unitPrice) : std::nullopt, result.message()};
         }},
        {"TOPLU FİYAT",
         [](checkout::SaleSession &, const QString &text) {
             const pricing::NewPrice price = pricing::newPriceFor(Money::fromKurus(100), {text, {}, true});
             return Reading{price.price, price.message};
         }},
        {"HIZLI FİYAT DEĞİŞTİR",
         [](checkout::SaleSession &, const QString &text) {
             const std::optional<QString> kept = pricing::quick::cellPrice(text);
             return Reading{kept ? Money::parse(*kept) : std::nullopt, {}};
         }},
        {"REÇETE FİYATI",
         [](checkout::SaleSession &, const QString &text) {
             products::recipes::Recipe recipe;
             recipe.code = kCode;
             recipe.name = "TOST";
             recipe.price = text;
             const auto problem = products::recipes::checkRecipe(recipe);
             return Reading{problem ? std::nullopt : Money::parse(text), problem ? problem->message : QString()};
         }},
        {"MAL KABUL",
         [](checkout::SaleSession &, const QString &text) {
             addProduct();
             QSqlDatabase database = connection::Db();
             const auto found = products::goodsin::lookUp(database, kCode);
             const auto answer = products::goodsin::save(database, {*found, text, {}, "1"}, kAt);
             return Reading{answer.result.ok() ? productColumn("gelis") : std::nullopt, answer.result.message()};
         }},
        {"FİYAT DEĞİŞTİR",
         [](checkout::SaleSession &, const QString &text) {
             addProduct();
             const auto answer = products::pricechange::write(connection::Db(), kCode, text, {}, {});
             return Reading{productColumn("gelis") != Money::fromKurus(100) ? productColumn("gelis") : std::nullopt,
                            answer.result.message()};
         }},
        {"HIZLI TUŞ FİYATI",
         [](checkout::SaleSession &, const QString &text) {
             addProduct();
             const auto answer = checkout::quicksale::savePrices(connection::Db(), kCode, text, {});
             return Reading{answer.result.ok() ? productColumn("satis") : std::nullopt, answer.result.message()};
         }},
        {"ÜRÜN LİSTESİ HÜCRESİ",
         [](checkout::SaleSession &, const QString &text) {
             addProduct();
             const qint64 no = checkoutfixture::rows("SELECT no FROM urunler").value(0).value(0).toLongLong();
             const auto write = products::productlist::writeCell(connection::Db(), no, products::productlist::Price,
                                                                 text, QVariant());
             return Reading{write.result.ok() ? productColumn("satis") : std::nullopt, write.result.message()};
         }},
        {"ÜRÜN KARTI",
         [](checkout::SaleSession &, const QString &text) {
             products::editor::Form form;
             products::editor::clear(form);
             form.barkod = kCode;
             form.urun = "ÇAY";
             form.satisf = text;
             const auto answer = products::editor::save(connection::Db(), form);
             return Reading{answer.saved() ? productColumn("satis") : std::nullopt, answer.result.message()};
         }},
        {"HIZLI ÜRÜN KAYDI",
         [](checkout::SaleSession &, const QString &text) {
             products::quickentry::Boxes boxes;
             boxes.code = kCode;
             boxes.name = "ÇAY";
             boxes.price = "1";
             boxes.cost = text;
             boxes.stock = "1";
             const auto answer = products::quickentry::save(connection::Db(), boxes);
             return Reading{answer.result.ok() ? productColumn("gelis") : std::nullopt, answer.result.message()};
         }},
        {"TERAZİ SERBEST FİYAT",
         [](checkout::SaleSession &, const QString &text) {
             devices::ScalePanel panel;
             devices::scale::Reading oneKilogram;
             oneKilogram.weight = weighing::ScaleWeight::of(Quantity::units(1));
             panel.take(oneKilogram);
             panel.pressUnitPrice();
             for (const QChar key : text)
                 panel.pressKey(QString(key), QString());
             std::optional<Money> price;
             QObject::connect(&panel, &devices::ScalePanel::lineRequested,
                              [&price](const devices::ScaleSaleLine &line) { price = line.unitPrice; });
             const QString said = panel.confirmWeighing(QString());
             return Reading{price, said};
         }},
        {"TOPTANCI SİPARİŞİ",
         [](checkout::SaleSession &, const QString &text) {
             accounts::orders::OrderLine line;
             line.barcode = kCode;
             line.name = "ÇAY";
             line.quantity = "1";
             line.buyPrice = text;
             const std::optional<QString> refusal = accounts::orders::refusal({line});
             return Reading{refusal ? std::nullopt : Money::parse(text), refusal.value_or(QString())};
         }},
    };
    return all;
}

// Each box that keeps digits and the comma alone, by its screen and name,
// shown and ready to be typed into; the purchase invoice's paid box, an
// amount box of the other kind, beside them.
using TypedBox = std::function<QLineEdit *()>;
QLineEdit *boxOf(QWidget *screen, const char *name)
{
    auto *box = screen->findChild<QLineEdit *>(QLatin1String(name));
    if (!box)
        qFatal("no box %s", name);
    return box;
}

const std::map<QString, TypedBox> &typedBoxes()
{
    static const std::map<QString, TypedBox> all = [] {
        // The entry box over a price cell of a line filled by its code.
        const auto invoiceCell = [](int rightOfQuantity) {
            return [rightOfQuantity]() -> QLineEdit * {
                addProduct();
                alisyeni &screen = *alisyeni::open();
                testsupport::typeText(screen.barkodokut1, kCode);
                QTest::keyClick(screen.barkodokut1, Qt::Key_Return);
                for (int i = 0; i < rightOfQuantity; ++i)
                    QTest::keyClick(screen.barkodokut1, Qt::Key_Right);
                return screen.barkodokut1;
            };
        };
        std::map<QString, TypedBox> boxes{
            {"HIZLI GİRİŞ: gelis", [] { return boxOf(&hizligiris::open(), "gelis"); }},
            {"HIZLI GİRİŞ: urunsatisi", [] { return boxOf(&hizligiris::open(), "urunsatisi"); }},
            {"HIZLI GİRİŞ: stok", [] { return boxOf(&hizligiris::open(), "stok"); }},
            {"MAL KABUL: alis", [] { return boxOf(stokeklemenu::open(), "alis"); }},
            {"MAL KABUL: satis", [] { return boxOf(stokeklemenu::open(), "satis"); }},
            {"MAL KABUL: GELEN", [] { return boxOf(stokeklemenu::open(), "GELEN"); }},
            {"REÇETE: fiyat", [] { return boxOf(&uretimrecetesi::open(), "fiyat"); }},
            {"REÇETE: adet", [] { return boxOf(&uretimrecetesi::open(), "adet"); }},
            {"ALIŞ FATURASI: MİK.", invoiceCell(0)},
            {"ALIŞ FATURASI: ALIŞ", invoiceCell(1)},
            {"ALIŞ FATURASI: SATIŞ", invoiceCell(2)},
            {"ALIŞ FATURASI: odenen", [] { return alisyeni::open()->odenen; }},
        };
        // The product editor's, opened as the main menu opens it.
        for (const char *name : {"gelis", "gelis2", "satisf", "satis2", "satis3", "satis4", "birim2", "stok",
                                 "kritikstok", "kar", "Puan", "numara"}) {
            boxes.emplace(QStringLiteral("ÜRÜN KARTI: ") + QLatin1String(name), [name] {
                urunlistesiyeni::openFromMainMenu();
                return boxOf(urunlistesiyeni::screen().editor(), name);
            });
        }
        return boxes;
    }();
    return all;
}

// Types the text on the on-screen keyboard, key by key, and presses ENTER.
void typeOnKeyboard(klavyeyeni &keyboard, const QString &text)
{
    const QList<int> keys = klavye::KeyIndexes();
    for (const QChar character : text) {
        const auto key = std::find_if(keys.cbegin(), keys.cend(),
                                      [&](int index) { return klavye::KeyCaption(index) == QString(character); });
        QVERIFY2(key != keys.cend(), qPrintable(QStringLiteral("no key %1").arg(character)));
        QTest::mouseClick(keyboard.vkCommand1(*key), Qt::LeftButton);
    }
    QTest::mouseClick(keyboard.vkCommand1(klavye::KeyEnter), Qt::LeftButton);
}

}  // namespace

class tst_typedamounts : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        signIn(kUser, "Yönetici", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    }
    void cleanup() { tearDownSales(); }

    // An amount typed on the on-screen keyboard goes into its box as typed,
    // as from a hardware keyboard: KAYDET refuses what is no amount, says
    // what is wrong with it, and the box keeps it to be mended.
    void onScreenKeyboardAmountIsKeptWhenRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said");
        QTest::newRow("12,505") << "12,505" << "iki basamak";
        QTest::newRow("12,5,3") << "12,5,3" << cash::ledgers::kAmountNotANumber;
        QTest::newRow("nothing") << "" << cash::ledgers::kAmountEmpty;
    }
    // The expense ledger's "GİDER EKLE" is where the keyboard types amounts.
    void onScreenKeyboardAmountIsKeptWhenRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, said);
        LedgerScreen screen{cash::ledgers::Ledger::Expense};
        screen.show();
        screen.newEntry();
        screen.notum->setText(QStringLiteral("KİRA"));
        {
            klavyeyeni keyboard(&screen);
            keyboard.nereye->setText(QStringLiteral("56"));
            keyboard.show();
            typeOnKeyboard(keyboard, text);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(!keyboard.isVisible());
        }
        QCOMPARE(screen.tutar->text(), text);
        const testsupport::MessageCatcher messages;
        QTest::qWait(0);  // the keyboard's Enter reaches the box
        screen.kaydet->click();
        QVERIFY2(messages.lastText().contains(said), qPrintable(messages.lastText()));
        QCOMPARE(screen.tutar->text(), text);
        QVERIFY(screen.kisiekle->isVisible());
        QCOMPARE(checkoutfixture::rows("SELECT COUNT(*) FROM gider")
                     .value(0)
                     .value(0)
                     .toInt(),
                 0);
    }

    // The boxes of digits and the comma refuse a typed point, saying to use
    // the comma (the product editor in its notice, the others beside the
    // box), and drop letters where they are typed; an amount box takes the
    // point as a thousands mark.
    void typedKeysKeptByTheirBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("told");
        for (const auto &[box, open] : typedBoxes()) {
            const bool amount = box.endsWith(QLatin1String("odenen"));
            const QString point = amount ? QString() : amountbox::kUseDecimalComma;
            QTest::addRow("%s: 12.", qPrintable(box)) << box << "12." << (amount ? "12." : "12") << point;
            QTest::addRow("%s: 12.50", qPrintable(box)) << box << "12.50" << (amount ? "12.50" : "12") << point;
            QTest::addRow("%s: 12., then the comma", qPrintable(box))
                << box << "12.,50" << (amount ? "12.,50" : "12,50") << point;
            QTest::addRow("%s: 1,23", qPrintable(box)) << box << "1,23" << "1,23" << QString();
            QTest::addRow("%s: letters", qPrintable(box)) << box << "1a2ş3" << "123" << QString();
        }
    }
    void typedKeysKeptByTheirBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(QString, told);
        QLineEdit *typedInto = typedBoxes().at(box)();
        const std::unique_ptr<QWidget> screen(typedInto->window());
        QVERIFY(typedInto->isVisible());
        typedInto->clear();
        auto *notice = screen->findChild<QLabel *>(QStringLiteral("uyari"));
        if (notice)
            notice->clear();
        QToolTip::hideText();
        testsupport::typeText(typedInto, text);
        QCOMPARE(typedInto->text(), kept);
        QCOMPARE(notice ? notice->text() : (QToolTip::isVisible() ? QToolTip::text() : QString()), told);
    }

    void everyPathReadsExactly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Money>>("expected");  // none: refused
        for (const auto &[path, read] : paths()) {
            QTest::addRow("%s: 12,505", qPrintable(path)) << path << "12,505" << std::optional<Money>();
            QTest::addRow("%s: 12,5,3", qPrintable(path)) << path << "12,5,3" << std::optional<Money>();
            QTest::addRow("%s: 1.234,50", qPrintable(path))
                << path << "1.234,50" << std::optional(Money::fromKurus(123450));
        }
    }
    void everyPathReadsExactly()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(std::optional<Money>, expected);
        const Reading reading = paths().at(path)(sale(), text);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(reading.amount.has_value(), expected.has_value());
        if (expected) {
            QCOMPARE(reading.amount->kurus(), expected->kurus());
            return;
        }
        // A third decimal is told as such wherever the path says anything;
        // a figure that is no amount is never told as an empty box.
        if (text == QLatin1String("12,505") && !reading.said.isEmpty())
            QVERIFY2(reading.said.contains(QStringLiteral("iki basamak")), qPrintable(reading.said));
        QVERIFY2(!reading.said.contains(QStringLiteral("boş")), qPrintable(reading.said));
    }
};

QTEST_MAIN(tst_typedamounts)
#include "tst_typedamounts.moc"
