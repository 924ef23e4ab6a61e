/*
 * Drives the path of a phone call against a test database: the call is logged, a delivery or
 * takeaway order is prepared from it on a sale, saved as waiting lines, loaded back, and then
 * changed, cancelled or paid. Results are checked mostly by reading the tables with plain SQL,
 * where telefon holds the calls, paket the deliveries and gelal the takeaways. The call's id ties
 * it together, since the order's lines carry it as text in masa and the helpers find a waiting
 * order by it. The order of steps matters: a call is logged before it is prepared, and a sale's
 * totals are recalculated after a line is added and before it is saved. Later tests put two tills
 * on one database and check that a write based on old lines is refused.
 */
#include "checkout/accountsale.h"
#include "checkout/checkoutfixture.h"
#include "checkout/saleposting.h"
#include "checkout/tablerows.h"
#include "core/db/database.h"
#include "orders/calllog.h"
#include "orders/deliveryorders.h"
#include "orders/orderprints.h"
#include "orders/orderreload.h"
#include "orders/tableorders.h"
#include "printing/printjob.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QtTest>

using checkoutfixture::rows;
namespace calls = orders::calls;
namespace delivery = orders::delivery;
using orders::OrderKind;

namespace {

// The seconds are not zero, so a stored time such as 12:30:15 shows that they are kept. The two
// save times differ so that a row's saat tells which save wrote it.
const QDateTime kCallAt(QDate(2024, 5, 6), QTime(12, 30, 15));
const QDateTime kFirstSave(QDate(2024, 5, 6), QTime(12, 40, 0));
const QDateTime kSecondSave(QDate(2024, 5, 6), QTime(12, 55, 30));

// The second address line is fixed at KAT 2, so a test can tell whether it travels on with the
// caller. The result is that of the insert; callers check it, because a missing customer would
// turn a registered caller into an unregistered one.
bool addCustomer(const QString &name, const QString &surname, const QString &phone, const QString &address,
                 double balance, QSqlDatabase database = connection::Db())
{
    return db::appendRow(database, "musteriler",
                         {{"ad", name}, {"soyad", surname}, {"telefon", phone}, {"adres", address},
                          {"adres2", "KAT 2"}, {"toplamborcu", balance}});
}

// Fills the fields that a saved order line copies to its row, with fixed values the expected rows
// repeat: product 7, VAT 10, group YEMEK. Change one here and the full row compared in
// deliverySaveAndReload changes with it.
checkout::SaleLine line(const QString &barcode, const QString &name, double quantity, qint64 priceKurus,
                        const QString &preparation = checkout::kReadyToServe)
{
    checkout::SaleLine made = checkoutfixture::saleLine(barcode, name, quantity, priceKurus);
    // Half the price, in whole kuruş: a price of 6000 gives a cost of 3000, which
    // deliverySaveAndReload finds as 30.0 in gelis beside a fiyat of 60.0.
    made.cost = Money::fromKurus(priceKurus / 2);
    made.productNo = "7";
    made.vatRate = "10";
    made.group = "YEMEK";
    made.preparation = preparation;
    return made;
}

// Names count from 1, so staff(2, 1) gives KURYE1, KURYE2 and GARSON1. Zero leaves that list
// empty.
calls::Staff staff(int couriers, int waiters)
{
    calls::Staff made;
    for (int i = 0; i < couriers; ++i)
        made.couriers << QStringLiteral("KURYE%1").arg(i + 1);
    for (int i = 0; i < waiters; ++i)
        made.waiters << QStringLiteral("GARSON%1").arg(i + 1);
    return made;
}

checkout::PostingOptions postedBy(const QString &user)
{
    checkout::PostingOptions options;
    options.userName = user;
    return options;
}

// MAX over an empty table still returns one row, holding NULL, which toInt turns into 0; so 0
// means no call as well. The default connection is the fixture's, so a test that works on another
// database has to pass its own.
int lastCallId(QSqlDatabase database = connection::Db())
{
    const auto found = rows("SELECT MAX(id) FROM telefon", {}, database);
    return found.isEmpty() ? 0 : found.first().first().toInt();
}

// What each key that posts a sale hands the posting.
enum class PostingRoad {
    // The roads differ only in the options and header that postBy fills in; the posting behind
    // them is the same call.
    Plain,       // F3, "KAY DET", the change frame's "KAYDET", "YAZARKASA" once handed over
    Printed,     // F5, "KAYDET YAZDIR"
    WithChange,  // "PARA ÜSTÜ": the money given and the change
    Split,       // the split-payment screen
    Account,     // the customer picker's account sale
};

// Posts the sale as the key of the road does; the account road with the
// customer `customerNo` chosen in the picker.
checkout::PostingAnswer postBy(PostingRoad road, checkout::SaleSession &sale, QSqlDatabase database, int customerNo)
{
    checkout::PostingOptions options = postedBy("KASA A");
    // Taken before the switch, since two roads derive their amounts from it. With SU 1 × 5.00 and
    // ÇAY 2 × 10.00 the net is 25.00: the change road then hands over 30.00 given and 5.00 change,
    // the split road parts of 24.00, 1.00 and nothing, which add up to the net again.
    const Money total = sale.totals().net;
    switch (road) {
    case PostingRoad::Plain:
        break;
    case PostingRoad::Printed:
        options.print = true;
        break;
    case PostingRoad::WithChange:
        options.given = total + Money::fromKurus(500);
        options.change = Money::fromKurus(500);
        break;
    case PostingRoad::Split:
        options.split = checkout::split::Parts{total - Money::fromKurus(100), Money::fromKurus(100), Money()};
        break;
    // The steps have an order: the header is a copy, so the Account tab has to be written back
    // with setHeader before the customer is attached, and the account posting is prepared last,
    // from a sale that already has both.
    case PostingRoad::Account: {
        accounts::Customer customer;
        customer.no = customerNo;
        customer.firstName = QStringLiteral("VELİ");
        customer.surname = QStringLiteral("YILMAZ");
        checkout::SaleHeader header = sale.header();
        header.paymentTab = checkout::PaymentTab::Account;
        sale.setHeader(header);
        checkout::attachCustomer(sale, customer, {}, false);
        checkout::prepareAccountPosting(sale);
        options.pickerChoices = true;
        break;
    }
    }
    return checkout::SalePosting(database).post(sale, options);
}

}  // namespace

