// Every path that reads an amount typed by hand reads it with the one exact
// reader: a figure with more decimals than kuruş is refused and told so, a
// figure that is no amount is refused, a grouped amount is read exactly;
// nothing is ever rounded, and a refused amount writes nothing.
#include "accounts/purchaseinvoice.h"
#include "accounts/supplierorders.h"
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
#include "checkout/saleentry.h"
#include "checkout/splitpayment.h"
#include "core/controls/keyboardtargets.h"
#include "core/controls/klavyeyeni.h"
#include "core/glossy/candybutton.h"
#include "devices/scalepanel.h"
#include "figuretable.h"
#include "pricing/priceentry.h"
#include "pricing/quickprice.h"
#include "products/goodsin.h"
#include "products/pricechange.h"
#include "products/producteditor.h"
#include "products/productlist.h"
#include "products/quickentry.h"
#include "products/recipes.h"
#include "products/stockcount.h"
#include "staff/payroll.h"
#include "staff/staffrecords.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

namespace {

const QDateTime kAt(QDate(2026, 3, 10), QTime(10, 0));
const QString kUser = QStringLiteral("MÜDÜR");
const QString kCode = QStringLiteral("8690001");

// What a path made of the text: the amount it stored or took (none when it
// took nothing) and what it said.
struct Reading {
    // Empty means the path took nothing, which is not the same as an amount of 0,00.
    std::optional<Money> amount;
    QString said;
};

// Reads the first cell of the first row as money. SUM over no rows gives NULL, and a missing row
// gives a null value too, so both come back as nothing stored and not as zero.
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
    // The table is read even when the result is a refusal, so a path that refuses an amount and
    // still writes it is caught by the amount found here.
    return {sum(sql), result.ok() ? QString() : result.message()};
}

// A product whose prices a path changes, its cost and price 1,00.
void addProduct()
{
    // A failed QVERIFY leaves only this function, and the path that called it runs on; the tests
    // therefore look at currentTestFailed() after each path.
    QVERIFY(checkoutfixture::addProduct({.barcode = kCode, .name = "ÇAY", .price1 = 1, .cost = 1}));
}

std::optional<Money> productColumn(const QString &column)
{
    // The column name is joined into the SQL as it stands, so callers pass fixed names and not
    // typed text.
    return sum("SELECT " + column + " FROM urunler WHERE barkod = '" + kCode + "'");
}

using Path = std::function<Reading(checkout::SaleSession &, const QString &)>;