// Calls, and the delivery and takeaway orders prepared from them, as the
// rules store them.
class tst_deliveryorders : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // Logs a call of the number and prepares an order of the kind from it.
    int prepareOrder(OrderKind kind, const QString &number, QSqlDatabase database = connection::Db())
    {
        // With one courier and no waiters the new call gets KURYE1, which the prepared order then
        // carries as its staff.
        calls::logCall(database, number, staff(1, 0), kCallAt);
        // Reads the id straight after logging, so the highest id is this call's. Nothing else may
        // log a call on the database in between.
        const int id = lastCallId(database);
        QString error;
        const auto call = calls::call(database, id, &error);
        // The check macros of Qt Test leave with a plain return, which a function with an int
        // result cannot do, so a failed step ends the run with qFatal instead.
        if (!call)
            qFatal("no call");
        const core::Result prepared = delivery::prepareFromCall(sale(), database, kind, *call);
        if (!prepared.ok())
            qFatal("not prepared: %s", qPrintable(prepared.message()));
        return id;
    }

    // Saves whatever the fixture's sale holds at this moment, as user AYŞE. The sale is not
    // cleared here, so a test that wants to see stored lines resets it before reloading.
    delivery::SaveAnswer save(const QDateTime &at, QSqlDatabase database = connection::Db())
    {
        return delivery::saveOrder(database, delivery::saveOf(sale(), "AYŞE", at));
    }

    // Loads the order of the call back, as the waiting lists do.
    void reload(OrderKind kind, int id, bool forPayment, QSqlDatabase database = connection::Db())
    {
        reloadOn(sale(), kind, id, forPayment, database);
    }

    // The same on the sale of another till.
    void reloadOn(checkout::SaleSession &onSale, OrderKind kind, int id, bool forPayment, QSqlDatabase database)
    {
        // Goes through the waiting list and then reads the lines, so that the sale gets the same
        // three things a till has: the list entry, the lines, and the version read together with
        // them. That version is how a later save or posting can tell that the lines have changed
        // since.
        QString error;
        const auto waiting = delivery::waitingOrders(database, kind, &error);
        QVERIFY2(waiting, qPrintable(error));
        // The list's key is the call's id as text. An order whose lines differ in total would be
        // listed more than once under one key, and the first entry is taken.
        const auto order = std::find_if(waiting->cbegin(), waiting->cend(),
                                        [id](const delivery::WaitingOrder &each) { return each.key == QString::number(id); });
        // Has to come before the entry is used, as the end iterator must not be dereferenced. A
        // failed check returns from this helper only; the test that called it carries on with the
        // failure recorded.
        QVERIFY(order != waiting->cend());
        QString version;
        const auto lines = delivery::linesOf(database, kind, order->key, &error, &version);
        QVERIFY2(lines, qPrintable(error));
        // The courier is passed on from the list entry, so loading keeps the one already on the
        // call. The last argument chooses between opening the order for payment and opening it
        // again to change it.
        delivery::loadOnSale(onSale, kind, *order, *lines, version, order->courier, forPayment);
    }

    // A till stores a new order of the kind, holding `first`, for a call
    // from `number`: the call's id, 0 when it was not stored.
    int storeOrderOn(checkout::SaleSession &onSale, QSqlDatabase database, OrderKind kind, const QString &number,
                     const checkout::SaleLine &first)
    {
        calls::logCall(database, number, staff(1, 0), kCallAt);
        const int id = lastCallId(database);
        QString error;
        const auto call = calls::call(database, id, &error);
        // Reports failure as 0 rather than ending the test, so callers check for an id above 0.
        // The call is tested first because the second half dereferences it.
        if (!call || !delivery::prepareFromCall(onSale, database, kind, *call).ok())
            return 0;
        onSale.insertLineAtTop(first);
        onSale.RecalculateTotals();
        const bool saved = delivery::saveOrder(database, delivery::saveOf(onSale, "AYŞE", kFirstSave)).result.ok();
        // Clears the sale whether or not the save went through, so the same session can load this
        // order back or take the next one. The result was put in a variable beforehand for that
        // reason.
        onSale.ResetSaleScreen();
        return saved ? id : 0;
    }

private slots:
    // Runs before each test function and each of its data rows, so the tests share no calls or
    // orders on the fixture's database.
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        // A fixed number, which deliverySaveAndReload expects back as the text 41 in the fisno of
        // the stored line.
        sale().setReceiptNumber(41);
    }

    void cleanup()
    {
        tearDownSales();
    }

    // The number is compared whole: a registered caller carries the
    // customer's number, name, address and balance; anything else is an
    // unregistered caller; a short number logs nothing.
    void callIsMatchedToItsCustomer_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QVariantList>("row");
        QTest::addColumn<QString>("notice");
        // The address line expected after the street is empty although addCustomer stores KAT 2
        // for this customer: the call takes over the first address line only.
        QTest::newRow("registered") << "05321234567"
                                    << QVariantList{"1", "AHMET YILMAZ", "05321234567", "ÇINAR SK. 5", "", 125.5,
                                                    "BAKILMADI", "KURYE1"}
                                    << "AHMET YILMAZ";
        QTest::newRow("unregistered") << "02125556677"
                                      << QVariantList{"0", "KAYITSIZ TELEFON", "02125556677", "", "", 0.0,
                                                      "BAKILMADI", "KURYE1"}
                                      << "KAYITLI DEĞİL";
        // The first ten digits of the registered 05321234567. A search by prefix or by part of a
        // number would find AHMET YILMAZ here; comparing the whole number does not.
        QTest::newRow("part of a number") << "0532123456"
                                          << QVariantList{"0", "KAYITSIZ TELEFON", "0532123456", "", "", 0.0,
                                                          "BAKILMADI", "KURYE1"}
                                          << "KAYITLI DEĞİL";
        // In an SQL LIKE pattern the underscore stands for any one character, so 0532123456_ would
        // match 05321234567. The expected row shows that it is compared as plain text, and stored
        // as typed.
        QTest::newRow("pattern characters") << "0532123456_"
                                            << QVariantList{"0", "KAYITSIZ TELEFON", "0532123456_", "", "", 0.0,
                                                            "BAKILMADI", "KURYE1"}
                                            << "KAYITLI DEĞİL";
        // The empty row is the sign for the test that nothing may be stored and that the result is
        // not ok; the notice is empty too.
        QTest::newRow("six characters") << "123456" << QVariantList{} << "";
    }

    void callIsMatchedToItsCustomer()
    {
        QFETCH(QString, number);
        QFETCH(QVariantList, row);
        QFETCH(QString, notice);
        // The customer exists in every data row, so an unregistered result comes from the
        // comparison of numbers and not from an empty customer table.
        QVERIFY(addCustomer("AHMET", "YILMAZ", "05321234567", "ÇINAR SK. 5", 125.5));
        QSqlDatabase database = connection::Db();
        const calls::Logged logged = calls::logCall(database, number, staff(1, 0), kCallAt);
        QCOMPARE(logged.notice, notice);
        QCOMPARE(logged.result.ok(), !row.isEmpty());
        const auto stored = rows("SELECT mus_no, mus_adi, mus_tel, adres, adres2, bakiye, durumu, motorcu, tarih, saat,"
                                 " siparisturu FROM telefon");
        if (row.isEmpty()) {
            QVERIFY(stored.isEmpty());
            return;
        }
        QCOMPARE(stored.size(), 1);
        // The first eight columns are compared as one row. Date and time follow separately, the
        // date through dateFromDb so that its stored form does not matter to the test.
        QCOMPARE(stored[0].mid(0, 8), row);
        QCOMPARE(db::dateFromDb(stored[0][8]), kCallAt.date());
        QCOMPARE(stored[0][9].toString(), QString("12:30:15"));
        // A new call has no order kind; preparing an order from it fills siparisturu in.
        QVERIFY(stored[0][10].toString().isEmpty());
    }

    // The message shows 50 characters of a long name; the call keeps all.
    void longNameIsCutOnlyInTheMessage()
    {
        const QString longName(40, QLatin1Char('A'));
        QVERIFY(addCustomer(longName, QString(20, QLatin1Char('B')), "05321234567", "", 0));
        QSqlDatabase database = connection::Db();
        const calls::Logged logged = calls::logCall(database, "05321234567", {}, kCallAt);
        // The stored name is 40 letters, a space and 20 letters, 61 characters in all. The notice
        // is cut to exactly 50, and the next check finds the full 61 in the call.
        QCOMPARE(logged.notice.size(), 50);
        QCOMPARE(rows("SELECT mus_adi FROM telefon").first().first().toString().size(), 61);
    }

    void courierOfANewCall_data()
    {
        QTest::addColumn<int>("couriers");
        QTest::addColumn<int>("waiters");
        QTest::addColumn<QString>("courier");
        // Read together, the rows give the choice: a single waiter is taken, even beside one or
        // two couriers; with no waiters a single courier is taken; with several to choose from the
        // field stays empty for the user to fill.
        QTest::newRow("one courier") << 1 << 0 << "KURYE1";
        QTest::newRow("one courier, one waiter") << 1 << 1 << "GARSON1";
        QTest::newRow("two couriers") << 2 << 0 << "";
        QTest::newRow("two couriers, two waiters") << 2 << 2 << "";
        QTest::newRow("two couriers, one waiter") << 2 << 1 << "GARSON1";
    }

    void courierOfANewCall()
    {
        QFETCH(int, couriers);
        QFETCH(int, waiters);
        QFETCH(QString, courier);
        QCOMPARE(calls::courierForNewCall(staff(couriers, waiters)), courier);
    }

    // Saved, a delivery stores every line as waiting and the call goes to
    // İŞLEMDE; loaded back and saved again, its lines are replaced.
    void deliverySaveAndReload()
    {
        QVERIFY(addCustomer("AHMET", "YILMAZ", "05321234567", "ÇINAR SK. 5", 125.5));
        const int id = prepareOrder(OrderKind::Delivery, "05321234567");
        // Preparing writes the order kind to the call at once but leaves its state at BAKILMADI.
        // Only the save further down moves it to İŞLEMDE.
        QCOMPARE(rows("SELECT siparisturu, durumu FROM telefon"), (QList<QVariantList>{{"PAKET", "BAKILMADI"}}));
        const checkout::SaleHeader &prepared = sale().header();
        QCOMPARE(prepared.customerName, QString("AHMET YILMAZ"));
        // The address on the sale ends in a space, while the stored line below has it without one.
        // Both forms are expected, so trimming the header would break this check.
        QCOMPARE(prepared.customerAddress, QString("ÇINAR SK. 5 "));
        QCOMPARE(prepared.order.AssignedStaff, QString("KURYE1"));
        QVERIFY(delivery::isBeingTaken(prepared.order));

        // 2 × 60.00 gives 120.00, which the stored row repeats as the line's toplam and as the
        // order's gercektutar, the two being equal while the order has a single line.
        sale().insertLineAtTop(line("101", "LAHMACUN", 2, 6000));
        sale().RecalculateTotals();
        const delivery::SaveAnswer first = save(kFirstSave);
        QVERIFY2(first.result.ok(), qPrintable(first.result.message()));
        // Spells out the columns in the order of the expected values below, so a new column in
        // paket does not disturb the test. The call's id comes back in masa as text, and the
        // customer's name, phone, balance and address are copied onto the line.
        QCOMPARE(rows("SELECT masa, masa2, barkod, urun, miktar, fiyat, toplam, gelis, urunno, kdv, grub, kisi, durum,"
                      " hazirlanis, \"Not\", hesapfisi, garsonpirimi, gercektutar, saat, garson, garsonno, notu, fisno,"
                      " musterino, musteri, telefon, bakiye, adres FROM paket"),
                 (QList<QVariantList>{{QString::number(id), "", "101", "LAHMACUN", 2.0, 60.0, 120.0, 30.0, 7, "10",
                                       "YEMEK", "1", "BEKLEME", "HAZIR", "", 0, "0", 120.0, "12:40:00", "AYŞE", "0", " ",
                                       "41", "1", "AHMET YILMAZ", "05321234567", 125.5, "ÇINAR SK. 5"}}));
        QCOMPARE(rows("SELECT durumu FROM telefon"), (QList<QVariantList>{{"İŞLEMDE"}}));
        QVERIFY(rows("SELECT * FROM gelal").isEmpty());

        // Empties the sale first, so what is checked after the reload can only have come from the
        // database.
        sale().ResetSaleScreen();
        reload(OrderKind::Delivery, id, false);
        QCOMPARE(sale().lineCount(), 1);
        QCOMPARE(sale().line(0).name, QString("LAHMACUN"));
        QCOMPARE(sale().totals().net, Money::fromKurus(12000));
        // Loaded with forPayment false, the order counts as reopened and as still being taken, so
        // lines can be added and saved again. waitingOrderIsPaidOnce shows the other case.
        QVERIFY(sale().header().order.OrderReopened);
        QVERIFY(delivery::isBeingTaken(sale().header().order));
        sale().insertLineAtTop(line("102", "AYRAN", 1, 1500));
        sale().RecalculateTotals();
        QVERIFY(save(kSecondSave).result.ok());
        // Two rows and not three: the old LAHMACUN row was replaced, and carries the new time.
        // Both rows hold 135.0, that is 120.00 + 15.00, because gercektutar repeats the total of
        // the whole order on each line.
        QCOMPARE(rows("SELECT urun, saat, gercektutar FROM paket ORDER BY urun"),
                 (QList<QVariantList>{{"AYRAN", "12:55:30", 135.0}, {"LAHMACUN", "12:55:30", 135.0}}));

        // Its stored lines are ones the kitchen has had: sent again with the
        // order they print nothing, and the counter order keeps no rows.
        QCOMPARE(sale().line(1).kitchenState, checkout::kKitchenHasIt);
        QSqlDatabase database = connection::Db();
        // The sale still holds the order after the save. It is now sent through the general order
        // path, the one that also prints for the kitchen and writes to masalar, to see that
        // neither happens for these lines.
        const orders::SendAnswer sent = orders::sendOrder(database, orders::orderSaveOf(sale(), kSecondSave));
        QVERIFY(sent.save.result.ok());
        QVERIFY(sent.kitchen.printed.isEmpty());
        QCOMPARE(rows("SELECT COUNT(*) FROM masalar"), (QList<QVariantList>{{0}}));
    }

    // A takeaway order goes to gelal; it needs no courier, a delivery with
    // several couriers needs one.
    void takeawayWithAndWithoutCouriers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("couriers");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("saves");
        // The last column is what canSave should answer, not whether the save goes through. Only a
        // delivery with more than one courier and none chosen gets false.
        QTest::newRow("takeaway, two couriers, none chosen") << int(OrderKind::Takeaway) << 2 << "" << true;
        QTest::newRow("takeaway, no couriers") << int(OrderKind::Takeaway) << 0 << "" << true;
        QTest::newRow("delivery, two couriers, none chosen") << int(OrderKind::Delivery) << 2 << "" << false;
        QTest::newRow("delivery, two couriers, one chosen") << int(OrderKind::Delivery) << 2 << "KURYE2" << true;
        QTest::newRow("delivery, one courier") << int(OrderKind::Delivery) << 1 << "" << true;
    }

    void takeawayWithAndWithoutCouriers()
    {
        QFETCH(int, kind);
        QFETCH(int, couriers);
        QFETCH(QString, chosen);
        QFETCH(bool, saves);
        prepareOrder(OrderKind(kind), "02125556677");
        checkout::SaleHeader header = sale().header();
        // prepareOrder has put KURYE1 on the order, so the row's choice has to replace it, with an
        // empty text where none is chosen. Without this the rows without a courier would test
        // nothing.
        header.order.AssignedStaff = chosen;
        sale().setHeader(header);
        // canSave is a question the caller asks beforehand. saveOrder does not repeat it: the save
        // below succeeds in all rows, also in the one where the answer here is false.
        QCOMPARE(delivery::canSave(sale().header().order, couriers), saves);
        sale().insertLineAtTop(line("101", "PİDE", 1, 9000));
        sale().RecalculateTotals();
        QVERIFY(save(kFirstSave).result.ok());
        // The kind decides both the table that gets the line and the word on the call, so the
        // counts are checked on both tables: 1 in one and 0 in the other.
        const bool takeaway = OrderKind(kind) == OrderKind::Takeaway;
        QCOMPARE(rows("SELECT COUNT(*) FROM gelal").first().first().toInt(), takeaway ? 1 : 0);
        QCOMPARE(rows("SELECT COUNT(*) FROM paket").first().first().toInt(), takeaway ? 0 : 1);
        QCOMPARE(rows("SELECT siparisturu FROM telefon").first().first().toString(),
                 takeaway ? QString("GEL AL") : QString("PAKET"));
    }

    // Another order on the sale is kept: preparing is refused.
    void preparingNeedsTheSaleFree()
    {
        QSqlDatabase database = connection::Db();
        calls::logCall(database, "02125556677", {}, kCallAt);
        calls::logCall(database, "02125556678", {}, kCallAt);
        QString error;
        // The two calls were logged one after the other, so the first has the id just below the
        // highest.
        const auto first = calls::call(database, lastCallId() - 1, &error);
        const auto second = calls::call(database, lastCallId(), &error);
        QVERIFY(first && second);
        QVERIFY(delivery::prepareFromCall(sale(), database, OrderKind::Delivery, *first).ok());
        const core::Result other = delivery::prepareFromCall(sale(), database, OrderKind::Takeaway, *second);
        QVERIFY(other.wasRefused());
        QCOMPARE(other.message(), delivery::kOtherOrderOnSale);
        // The same call may be prepared again while its order is on the sale, even as the other
        // kind; only a different call is refused. The call then reads GEL AL instead of PAKET, and
        // the second call's kind is still empty, as the refusal wrote nothing to it.
        QVERIFY(delivery::prepareFromCall(sale(), database, OrderKind::Takeaway, *first).ok());
        QCOMPARE(rows("SELECT siparisturu FROM telefon ORDER BY id"), (QList<QVariantList>{{"GEL AL"}, {""}}));
    }

    // An order whose lines differ in total is listed once per total; the
    // list carries its call's state and courier.
    void waitingListGroupsTheLines()
    {
        QSqlDatabase database = connection::Db();
        calls::logCall(database, "02125556677", staff(1, 0), kCallAt);
        const QString key = QString::number(lastCallId());
        // Written straight to the table, because saving through a sale gives all lines of an order
        // the same total. The totals 50, 50 and 70 make two groups, hence a list of two entries
        // below.
        for (const double total : {50.0, 50.0, 70.0})
            QVERIFY(db::appendRow(database, "paket", {{"masa", key}, {"urun", "PİDE"}, {"toplam", 10.0},
                                                      {"gercektutar", total}, {"durum", "BEKLEME"},
                                                      {"musteri", "KAYITSIZ TELEFON"}, {"tarih", db::toDb(kFirstSave)}}));
        // A line in another state than BEKLEME; it has to stay off the list, or the size below
        // would be 3.
        QVERIFY(db::appendRow(database, "paket", {{"masa", "99"}, {"durum", "GİTTİ"}}));
        QString error;
        const auto waiting = delivery::waitingOrders(database, OrderKind::Delivery, &error);
        QVERIFY2(waiting, qPrintable(error));
        QCOMPARE(waiting->size(), 2);
        // Both entries belong to the one call, so they share key, state and courier. State and
        // courier are not in the rows written above; they come from the telefon row.
        for (const delivery::WaitingOrder &order : *waiting) {
            QCOMPARE(order.key, key);
            QCOMPARE(order.state, QString("BAKILMADI"));
            QCOMPARE(order.courier, QString("KURYE1"));
        }
    }

    // "İPTAL" removes the lines, served ones with the right to remove
    // lines; the call keeps its state.
    void cancelKeepsTheCall()
    {
        signIn("AYŞE", "Personel", {6});
        const int id = prepareOrder(OrderKind::Takeaway, "02125556677");
        sale().insertLineAtTop(line("101", "PİDE", 1, 9000));
        sale().RecalculateTotals();
        QVERIFY(save(kFirstSave).result.ok());
        QSqlDatabase database = connection::Db();
        QString error;
        QString version;
        // Cancelling is handed the lines and the version as they were read, the same pair a reload
        // puts on a sale.
        const auto lines = delivery::linesOf(database, OrderKind::Takeaway, QString::number(id), &error, &version);
        QVERIFY2(lines, qPrintable(error));
        const core::Result cancelled =
            delivery::cancelOrder(database, OrderKind::Takeaway, QString::number(id), *lines, version, "AYŞE").result;
        QVERIFY2(cancelled.ok(), qPrintable(cancelled.message()));
        QVERIFY(rows("SELECT * FROM gelal").isEmpty());
        // The save had moved the call to İŞLEMDE. Removing the order's lines neither completes the
        // call nor sets it back to BAKILMADI.
        QCOMPARE(rows("SELECT durumu FROM telefon"), (QList<QVariantList>{{"İŞLEMDE"}}));
    }

    // "HESAP AL" and the posting: a receipt, its cash book row, the order's
    // lines gone and its call completed. The same order cannot be paid
    // again, nor saved again.
    void waitingOrderIsPaidOnce()
    {
        const int id = prepareOrder(OrderKind::Delivery, "02125556677");
        sale().insertLineAtTop(line("101", "PİDE", 2, 9000));
        sale().RecalculateTotals();
        QVERIFY(save(kFirstSave).result.ok());
        sale().ResetSaleScreen();
        reload(OrderKind::Delivery, id, true);
        // An order loaded for payment no longer counts as being taken, unlike one loaded to be
        // changed.
        QVERIFY(!delivery::isBeingTaken(sale().header().order));
        // Copied before the posting, which empties the sale. The copy serves twice below: as a
        // second payment of the same order, and as the source of lines for a late save.
        const checkout::PostingRequest request = checkout::SalePosting::requestFor(sale(), postedBy("AYŞE"));

        QSqlDatabase database = connection::Db();
        const checkout::PostingAnswer paid = checkout::SalePosting(database).post(sale(), postedBy("AYŞE"));
        QVERIFY2(paid.result.ok(), qPrintable(paid.result.message()));
        // 2 × 90.00 gives 180.00, all of it in nakit, and the cash book row carries the same
        // amount. There fisno is text, so the receipt number is turned into a string to compare
        // it.
        QCOMPARE(rows("SELECT fisno, toplam, nakit, musteriadi FROM fisno"),
                 (QList<QVariantList>{{paid.sale.receiptNumber, 180.0, 180.0, "KAYITSIZ TELEFON"}}));
        QCOMPARE(rows("SELECT islem, gelen, fisno FROM kasa"),
                 (QList<QVariantList>{{"Satış", 180.0, QString::number(paid.sale.receiptNumber)}}));
        QCOMPARE(rows("SELECT DISTINCT satisturu FROM satislar"), (QList<QVariantList>{{"PAKET"}}));
        QVERIFY(rows("SELECT * FROM paket").isEmpty());
        QCOMPARE(rows("SELECT durumu FROM telefon"), (QList<QVariantList>{{"TAMAMLANDI"}}));
        QVERIFY(sale().isEmpty());

        // Uses write with the kept request, since the sale is empty by now. The order's lines are
        // gone from paket, so it is refused and the receipt count stays at 1.
        const checkout::PostingAnswer again = checkout::SalePosting(database).write(request);
        QVERIFY(again.result.wasRefused());
        QCOMPARE(again.result.message(), checkout::kOrderGone);
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno").first().first().toInt(), 1);

        // The sale is empty after the payment, so this save starts without an order. Lines, order
        // and kind are put in from the earlier request to act as a till that still shows the paid
        // order.
        delivery::Save late = delivery::saveOf(sale(), "AYŞE", kSecondSave);
        late.sale.lines = request.lines;
        late.sale.order = request.header.order;
        late.kind = OrderKind::Delivery;
        const delivery::SaveAnswer gone = delivery::saveOrder(database, late);
        QVERIFY(gone.result.wasRefused());
        QCOMPARE(gone.result.message(), delivery::kOrderGone);
        QVERIFY(rows("SELECT * FROM paket").isEmpty());
    }

    // Two tills on one database pay the same waiting order at once, then
    // save the same reloaded order at once: one payment, one set of lines,
    // the late save refused.
    void twoTills_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgres") << true;
    }

    void twoTills()
    {
        QFETCH(bool, server);
        testsupport::TwoTills tills(server, connection::Db(), QStringLiteral("tst_deliveryorders"));
        DALVEX_REQUIRE_SERVICE(tills.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + tills.error());
        // Everything below is given this connection. The helpers default to connection::Db(),
        // which need not be the database the tills share.
        QSqlDatabase database = tills.database();
        const int paidId = prepareOrder(OrderKind::Delivery, "02125556677", database);
        sale().insertLineAtTop(line("101", "PİDE", 1, 9000));
        sale().RecalculateTotals();
        QVERIFY(save(kFirstSave, database).result.ok());
        sale().ResetSaleScreen();
        reload(OrderKind::Delivery, paidId, true, database);
        // Kept as a request so that the one sale can be cleared and used for the second order,
        // while both tills later post from the same copy.
        const checkout::PostingRequest payment = checkout::SalePosting::requestFor(sale(), postedBy("AYŞE"));
        sale().ResetSaleScreen();

        // The second order is a takeaway, so paying the first one touches paket and saving this
        // one touches gelal; neither race changes the lines of the other.
        const int savedId = prepareOrder(OrderKind::Takeaway, "02125556678", database);
        sale().insertLineAtTop(line("102", "AYRAN", 1, 1500));
        sale().RecalculateTotals();
        QVERIFY(save(kFirstSave, database).result.ok());
        sale().ResetSaleScreen();
        reload(OrderKind::Takeaway, savedId, false, database);
        sale().insertLineAtTop(line("103", "ÇAY", 2, 1000));
        sale().RecalculateTotals();
        const delivery::Save resave = delivery::saveOf(sale(), "AYŞE", kSecondSave);

        // One slot for each till. The function run by a till writes only to its own index, and the
        // answers are compared after both have finished.
        checkout::PostingAnswer paid[2];
        delivery::SaveAnswer saved[2];
        QVERIFY(tills.run([&](int till, QSqlDatabase &connection) {
            paid[till] = checkout::SalePosting(connection).write(payment);
            saved[till] = delivery::saveOrder(connection, resave);
        }));
        // Exactly one payment may succeed, but which till wins is open, so the test adds up the
        // two results and then picks the refused one.
        QCOMPARE(int(paid[0].result.ok()) + int(paid[1].result.ok()), 1);
        const checkout::PostingAnswer &refused = paid[0].result.ok() ? paid[1] : paid[0];
        QCOMPARE(refused.result.message(), checkout::kOrderGone);
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno", {}, database).first().first().toInt(), 1);
        QCOMPARE(rows("SELECT durumu FROM telefon WHERE id = ?", {paidId}, database),
                 (QList<QVariantList>{{"TAMAMLANDI"}}));
        // Both loaded the same lines: the later save finds them changed.
        QCOMPARE(int(saved[0].result.ok()) + int(saved[1].result.ok()), 1);
        const delivery::SaveAnswer &late = saved[0].result.ok() ? saved[1] : saved[0];
        QVERIFY(late.changedElsewhere);
        QCOMPARE(late.result.message(), checkout::tablerows::kOrderChangedElsewhere);
        // One set of the order's lines: had both saves gone in, a name would be listed twice.
        QCOMPARE(rows("SELECT urun FROM gelal ORDER BY urun", {}, database),
                 (QList<QVariantList>{{"AYRAN"}, {"ÇAY"}}));
        QString error;
        const auto listed = calls::callsBetween(database, kCallAt.date(), kCallAt.date(), &error);
        QVERIFY2(listed, qPrintable(error));
        QCOMPARE(listed->size(), 2);
        // The takeaway call was logged second, with the same time as the first, and is still
        // expected at the head of the list.
        QCOMPARE(listed->first().orderKind, QString("GEL AL"));
    }

    // Two tills, each on a connection of its own to one database, hold one
    // waiting order. Till A takes it for payment ("HESAP AL"); till B opens
    // it again, adds SU × 3 and sends. A's posting of what it loaded is
    // refused and writes nothing; loaded afresh, it bills every sent line
    // once. Then both open another order and each adds a line: the late
    // send is refused, never replacing the other till's line, and goes in
    // once loaded afresh with its line on top.
    void staleWritesOfAWaitingOrder_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }

    void staleWritesOfAWaitingOrder()
    {
        QFETCH(QString, engine);
        testsupport::EngineDatabase shared(engine, QStringLiteral("tst_deliveryorders_stale"));
        DALVEX_REQUIRE_SERVICE(shared.isOpen(), shared.error());
        QSqlDatabase tillA = shared.database();
        // The second connection belongs to this object, which stays in scope for the whole test,
        // while tillB is only taken from it.
        const platform::ScopedConnection other = shared.openAnother();
        QSqlDatabase tillB = other.database();
        QVERIFY(checkoutfixture::addProduct({.barcode = "501", .name = "SU", .stock = 50, .stock2 = 50}, tillA));
        checkout::SaleSession saleA;
        checkout::SaleSession saleB;
        // New orders go in through till B, whose sale is empty again afterwards, so both tills
        // start by loading the order from the database.
        const auto newOrder = [&](const QString &number, const checkout::SaleLine &first) {
            return storeOrderOn(saleB, tillB, OrderKind::Delivery, number, first);
        };
        const auto send = [](checkout::SaleSession &onSale, QSqlDatabase &database) {
            return delivery::saveOrder(database, delivery::saveOf(onSale, "AYŞE", kSecondSave));
        };
        // The request is built at the time of the call, from what till A's sale holds then. So the
        // same lambda gives a refused posting first and a good one after the reload. As write is
        // handed only the request, the test clears the sale itself once it is paid.
        const auto pay = [&saleA, &tillA] {
            return checkout::SalePosting(tillA).write(checkout::SalePosting::requestFor(saleA, postedBy("KASA A")));
        };

        const int paidId = newOrder("02125556677", line("501", "SU", 1, 500));
        QVERIFY(paidId > 0);
        // Both tills load before either writes, so they start from the same version of the order.
        // If B sent first, A would load the new lines and nothing would be refused.
        reloadOn(saleA, OrderKind::Delivery, paidId, true, tillA);
        reloadOn(saleB, OrderKind::Delivery, paidId, false, tillB);
        saleB.insertLineAtTop(line("501", "SU", 3, 500));
        saleB.RecalculateTotals();
        QVERIFY(send(saleB, tillB).result.ok());
        saleB.ResetSaleScreen();
        // The stored SU × 1 and the added SU × 3 remain two lines of one product, 4 pieces in all.
        QCOMPARE(rows("SELECT COUNT(*), SUM(miktar) FROM paket", {}, tillA), (QList<QVariantList>{{2, 4.0}}));

        const checkout::PostingAnswer stale = pay();
        QVERIFY(stale.result.wasRefused() && stale.changedElsewhere);
        QCOMPARE(stale.result.message(), checkout::tablerows::kOrderChangedElsewhere);
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno", {}, tillA), (QList<QVariantList>{{0}}));
        QCOMPARE(rows("SELECT COUNT(*) FROM paket", {}, tillA), (QList<QVariantList>{{2}}));

        QString error;
        // Copied before the reload, which replaces the order on the sale; the message is built
        // from the order that was refused and the outcome of the reload.
        const checkout::OrderContext refused = saleA.header().order;
        const std::optional<orders::Reloaded> reloaded = orders::reloadOrder(saleA, {tillA, "AYŞE"}, &error);
        QVERIFY2(reloaded, qPrintable(error));
        // The order was on the sale for payment, and it still is after reloading. Its total is now
        // 4 × 5.00, or 2000 kuruş, instead of the 5.00 loaded at first.
        QVERIFY(saleA.header().order.OrderLoaded);
        QCOMPARE(saleA.totals().net, Money::fromKurus(2000));
        const QString told = orders::reloadedMessage(refused, *reloaded);
        // Only the beginning is fixed: the order's kind and number, that the action was not
        // carried out, and that the order was loaded again. More text may follow.
        QVERIFY2(told.startsWith(QStringLiteral("PAKET SERVİS no %1 başka bir kasada değişti; işleminiz yapılmadı.\n"
                                                "Sipariş yeniden yüklendi.")
                                     .arg(paidId)),
                 qPrintable(told));
        const checkout::PostingAnswer paid = pay();
        QVERIFY2(paid.result.ok(), qPrintable(paid.result.message()));
        // Every sent piece is billed once: 4 × 5.00 = 20.00 on one receipt, 4 pieces in satislar,
        // and a stock of 50 − 4 = 46.
        QCOMPARE(rows("SELECT COUNT(*), SUM(toplam) FROM fisno", {}, tillA), (QList<QVariantList>{{1, 20.0}}));
        QCOMPARE(rows("SELECT SUM(adet) FROM satislar", {}, tillA), (QList<QVariantList>{{4.0}}));
        QCOMPARE(rows("SELECT stok FROM urunler WHERE barkod = '501'", {}, tillA), (QList<QVariantList>{{46.0}}));
        QCOMPARE(rows("SELECT COUNT(*) FROM paket", {}, tillA), (QList<QVariantList>{{0}}));
        QCOMPARE(rows("SELECT durumu FROM telefon WHERE id = ?", {paidId}, tillA), (QList<QVariantList>{{"TAMAMLANDI"}}));
        saleA.ResetSaleScreen();

        const int sentId = newOrder("02125556678", line("101", "PİDE", 1, 9000));
        QVERIFY(sentId > 0);
        reloadOn(saleA, OrderKind::Delivery, sentId, false, tillA);
        reloadOn(saleB, OrderKind::Delivery, sentId, false, tillB);
        saleA.insertLineAtTop(line("102", "AYRAN", 1, 1500));
        saleA.RecalculateTotals();
        saleB.insertLineAtTop(line("103", "ÇAY", 2, 1000));
        saleB.RecalculateTotals();
        // Till A is the first to send, which changes the stored lines under till B. B's version no
        // longer fits, so its send is refused and ÇAY is missing from the rows below.
        QVERIFY(send(saleA, tillA).result.ok());
        const delivery::SaveAnswer late = send(saleB, tillB);
        QVERIFY(late.result.wasRefused() && late.changedElsewhere);
        QCOMPARE(rows("SELECT urun FROM paket ORDER BY urun", {}, tillA), (QList<QVariantList>{{"AYRAN"}, {"PİDE"}}));
        const std::optional<orders::Reloaded> again = orders::reloadOrder(saleB, {tillB, "AYŞE"}, &error);
        // typed counts the lines entered on the till and not yet stored; the reload carries B's
        // ÇAY over. It sits above the freshly loaded lines and is still marked as not stored, so
        // the next send includes it.
        QVERIFY2(again && again->typed == 1, qPrintable(error));
        QCOMPARE(saleB.line(0).name, QString("ÇAY"));
        QVERIFY(!saleB.line(0).stored());
        QVERIFY(send(saleB, tillB).result.ok());
        // ÇAY comes after PİDE because names are compared by bytes here: P is 0x50, while Ç begins
        // with 0xC3 in UTF-8.
        QCOMPARE(rows("SELECT urun FROM paket ORDER BY urun", {}, tillA),
                 (QList<QVariantList>{{"AYRAN"}, {"PİDE"}, {"ÇAY"}}));
    }

    // Every key that posts a sale, by what it hands the posting: a stored
    // order opened again with "SATŞ EKRANINA AL" (not for payment) is closed
    // by the posting as one taken with "HESAP AL" is. Till B stores the
    // order (SU × 1); till A opens it and adds ÇAY × 2; B takes it with
    // "HESAP AL" and posts; A's posting, by any key, is refused as paid
    // elsewhere and bills nothing. Then A opens another order and posts it:
    // its waiting lines go with the receipt, its call is completed (an
    // account sale leaves the call as it is), and no list offers it again.
    void everyPostingKeyClosesAReopenedOrder_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("road");
        QTest::addColumn<int>("kind");
        // The kinds alternate between the roads, so both waiting tables are covered without
        // running each road twice. Two engines and five roads make ten data rows.
        const QList<std::tuple<const char *, PostingRoad, OrderKind>> roads{
            {"F3, KAY DET, KAYDET, YAZARKASA", PostingRoad::Plain, OrderKind::Delivery},
            {"F5, KAYDET YAZDIR", PostingRoad::Printed, OrderKind::Takeaway},
            {"PARA ÜSTÜ", PostingRoad::WithChange, OrderKind::Delivery},
            {"split payment", PostingRoad::Split, OrderKind::Takeaway},
            {"account via the customer picker", PostingRoad::Account, OrderKind::Delivery}};
        for (const char *engine : {"sqlite", "postgres"}) {
            for (const auto &[name, road, kind] : roads)
                QTest::addRow("%s, %s", engine, name) << QString::fromLatin1(engine) << int(road) << int(kind);
        }
    }

    void everyPostingKeyClosesAReopenedOrder()
    {
        QFETCH(QString, engine);
        QFETCH(int, road);
        QFETCH(int, kind);
        const OrderKind orderKind = OrderKind(kind);
        testsupport::EngineDatabase shared(engine, QStringLiteral("tst_deliveryorders_roads"));
        DALVEX_REQUIRE_SERVICE(shared.isOpen(), shared.error());
        QSqlDatabase tillA = shared.database();
        const platform::ScopedConnection other = shared.openAnother();
        QSqlDatabase tillB = other.database();
        for (const auto &[code, name] : {std::pair{"501", "SU"}, std::pair{"502", "ÇAY"}})
            QVERIFY(checkoutfixture::addProduct({.barcode = code, .name = name, .stock = 100, .stock2 = 100}, tillA));
        // The customer serves the account road but is created in all rows. The limit of 1000 with
        // no debt leaves room for the 25.00 posted below. The column name limit is quoted because
        // it is an SQL keyword.
        QSqlQuery customer(tillA);
        QVERIFY(db::exec(customer,
                         "INSERT INTO musteriler (ad, soyad, toplamborcu, \"limit\") VALUES ('VELİ', 'YILMAZ', 0, 1000)"
                         " RETURNING no"));
        QVERIFY(customer.next());
        const int customerNo = customer.value(0).toInt();
        // Ends the statement, whose RETURNING row is still open. On SQLite an unfinished statement
        // can keep its lock, which would stand in the way of till B's writes.
        customer.finish();
        // The table follows from the kind, so one check further down covers paket and gelal alike.
        const QString table = delivery::tableOf(orderKind);
        checkout::SaleSession saleA;
        checkout::SaleSession saleB;
        const auto postOnA = [&] { return postBy(PostingRoad(road), saleA, tillA, customerNo); };
        const auto stock = [&tillA] {
            return rows("SELECT barkod, stok FROM urunler ORDER BY barkod", {}, tillA);
        };
        const auto addTea = [&saleA] {
            saleA.insertLineAtTop(line("502", "ÇAY", 2, 1000));
            saleA.RecalculateTotals();
        };

        const int paidElsewhere = storeOrderOn(saleB, tillB, orderKind, "02125556677", line("501", "SU", 1, 500));
        QVERIFY(paidElsewhere > 0);
        // Till A loads the order before B pays it; the other way round it would no longer be in
        // the waiting list.
        reloadOn(saleA, orderKind, paidElsewhere, false, tillA);
        // Opened to be changed, the order is marked as reopened and not as loaded for payment.
        // This is the state in which the posting must still recognise a waiting order.
        QVERIFY(saleA.header().order.OrderReopened && !saleA.header().order.OrderLoaded);
        addTea();
        reloadOn(saleB, orderKind, paidElsewhere, true, tillB);
        const checkout::PostingAnswer paid = checkout::SalePosting(tillB).post(saleB, postedBy("KASA B"));
        QVERIFY2(paid.result.ok(), qPrintable(paid.result.message()));
        const checkout::PostingAnswer stale = postOnA();
        QVERIFY(stale.result.wasRefused());
        QCOMPARE(stale.result.message(), checkout::kOrderGone);
        // The refused posting leaves the sale as it was, with the loaded SU and the typed ÇAY, so
        // nothing the user entered is lost.
        QCOMPARE(saleA.lineCount(), 2);
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno", {}, tillA), (QList<QVariantList>{{1}}));
        // SU fell from 100 to 99 through B's payment. ÇAY stands at 100, which shows that A's
        // refused posting took nothing from stock.
        QCOMPARE(stock(), (QList<QVariantList>{{"501", 99.0}, {"502", 100.0}}));
        saleA.ResetSaleScreen();

        const int reopened = storeOrderOn(saleB, tillB, orderKind, "02125556678", line("501", "SU", 1, 500));
        QVERIFY(reopened > 0);
        reloadOn(saleA, orderKind, reopened, false, tillA);
        addTea();
        const checkout::PostingAnswer posted = postOnA();
        QVERIFY2(posted.result.ok(), qPrintable(posted.result.message()));
        // The receipt has the loaded line and the added one, 1 + 2 = 3 pieces. Its number is
        // compared as text, as satislar is queried for it in that form.
        QCOMPARE(rows("SELECT COUNT(*), SUM(adet) FROM satislar WHERE fisno = ?",
                      {QString::number(posted.sale.receiptNumber)}, tillA),
                 (QList<QVariantList>{{2, 3.0}}));
        // SU goes from 99 to 98 for this second order, and ÇAY from 100 to 98, its first sale in
        // the test.
        QCOMPARE(stock(), (QList<QVariantList>{{"501", 98.0}, {"502", 98.0}}));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {}, tillA), (QList<QVariantList>{{0}}));
        const QString callState = PostingRoad(road) == PostingRoad::Account ? calls::kInProgress : calls::kCompleted;
        QCOMPARE(rows("SELECT durumu FROM telefon WHERE id = ?", {reopened}, tillA), (QList<QVariantList>{{callState}}));
        QString error;
        // Asked through till B, to see that the other till's list no longer offers the order
        // either.
        const auto waiting = delivery::waitingOrders(tillB, orderKind, &error);
        QVERIFY2(waiting && waiting->isEmpty(), qPrintable(error));
    }

    // One call holds one waiting order: a second order of the call, of either
    // kind, sent on two tills at once or prepared after the first on one
    // till, is refused with the waiting order named; one set of lines stays.
    void oneWaitingOrderPerCall_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<int>("kind");
        QTest::newRow("sqlite, same kind") << false << int(OrderKind::Delivery);
        QTest::newRow("sqlite, other kind") << false << int(OrderKind::Takeaway);
        QTest::newRow("postgres, same kind") << true << int(OrderKind::Delivery);
        QTest::newRow("postgres, other kind") << true << int(OrderKind::Takeaway);
    }

    void oneWaitingOrderPerCall()
    {
        QFETCH(bool, server);
        QFETCH(int, kind);
        const OrderKind secondKind = OrderKind(kind);
        testsupport::TwoTills tills(server, connection::Db(), QStringLiteral("tst_deliveryorders"));
        DALVEX_REQUIRE_SERVICE(tills.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + tills.error());
        QSqlDatabase database = tills.database();
        const int id = prepareOrder(OrderKind::Delivery, "02125556677", database);
        sale().insertLineAtTop(line("101", "PİDE", 1, 9000));
        sale().RecalculateTotals();
        const delivery::Save first = delivery::saveOf(sale(), "AYŞE", kFirstSave);
        // Both saves start from the same prepared call, as on two tills that took it at the same
        // time. The line is changed even when the kind is the same, so the stored name tells which
        // save won.
        delivery::Save second = first;
        second.kind = secondKind;
        // The kind is held by the save and by the order inside it, so both are set together.
        second.sale.order.SaleKind = delivery::saleKindOf(secondKind);
        second.sale.lines = {line("102", "AYRAN", 1, 1500)};

        delivery::SaveAnswer saved[2];
        QVERIFY(tills.run([&](int till, QSqlDatabase &connection) {
            saved[till] = delivery::saveOrder(connection, till == 0 ? first : second);
        }));
        QCOMPARE(int(saved[0].result.ok()) + int(saved[1].result.ok()),
                 1);
        const delivery::SaveAnswer &late = saved[0].result.ok() ? saved[1] : saved[0];
        // The refusal is of another sort than that for changed lines: waiting is set, and the
        // message names the order by the call's id and caller, here KAYITSIZ TELEFON as the number
        // is not registered.
        QVERIFY2(late.result.wasRefused() && late.waiting, qPrintable(late.result.message()));
        QVERIFY2(late.result.message().contains(QStringLiteral(" no %1 (KAYITSIZ TELEFON)").arg(id)), qPrintable(late.result.message()));
        QVERIFY(late.result.message().contains(delivery::kLinesNotSaved));
        const QString kept = saved[0].result.ok() ? "PİDE" : "AYRAN";
        // Both tables are read at once, and UNION ALL keeps equal rows. A second set of lines
        // would therefore show up, whichever kind it had been saved as.
        QCOMPARE(rows("SELECT urun FROM paket UNION ALL SELECT urun FROM gelal", {}, database),
                 (QList<QVariantList>{{kept}}));

        // One till, after the first: preparing again is refused too, and a
        // sale prepared before it cannot send a second order.
        sale().ResetSaleScreen();
        QString error;
        const auto call = calls::call(database, id, &error);
        QVERIFY(call);
        const core::Result refused = delivery::prepareFromCall(sale(), database, secondKind, *call);
        QVERIFY(refused.wasRefused());
        QVERIFY2(refused.message().contains(QStringLiteral(" no %1 ").arg(id))
                     && refused.message().contains(delivery::kNoSecondOrder),
                 qPrintable(refused.message()));
        // The refused preparation leaves no order on the sale, so the till is free for another
        // call.
        QVERIFY(!delivery::isBeingTaken(sale().header().order));
        // The same save as at the start. It was made before any order of the call was stored, so
        // it counts as a second order now, even where it is the very one that went in.
        const delivery::SaveAnswer again = delivery::saveOrder(database, first);
        QVERIFY(again.result.wasRefused() && again.waiting);
        QCOMPARE(rows("SELECT COUNT(*) FROM paket", {}, database).first().first().toInt()
                     + rows("SELECT COUNT(*) FROM gelal", {}, database).first().first().toInt(),
                 1);
    }

    // The ticket of a saved order: every line at its own VAT, "." in the
    // unused fields, the payment kind by the payment tab.
    void savedOrderTicket_data()
    {
        QTest::addColumn<std::optional<QString>>("payment");
        QTest::newRow("cash") << std::optional<QString>("PEŞİN");
        // No payment kind at all, as opposed to an empty one; the ticket then has an empty text in
        // fisalti10.
        QTest::newRow("discounted list") << std::optional<QString>();
    }

    void savedOrderTicket()
    {
        QFETCH(std::optional<QString>, payment);
        orders::prints::SavedOrderTicket ticket;
        ticket.lines = {line("101", "PİDE", 2, 4500), line("102", "AYRAN", 1, 50)};
        // These lines are not on a sale, so nothing works out their totals: 2 × 45.00 = 90.00 and
        // 1 × 0.50, which add up to the 90.50 set as the ticket's total.
        ticket.lines[0].lineTotal = Money::fromKurus(9000);
        ticket.lines[1].lineTotal = Money::fromKurus(50);
        ticket.lines[1].vatRate = "1";
        ticket.total = Money::fromKurus(9050);
        ticket.receiptsToday = 12;
        ticket.footer = "BÜFE";
        ticket.now = QTime(13, 5, 9);
        ticket.customerBalance = Money::fromKurus(12550);
        ticket.customerName = "AHMET YILMAZ ";
        ticket.userName = "AYŞE";
        ticket.courier = "KURYE1";
        ticket.receiptNumber = "41";
        ticket.payment = payment;
        ticket.address = "ÇINAR SK. 5";
        ticket.phone = "05321234567";
        printing::PrintDatabase print;
        QString error;
        QVERIFY2(orders::prints::fillSavedOrderTicket(print.database(), ticket, &error), qPrintable(error));
        // Read from the print database, not from the shop's. Amounts are text with a decimal comma
        // and no zero before it, so 50 kuruş appears as ,50, and quantities have no decimals.
        QCOMPARE(rows("SELECT urun, adet, satis, toplam, kdv FROM zgecicifisbas ORDER BY no", {}, print.database()),
                 (QList<QVariantList>{{"PİDE", "2", "45,00", "90,00", "10"}, {"AYRAN", "1", ",50", ",50", "1"}}));
        // Text again, in two forms: the total has two decimals, 90,50, while the old balance of
        // 12550 kuruş appears as 125,5. The customer's name was given with a space at its end and
        // is expected without it. The courier, the user, the address and the phone go into the
        // fields fisalti1, mesaj, teslim and hizmetbarkodu.
        QCOMPARE(rows("SELECT fisalti5, fisalti9, tutar, geneltoplam, saat, sonborcu, eskiborcu, cariadi, mesaj,"
                      " fisalti1, fisno, fisalti2, fisalti3, fisalti10, teslim, hizmetbarkodu FROM zgecicifisbilgileri",
                      {}, print.database()),
                 (QList<QVariantList>{{"12", "BÜFE", "79,19", "90,50", "13:05:09", "0", "125,5", "AHMET YILMAZ",
                                       "AYŞE", "KURYE1", "41", ".", ".", payment.value_or(QString()), "ÇINAR SK. 5",
                                       "05321234567"}}));
    }
};

// Supplies main and runs the private slots as tests. The class is declared in a source file and
// uses Q_OBJECT, so the generated moc code has to be included after it.
QTEST_MAIN(tst_deliveryorders)
#include "tst_deliveryorders.moc"