// Each path by the name of the box the amount is typed into.
const std::map<QString, Path> &paths()
{
    // Built once and shared by the data function, which makes rows from the keys, and the test,
    // which looks the path up by the same key. A path added here is thus tested with every text of
    // the table. Each entry feeds the text to one box's code, fills the other fields with valid
    // values, and reports what came of it.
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
             // The text goes into the third field and the fourth stays empty; the next entry puts
             // "0" in the third and the text in the fourth. Both read the sum of the same column.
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
             // The same call as for income, but an expense also fills the sixth field and lands in
             // the outgoing column of kasa.
             const auto result = cash::ledgers::add(database, cash::ledgers::Ledger::Expense,
                                                    {text, "FATURA", 0, kUser, kAt, "FATURA", {}, {}, {}});
             return written(result, "SELECT SUM(cıkan) FROM kasa");
         }},
        {"KASA VİRMAN",
         [](checkout::SaleSession &, const QString &text) {
             QSqlDatabase database = connection::Db();
             // The typed amount is looked for where it arrives, in the incoming column of pos.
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
             // The salary is stored in a column named limit, which is an SQL keyword and has to be
             // quoted.
             return written(result, "SELECT \"limit\" FROM personel");
         }},
        {"GENEL İSKONTO",
         [](checkout::SaleSession &sale, const QString &text) {
             // The discount needs a sale to come off, so a line is added and the totals are worked
             // out before confirmDiscount() is asked.
             sale.appendLine(checkoutfixture::saleLine(kCode, "ÇAY", 1, 200000));
             sale.RecalculateTotals();
             const checkout::DiscountAnswer result = checkout::confirmDiscount(sale, text, {});
             return Reading{result.result.ok() ? std::optional(result.discount) : std::nullopt,
                            result.result.message()};
         }},
        {"VERİLEN PARA",
         [](checkout::SaleSession &, const QString &text) {
             // Only givenIsNumber decides whether an amount was taken; the refusal is asked for
             // separately and is empty when there is none. The 100 kuruş are a total of 1,00 to
             // pay.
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
             // cellPrice() gives back text, not money, so the kept text is parsed again to compare
             // it. This path gives no message, so the test holds it only to the amount.
             const std::optional<QString> kept = pricing::quick::cellPrice(text);
             return Reading{kept ? Money::parse(*kept) : std::nullopt, {}};
         }},
        {"REÇETE FİYATI",
         [](checkout::SaleSession &, const QString &text) {
             products::recipes::Recipe recipe;
             recipe.code = kCode;
             recipe.name = "TOST";
             recipe.price = text;
             // checkRecipe() only judges the recipe and nothing is stored here, so an accepted
             // text is parsed to get the amount. What this entry checks is that the right texts
             // are refused.
             const auto problem = products::recipes::checkRecipe(recipe);
             return Reading{problem ? std::nullopt : Money::parse(text), problem ? problem->message : QString()};
         }},
        {"MAL KABUL",
         [](checkout::SaleSession &, const QString &text) {
             addProduct();
             QSqlDatabase database = connection::Db();
             // The product has to be there before the lookup, as the found entry is used without a
             // check. The text is the new cost, with a fixed quantity of "1".
             const auto found = products::goodsin::lookUp(database, kCode);
             const auto answer = products::goodsin::save(database, {*found, text, {}, "1"}, kAt);
             return Reading{answer.result.ok() ? productColumn("gelis") : std::nullopt, answer.result.message()};
         }},
        {"FİYAT DEĞİŞTİR",
         [](checkout::SaleSession &, const QString &text) {
             addProduct();
             const auto answer = products::pricechange::write(connection::Db(), kCode, text, {}, {});
             // Whether the price was taken is judged by the column having moved from the 1,00 that
             // addProduct() gave it. A typed 1,00 could not be told from a refusal here, so the
             // table's amounts must differ from it.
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
             // writeCell() finds the product by its row number, not its barcode, so the number is
             // read from the table first.
             const qint64 no = checkoutfixture::rows("SELECT no FROM urunler").value(0).value(0).toLongLong();
             const auto write = products::productlist::writeCell(connection::Db(), no, products::productlist::Price,
                                                                 text, QVariant());
             return Reading{write.result.ok() ? productColumn("satis") : std::nullopt, write.result.message()};
         }},
        {"ÜRÜN KARTI",
         [](checkout::SaleSession &, const QString &text) {
             products::editor::Form form;
             // The form is cleared before the fields are filled, so that the remaining fields have
             // their cleared values. No product is added beforehand: the saved row is the one read
             // back.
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
             // The text goes into the cost box and the price is a fixed "1", so the amount is read
             // back from gelis and not from satis.
             boxes.cost = text;
             boxes.stock = "1";
             const auto answer = products::quickentry::save(connection::Db(), boxes);
             return Reading{answer.result.ok() ? productColumn("gelis") : std::nullopt, answer.result.message()};
         }},
        {"TERAZİ SERBEST FİYAT",
         [](checkout::SaleSession &, const QString &text) {
             // Works the panel as a cashier would: one kilogram on the scale, the unit price key,
             // then the text one key at a time. The weight comes first, so that there is something
             // to confirm.
             devices::ScalePanel panel;
             devices::scale::Reading oneKilogram;
             oneKilogram.weight = weighing::ScaleWeight::of(Quantity::units(1));
             panel.take(oneKilogram);
             panel.pressUnitPrice();
             for (const QChar key : text)
                 panel.pressKey(QString(key), QString());
             std::optional<Money> price;
             // The price comes out by signal. The slot is called directly, within
             // confirmWeighing(), so the price is already set when that returns; if no line is
             // asked for, it stays empty.
             QObject::connect(&panel, &devices::ScalePanel::lineRequested,
                              [&price](const devices::ScaleSaleLine &line) { price = line.unitPrice; });
             const QString said = panel.confirmWeighing(QString());
             return Reading{price, said};
         }},
        {"PARÇALI ÖDEME",
         [](checkout::SaleSession &, const QString &text) {
             // The total is 1.000.000,00, so that the amount left to pay is large beside the
             // single part typed.
             checkout::split::SplitPayment payment(Money::fromKurus(100'000'000));
             payment.setTyped(text);
             // The refusal is asked for only when add() did not take the part; otherwise the cash
             // part of the payment is the amount read.
             const checkout::split::AddOutcome added = payment.add(checkout::split::Part::Cash);
             return Reading{added == checkout::split::AddOutcome::Added ? std::optional(payment.parts().cash)
                                                                        : std::nullopt,
                            added == checkout::split::AddOutcome::Added ? QString() : payment.typedRefusal()};
         }},
        {"TOPTANCI SİPARİŞİ",
         [](checkout::SaleSession &, const QString &text) {
             accounts::orders::OrderLine line;
             line.barcode = kCode;
             line.name = "ÇAY";
             line.quantity = "1";
             line.buyPrice = text;
             // Only the check is run and no order is saved, so, as with the recipe, an accepted
             // text is parsed to get the amount. The quantity of "1" and the names are valid,
             // leaving the price as the one thing in question.
             const std::optional<QString> refusal = accounts::orders::refusal({line});
             return Reading{refusal ? std::nullopt : Money::parse(text), refusal.value_or(QString())};
         }},
    };
    return all;
}

// What a path behind a box of another figure made of the text: the figure
// it stored or took, in the kind's units, or what it said.
struct FigurePath {
    // Fixes the unit of the figure: thousandths for a quantity or a percentage, whole pieces for a
    // count.
    typedfigure::Kind kind;
    // Whether a figure with a minus sign is expected to be taken; the test hands it to
    // figuretable::expected().
    bool belowZero = false;
    // The most the path takes: a figure above it is refused, told with `beyond`.
    std::optional<qint64> most{};
    // A piece of text the refusal of a figure above the limit is expected to hold, such as "100"
    // for the percentage of a bulk price.
    QString beyond{};
    std::function<typedfigure::Reading(checkout::SaleSession &, const QString &)> read;
};

// In thousandths, so a stock of 2,5 is 2500 and two readings can be subtracted without rounding.
qint64 stockOfProduct()
{
    return Quantity::fromStored(
               checkoutfixture::rows("SELECT stok FROM urunler WHERE barkod = '" + kCode + "'").value(0).value(0).toDouble())
        .thousandths();
}

const std::map<QString, FigurePath> &figurePaths()
{
    using Kind = typedfigure::Kind;
    // The paths below copy this helper into themselves. They live in a static map that outlasts
    // this call, so capturing it by reference would leave them with a dangling one.
    const auto quantityOf = [](const std::optional<Quantity> &quantity, const QString &said) {
        return typedfigure::Reading{quantity ? std::optional(quantity->thousandths()) : std::nullopt, said};
    };
    static const std::map<QString, FigurePath> all{
        {"ADET",
         {Kind::Quantity, true, {}, {}, [quantityOf](checkout::SaleSession &, const QString &text) {
              // The one entry that expects figures below zero to be taken. The refusal is asked
              // for only when no quantity came back.
              const std::optional<Quantity> quantity = checkout::entryQuantity(text);
              return quantityOf(quantity, quantity ? QString() : checkout::entryQuantityRefusal(text));
          }}},
        {"SATIŞ DÜZENLE: ADET",
         {Kind::Quantity, false, {}, {}, [quantityOf](checkout::SaleSession &sale, const QString &text) {
              sale.appendLine(checkoutfixture::saleLine(kCode, "ÇAY", 1, 100));
              // The price is a valid "1,00", so any refusal is about the quantity.
              const core::Result result = checkout::applyLineEdit(sale, {connection::Db(), kUser}, 0, text, "1,00");
              return quantityOf(result.ok() ? std::optional(sale.line(0).quantity) : std::nullopt, result.message());
          }}},
        {"STOK SAYIMI",
         {Kind::Quantity, false, {}, {}, [quantityOf](checkout::SaleSession &, const QString &text) {
              // Two things are looked at: whether the text reads, and whether it gave a count. A
              // text that reads but carries no count ends as nothing taken.
              const products::stockcount::TypedCount count =
                  products::stockcount::typedCount(products::stockcount::Layout::List, text);
              return quantityOf(count.reads ? count.counted : std::nullopt, {});
          }}},
        {"STOK SAYIMI: OKUTARAK",
         {Kind::Count, false, {}, {}, [](checkout::SaleSession &, const QString &text) {
              const products::stockcount::TypedCount count =
                  products::stockcount::typedCount(products::stockcount::Layout::Scan, text);
              // This layout is held to whole pieces, so the thousandths are divided back: a count
              // of 3 comes as 3000 and is reported as 3.
              return typedfigure::Reading{
                  count.reads && count.counted ? std::optional(count.counted->thousandths() / 1000) : std::nullopt, {}};
          }}},
        {"SİPARİŞ EKLE: MİKTAR",
         {Kind::Quantity, false, {}, {}, [quantityOf](checkout::SaleSession &, const QString &text) {
              accounts::orders::OrderLine line;
              line.barcode = kCode;
              line.name = "ÇAY";
              line.quantity = text;
              line.buyPrice = "5,00";
              const std::optional<QString> refusal = accounts::orders::refusal({line});
              // The order has a single line, so its total quantity is that line's quantity. The
              // total is only worked out when the order was not refused.
              return quantityOf(refusal ? std::nullopt : std::optional(accounts::orders::totalsOf({line}).quantity),
                                refusal.value_or(QString()));
          }}},
        {"MAL KABUL: GELEN",
         {Kind::Quantity, false, {}, {}, [](checkout::SaleSession &, const QString &text) {
              addProduct();
              QSqlDatabase database = connection::Db();
              // The stock is read before and after the save, and the difference is the quantity
              // taken, whatever stock the product starts with.
              const qint64 before = stockOfProduct();
              const auto found = products::goodsin::lookUp(database, kCode);
              const auto answer = products::goodsin::save(database, {*found, "1", {}, text}, kAt);
              return typedfigure::Reading{answer.result.ok() ? std::optional(stockOfProduct() - before) : std::nullopt,
                                          answer.result.message()};
          }}},
        {"TOPLU FİYAT: %",
         {Kind::Percent, false, 100'000, "100", [](checkout::SaleSession &, const QString &text) {
              // A raise of 10.000,00 by the percentage: ten kuruş for each
              // thousandth of a percent.
              const pricing::NewPrice price = pricing::newPriceFor(Money::fromKurus(1'000'000), {{}, text, true});
              // For "12,5" the price goes from 1'000'000 to 1'125'000 kuruş; the raise of 125'000
              // divided by 10 gives 12'500, which is 12,5 in thousandths.
              return typedfigure::Reading{
                  price.price ? std::optional((price.price->kurus() - 1'000'000) / 10) : std::nullopt, price.message};
          }}},
        {"ALIŞ FATURASI: İSK.",
         {Kind::Percent, false, 100'000, "", [](checkout::SaleSession &, const QString &text) {
              // Has the same limit of 100'000 thousandths, but gives no reason when it refuses, so
              // the text expected beyond the limit is empty.
              const std::optional<Quantity> percent = accounts::purchases::discountPercent(text);
              return typedfigure::Reading{percent ? std::optional(percent->thousandths()) : std::nullopt, {}};
          }}},
        {"MESAİ ÇARPANI",
         {Kind::Quantity, false, {}, {}, [](checkout::SaleSession &, const QString &text) {
              // An hour of a salary of 7.200,00 over 720 hours: one kuruş
              // for each thousandth of the multiplier.
              const std::optional<Money> pay = staff::payroll::overtime(Money::fromKurus(720'000), "1", "720", text);
              // An hour costs 10,00 here, so a multiplier of "1,5" pays 15,00, which is 1500 kuruş
              // and also 1500 thousandths. The kuruş can therefore be reported as the multiplier
              // without conversion.
              return typedfigure::Reading{pay ? std::optional(pay->kurus()) : std::nullopt, {}};
          }}},
    };
    return all;
}

// Types the text on the on-screen keyboard, key by key, and presses ENTER.
void typeOnKeyboard(klavyeyeni &keyboard, const QString &text)
{
    const QList<int> keys = klavye::KeyIndexes();
    for (const QChar character : text) {
        // Keys are found by caption, so a character can be typed only if a key shows exactly that
        // character; for any other the test fails and names it.
        const auto key = std::find_if(keys.cbegin(), keys.cend(),
                                      [&](int index) { return klavye::KeyCaption(index) == QString(character); });
        QVERIFY2(key != keys.cend(), qPrintable(QStringLiteral("no key %1").arg(character)));
        QTest::mouseClick(keyboard.vkCommand1(*key), Qt::LeftButton);
    }
    // Pressed even when the text is empty, which is how the row that types nothing closes the
    // keyboard.
    QTest::mouseClick(keyboard.vkCommand1(klavye::KeyEnter), Qt::LeftButton);
}

}  // namespace

// Runs two tables of texts against two maps of paths, one for money and one for other figures, and
// tests the on-screen keyboard apart. The sales fixture is set up and torn down around every row,
// so no row sees what another one stored.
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
        // Only a part of the message: the test asks whether the message shown contains it.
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
        // The note is filled in, so that the amount is the only thing left for the screen to
        // refuse.
        screen.notum->setText(QStringLiteral("KİRA"));
        {
            // The keyboard lives only in this block and is gone before the ledger screen is
            // checked.
            klavyeyeni keyboard(&screen);
            keyboard.nereye->setText(QStringLiteral("56"));
            keyboard.show();
            typeOnKeyboard(keyboard, text);
            // A key that is not found ends only typeOnKeyboard(), so the failure has to be looked
            // for here to stop the test.
            if (QTest::currentTestFailed())
                return;
            QVERIFY(!keyboard.isVisible());
        }
        QCOMPARE(screen.tutar->text(), text);
        // In place before the click, so that the message is caught as KAYDET shows it.
        const testsupport::MessageCatcher messages;
        QTest::qWait(0);  // the keyboard's Enter reaches the box
        screen.kaydet->click();
        QVERIFY2(messages.lastText().contains(said), qPrintable(messages.lastText()));
        QCOMPARE(screen.tutar->text(), text);
        // After a refusal the entry panel is still open with the typed text in it, and the gider
        // table has no row.
        QVERIFY(screen.kisiekle->isVisible());
        QCOMPARE(checkoutfixture::rows("SELECT COUNT(*) FROM gider")
                     .value(0)
                     .value(0)
                     .toInt(),
                 0);
    }

    // The table every amount box is typed with, by every path behind a box:
    // what is stored, or the word the refusal says.
    void everyPathReadsExactly_data()
    {
        QTest::addColumn<QString>("path");
        // The place of the text in figuretable::texts(), not the text itself; the test looks up
        // the whole entry by it, and the row is named after the path and that entry.
        QTest::addColumn<int>("text");
        for (const auto &[path, read] : paths()) {
            for (int at = 0; at < figuretable::texts().size(); ++at)
                QTest::addRow("%s: %s", qPrintable(path), figuretable::texts().at(at).name) << path << at;
        }
    }
    // Behind the boxes of the other figures, the same table by kind.
    void everyFigurePathReadsExactly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("text");
        for (const auto &[path, read] : figurePaths()) {
            for (int at = 0; at < figuretable::texts().size(); ++at)
                QTest::addRow("%s: %s", qPrintable(path), figuretable::texts().at(at).name) << path << at;
        }
    }
    void everyFigurePathReadsExactly()
    {
        QFETCH(QString, path);
        QFETCH(int, text);
        const FigurePath &figure = figurePaths().at(path);
        const figuretable::Typed &typed = figuretable::texts().at(text);
        figuretable::Outcome expected = figuretable::expected(figure.kind, figure.belowZero, typed);
        // The table knows what reads as a percentage, not what a path allows. A text worth 150 per
        // cent is 150'000 units, above the 100'000 allowed, so the expected figure is replaced by
        // a refusal. Texts already expected to be refused are left as they are.
        if (expected.units && figure.most && *expected.units > *figure.most)
            expected = {std::nullopt, figure.beyond};
        const typedfigure::Reading reading = figure.read(sale(), typed.text);
        if (QTest::currentTestFailed())
            return;
        // A path that says nothing of why is only held to what it took.
        if (!expected.units && reading.refusal.isEmpty())
            expected.said.clear();
        // The figure is compared in any case: a path that takes a text it had to refuse still
        // fails, even if its expected message was cleared above.
        const QString differs = figuretable::mismatch(reading, expected);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    void everyPathReadsExactly()
    {
        QFETCH(QString, path);
        QFETCH(int, text);
        const figuretable::Typed &typed = figuretable::texts().at(text);
        // Every money path is held to the same rule, with amounts below zero not expected to be
        // taken.
        figuretable::Outcome expected = figuretable::expected(typedfigure::Kind::Money, false, typed);
        // sale() is the fixture's session; paths that need a line add their own to it, the others
        // ignore it.
        const Reading reading = paths().at(path)(sale(), typed.text);
        if (QTest::currentTestFailed())
            return;
        // What is wrong is told wherever the path says anything; a figure
        // that is no amount is never told as an empty box.
        if (!expected.units && reading.said.isEmpty())
            expected.said.clear();
        // The amount is turned into kuruş, so that money goes through the same comparison as the
        // other figures.
        const QString differs = figuretable::mismatch(
            {reading.amount ? std::optional(reading.amount->kurus()) : std::nullopt, reading.said}, expected);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        // The pattern finds "boş", the Turkish for empty, but lets "boşluk" pass, the word for a
        // space, which a message may rightly use about a typed text.
        QVERIFY2(!reading.said.contains(QRegularExpression(QStringLiteral("boş(?!luk)"))), qPrintable(reading.said));
    }
};

QTEST_MAIN(tst_typedamounts)
#include "tst_typedamounts.moc"
