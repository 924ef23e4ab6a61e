#include "accounts/customerpicker.h"
#include "checkout/checkoutfixture.h"
#include "checkout/lineedits.h"
#include "checkout/saleedit.h"
#include "checkout/saleentry.h"
#include "checkout/saleposting.h"
#include "checkout/salesscreenrules.h"
#include "checkout/tablerows.h"
#include "checkout/ui/quickkeypages.h"
#include "checkout/ui/salegridmodel.h"
#include "checkout/ui/satisduzenleme.h"
#include "core/ayarmodul.h"
#include "core/currentuser.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/writebatch.h"
#include "core/settingskeys.h"
#include "core/ui/frmlogin.h"
#include "core/ui/userchange.h"
#include "orders/calllog.h"
#include "orders/deliveryorders.h"
#include "orders/heldsales.h"
#include "orders/kitchen.h"
#include "orders/orderprints.h"
#include "orders/orderreload.h"
#include "orders/tablemap.h"
#include "orders/tableorders.h"
#include "orders/ui/deliveryframe.h"
#include "orders/ui/orderdesk.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
#include "printing/printjob.h"
#include "products/picktargets.h"
#include "products/quickkeys.h"
#include "support/messagecatcher.h"
#include "support/paperprinter.h"
#include "support/screensupport.h"
#include "support/testsupport.h"
#include <QComboBox>
#include <QLineEdit>
#include <QMutex>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <latch>
#include <memory>
#include <optional>

using checkoutfixture::rows;
namespace tablemap = orders::tablemap;

namespace {

const QDateTime kFirstSave(QDate(2024, 3, 8), QTime(19, 5, 0));
const QDateTime kSecondSave(QDate(2024, 3, 8), QTime(19, 40, 30));

using testsupport::PaperPrinter;

checkout::SaleLine orderLine(const QString &barcode, const QString &name, double quantity, qint64 priceKurus,
                             const QString &preparation)
{
    checkout::SaleLine line = checkoutfixture::saleLine(barcode, name, quantity, priceKurus);
    line.lineTotal = line.quantity * line.unitPrice;
    line.cost = Money::fromKurus(priceKurus / 2);
    line.productNo = barcode.right(1);
    line.vatRate = QStringLiteral("10");
    line.group = QStringLiteral("YEMEK");
    line.preparation = preparation;
    return line;
}

void setCounter(const QString &value)
{
    ayarmodul::WriteSetting(settings::section::Ayar, settings::key::NextProductionCode, value,
                            ayarmodul::SettingsFile());
}

QString counter()
{
    return ayarmodul::ReadProgramSetting(settings::key::NextProductionCode);
}

void setKitchenPrinter(int kitchen, const QString &printer)
{
    ayarmodul::WriteSetting(settings::section::Ayar, settings::key::KitchenPrinter(kitchen), printer,
                            ayarmodul::SettingsFile());
}

// Stored rows of a table, oldest first.
QList<QVariantList> stateRows(const QString &table)
{
    return rows("SELECT urun, durum, hazirlanis, saat, garson FROM masalar WHERE masa = ? ORDER BY rowid", {table});
}

// The order a till holds after loading a table from its stored rows.
struct LoadedTable {
    QList<checkout::SaleLine> lines;
    checkout::OrderContext order;
};

std::optional<LoadedTable> loadOnTill(QSqlDatabase &database, int table)
{
    QString error;
    const std::optional<tablemap::TableRead> read = tablemap::readTable(database, table, &error);
    if (!read)
        return std::nullopt;
    LoadedTable loaded;
    loaded.lines = tablemap::saleLinesOf(read->lines);
    loaded.order.ActiveTable = QString::number(table);
    loaded.order.ActiveTableName = tablemap::tableLabel(table);
    loaded.order.SaleKind = checkout::kTableSaleKind;
    loaded.order.OrderReopened = true;
    loaded.order.AssignedStaff = QStringLiteral("ALİ");
    loaded.order.LoadedVersion = read->version;
    loaded.order.LoadedOpenedAt = read->openedAt;
    loaded.order.LoadedLines = loaded.lines;
    return loaded;
}

Money totalOf(const QList<checkout::SaleLine> &lines)
{
    Money total;
    for (const checkout::SaleLine &line : lines)
        total += line.lineTotal;
    return total;
}

// Table 7 with KÖFTE and AYRAN stored, on a database of the engine, WAL on
// SQLite as the program runs it.
bool seedTableSeven(QSqlDatabase database)
{
    if (database.driverName() == QLatin1String("QSQLITE") && !QSqlQuery(database).exec("PRAGMA journal_mode=WAL"))
        return false;
    orders::OrderSave save;
    save.lines = {orderLine("101", "KÖFTE", 2, 12000, "MUTFAK 1"), orderLine("102", "AYRAN", 2, 1500, "HAZIR ÜRÜN")};
    save.order.ActiveTable = QStringLiteral("7");
    save.order.SaleKind = checkout::kTableSaleKind;
    save.order.OrderReopened = true;
    save.total = totalOf(save.lines);
    save.at = kFirstSave;
    return orders::saveOrder(database, save).result.ok()
           && checkoutfixture::addProduct({.barcode = "101", .name = "KÖFTE", .stock = 50, .stock2 = 50}, database)
           && checkoutfixture::addProduct({.barcode = "102", .name = "AYRAN", .stock = 50, .stock2 = 50}, database);
}

// Tills A and B on one fresh database of the engine, each with a
// connection and a sale of its own.
struct TillPair {
    TillPair(const QString &engine, const QString &name) : shared(engine, name)
    {
        if (shared.isOpen())
            other.emplace(shared.openAnother());
    }

    QSqlDatabase tillA() const { return shared.database(); }
    QSqlDatabase tillB() const { return other->database(); }

    testsupport::EngineDatabase shared;
    std::optional<platform::ScopedConnection> other;
    checkout::SaleSession saleA;
    checkout::SaleSession saleB;
};

// The products and quantities stored under the table, by name.
QList<QVariantList> productsOn(const QSqlDatabase &database, const QString &table)
{
    return rows("SELECT urun, miktar FROM masalar WHERE masa = ? ORDER BY urun, miktar", {table}, database);
}

// A till's table work on its own sale and connection, as its screen does
// it: a touch on the map, "GÖNDER" (under waiter ALİ) at `at`, and the
// reload after a refusal with what the waiter is told.
bool loadOn(checkout::SaleSession &sale, QSqlDatabase database, int table)
{
    QString error;
    const std::optional<tablemap::TableRead> read = tablemap::readTable(database, table, &error);
    if (read)
        tablemap::loadTable(sale, table, *read);
    return read.has_value();
}

// KÖFTE at 120,00, cooked in MUTFAK 1: the dish the take-back roads serve.
bool addKitchenDish()
{
    return checkoutfixture::addProduct({.barcode = "101", .name = "KÖFTE", .price1 = 120, .stock = 100})
           && testsupport::run("UPDATE urunler SET hazirlanisi = 'MUTFAK 1' WHERE barkod = '101'");
}

// A send's owner taken as a send takes it, in a batch of its own.
bool takeOwner(orders::kitchen::SendOwner &owner, QSqlDatabase database)
{
    db::WriteBatch batch(database, QString());
    return owner.take(batch) && batch.commit();
}

orders::SendAnswer sendOn(checkout::SaleSession &sale, QSqlDatabase database, const QDateTime &at = kSecondSave)
{
    checkout::SaleHeader header = sale.header();
    header.order.AssignedStaff = QStringLiteral("ALİ");
    sale.setHeader(header);
    return orders::sendOrder(database, orders::orderSaveOf(sale, at));
}

std::optional<orders::Reloaded> reloadOn(checkout::SaleSession &sale, QSqlDatabase database, QString *told)
{
    const checkout::OrderContext refused = sale.header().order;
    QString error;
    const std::optional<orders::Reloaded> reloaded = orders::reloadOrder(sale, {database, QStringLiteral("AYŞE")}, &error);
    *told = reloaded ? orders::reloadedMessage(refused, *reloaded) : error;
    return reloaded;
}

// Where a stored order waits: a table of the map, or a waiting delivery or
// takeaway order.
enum class StoredKind { Table, Delivery, Takeaway };

// Every road that takes a sale holding a stored order off the sales screen
// or closes it, as the cashier takes it.
enum class Road {
    F3,              // F3 in the barcode box
    SaveKey,         // "KAY DET"
    PrintKey,        // F5: "KAYDET YAZDIR"
    ChangeFrame,     // "PARA ÜSTÜ", the money given, "KAYDET"
    Register,        // "YAZARKASA" with a register set
    SplitAllCard,    // the split-payment screen's "TÜMÜ POS"
    Account,         // "CARİ" and the customer chosen in the picker
    ReturnByF9,      // F9 selects the hidden return tab, then F3
    ReturnTab,       // the "İADE" tab, then "KAY DET"
    StockOnlyReturn, // "İADE" with "GAZETE İADE", then F3
    BuyBack,         // the picker's "NAKİT ÜRÜN ALIMI"
    Hold,            // "BEK LET" (F6), to be recalled later
    ChangeUserByMod, // another cashier's code and "MOD"
    ChangeUserByMenu,// "KULLANICI DEĞİŞTİR"
    PastSaleOverIt,  // SON SATIŞLAR, "SATIŞI DÜZENLE" of another receipt
    ProgramEnds,     // the program ends (X, kill): the sale is gone
    EditItsReceipt,  // posted, then its receipt edited and posted again
    // The program ends while the kitchen ticket prints: of the table's
    // "GÖNDER", of the posting's counter kitchen order for an order; at the
    // next start the waiter is asked and sends it again.
    EndsWhileSending,
};

// What happens while till C's tickets print (sendsOfTwoTillsCookEachLineOnce).
enum class WhileCPrints { DRefusedAndReloaded, DOpens, CEnds };

// What is done to the stored KÖFTE × 2, the kitchen's already, before the
// road: its quantity changed by every road that changes one.
enum class Edit {
    None,
    PlusThenSend,   // the order opened again, keypad "+", "GÖNDER" (a table) or "KAYDET"
    MinusThenSend,  // the same with keypad "−"
    TypedHigher,    // on the loaded order: MİK. cell, 3 in ADET, Enter
    TypedLower,     // the same with 1
    ScannedAgain,   // its code scanned again on the edited receipt
};

// A posting's kitchen send on a till's own connection, as the order
// subsystem makes it for the till's screen.
class TillKitchen : public checkout::OrderScreenPort {
public:
    explicit TillKitchen(QSqlDatabase database) : m_database(std::move(database)) {}

    std::shared_ptr<checkout::PostingKitchenSend> kitchenSend() override
    {
        struct Send : checkout::PostingKitchenSend {
            explicit Send(QSqlDatabase database) : send(std::move(database)) {}
            bool store(db::WriteBatch &batch, const checkout::PostedSale &sale, QString *) override
            {
                return send.store(batch, orders::orderSaveOf(sale));
            }
            void print() override { send.print(); }
            orders::CounterSend send;
        };
        return std::make_shared<Send>(m_database);
    }

private:
    QSqlDatabase m_database;
};

// What is done to KÖFTE, the road by which a till changes a line.
enum class LineRoad { KeypadPlus, KeypadMinus, EditUp, EditDown, Delete, Note, Price };

// What the other till does to the table meanwhile.
enum class OtherTill { Sends, Posts, Moves, Merges };

// The line of the code on the sale; -1 when there is none.
int lineOf(const checkout::SaleSession &sale, const QString &code)
{
    for (int index = 0; index < sale.lineCount(); ++index) {
        if (sale.line(index).barcode == code)
            return index;
    }
    return -1;
}

core::Result takeLineRoad(checkout::SaleSession &sale, const checkout::Editor &editor, LineRoad road)
{
    const int row = lineOf(sale, QStringLiteral("101"));
    const QString price = sale.line(row).unitPrice.text();
    switch (road) {
    case LineRoad::KeypadPlus:
        return checkout::stepQuantity(sale, editor, row, 1);
    case LineRoad::KeypadMinus:
        return checkout::stepQuantity(sale, editor, row, -1);
    case LineRoad::EditUp:
        return checkout::applyLineEdit(sale, editor, row, QStringLiteral("5"), price);
    case LineRoad::EditDown:
        return checkout::applyLineEdit(sale, editor, row, QStringLiteral("1"), price);
    case LineRoad::Delete:
        return checkout::removeLine(sale, editor, row);
    case LineRoad::Note:
        return checkout::addVariant(sale, editor, row, QStringLiteral("ACILI"));
    case LineRoad::Price:
        return checkout::applyLineEdit(sale, editor, row, sale.line(row).quantity.text(), QStringLiteral("100"));
    }
    return core::Result::refused({});
}

// What became of a dish: pieces billed (sold on receipts), cooked (on the
// kitchen's tickets, whatever its name grew) and taken back (removal rows).
struct DishFigures {
    double billed = 0;
    double cooked = 0;
    double takenBack = 0;
    bool operator==(const DishFigures &) const = default;
};

char *toString(const DishFigures &figures)
{
    return QTest::toString(QStringLiteral("billed %1, cooked %2, taken back %3")
                               .arg(figures.billed)
                               .arg(figures.cooked)
                               .arg(figures.takenBack));
}

DishFigures figuresOf(const QSqlDatabase &database, const QString &code, const QString &name,
                      const QList<PaperPrinter::Job> &tickets)
{
    DishFigures figures;
    figures.billed = rows("SELECT COALESCE(SUM(adet), 0) FROM satislar WHERE barkod2 = ?", {code}, database)
                         .value(0).value(0).toDouble();
    figures.takenBack = rows("SELECT COALESCE(SUM(adet), 0) FROM suphelisatislar WHERE barkod2 = ? AND odemesi = ?",
                             {code, checkout::audit::kLineRemoved}, database)
                            .value(0).value(0).toDouble();
    const QRegularExpression line(QRegularExpression::escape(name) + QStringLiteral("[^\\n]*?  (-?[0-9,]+)"));
    for (const PaperPrinter::Job &job : tickets) {
        if (!job.printer.startsWith(QLatin1String("mutfak")))
            continue;
        for (auto found = line.globalMatch(job.text); found.hasNext();)
            figures.cooked += Quantity::parse(found.next().captured(1)).value_or(Quantity()).toDouble();
    }
    return figures;
}

}  // namespace

class tst_tableorders : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    PaperPrinter *m_paper = nullptr;

    // The user the logic sees, with these permissions, the screen left alone.
    static void actAs(const QString &name, const QList<int> &permissions)
    {
        signin::User user;
        user.kullanici = name.toLower();
        user.ad = name;
        for (const int permission : permissions)
            user.flags.at(permission - 1) = true;
        signin::currentUser().signIn(user);
    }

    // Loads the table from its stored rows, as a touch on the map does.
    void loadTable(int table)
    {
        QString error;
        const std::optional<tablemap::TableRead> read = tablemap::readTable(connection::Db(), table, &error);
        QVERIFY2(read, qPrintable(error));
        tablemap::loadTable(sale(), table, *read);
    }

    orders::SendAnswer send(const QDateTime &at)
    {
        QSqlDatabase database = connection::Db();
        return orders::sendOrder(database, orders::orderSaveOf(sale(), at));
    }

    // Table 7 opened at 19:05 by ALİ: a kitchen line and a ready-made one, sent.
    void openTableSeven()
    {
        loadTable(7);
        sale().insertLineAtTop(orderLine("101", "KÖFTE", 2, 12000, "MUTFAK 1"));
        sale().insertLineAtTop(orderLine("102", "AYRAN", 2, 1500, "HAZIR ÜRÜN"));
        sale().RecalculateTotals();
        QVERIFY(send(kFirstSave).save.result.ok());
    }

    // ---- every road of a stored order (everyRoadOfAStoredOrder)

    // A row's test server, held until the test ends: the shared connection
    // to it is closed first.
    struct ServerForRow {
        std::optional<testsupport::PgDatabase> pg;
        ~ServerForRow()
        {
            if (pg)
                connection::CloseDatabase();
        }
    };

    // The shared connection on a fresh database of the test server, for the
    // rest of the test; false when there is none.
    bool useServer(testsupport::PgDatabase &pg)
    {
        if (!pg.isAvailable())
            return false;
        {
            platform::ScopedConnection direct = pg.connect();
            QString error;
            if (!db::schema::create(direct.database(), db::schema::Target::Main, &error))
                qFatal("no schema: %s", qPrintable(error));
        }
        connection::CloseDatabase();
        testsupport::pointAtServer(folder(), pg);
        connection::OpenDatabase();
        return connection::IsOpen() && checkoutfixture::addUser(QStringLiteral("ALİ"), checkout::kWaiterRole);
    }

    // KÖFTE (kitchen 1) × 2 and AYRAN × 2 stored and sent, as the order
    // screens store them; the call's id for a delivery or takeaway order.
    int storeOrder(StoredKind kind)
    {
        QSqlDatabase database = connection::Db();
        const QDateTime at = kFirstSave;
        if (kind == StoredKind::Table) {
            loadTable(7);
        } else {
            if (!orders::calls::logCall(database, "02125556677", orders::calls::staffOf(database), at).result.ok())
                qFatal("no call");
            const int id = rows("SELECT MAX(id) FROM telefon").value(0).value(0).toInt();
            QString error;
            const auto call = orders::calls::call(database, id, &error);
            if (!call || !orders::delivery::prepareFromCall(sale(), database, orderKindOf(kind), *call).ok())
                qFatal("no order prepared");
        }
            sale().insertLineAtTop(orderLine("101", "KÖFTE", 2, 12000, "MUTFAK 1"));
        sale().insertLineAtTop(orderLine("102", "AYRAN", 2, 1500, "HAZIR ÜRÜN"));
        sale().RecalculateTotals();
        const int id = sale().header().order.ActiveOrder.toInt();
        storeAgain(kind);
        return id;
    }

    // The order on the sale stored, as "GÖNDER" stores a table and the
    // delivery frame's "KAYDET" stores an order and sends its kitchen lines.
    void storeAgain(StoredKind kind)
    {
        QSqlDatabase database = connection::Db();
        if (kind == StoredKind::Table) {
            if (!send(kFirstSave).save.result.ok())
                qFatal("table not sent");
        } else if (!orders::delivery::saveOrder(database, orders::delivery::saveOf(sale(), "AYŞE", kFirstSave)).result.ok()
                   || !orders::sendOrder(database, orders::orderSaveOf(sale(), kFirstSave)).save.result.ok()) {
            qFatal("order not stored");
        }
        sale().ResetSaleScreen();
    }

    // The stored order opened again to be changed: the table from the map,
    // a waiting order with "SATIŞ EKRANINA AL".
    void reopenStoredOrder(StoredKind kind, int callId)
    {
        if (kind == StoredKind::Table) {
            loadTable(7);
            return;
        }
        QSqlDatabase database = connection::Db();
        QString error;
        const auto waiting = orders::delivery::waitingOrders(database, orderKindOf(kind), &error);
        QString version;
        const auto lines = orders::delivery::linesOf(database, orderKindOf(kind), QString::number(callId), &error, &version);
        QVERIFY2(waiting && lines, qPrintable(error));
        orders::delivery::loadOnSale(sale(), orderKindOf(kind), waiting->first(), *lines, version, {}, false);
    }

    int rowOfKofte()
    {
        int row = 0;
        while (row < sale().lineCount() && sale().line(row).barcode != QLatin1String("101"))
            ++row;
        return row;
    }

    // KÖFTE's quantity typed in the line frame opened from its MİK. cell.
    void typeQuantityOfKofte(const QString &quantity)
    {
        const int row = rowOfKofte();
        auto *grid = child<QTableView>("satisekrani1");
        const QRect cell = grid->visualRect(grid->model()->index(row, checkout::ui::SaleGridModel::Quantity));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        auto *box = child<QLineEdit>("adetdegis");
        QVERIFY(box->isVisible());
        box->setText(quantity);
        QTest::keyClick(box, Qt::Key_Return);
    }

    static orders::OrderKind orderKindOf(StoredKind kind)
    {
        return kind == StoredKind::Takeaway ? orders::OrderKind::Takeaway : orders::OrderKind::Delivery;
    }

    // The stored order back on the sales screen: the table with "HESAP AL",
    // a delivery order with "HESAP AL", a takeaway order opened again.
    void loadStoredOrder(StoredKind kind, int callId)
    {
        if (kind == StoredKind::Table) {
            loadTable(7);
            button("masahesapal")->click();
            QVERIFY(sale().header().order.TableLoaded);
            return;
        }
        QSqlDatabase database = connection::Db();
        QString error;
        const auto waiting = orders::delivery::waitingOrders(database, orderKindOf(kind), &error);
        QVERIFY2(waiting && waiting->size() == 1, qPrintable(error));
        QString version;
        const auto lines = orders::delivery::linesOf(database, orderKindOf(kind), QString::number(callId), &error, &version);
        QVERIFY2(lines, qPrintable(error));
        orders::delivery::loadOnSale(sale(), orderKindOf(kind), waiting->first(), *lines, version, {},
                                     kind == StoredKind::Delivery);
    }

    void pressF(Qt::Key key) { QTest::keyClick(child<QLineEdit>("barkod"), key); }

    // What the customer picker does when a customer is chosen.
    void chooseCustomerInThePicker(int customer, accounts::BuyBack buyBack)
    {
        button("satisturu1", int(checkout::PaymentTab::Account))->click();
        accounts::Customer chosen;
        chosen.no = customer;
        chosen.firstName = QStringLiteral("VELİ");
        chosen.surname = QStringLiteral("YILMAZ");
        accounts::picker::saleTarget().attachCustomer(chosen, {buyBack, false}, false);
        accounts::picker::saleTarget().startAccountPosting();
        // The posting starts on the screen's timer, once the picker has closed.
        QTRY_VERIFY(!child<QTimer>("Timer2")->isActive());
    }

    // Takes the sale on the screen down the road; true when the road posted it.
    bool takeTheRoad(Road road, int customer)
    {
        const int receiptsBefore = rows("SELECT COUNT(*) FROM fisno").value(0).value(0).toInt();
        const auto posted = [&] {
            return rows("SELECT COUNT(*) FROM fisno").value(0).value(0).toInt() > receiptsBefore;
        };
        switch (road) {
        case Road::F3:
        case Road::EditItsReceipt:
            pressF(Qt::Key_F3);
            break;
        case Road::SaveKey:
            button("kaydet")->click();
            break;
        case Road::PrintKey:
            pressF(Qt::Key_F5);
            break;
        case Road::ChangeFrame:
            child<QWidget>("paraustuframesi")->show();
            child<QLineEdit>("verilen")->setText(QStringLiteral("500"));
            button("kaydet2")->click();
            break;
        case Road::Register:
            devices().registerSet = true;
            button("kaydetveyazarkasa")->click();
            break;
        case Road::SplitAllCard:
            screen().postSplit({Money(), sale().totals().net, Money()}, {}, false, Money(), Money(), &screen());
            break;
        case Road::Account:
            chooseCustomerInThePicker(customer, accounts::BuyBack::None);
            break;
        case Road::ReturnByF9:
            pressF(Qt::Key_F9);
            pressF(Qt::Key_F3);
            break;
        case Road::ReturnTab:
            button("satisturu1", int(checkout::PaymentTab::Return))->click();
            button("kaydet")->click();
            break;
        case Road::StockOnlyReturn:
            button("satisturu1", int(checkout::PaymentTab::Return))->click();
            child<QComboBox>("iadeturu")->setCurrentIndex(int(checkout::ReturnMethod::StockOnly));
            pressF(Qt::Key_F3);
            break;
        case Road::BuyBack:
            chooseCustomerInThePicker(customer, accounts::BuyBack::ForCash);
            break;
        case Road::Hold:
            button("beklet")->click();
            break;
        case Road::ChangeUserByMod:
            child<QLineEdit>("adet")->setText(QStringLiteral("5"));
            button("karisikmod")->click();
            break;
        case Road::ChangeUserByMenu: {
            frmlogin login;
            login.setSalesScreen(&screen());
            login.changeUser();
            break;
        }
        case Road::PastSaleOverIt: {
            satisduzenleme::open(screen());
            QPointer<satisduzenleme> past = testsupport::shownWindow<satisduzenleme>();
            if (!past)
                qFatal("no past-sale screen");
            past->satissil->click();
            past->close();
            break;
        }
        case Road::ProgramEnds:
            // Nothing of the program runs: the next start finds an empty sale.
            sale().ResetSaleScreen();
            break;
        case Road::EndsWhileSending: {
            // Nothing after the hand-over to the printer runs, and the ticket never gets out.
            struct ProgramEnded {};
            m_paper->whilePrinting = [] { throw ProgramEnded(); };
            try {
                if (sale().header().order.SaleKind == checkout::kTableSaleKind) {
                    QSqlDatabase database = connection::Db();
                    orders::sendOrder(database, orders::orderSaveOf(sale(), kSecondSave));
                } else {
                    checkout::PostingOptions options;
                    options.userName = QStringLiteral("AYŞE");
                    checkout::SalePosting(connection::Db()).post(sale(), options);
                }
            } catch (const ProgramEnded &) {
            }
            sale().ResetSaleScreen();
            break;
        }
        }
        return posted();
    }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        auto paper = std::make_unique<PaperPrinter>();
        m_paper = paper.get();
        report::installPrinter(std::move(paper));
        for (int kitchen = 1; kitchen <= orders::kitchen::kKitchens; ++kitchen)
            setKitchenPrinter(kitchen, QStringLiteral("mutfak%1").arg(kitchen));
        sale().setReceiptNumber(42);
        // The shop's only waiter, whom a free table takes.
        QVERIFY(checkoutfixture::addUser(QStringLiteral("ALİ"), checkout::kWaiterRole));
    }

    void cleanup()
    {
        report::installPrinter(nullptr);
        tearDownSales();
    }

    void firstSaveWritesEveryColumn()
    {
        openTableSeven();
        QCOMPARE(rows("SELECT masa, masa2, tarih, barkod, urun, miktar, fiyat, toplam, gelis, urunno, kdv, grub, kisi,"
                      " durum, hazirlanis, \"Not\", hesapfisi, garsonpirimi, gercektutar, saat, garson, garsonno, notu,"
                      " fisno, musterino, musteri, telefon, bakiye FROM masalar ORDER BY rowid"),
                 (QList<QVariantList>{
                     {"7", "MASA 8", "2024-03-08 19:05:00", "102", "AYRAN", 2.0, 15.0, 30.0, 7.5, 2, "10",
                      "YEMEK", "1", "HAZIR ÜRÜN", "HAZIR", "", 0, "0", 270.0, "19:05:00", "ALİ", "0", " ", 41, "0",
                      "MASA", "", "0"},
                     {"7", "MASA 8", "2024-03-08 19:05:00", "101", "KÖFTE", 2.0, 120.0, 240.0, 60.0, 1, "10",
                      "YEMEK", "1", "HAZIRLANDI", "MUTFAK 1", "", 0, "0", 270.0, "19:05:00", "ALİ", "0", " ", 41, "0",
                      "MASA", "", "0"}}));
        // Sent to kitchen 1 once; the sale on the screen is not touched by the save itself.
        QCOMPARE(m_paper->jobs.size(), 1);
        QCOMPARE(m_paper->jobs[0].printer, QString("mutfak1"));
        QVERIFY(m_paper->jobs[0].text.contains("KÖFTE  2"));
        QVERIFY(!m_paper->jobs[0].text.contains("AYRAN"));
    }

    // Saved again after a reload: the old lines are not sent again, the new
    // one is, and the opening time stays.
    void resaveSendsOnlyTheNewLines()
    {
        openTableSeven();
        m_paper->jobs.clear();
        sale().ResetSaleScreen();
        loadTable(7);
        QCOMPARE(sale().lineCount(), 2);
        QCOMPARE(sale().line(1).kitchenState, QString("HAZIR"));
        sale().insertLineAtTop(orderLine("103", "ÇORBA", 1, 6000, "MUTFAK 1"));
        sale().RecalculateTotals();
        QVERIFY(send(kSecondSave).save.result.ok());

        QCOMPARE(stateRows("7"), (QList<QVariantList>{{"ÇORBA", "HAZIRLANDI", "MUTFAK 1", "19:05:00", "ALİ"},
                                                      {"AYRAN", "HAZIRLANDI", "HAZIR", "19:05:00", "ALİ"},
                                                      {"KÖFTE", "HAZIRLANDI", "MUTFAK 1", "19:05:00", "ALİ"}}));
        QCOMPARE(m_paper->jobs.size(), 1);
        QVERIFY(m_paper->jobs[0].text.contains("ÇORBA  1"));
        QVERIFY(!m_paper->jobs[0].text.contains("KÖFTE"));
        QCOMPARE(rows("SELECT DISTINCT gercektutar, tarih FROM masalar"),
                 (QList<QVariantList>{{330.0, "2024-03-08 19:40:30"}}));
    }

    // One ticket per kitchen, in kitchen order, each with its own lines;
    // lines of no kitchen never print.
    void ticketPerKitchen()
    {
        loadTable(3);
        for (const auto &[name, preparation] : QList<QPair<QString, QString>>{{"PİLAV", "MUTFAK 3"},
                                                                           {"KEBAP", "MUTFAK 1"},
                                                                           {"SALATA", "MUTFAK 3"},
                                                                           {"KOLA", "HAZIR ÜRÜN"},
                                                                           {"TATLI", "MUTFAK 9"},
                                                                           {"SU", ""}})
            sale().appendLine(orderLine("201", name, 1, 1000, preparation));
        sale().RecalculateTotals();
        const orders::SendAnswer sent = send(kFirstSave);
        QVERIFY(sent.result().message().isEmpty());
        QCOMPARE(sent.kitchen.printed, (QList<int>{1, 3}));
        QCOMPARE(m_paper->jobs.size(), 2);
        QCOMPARE(m_paper->jobs[0].printer, QString("mutfak1"));
        QVERIFY(m_paper->jobs[0].text.contains("MUTFAK 1"));
        QVERIFY(m_paper->jobs[0].text.contains("KEBAP"));
        QCOMPARE(m_paper->jobs[1].printer, QString("mutfak3"));
        for (const char *expected : {"PİLAV", "SALATA", "Kalem sayısı: 2", "Garson: ALİ", "MASA 4"})
            QVERIFY2(m_paper->jobs[1].text.contains(expected), qPrintable(m_paper->jobs[1].text));
        for (const char *never : {"KOLA", "TATLI", "SU", "KEBAP", "Dakika"})
            QVERIFY(!m_paper->jobs[1].text.contains(never));
        QCOMPARE(rows("SELECT urun, durum FROM masalar WHERE durum = 'HAZIRLANIYOR' ORDER BY rowid"),
                 (QList<QVariantList>{{"TATLI", "HAZIRLANIYOR"}, {"SU", "HAZIRLANIYOR"}}));

        // Nothing waits for a kitchen: nothing prints.
        m_paper->jobs.clear();
        QSqlDatabase database = connection::Db();
        const db::Bound waiting = orders::kitchen::waitingRead(db::Dialect::of(database), "3");
        orders::kitchen::SentLines none;
        none.lines = rows(waiting.sql, waiting.values);
        none.order = QStringLiteral("3");
        orders::kitchen::SendOwner owner(database);
        QVERIFY(orders::kitchen::printWaiting(database, none, owner).printed.isEmpty());
        QVERIFY(m_paper->jobs.isEmpty());
    }

    // A kitchen whose ticket does not print is named, and its lines wait:
    // the next send of the table prints them, and only them.
    void failedKitchenIsToldAndSentAgain()
    {
        m_paper->refusing = {"mutfak2"};
        setKitchenPrinter(3, QString());
        loadTable(5);
        sale().appendLine(orderLine("301", "LAHMACUN", 2, 5000, "MUTFAK 2"));
        sale().appendLine(orderLine("302", "MERCİMEK", 1, 4000, "MUTFAK 3"));
        sale().appendLine(orderLine("303", "ŞİŞ", 1, 9000, "MUTFAK 1"));
        sale().RecalculateTotals();
        const orders::SendAnswer sent = send(kFirstSave);
        // Saved, but the tickets failed: told as a failure, not a refusal.
        QVERIFY(sent.save.result.ok() && sent.result().hasFailed());
        QCOMPARE(sent.kitchen.printed, (QList<int>{1}));
        QCOMPARE(sent.kitchen.failures.size(), 2);
        const QString message = sent.result().message();
        QVERIFY2(message.contains("MUTFAK 2 siparişi yazdırılamadı (mutfak2)"), qPrintable(message));
        QVERIFY2(message.contains("MUTFAK 3 siparişi yazdırılamadı: yazıcı seçilmemiş, varsayılan yazıcı da tanımlı "
                                  "değil. (MUTFAK3 ayarı boş)"),
                 qPrintable(message));
        QVERIFY(message.contains("HAZIRLANIYOR"));
        QCOMPARE(stateRows("5").value(0).value(1), QVariant("HAZIRLANIYOR"));
        QCOMPARE(stateRows("5").value(2).value(1), QVariant("HAZIRLANDI"));

        // The printers are put right; the waiter loads the table and sends it again.
        m_paper->refusing.clear();
        setKitchenPrinter(3, "mutfak3");
        m_paper->jobs.clear();
        sale().ResetSaleScreen();
        loadTable(5);
        QCOMPARE(sale().line(0).kitchenState, QString());
        QCOMPARE(sale().line(2).kitchenState, QString("HAZIR"));
        QVERIFY(send(kSecondSave).result().message().isEmpty());
        QCOMPARE(m_paper->jobs.size(), 2);
        QVERIFY(m_paper->jobs[0].text.contains("LAHMACUN"));
        QVERIFY(m_paper->jobs[1].text.contains("MERCİMEK"));
        QCOMPARE(rows("SELECT COUNT(*) FROM masalar WHERE durum = 'HAZIRLANDI'"), (QList<QVariantList>{{3}}));
    }

    // A kitchen whose queue does not exist, or that names none, prints on
    // the system's default printer; the ticket is not lost.
    void kitchenWithoutItsQueueUsesTheDefaultPrinter()
    {
        m_paper->defaultPrinter = report::kReceiptQueue;
        setKitchenPrinter(2, "mutfak9");
        setKitchenPrinter(3, QString());
        loadTable(5);
        sale().appendLine(orderLine("301", "LAHMACUN", 2, 5000, "MUTFAK 2"));
        sale().appendLine(orderLine("302", "MERCİMEK", 1, 4000, "MUTFAK 3"));
        sale().RecalculateTotals();
        QVERIFY(send(kFirstSave).result().message().isEmpty());
        QCOMPARE(m_paper->printersUsed(), QStringList({report::kReceiptQueue, report::kReceiptQueue}));
        QVERIFY(m_paper->jobs[0].text.contains("LAHMACUN"));
        QVERIFY(m_paper->jobs[1].text.contains("MERCİMEK"));
    }

    // Which number a save uses: the table, or a fresh counter order.
    void orderNumbers_data()
    {
        QTest::addColumn<QString>("activeTable");
        QTest::addColumn<QString>("saleKind");
        QTest::addColumn<QString>("counterBefore");
        QTest::addColumn<QString>("masa");
        QTest::addColumn<QString>("counterAfter");
        QTest::newRow("table") << "12" << "MASA" << "3000123" << "12" << "3000123";
        QTest::newRow("counter sale") << "" << "PERAKENDE" << "3000123" << "3000123" << "3000124";
        QTest::newRow("old counter number") << "3000555" << "MASA" << "3000123" << "3000123" << "3000124";
        QTest::newRow("delivery never over a table") << "4" << "PAKET" << "3000123" << "3000123" << "3000124";
        QTest::newRow("number in use is skipped") << "" << "PERAKENDE" << "3000200" << "3000201" << "3000202";
        QTest::newRow("missing counter") << "" << "PERAKENDE" << "" << "3000000" << "3000001";
        QTest::newRow("counter of a map table") << "" << "GEL AL" << "17" << "3000000" << "3000001";
    }

    void orderNumbers()
    {
        QFETCH(QString, activeTable);
        QFETCH(QString, saleKind);
        QFETCH(QString, counterBefore);
        QFETCH(QString, masa);
        QFETCH(QString, counterAfter);
        QSqlDatabase database = connection::Db();
        QVERIFY(db::appendRow(database, "masalar", {{"masa", "3000200"}, {"urun", "ESKİ"}}));
        QVERIFY(db::appendRow(database, "masalar", {{"masa", "4"}, {"urun", "MASA 4 SATIRI"}}));
        setCounter(counterBefore);
        checkout::SaleHeader header;
        header.order.ActiveTable = activeTable;
        header.order.SaleKind = saleKind;
        header.order.OrderReopened = true;
        sale().setHeader(header);
        sale().appendLine(orderLine("101", "KÖFTE", 1, 12000, "MUTFAK 1"));
        sale().RecalculateTotals();

        const orders::SaveAnswer saved = orders::saveOrder(database, orders::orderSaveOf(sale(), kFirstSave));
        QVERIFY2(saved.result.ok(), qPrintable(saved.result.message()));
        QCOMPARE(saved.order, masa);
        QCOMPARE(counter(), counterAfter);
        // A table keeps its lines; a counter kitchen order keeps none, and
        // no other order's rows are touched.
        const QList<QVariantList> kept = masa == activeTable ? QList<QVariantList>{{"KÖFTE"}} : QList<QVariantList>{};
        QCOMPARE(rows("SELECT urun FROM masalar WHERE masa = ? ORDER BY rowid", {masa}), kept);
        QCOMPARE(rows("SELECT masa, urun FROM masalar WHERE masa <> ? ORDER BY masa", {masa}),
                 (QList<QVariantList>{{"3000200", "ESKİ"}, {"4", "MASA 4 SATIRI"}}));
    }

    void closedTableAndEmptyTable()
    {
        openTableSeven();
        // After the posting closed it, a table takes no save.
        checkout::SaleHeader header = sale().header();
        header.order.ActiveTable = "-1";
        header.order.SaleKind = "MASA";
        sale().setHeader(header);
        sale().appendLine(orderLine("101", "KÖFTE", 1, 12000, "MUTFAK 1"));
        QSqlDatabase database = connection::Db();
        QVERIFY(orders::saveOrder(database, orders::orderSaveOf(sale(), kSecondSave)).result.wasRefused());
        QCOMPARE(rows("SELECT COUNT(*) FROM masalar"), (QList<QVariantList>{{2}}));

        // A reloaded table saved without lines is free again.
        sale().ResetSaleScreen();
        loadTable(7);
        while (!sale().isEmpty())
            sale().removeLine(0);
        QVERIFY(send(kSecondSave).save.result.ok());
        QCOMPARE(rows("SELECT COUNT(*) FROM masalar"), (QList<QVariantList>{{0}}));
    }

    void cancelLogsEveryLineAndFreesTheTable()
    {
        actAs(QStringLiteral("AYŞE"), {6, 7});
        openTableSeven();
        sale().ResetSaleScreen();
        loadTable(7);
        QSqlDatabase database = connection::Db();
        const orders::SaveAnswer cancelled =
            orders::cancelTable(database, sale().header().order, sale().lines(), checkout::audit::contextOf(sale(), "AYŞE"));
        QVERIFY2(cancelled.result.ok(), qPrintable(cancelled.result.message()));
        QCOMPARE(rows("SELECT odemesi, urun2, adet, satisiyapan, musteriadi FROM suphelisatislar ORDER BY no"),
                 (QList<QVariantList>{{"Adisyon iptali", "AYRAN", 2.0, "AYŞE", "MASA"},
                                      {"Adisyon iptali", "KÖFTE", 2.0, "AYŞE", "MASA"},
                                      {"Listeden çıkarma", "AYRAN", 2.0, "AYŞE", "MASA"},
                                      {"Listeden çıkarma", "KÖFTE", 2.0, "AYŞE", "MASA"}}));
        QCOMPARE(rows("SELECT COUNT(*) FROM masalar"), (QList<QVariantList>{{0}}));
    }

    void loadingPutsTheTableOnTheSale_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("moreWaiters");
        QTest::addColumn<QString>("assigned");
        QTest::newRow("stored order keeps its waiter") << true << QStringList{"VELİ"} << "ALİ";
        QTest::newRow("free table, one waiter") << false << QStringList{} << "ALİ";
        QTest::newRow("free table, two waiters") << false << QStringList{"VELİ"} << "";
    }

    void loadingPutsTheTableOnTheSale()
    {
        QFETCH(bool, stored);
        QFETCH(QStringList, moreWaiters);
        QFETCH(QString, assigned);
        if (stored)
            openTableSeven();
        for (const QString &waiter : moreWaiters)
            QVERIFY(checkoutfixture::addUser(waiter, checkout::kWaiterRole));
        QVERIFY(checkoutfixture::addUser(QStringLiteral("KURYE"), checkout::kCourierRole));
        sale().ResetSaleScreen();
        checkout::SaleHeader chosen = sale().header();
        chosen.order.AssignedStaff = "KURYE";
        sale().setHeader(chosen);
        loadTable(7);
        const checkout::SaleHeader &header = sale().header();
        QCOMPARE(header.order.ActiveTable, QString("7"));
        QCOMPARE(header.order.ActiveTableName, QString("MASA 8"));
        QCOMPARE(header.order.SaleKind, QString("MASA"));
        QVERIFY(header.order.OrderReopened);
        QVERIFY(!header.order.TableLoaded);
        QCOMPARE(header.order.OrderCustomerName, QString("MASA"));
        QCOMPARE(header.customerName, QString("MASA"));
        QCOMPARE(header.customerCode, QString("0"));
        QCOMPARE(header.order.AssignedStaff, assigned);
        QCOMPARE(sale().lineCount(), stored ? 2 : 0);
        if (!stored)
            return;
        const checkout::SaleLine &line = sale().line(1);
        QCOMPARE(line.name, QString("KÖFTE"));
        QCOMPARE(line.unit, QString("ADET"));
        QCOMPARE(line.kitchenNote, QString("0"));
        QCOMPARE(line.preparation, QString("MUTFAK 1"));
        QCOMPARE(sale().totals().net.kurus(), 27000);
        // The grid's stock column holds 0 for a loaded line; the manager's
        // caption names no stock it does not know.
        QCOMPARE(line.stockOnHand, QString("0"));
        QVERIFY(checkout::stockCaption(line, true).isEmpty());
        // The reset after the sale keeps the staff chosen last.
        sale().ResetSaleScreen();
        QCOMPARE(sale().header().order.AssignedStaff, assigned);
        QVERIFY(sale().header().order.ActiveTable.isEmpty());
    }

    void mapShowsOpenTables()
    {
        QSqlDatabase database = connection::Db();
        for (const db::Fields &row : QList<db::Fields>{
                 {{"masa", "3"}, {"garson", "ALİ"}, {"saat", "19:05:00"}, {"hesapfisi", 0}, {"toplam", 12.5}},
                 {{"masa", "3"}, {"garson", "ALİ"}, {"saat", "19:05:00"}, {"hesapfisi", 1}, {"toplam", 30.0}},
                 {{"masa", "9"}, {"garson", "VELİ"}, {"saat", "20:00:00"}, {"hesapfisi", 1}, {"toplam", 0.5}},
                 {{"masa", "3000001"}, {"saat", "20:00:00"}, {"toplam", 99.0}},
                 {{"masa", "245"}, {"saat", "20:00:00"}, {"toplam", 99.0}}})
            QVERIFY(db::appendRow(database, "masalar", row));
        const auto open = tablemap::openTables(database, nullptr);
        QVERIFY(open);
        QCOMPARE(open->keys(), (QList<int>{3, 9}));
        // A bill printed before a line was added is a bill no longer.
        QVERIFY(!open->value(3).billPrinted);
        QVERIFY(open->value(9).billPrinted);
        QCOMPARE(tablemap::occupiedText("BAHÇE 4", open->value(3), QTime(19, 47, 10)),
                 QString("BAHÇE 4\r\n42  Dakika\r\nALİ\r\n42,50 TL"));
        QCOMPARE(tablemap::occupiedText("", open->value(9), QTime(20, 0, 0)), QString("\r\n0  Dakika\r\nVELİ\r\n0,50 TL"));
    }

    void minutesOpen_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("minutes");
        QTest::newRow("same hour") << "19:05:00" << QTime(19, 47, 59) << 42;
        QTest::newRow("minute boundary") << "10:00:59" << QTime(10, 1, 0) << 1;
        QTest::newRow("past midnight") << "23:50:00" << QTime(0, 10, 0) << 20;
        QTest::newRow("no time") << "" << QTime(0, 10, 0) << 0;
    }

    void minutesOpen()
    {
        QFETCH(QString, opened);
        QFETCH(QTime, now);
        QFETCH(int, minutes);
        QCOMPARE(tablemap::minutesOpen(opened, now), minutes);
    }

    void moveAndMerge()
    {
        openTableSeven();
        QSqlDatabase database = connection::Db();
        QVERIFY(db::appendRow(database, "masalar", {{"masa", "9"}, {"urun", "ÇAY"}, {"saat", "18:00:00"},
                                                    {"garson", "VELİ"}, {"fisno", 30},
                                                    {"tarih", db::toDb(QDateTime(QDate(2024, 3, 8), QTime(18, 0)))}}));
        const core::Result occupied = tablemap::moveTable(database, 7, 9);
        QVERIFY(occupied.wasRefused());
        QCOMPARE(occupied.message(), tablemap::kTargetOccupied);
        QCOMPARE(rows("SELECT COUNT(*) FROM masalar WHERE masa = '7'"), (QList<QVariantList>{{2}}));
        QVERIFY(tablemap::moveTable(database, 7, 20).ok());
        QCOMPARE(rows("SELECT masa, COUNT(*) FROM masalar GROUP BY masa ORDER BY masa"),
                 (QList<QVariantList>{{"20", 2}, {"9", 1}}));

        // Merged, the lines take the other table's date, receipt, time and waiter.
        const core::Result merged = tablemap::mergeTables(database, 20, 9);
        QVERIFY2(merged.ok(), qPrintable(merged.message()));
        QCOMPARE(rows("SELECT urun, tarih, fisno, saat, garson FROM masalar WHERE masa = '9' ORDER BY rowid"),
                 (QList<QVariantList>{{"AYRAN", "2024-03-08 18:00:00", 30, "18:00:00", "VELİ"},
                                      {"KÖFTE", "2024-03-08 18:00:00", 30, "18:00:00", "VELİ"},
                                      {"ÇAY", "2024-03-08 18:00:00", 30, "18:00:00", "VELİ"}}));
        // Onto a free table they keep their own.
        QVERIFY(tablemap::mergeTables(database, 9, 30).ok());
        QCOMPARE(rows("SELECT DISTINCT masa, saat, garson FROM masalar"),
                 (QList<QVariantList>{{"30", "18:00:00", "VELİ"}}));
    }

    // The server engine: a table sent, its kitchen line printed and marked,
    // a counter order beside it that keeps no rows, then moved, merged and billed.
    void tablesOnTheServer()
    {
        testsupport::TwoTills server(true, connection::Db(), QStringLiteral("tst_tableorders_pg"));
        DALVEX_REQUIRE_SERVICE(server.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + server.error());
        QSqlDatabase database = server.database();
        loadTable(7);
        sale().insertLineAtTop(orderLine("101", "KÖFTE", 2, 12000, "MUTFAK 1"));
        sale().insertLineAtTop(orderLine("102", "AYRAN", 2, 1500, "HAZIR ÜRÜN"));
        sale().RecalculateTotals();
        const orders::SendAnswer table = orders::sendOrder(database, orders::orderSaveOf(sale(), kFirstSave));
        QVERIFY2(table.save.result.ok() && table.result().message().isEmpty(), qPrintable(table.result().message()));
        setCounter("3000123");
        checkout::SaleHeader counterSale = sale().header();
        counterSale.order = checkout::OrderContext();
        sale().setHeader(counterSale);
        const orders::SaveAnswer counterOrder = orders::saveOrder(database, orders::orderSaveOf(sale(), kSecondSave));
        QVERIFY2(counterOrder.result.ok(), qPrintable(counterOrder.result.message()));
        QCOMPARE(counterOrder.order, QString("3000123"));
        QCOMPARE(m_paper->jobs.size(), 1);
        QCOMPARE(rows("SELECT masa, urun, durum, saat, garson FROM masalar ORDER BY masa, urun", {}, database),
                 (QList<QVariantList>{{"7", "AYRAN", "HAZIR ÜRÜN", "19:05:00", "ALİ"},
                                      {"7", "KÖFTE", "HAZIRLANDI", "19:05:00", "ALİ"}}));

        QString error;
        QVERIFY(tablemap::moveTable(database, 7, 23).ok());
        QVERIFY(db::appendRow(database, "masalar", {{"masa", "9"}, {"urun", "ÇAY"}, {"toplam", 10.0},
                                                    {"saat", "18:00:00"}, {"garson", "VELİ"}, {"fisno", 30}}));
        const core::Result merged = tablemap::mergeTables(database, 23, 9);
        QVERIFY2(merged.ok(), qPrintable(merged.message()));
        QVERIFY2(tablemap::markBilled(database, 9, &error), qPrintable(error));
        QCOMPARE(rows("SELECT masa, urun, saat, garson, fisno, hesapfisi FROM masalar WHERE masa = '9' ORDER BY toplam",
                      {}, database),
                 (QList<QVariantList>{{"9", "ÇAY", "18:00:00", "VELİ", 30, 1},
                                      {"9", "AYRAN", "18:00:00", "VELİ", 30, 1},
                                      {"9", "KÖFTE", "18:00:00", "VELİ", 30, 1}}));
        const auto open = tablemap::openTables(database, &error);
        QVERIFY2(open, qPrintable(error));
        QCOMPARE(open->keys(), QList<int>{9});
        QVERIFY(open->value(9).billPrinted);
        QCOMPARE(open->value(9).total, Money::fromKurus(28000));
    }

    // A send whose connection breaks at its commit may have stored the
    // lines: it is not sent again on a fresh connection (which would store
    // them twice), and the waiter is told to look at the table first.
    void aSendCutAtItsCommitIsNotRepeated()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());
        {
            platform::ScopedConnection direct = pg.connect();
            QString error;
            QVERIFY2(db::schema::create(direct.database(), db::schema::Target::Main, &error), qPrintable(error));
            QSqlQuery ddl(direct.database());
            QVERIFY(ddl.exec("CREATE SEQUENCE faults"));
            QVERIFY(ddl.exec("CREATE FUNCTION fault() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                             " IF nextval('faults') = 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF;"
                             " RETURN NULL; END $$"));
            QVERIFY2(ddl.exec("CREATE CONSTRAINT TRIGGER fault AFTER INSERT ON masalar DEFERRABLE INITIALLY DEFERRED"
                              " FOR EACH ROW EXECUTE FUNCTION fault()"),
                     qPrintable(ddl.lastError().text()));
        }
        connection::CloseDatabase();
        testsupport::pointAtServer(folder(), pg);
        connection::OpenDatabase();
        QVERIFY2(connection::IsOpen(), qPrintable(connection::LastOpenError()));
        sale().insertLineAtTop(orderLine("101", "KÖFTE", 2, 12000, "MUTFAK 1"));
        sale().RecalculateTotals();
        checkout::SaleHeader header = sale().header();
        header.order.ActiveTable = QStringLiteral("7");
        header.order.SaleKind = checkout::kTableSaleKind;
        sale().setHeader(header);

        int ran = 0;
        const orders::SendAnswer sent = connection::RepeatIfDead(
            [this, &ran] {
                ++ran;
                return send(kFirstSave);
            },
            [](const orders::SendAnswer &result) { return result.save.mayRepeat(); });
        QCOMPARE(ran, 1);
        QVERIFY(sent.save.mayHaveCommitted);
        // The server's English about the session it ended is for the log only.
        QCOMPARE(sent.result().message(), orders::kSaveMayBeStored);
        connection::CloseDatabase();
    }

    // Tills that have table 7 open each add a dish and send at once: one
    // save goes in, every other is refused and sends again after loading
    // the table afresh. No dish is lost or doubled.
    void tillsSendingOneTable_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("tills");
        QTest::newRow("sqlite, two tills") << "sqlite" << 2;
        QTest::newRow("postgres, two tills") << "postgres" << 2;
        QTest::newRow("postgres, eight tills") << "postgres" << 8;
    }

    void tillsSendingOneTable()
    {
        QFETCH(QString, engine);
        QFETCH(int, tills);
        testsupport::EngineDatabase shared(engine, QStringLiteral("tst_tableorders_send"));
        DALVEX_REQUIRE_SERVICE(shared.isOpen(), shared.error());
        QVERIFY(seedTableSeven(shared.database()));

        QStringList errors;
        QMutex lock;
        QVERIFY(testsupport::onTills(
            tills, [&shared] { return shared.openAnother(); },
            [&](int till, QSqlDatabase &connection) {
                for (int attempt = 0; attempt < 50; ++attempt) {
                    const std::optional<LoadedTable> loaded = loadOnTill(connection, 7);
                    orders::OrderSave save;
                    save.lines = loaded ? loaded->lines : QList<checkout::SaleLine>();
                    save.lines << orderLine("20" + QString::number(till), "ÇORBA " + QString::number(till), 1, 4000,
                                            "MUTFAK 2");
                    save.order = loaded ? loaded->order : checkout::OrderContext();
                    save.total = totalOf(save.lines);
                    save.at = kSecondSave;
                    const orders::SaveAnswer result = orders::saveOrder(connection, save);
                    if (result.result.ok())
                        return;
                    if (!result.changedElsewhere || !loaded) {
                        QMutexLocker locked(&lock);
                        errors << result.result.message();
                        return;
                    }
                }
                QMutexLocker locked(&lock);
                errors << QStringLiteral("till %1 never got its turn").arg(till);
            }));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));

        QCOMPARE(rows("SELECT COUNT(*), COUNT(DISTINCT urun), COUNT(DISTINCT saat) FROM masalar WHERE masa = '7'",
                      {}, shared.database()),
                 (QList<QVariantList>{{tills + 2, tills + 2, 1}}));
    }

    // Tills that have table 7 open all take the bill and post it at once:
    // one receipt, the stock taken once, the table closed; every other till
    // is refused and posts nothing.
    void tillsChargingOneTable_data() { tillsSendingOneTable_data(); }

    void tillsChargingOneTable()
    {
        QFETCH(QString, engine);
        QFETCH(int, tills);
        testsupport::EngineDatabase shared(engine, QStringLiteral("tst_tableorders_charge"));
        DALVEX_REQUIRE_SERVICE(shared.isOpen(), shared.error());
        QVERIFY(seedTableSeven(shared.database()));

        QList<checkout::PostingAnswer> results(tills);
        std::latch allLoaded(tills);
        QVERIFY(testsupport::onTills(
            tills, [&shared] { return shared.openAnother(); },
            [&](int till, QSqlDatabase &connection) {
                const std::optional<LoadedTable> loaded = loadOnTill(connection, 7);
                allLoaded.arrive_and_wait();
                if (!loaded)
                    return;
                checkout::PostingRequest request;
                request.lines = loaded->lines;
                request.totals.lineSum = request.totals.net = totalOf(loaded->lines);
                request.header.order = loaded->order;
                request.header.order.TableLoaded = true;
                request.userName = QStringLiteral("KASA %1").arg(till);
                request.at = QDateTime::currentDateTime();
                results[till] = checkout::SalePosting(connection).write(request);
            }));

        int posted = 0;
        for (const checkout::PostingAnswer &result : results) {
            if (result.result.ok()) {
                ++posted;
                continue;
            }
            QVERIFY(result.result.wasRefused());
            QCOMPARE(result.result.message(), checkout::tablerows::kChangedElsewhere);
        }
        QCOMPARE(posted, 1);
        QSqlDatabase database = shared.database();
        QCOMPARE(rows("SELECT COUNT(*), SUM(nakit) FROM fisno", {}, database), (QList<QVariantList>{{1, 270.0}}));
        QCOMPARE(rows("SELECT COUNT(*) FROM masalar", {}, database), (QList<QVariantList>{{0}}));
        QCOMPARE(rows("SELECT barkod, stok FROM urunler ORDER BY barkod", {}, database),
                 (QList<QVariantList>{{"101", 48.0}, {"102", 48.0}}));
    }

    // A table changed on another till since it was loaded: "GÖNDER" and
    // "MASA İPTAL" write nothing and say so; the table stays as the other
    // till left it, and no audit row of the late till's edits is written.
    // Loaded afresh, the late till keeps what its cashier typed, on top and
    // unsent, and makes its edits again through the rule of a sent line:
    // AYRAN taken back by the line edit, with its removal row; its KÖFTE
    // taken back by the keypad is named as not made, since the other till
    // changed KÖFTE's price. One more send stores it, the row with it.
    void aChangedTableIsRefused()
    {
        openTableSeven();
        sale().ResetSaleScreen();
        loadTable(7);
        actAs(QStringLiteral("AYŞE"), {6, 7});
        QSqlDatabase database = connection::Db();
        const checkout::Editor editor{database, QStringLiteral("AYŞE")};
        checkout::SaleSession other;
        QVERIFY(loadOn(other, database, 7));
        QVERIFY(checkout::applyLineEdit(other, editor, 1, QStringLiteral("2"), QStringLiteral("100")).ok());
        other.insertLineAtTop(orderLine("103", "PİLAV", 1, 3000, "MUTFAK 1"));
        other.RecalculateTotals();
        QVERIFY(sendOn(other, database).save.result.ok());
        const QList<QVariantList> stored = stateRows("7");
        m_paper->jobs.clear();
        const QList<QVariantList> auditsBefore = rows("SELECT odemesi, urun2, adet FROM suphelisatislar ORDER BY no");

        QVERIFY(checkout::applyLineEdit(sale(), editor, 0, QStringLiteral("1"), QStringLiteral("15")).ok());
        QVERIFY(checkout::stepQuantity(sale(), editor, 1, -1).ok());
        sale().insertLineAtTop(orderLine("104", "ÇORBA", 1, 2000, "MUTFAK 1"));
        sale().insertLineAtTop(orderLine("105", "ÇAY", 2, 500, "HAZIR ÜRÜN"));
        sale().RecalculateTotals();
        const orders::SendAnswer sent = send(kSecondSave);
        QVERIFY(sent.save.changedElsewhere && sent.save.result.wasRefused());
        QCOMPARE(sent.result().message(), checkout::tablerows::kChangedElsewhere);
        const orders::SaveAnswer cancelled = orders::cancelTable(database, sale().header().order, sale().lines(),
                                                                 checkout::audit::contextOf(sale(), "AYŞE"));
        QVERIFY(cancelled.changedElsewhere && cancelled.result.wasRefused());
        QCOMPARE(stateRows("7"), stored);
        QCOMPARE(rows("SELECT odemesi, urun2, adet FROM suphelisatislar ORDER BY no"), auditsBefore);
        QVERIFY(m_paper->jobs.isEmpty());

        const checkout::OrderContext refused = sale().header().order;
        QString error;
        const std::optional<orders::Reloaded> reloaded = orders::reloadOrder(sale(), editor, &error);
        QVERIFY2(reloaded, qPrintable(error));
        QCOMPARE(reloaded->typed, 2);
        QCOMPARE(reloaded->kept,
                 QStringList{"AYRAN: miktar 2 → 1 (mutfağa gönderilmişti: eksiği listeden çıkarıldı)"});
        QCOMPARE(reloaded->lost, QStringList{"KÖFTE: miktar 2 → 1 (satırı diğer kasada da değişti)"});
        QStringList shown;
        for (const checkout::SaleLine &line : sale().lines())
            shown << line.name + ' ' + line.quantity.text() + (line.stored() ? QString() : QStringLiteral(" *"));
        QCOMPARE(shown, (QStringList{"ÇAY 2 *", "ÇORBA 1 *", "PİLAV 1", "AYRAN 1", "KÖFTE 2"}));
        QCOMPARE(sale().totals().net, Money::fromKurus(2 * 10000 + 1 * 1500 + 3000 + 2000 + 2 * 500));
        const QString told = orders::reloadedMessage(refused, *reloaded);
        for (const char *expected : {"MASA 8 başka bir kasada değişti; işleminiz yapılmadı.", "Masa yeniden yüklendi.",
                                     "Gönderilmemiş 2 satırınız üstte duruyor.",
                                     "uygulandı: AYRAN: miktar 2 → 1 (mutfağa gönderilmişti: eksiği listeden çıkarıldı).",
                                     "yapılamadı: KÖFTE: miktar 2 → 1 (satırı diğer kasada da değişti)."})
            QVERIFY2(told.contains(QString::fromUtf8(expected)), qPrintable(told));

        QVERIFY(send(kSecondSave).save.result.ok());
        QCOMPARE(rows("SELECT urun, miktar, durum FROM masalar WHERE masa = '7' ORDER BY urun"),
                 (QList<QVariantList>{{"AYRAN", 1.0, "HAZIRLANDI"},
                                      {"KÖFTE", 2.0, "HAZIRLANDI"},
                                      {"PİLAV", 1.0, "HAZIRLANDI"},
                                      {"ÇAY", 2.0, "HAZIR ÜRÜN"},
                                      {"ÇORBA", 1.0, "HAZIRLANDI"}}));
        QCOMPARE(rows("SELECT odemesi, urun2, adet, satisiyapan FROM suphelisatislar WHERE odemesi = 'Listeden çıkarma'"),
                 (QList<QVariantList>{{"Listeden çıkarma", "AYRAN", 1.0, "AYŞE"}}));
        QCOMPARE(m_paper->jobs.size(), 1);
        QVERIFY(m_paper->jobs[0].text.contains("ÇORBA"));
    }

    // Two tills on table 7, each on a connection of its own. B raises TOST
    // (sent, 3) to 5 in the line edit while A adds ÇAY and sends: B's send is
    // refused, and B, loaded afresh, keeps the 2 more as a line of its own,
    // which goes to the kitchen, and is told so. A moves the table to 12
    // while B has it open: B's send is refused, B follows the table to
    // MASA 13 and is told, and its line goes there, never under 7. A pays
    // table 12: B's next send is refused and B is told the table was closed.
    void twoTillsOnOneTable_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }

    void twoTillsOnOneTable()
    {
        QFETCH(QString, engine);
        TillPair tills(engine, QStringLiteral("tst_tableorders_two"));
        DALVEX_REQUIRE_SERVICE(tills.shared.isOpen(), tills.shared.error());
        QSqlDatabase tillA = tills.tillA();
        QSqlDatabase tillB = tills.tillB();
        checkout::SaleSession &saleA = tills.saleA;
        checkout::SaleSession &saleB = tills.saleB;
        const auto stored = [&tillA](const QString &table) { return productsOn(tillA, table); };

        QVERIFY(loadOn(saleA, tillA, 7));
        saleA.appendLine(orderLine("101", "TOST", 3, 6000, "MUTFAK 1"));
        saleA.RecalculateTotals();
        QVERIFY(sendOn(saleA, tillA).save.result.ok());
        QVERIFY(loadOn(saleA, tillA, 7) && loadOn(saleB, tillB, 7));
        QVERIFY(checkout::applyLineEdit(saleB, {tillB, QStringLiteral("AYŞE")}, 0, QStringLiteral("5"),
                                        QStringLiteral("60"))
                    .ok());
        saleA.insertLineAtTop(orderLine("102", "ÇAY", 1, 500, "HAZIR ÜRÜN"));
        saleA.RecalculateTotals();
        QVERIFY(sendOn(saleA, tillA).save.result.ok());

        orders::SendAnswer sent = sendOn(saleB, tillB);
        QVERIFY(sent.save.changedElsewhere);
        QCOMPARE(stored("7"), (QList<QVariantList>{{"TOST", 3.0}, {"ÇAY", 1.0}}));
        QString told;
        std::optional<orders::Reloaded> reloaded = reloadOn(saleB, tillB, &told);
        QVERIFY2(reloaded, qPrintable(told));
        QCOMPARE(reloaded->typed, 1);
        QVERIFY(reloaded->kept.isEmpty() && reloaded->lost.isEmpty());
        QVERIFY2(told.contains("Gönderilmemiş 1 satırınız üstte duruyor."), qPrintable(told));
        QVERIFY(sendOn(saleB, tillB).save.result.ok());
        QCOMPARE(stored("7"), (QList<QVariantList>{{"TOST", 2.0}, {"TOST", 3.0}, {"ÇAY", 1.0}}));

        QVERIFY(loadOn(saleB, tillB, 7));
        saleB.insertLineAtTop(orderLine("103", "SU", 1, 300, "HAZIR ÜRÜN"));
        saleB.RecalculateTotals();
        QVERIFY(tablemap::moveTable(tillA, 7, 12).ok());
        sent = sendOn(saleB, tillB);
        QVERIFY(sent.save.changedElsewhere);
        QVERIFY(stored("7").isEmpty());
        reloaded = reloadOn(saleB, tillB, &told);
        QVERIFY2(reloaded, qPrintable(told));
        QCOMPARE(reloaded->movedTo, QString("MASA 13"));
        QCOMPARE(saleB.header().order.ActiveTable, QString("12"));
        QVERIFY2(told.contains("Masa başka bir kasada aktarıldı, şimdi MASA 13: sipariş oradan yüklendi"), qPrintable(told));
        QVERIFY(sendOn(saleB, tillB).save.result.ok());
        QVERIFY(stored("7").isEmpty());
        QCOMPARE(stored("12"), (QList<QVariantList>{{"SU", 1.0}, {"TOST", 2.0}, {"TOST", 3.0}, {"ÇAY", 1.0}}));

        QVERIFY(loadOn(saleA, tillA, 12) && loadOn(saleB, tillB, 12));
        saleB.insertLineAtTop(orderLine("104", "KOLA", 1, 400, "HAZIR ÜRÜN"));
        saleB.RecalculateTotals();
        checkout::PostingRequest bill;
        bill.lines = saleA.lines();
        bill.totals = saleA.totals();
        bill.header = saleA.header();
        bill.header.order.TableLoaded = true;
        bill.userName = QStringLiteral("KASA A");
        bill.at = QDateTime::currentDateTime();
        QVERIFY(checkout::SalePosting(tillA).write(bill).result.ok());
        sent = sendOn(saleB, tillB);
        QVERIFY(sent.save.changedElsewhere);
        reloaded = reloadOn(saleB, tillB, &told);
        QVERIFY2(reloaded && reloaded->tableEmptied, qPrintable(told));
        QVERIFY2(told.contains("Masadaki sipariş başka bir kasada kapatıldı ya da başka bir masaya alındı; MASA 13 şimdi "
                               "boş."),
                 qPrintable(told));
        QCOMPARE(saleB.lineCount(), 1);
        QCOMPARE(saleB.line(0).name, QString("KOLA"));
    }

    // Till A holds MASA 7 (SU sent) and adds ÇAY; till B moves the table to
    // MASA 13 and seats a new guest at MASA 7 (AYRAN × 2). A's send is
    // refused, follows its lines to MASA 13 and says so: its ÇAY goes there,
    // never on the new guest's bill. A, holding the new guest's bill, is
    // followed likewise when B moves it on to MASA 21 and seats a third
    // guest, and bills only what it held. A whose order B closed before the
    // next guest sat down is told so and loads nothing; nothing it sends is
    // written.
    void aMovedTableWithANewGuest_data() { twoTillsOnOneTable_data(); }

    void aMovedTableWithANewGuest()
    {
        QFETCH(QString, engine);
        TillPair tills(engine, QStringLiteral("tst_tableorders_moved"));
        DALVEX_REQUIRE_SERVICE(tills.shared.isOpen(), tills.shared.error());
        QSqlDatabase tillA = tills.tillA();
        QSqlDatabase tillB = tills.tillB();
        checkout::SaleSession &saleA = tills.saleA;
        checkout::SaleSession &saleB = tills.saleB;
        const auto type = [](checkout::SaleSession &onSale, const checkout::SaleLine &line) {
            onSale.insertLineAtTop(line);
            onSale.RecalculateTotals();
        };
        const auto stored = [&tillA](int table) { return productsOn(tillA, QString::number(table)); };
        const auto takeBillAndPost = [](checkout::SaleSession &onSale, QSqlDatabase &database) {
            checkout::SaleHeader header = onSale.header();
            header.order.TableLoaded = true;
            onSale.setHeader(header);
            checkout::PostingOptions options;
            options.userName = QStringLiteral("KASA");
            return checkout::SalePosting(database).post(onSale, options);
        };
        // Each guest's order is opened at a time of its own.
        const QDateTime seated[] = {kFirstSave, kSecondSave, kSecondSave.addSecs(600), kSecondSave.addSecs(1200)};
        QString told;

        QVERIFY(loadOn(saleA, tillA, 6));
        type(saleA, orderLine("101", "SU", 1, 300, "HAZIR ÜRÜN"));
        QVERIFY(sendOn(saleA, tillA, seated[0]).save.result.ok());
        QVERIFY(loadOn(saleA, tillA, 6));
        type(saleA, orderLine("102", "ÇAY", 1, 500, "HAZIR ÜRÜN"));
        QVERIFY(tablemap::moveTable(tillB, 6, 12).ok());
        QVERIFY(loadOn(saleB, tillB, 6));
        type(saleB, orderLine("103", "AYRAN", 2, 1500, "HAZIR ÜRÜN"));
        QVERIFY(sendOn(saleB, tillB, seated[1]).save.result.ok());
        QVERIFY(sendOn(saleA, tillA).save.changedElsewhere);
        std::optional<orders::Reloaded> reloaded = reloadOn(saleA, tillA, &told);
        QVERIFY2(reloaded, qPrintable(told));
        QCOMPARE(reloaded->movedTo, QString("MASA 13"));
        QVERIFY2(told.contains("Masa başka bir kasada aktarıldı, şimdi MASA 13"), qPrintable(told));
        QVERIFY(sendOn(saleA, tillA).save.result.ok());
        QCOMPARE(stored(12), (QList<QVariantList>{{"SU", 1.0}, {"ÇAY", 1.0}}));
        QCOMPARE(stored(6), (QList<QVariantList>{{"AYRAN", 2.0}}));

        QVERIFY(loadOn(saleA, tillA, 6));
        QVERIFY(tablemap::moveTable(tillB, 6, 20).ok());
        QVERIFY(loadOn(saleB, tillB, 6));
        type(saleB, orderLine("104", "PİDE", 1, 3300, "HAZIR ÜRÜN"));
        QVERIFY(sendOn(saleB, tillB, seated[2]).save.result.ok());
        QVERIFY(takeBillAndPost(saleA, tillA).changedElsewhere);
        reloaded = reloadOn(saleA, tillA, &told);
        QVERIFY2(reloaded && reloaded->movedTo == QString("MASA 21"), qPrintable(told));
        const checkout::PostingAnswer billed = takeBillAndPost(saleA, tillA);
        QVERIFY2(billed.result.ok(), qPrintable(billed.result.message()));
        QCOMPARE(rows("SELECT urun2, adet FROM satislar WHERE fisno = ?", {QString::number(billed.sale.receiptNumber)},
                      tillA),
                 (QList<QVariantList>{{"AYRAN", 2.0}}));
        QVERIFY(stored(20).isEmpty());
        QCOMPARE(stored(6), (QList<QVariantList>{{"PİDE", 1.0}}));

        QVERIFY(loadOn(saleA, tillA, 6));
        type(saleA, orderLine("105", "KOLA", 1, 400, "HAZIR ÜRÜN"));
        QVERIFY(loadOn(saleB, tillB, 6));
        QVERIFY(takeBillAndPost(saleB, tillB).result.ok());
        QVERIFY(loadOn(saleB, tillB, 6));
        type(saleB, orderLine("106", "TOST", 1, 6000, "HAZIR ÜRÜN"));
        QVERIFY(sendOn(saleB, tillB, seated[3]).save.result.ok());
        QVERIFY(sendOn(saleA, tillA).save.changedElsewhere);
        reloaded = reloadOn(saleA, tillA, &told);
        QVERIFY2(reloaded && reloaded->tableTaken, qPrintable(told));
        QVERIFY2(told.contains("MASA 7 şimdi başka bir müşterinin siparişini taşıyor"), qPrintable(told));
        QStringList shown;
        for (const checkout::SaleLine &line : saleA.lines())
            shown << line.name;
        QCOMPARE(shown, (QStringList{"KOLA", "PİDE"}));
        QVERIFY(sendOn(saleA, tillA).save.changedElsewhere);
        QCOMPARE(stored(6), (QList<QVariantList>{{"TOST", 1.0}}));
    }

    // Tills C and D on MASA 6, each on a connection of its own: C adds PİDE
    // × 1 (MUTFAK 2) and TOST × 2 (MUTFAK 1), D adds KÖFTE × 5 (MUTFAK 1).
    // D opened the free table with C and is refused and loaded afresh while
    // C's tickets print, or D opens the table only then, or C's program ends
    // while its first ticket prints and D, asked, sends C's lines again;
    // either way each line reaches exactly one ticket, and a send that is
    // printing is never taken for one cut off.
    void sendsOfTwoTillsCookEachLineOnce_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("whileCPrints");
        for (const char *engine : {"sqlite", "postgres"}) {
            QTest::addRow("%s, both opened the free table", engine)
                << QString::fromLatin1(engine) << int(WhileCPrints::DRefusedAndReloaded);
            QTest::addRow("%s, D opens it while C's ticket prints", engine)
                << QString::fromLatin1(engine) << int(WhileCPrints::DOpens);
            QTest::addRow("%s, C's program ends while its ticket prints", engine)
                << QString::fromLatin1(engine) << int(WhileCPrints::CEnds);
        }
    }

    void sendsOfTwoTillsCookEachLineOnce()
    {
        QFETCH(QString, engine);
        QFETCH(int, whileCPrints);
        const WhileCPrints meanwhile = WhileCPrints(whileCPrints);
        TillPair tills(engine, QStringLiteral("tst_tableorders_cook"));
        DALVEX_REQUIRE_SERVICE(tills.shared.isOpen(), tills.shared.error());
        QSqlDatabase tillC = tills.tillA();
        QSqlDatabase tillD = tills.tillB();
        checkout::SaleSession &saleC = tills.saleA;
        checkout::SaleSession &saleD = tills.saleB;
        const auto openOnD = [&] {
            const bool loaded = loadOn(saleD, tillD, 5);
            saleD.insertLineAtTop(orderLine("103", "KÖFTE", 5, 9000, "MUTFAK 1"));
            saleD.RecalculateTotals();
            return loaded;
        };
        QVERIFY(loadOn(saleC, tillC, 5));
        saleC.appendLine(orderLine("101", "PİDE", 1, 3300, "MUTFAK 2"));
        saleC.appendLine(orderLine("102", "TOST", 2, 6000, "MUTFAK 1"));
        saleC.RecalculateTotals();
        if (meanwhile == WhileCPrints::DRefusedAndReloaded)
            QVERIFY(openOnD());
        orders::SendAnswer refused;
        QString told;
        bool duringPrint = false;
        std::optional<QList<orders::kitchen::LeftSend>> leftWhilePrinting;
        struct ProgramEnded {};
        m_paper->whilePrinting = [&] {
            QString error;
            leftWhilePrinting = orders::kitchen::leftSends(tillD, &error);
            if (meanwhile == WhileCPrints::CEnds)
                throw ProgramEnded();
            if (meanwhile == WhileCPrints::DOpens) {
                duringPrint = openOnD();
                return;
            }
            refused = sendOn(saleD, tillD);
            duringPrint = reloadOn(saleD, tillD, &told).has_value();
        };
        m_paper->jobs.clear();

        if (meanwhile == WhileCPrints::CEnds) {
            QVERIFY_THROWS_EXCEPTION(ProgramEnded, sendOn(saleC, tillC));
            // D finds C's lines as C left them, a question for each kitchen,
            // and sends them again.
            QString error;
            const auto left = orders::kitchen::leftSends(tillD, &error);
            QVERIFY2(left && left->size() == 2, qPrintable(error));
            for (const orders::kitchen::LeftSend &kitchen : *left) {
                QCOMPARE(kitchen.lines.size(), 1);
                QVERIFY(orders::kitchen::sendAgain(tillD, kitchen).result.ok());
            }
            QVERIFY(orders::kitchen::leftSends(tillD, &error)->isEmpty());
            QVERIFY(openOnD());
        } else {
            const orders::SendAnswer sentC = sendOn(saleC, tillC);
            QVERIFY2(sentC.result().message().isEmpty(), qPrintable(sentC.result().message()));
            QVERIFY2(duringPrint, qPrintable(told));
            QCOMPARE(refused.save.changedElsewhere, meanwhile == WhileCPrints::DRefusedAndReloaded);
        }
        // C's send, printing, was never taken for one cut off.
        QVERIFY(leftWhilePrinting && leftWhilePrinting->isEmpty());
        const orders::SendAnswer sentD = sendOn(saleD, tillD);
        QVERIFY2(sentD.result().message().isEmpty(), qPrintable(sentD.result().message()));

        QStringList tickets;
        for (const testsupport::PaperPrinter::Job &job : std::as_const(m_paper->jobs))
            tickets << job.printer + QLatin1Char(':') + job.text;
        for (const char *line : {"PİDE  1", "TOST  2", "KÖFTE  5"})
            QVERIFY2(tickets.join('\n').count(QString::fromUtf8(line)) == 1, qPrintable(tickets.join("\n---\n")));
        QCOMPARE(m_paper->printersUsed(), (QStringList{"mutfak1", "mutfak2", "mutfak1"}));
        QCOMPARE(rows("SELECT durum, COUNT(*) FROM masalar GROUP BY durum", {}, tillC),
                 (QList<QVariantList>{{"HAZIRLANDI", 3}}));
    }

    // A send marks the lines it prints in its own transaction: where that
    // mark fails nothing is stored and nothing prints, and the next send
    // prints each line once. A ticket that did not print puts its lines back
    // to wait for the next send; a kitchen whose lines cannot be settled
    // after its ticket (printed or not) leaves them marked, and the waiter
    // is asked about them later: "EVET" prints them, "HAYIR" takes them for
    // reached.
    void aFailedMarkIsNeverTakenForDone_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("failingState");  // LIKE pattern of the state whose write fails; none when empty
        for (const char *engine : {"sqlite", "postgres"}) {
            QTest::addRow("%s, marking the lines as printing", engine) << QString::fromLatin1(engine)
                                                                       << "YAZDIRILIYOR %";
            QTest::addRow("%s, a refused ticket's lines wait again", engine) << QString::fromLatin1(engine)
                                                                               << QString();
            QTest::addRow("%s, putting them back to wait", engine) << QString::fromLatin1(engine) << "HAZIRLANIYOR";
            QTest::addRow("%s, settling a printed ticket", engine) << QString::fromLatin1(engine) << "HAZIRLANDI";
        }
    }

    void aFailedMarkIsNeverTakenForDone()
    {
        QFETCH(QString, engine);
        QFETCH(QString, failingState);
        testsupport::EngineDatabase shared(engine, QStringLiteral("tst_tableorders_mark"));
        DALVEX_REQUIRE_SERVICE(shared.isOpen(), shared.error());
        QSqlDatabase database = shared.database();
        const QStringList fault =
            failingState.isEmpty() ? QStringList()
            : shared.isServer()
                ? QStringList{"CREATE FUNCTION fault() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                              " RAISE EXCEPTION 'injected'; END $$",
                              QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE ON masalar FOR EACH ROW"
                                             " WHEN (NEW.durum LIKE '%1') EXECUTE FUNCTION fault()")
                                  .arg(failingState)}
                : QStringList{QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE ON masalar WHEN NEW.durum LIKE '%1'"
                                             " BEGIN SELECT RAISE(ABORT, 'injected'); END")
                                  .arg(failingState)};
        QSqlQuery ddl(database);
        for (const QString &statement : fault)
            QVERIFY2(ddl.exec(statement), qPrintable(ddl.lastError().text()));
        const auto dropFault = [&] {
            QVERIFY(ddl.exec("DROP TRIGGER fault" + QString(shared.isServer() ? " ON masalar" : "")));
        };
        const bool markFails = failingState.startsWith("YAZDIRILIYOR");
        if (!markFails)
            m_paper->refusing = {"mutfak2"};
        checkout::SaleSession onTill;
        QVERIFY(loadOn(onTill, database, 5));
        onTill.appendLine(orderLine("301", "LAHMACUN", 2, 5000, "MUTFAK 2"));
        onTill.appendLine(orderLine("303", "ŞİŞ", 1, 9000, "MUTFAK 1"));
        onTill.RecalculateTotals();
        m_paper->jobs.clear();
        const auto states = [&database] {
            return rows("SELECT urun, CASE WHEN durum LIKE 'YAZDIRILIYOR %' THEN 'YAZDIRILIYOR' ELSE durum END"
                        " FROM masalar ORDER BY urun",
                        {}, database);
        };

        const orders::SendAnswer sent = sendOn(onTill, database);
        const QString message = sent.result().message();
        if (markFails) {
            QVERIFY2(sent.save.result.hasFailed() && message.startsWith(orders::kSaveFailed), qPrintable(message));
            QVERIFY(m_paper->jobs.isEmpty());
            QVERIFY(states().isEmpty());
            dropFault();
            QVERIFY(sendOn(onTill, database).result().message().isEmpty());
            QCOMPARE(m_paper->printersUsed(), (QStringList{"mutfak1", "mutfak2"}));
            QCOMPARE(states(), (QList<QVariantList>{{"LAHMACUN", "HAZIRLANDI"}, {"ŞİŞ", "HAZIRLANDI"}}));
            return;
        }
        QVERIFY(sent.save.result.ok() && sent.result().hasFailed());
        QCOMPARE(m_paper->printersUsed(), QStringList{"mutfak1"});
        QVERIFY2(message.startsWith("MUTFAK 2 siparişi yazdırılamadı (mutfak2)"), qPrintable(message));
        // The database's words about the failed write go to the log only.
        QVERIFY2(!message.contains("injected"), qPrintable(message));
        if (!failingState.isEmpty()) {
            // Settled in one statement, none is: both kitchens' lines stay
            // marked, the printed one's too, which the waiter is told.
            QVERIFY2(message.contains("geri alınamadı") && message.contains("HAYIR deyin"), qPrintable(message));
            QCOMPARE(states(), (QList<QVariantList>{{"LAHMACUN", "YAZDIRILIYOR"}, {"ŞİŞ", "YAZDIRILIYOR"}}));
            dropFault();
            // Left marked, the lines are asked about kitchen by kitchen: sent
            // again, the refused ticket prints; taken for reached, the
            // printed one does not print twice.
            m_paper->refusing.clear();
            QString error;
            const auto cutOff = orders::kitchen::leftSends(database, &error);
            QVERIFY2(cutOff && cutOff->size() == 2, qPrintable(error));
            for (const orders::kitchen::LeftSend &kitchen : *cutOff) {
                QCOMPARE(kitchen.lines.size(), 1);
                QCOMPARE(kitchen.lines.first().name, kitchen.kitchen == 1 ? "ŞİŞ" : "LAHMACUN");
                if (kitchen.kitchen == 1)
                    QVERIFY(orders::kitchen::markReached(database, kitchen).ok());
                else
                    QVERIFY(orders::kitchen::sendAgain(database, kitchen).result.ok());
            }
            QCOMPARE(m_paper->printersUsed(), (QStringList{"mutfak1", "mutfak2"}));
            QVERIFY(orders::kitchen::leftSends(database, &error)->isEmpty());
            QCOMPARE(states(), (QList<QVariantList>{{"LAHMACUN", "HAZIRLANDI"}, {"ŞİŞ", "HAZIRLANDI"}}));
            return;
        }
        QVERIFY2(message.contains("HAZIRLANIYOR olarak bekliyor"), qPrintable(message));
        QCOMPARE(states(), (QList<QVariantList>{{"LAHMACUN", "HAZIRLANIYOR"}, {"ŞİŞ", "HAZIRLANDI"}}));
        m_paper->refusing.clear();
        QVERIFY(loadOn(onTill, database, 5));
        QVERIFY(sendOn(onTill, database).result().message().isEmpty());
        QCOMPARE(m_paper->printersUsed(), (QStringList{"mutfak1", "mutfak2"}));
        QVERIFY(m_paper->jobs[1].text.contains("LAHMACUN"));
        QCOMPARE(states(), (QList<QVariantList>{{"LAHMACUN", "HAZIRLANDI"}, {"ŞİŞ", "HAZIRLANDI"}}));
    }

    // A table whose KÖFTE a send marked, its owner still printing on till
    // A or gone with A's program: no road of till B sends, bills, cancels,
    // moves or merges its rows. While the send prints, B is told to wait; once it
    // is cut off, to answer the question about it first. Settled, the road
    // goes ahead and nothing prints again.
    void aMarkedSendHoldsItsTableOnEveryRoad_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("ownerAlive");
        for (const char *engine : {"sqlite", "postgres"}) {
            for (const char *road : {"send", "posting", "table cancel", "move", "merge"}) {
                QTest::addRow("%s, %s, send printing", engine, road) << QString::fromLatin1(engine) << road << true;
                QTest::addRow("%s, %s, send cut off", engine, road) << QString::fromLatin1(engine) << road << false;
            }
        }
    }

    void aMarkedSendHoldsItsTableOnEveryRoad()
    {
        QFETCH(QString, engine);
        QFETCH(QString, road);
        QFETCH(bool, ownerAlive);
        TillPair tills(engine, QStringLiteral("tst_tableorders_held"));
        DALVEX_REQUIRE_SERVICE(tills.shared.isOpen(), tills.shared.error());
        QSqlDatabase tillA = tills.tillA();
        QSqlDatabase tillB = tills.tillB();
        actAs(QStringLiteral("AYŞE"), {6, 7});
        QVERIFY(loadOn(tills.saleA, tillA, 2));
        tills.saleA.appendLine(orderLine("103", "KÖFTE", 1, 9000, "MUTFAK 1"));
        tills.saleA.RecalculateTotals();
        QVERIFY(sendOn(tills.saleA, tillA).result().ok());
        // A's send, as it stands while its ticket prints: the line marked
        // under its number, whose owner runs on A or ended with it.
        std::optional<orders::kitchen::SendOwner> owner(std::in_place, tillA);
        QVERIFY(takeOwner(*owner, tillA));
        QVERIFY(testsupport::run("UPDATE masalar SET durum = ?", {owner->mark().text()}, tillA));
        if (!ownerAlive)
            owner.reset();
        QVERIFY(loadOn(tills.saleB, tillB, 2));
        m_paper->jobs.clear();
        const auto takeTheRoad = [&]() -> core::Result {
            if (road == "send")
                return sendOn(tills.saleB, tillB).save.result;
            if (road == "posting") {
                checkout::PostingOptions options;
                options.userName = QStringLiteral("AYŞE");
                return checkout::SalePosting(tillB).post(tills.saleB, options).result;
            }
            if (road == "table cancel")
                return orders::cancelTable(tillB, tills.saleB.header().order, tills.saleB.lines(),
                                           checkout::audit::contextOf(tills.saleB, "AYŞE"))
                    .result;
            if (road == "move")
                return tablemap::moveTable(tillB, 2, 9);
            return tablemap::mergeTables(tillB, 2, 9);
        };
        const core::Result refused = takeTheRoad();
        QVERIFY(refused.wasRefused());
        QCOMPARE(refused.message(),
                 ownerAlive ? checkout::tablerows::kSendPrinting : checkout::tablerows::kSendLeft);
        QCOMPARE(rows("SELECT masa, urun FROM masalar", {}, tillB), (QList<QVariantList>{{"2", "KÖFTE"}}));
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno", {}, tillB), (QList<QVariantList>{{0}}));

        // Settled: A's send ends, or the waiter says the kitchen has it.
        if (ownerAlive) {
            QVERIFY(testsupport::run("UPDATE masalar SET durum = ?", {orders::kitchen::kSent}, tillA));
            owner.reset();
        } else {
            QString error;
            const auto left = orders::kitchen::leftSends(tillB, &error);
            QVERIFY2(left && left->size() == 1, qPrintable(error));
            QVERIFY(orders::kitchen::markReached(tillB, left->first()).ok());
        }
        const core::Result done = takeTheRoad();
        QVERIFY2(done.ok(), qPrintable(done.message()));
        QVERIFY(m_paper->jobs.isEmpty());
        QCOMPARE(rows("SELECT COUNT(*) FROM masalar WHERE masa = '2'", {}, tillB),
                 (QList<QVariantList>{{road == "send" ? 1 : 0}}));
    }

    // The question about a send another till left cut off never stands
    // between a store and the mark of its own kitchen lines: a takeaway
    // order's "GÖNDER" asks before it stores; a counter sale's "KAY DET" and
    // a loaded table's posting with a line added, which find the send on
    // their way, once their own ticket is out and settled. Had the program
    // ended while the question stood, or while its own ticket printed, its
    // PİLAV would be either not stored at all, stored marked (to be asked
    // about at the next start), or stored and sent.
    void aStoreMarksItsOwnKitchenLines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("road");
        for (const char *engine : {"sqlite", "postgres"}) {
            for (const char *road : {"takeaway", "counter sale", "loaded table"})
                QTest::addRow("%s, %s", engine, road) << QString::fromLatin1(engine) << road;
        }
    }

    void aStoreMarksItsOwnKitchenLines()
    {
        QFETCH(QString, engine);
        QFETCH(QString, road);
        ServerForRow server;
        if (engine == QLatin1String("postgres"))
            DALVEX_REQUIRE_SERVICE(useServer(server.pg.emplace()), "PostgreSQL (DALVEX_TEST_PGHOST) " + server.pg->error());
        checkout::installOrderScreen(std::make_unique<orders::ui::OrderDesk>(sale()));
        QSqlDatabase database = connection::Db();
        if (road == "loaded table")
            openTableSeven();
        // MASA 6's ŞİŞ, left marked by a send whose program ended.
        sale().ResetSaleScreen();
        loadTable(5);
        sale().appendLine(orderLine("105", "ŞİŞ", 1, 9000, "MUTFAK 2"));
        sale().RecalculateTotals();
        QVERIFY(send(kFirstSave).save.result.ok());
        QVERIFY(testsupport::run("UPDATE masalar SET durum = 'YAZDIRILIYOR 777' WHERE masa = '5'"));
        sale().ResetSaleScreen();

        // What a program ended at that moment would leave of PİLAV.
        const auto ownLeft = [&] {
            const int stored = rows("SELECT COUNT(*) FROM satislar WHERE urun2 = 'PİLAV'").value(0).value(0).toInt()
                               + rows("SELECT COUNT(*) FROM gelal WHERE urun = 'PİLAV'").value(0).value(0).toInt();
            const int marked =
                rows("SELECT COUNT(*) FROM masalar WHERE urun = 'PİLAV' AND durum LIKE 'YAZDIRILIYOR %'")
                    .value(0).value(0).toInt();
            return stored == 0 ? QStringLiteral("nothing stored")
                   : marked > 0 ? QStringLiteral("stored, marked")
                   : m_paper->jobs.isEmpty() ? QStringLiteral("stored, unmarked")
                                             : QStringLiteral("stored, sent");
        };
        QStringList atQuestion;
        QStringList atTicket;
        testsupport::MessageCatcher messages;
        messages.queueAnswers({QMessageBox::No});
        messages.whileShown = [&](const testsupport::MessageCatcher::Message &) { atQuestion << ownLeft(); };
        m_paper->whilePrinting = [&] { atTicket << ownLeft(); };
        m_paper->jobs.clear();
        // The sales screen, whose delivery frame stores a takeaway order.
        auto *frame = screen().findChild<orders::ui::DeliveryFrame *>(QStringLiteral("paketframe"));
        QVERIFY(frame);
        if (road == "takeaway") {
            QVERIFY(orders::calls::logCall(database, "02125556677", orders::calls::staffOf(database), kFirstSave)
                        .result.ok());
            QString error;
            const auto call = orders::calls::call(database, rows("SELECT MAX(id) FROM telefon").value(0).value(0).toInt(),
                                                  &error);
            QVERIFY2(call, qPrintable(error));
            QVERIFY(orders::delivery::prepareFromCall(sale(), database, orders::OrderKind::Takeaway, *call).ok());
        } else if (road == "loaded table") {
            loadTable(7);
        }
        sale().insertLineAtTop(orderLine("103", "PİLAV", 1, 3000, "MUTFAK 1"));
        sale().RecalculateTotals();
        if (road == "takeaway") {
            QVERIFY(frame->paketkaydet->isEnabled());
            frame->paketkaydet->click();
        } else {
            checkout::PostingOptions options;
            options.userName = QStringLiteral("AYŞE");
            const checkout::PostingAnswer posted = checkout::SalePosting(database).post(sale(), options);
            QVERIFY2(posted.result.ok(), qPrintable(posted.result.message()));
        }
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.lastText().startsWith("MASA 6, MUTFAK 2: "), qPrintable(messages.lastText()));
        QCOMPARE(atQuestion, QStringList{road == "takeaway" ? "nothing stored" : "stored, sent"});
        QCOMPARE(atTicket, QStringList{"stored, marked"});
        QCOMPARE(m_paper->printersUsed(), QStringList{"mutfak1"});
        QVERIFY(m_paper->jobs.first().text.contains("PİLAV"));
        QString error;
        QVERIFY(orders::kitchen::leftSends(database, &error)->isEmpty());
        QCOMPARE(rows("SELECT COUNT(*) FROM masalar WHERE durum LIKE 'YAZDIRILIYOR %'"), (QList<QVariantList>{{0}}));
    }

    // "KAY DET" on a loaded table without "HESAP AL" closes it too; its new
    // kitchen line goes out as a counter order, the loaded ones never again.
    void postingALoadedTableClosesIt()
    {
        checkout::installOrderScreen(std::make_unique<orders::ui::OrderDesk>(sale()));
        openTableSeven();
        sale().ResetSaleScreen();
        loadTable(7);
        setCounter("3000070");
        sale().insertLineAtTop(orderLine("103", "PİLAV", 1, 3000, "MUTFAK 1"));
        sale().RecalculateTotals();
        m_paper->jobs.clear();

        checkout::PostingOptions options;
        options.userName = "AYŞE";
        const checkout::PostingAnswer result = checkout::SalePosting(connection::Db()).post(sale(), options);
        QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno"), (QList<QVariantList>{{1}}));
        QCOMPARE(rows("SELECT COUNT(*) FROM masalar"), (QList<QVariantList>{{0}}));
        QCOMPARE(counter(), QString("3000071"));
        QCOMPARE(m_paper->jobs.size(), 1);
        QVERIFY(m_paper->jobs[0].text.contains("PİLAV"));
        QVERIFY(m_paper->jobs[0].text.contains("Sipariş No: 3000070"));
        QVERIFY(!m_paper->jobs[0].text.contains("KÖFTE"));
    }

    // A sale that holds a stored order (a table billed with "HESAP AL", a
    // delivery order taken for payment, a takeaway order opened again: its
    // KÖFTE × 2 cooked, AYRAN × 2, and PİLAV × 1 added on the screen) goes
    // down each road: a posting key sells it; a return, a stock-only return
    // or a buy-back, a hold, a change of user and a past sale loaded over
    // it are refused with their reason and the sale stays, to be sold
    // after; an ended program loses only what was typed. The quantity of
    // the cooked KÖFTE may be changed before the road, by each road that
    // changes one. Whatever the road, each stored line is billed once and
    // cooked once, each piece added once more, each piece taken back is a
    // removal of it, PİLAV at most once, and no waiting, table,
    // counter-kitchen or held row is left.
    void everyRoadOfAStoredOrder_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("road");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("edit");
        const QString notReturned = checkout::kOrderNotReturned;
        const QString inTheWay = checkout::kOrderOnScreen;
        const QString userStays = userchange::kCannotChangeUser + QLatin1Char('\n') + checkout::kOrderOnScreen;
        const QList<StoredKind> all{StoredKind::Table, StoredKind::Delivery, StoredKind::Takeaway};
        const QList<std::tuple<const char *, Road, QList<StoredKind>, QString, Edit>> roads{
            {"F3", Road::F3, {StoredKind::Table}, {}, Edit::None},
            {"KAY DET", Road::SaveKey, {StoredKind::Delivery}, {}, Edit::None},
            {"F5", Road::PrintKey, {StoredKind::Takeaway}, {}, Edit::None},
            {"PARA ÜSTÜ", Road::ChangeFrame, {StoredKind::Table}, {}, Edit::None},
            {"YAZARKASA", Road::Register, {StoredKind::Delivery}, {}, Edit::None},
            {"TÜMÜ POS", Road::SplitAllCard, {StoredKind::Takeaway}, {}, Edit::None},
            {"CARİ", Road::Account, {StoredKind::Table}, {}, Edit::None},
            {"F9", Road::ReturnByF9, all, notReturned, Edit::None},
            {"İADE tab", Road::ReturnTab, all, notReturned, Edit::None},
            {"GAZETE İADE", Road::StockOnlyReturn, {StoredKind::Delivery}, notReturned, Edit::None},
            {"buy-back", Road::BuyBack, {StoredKind::Takeaway}, notReturned, Edit::None},
            {"BEK LET", Road::Hold, all, inTheWay, Edit::None},
            {"MOD", Road::ChangeUserByMod, {StoredKind::Table}, userStays, Edit::None},
            {"KULLANICI DEĞİŞTİR", Road::ChangeUserByMenu, {StoredKind::Delivery}, userStays, Edit::None},
            {"SATIŞI DÜZENLE over it", Road::PastSaleOverIt, {StoredKind::Takeaway}, inTheWay, Edit::None},
            {"program ended", Road::ProgramEnds, {StoredKind::Table}, {}, Edit::None},
            {"program ended while the ticket printed", Road::EndsWhileSending, {StoredKind::Table, StoredKind::Delivery},
             {}, Edit::None},
            {"SATIŞI DÜZENLE of its receipt", Road::EditItsReceipt, all, {}, Edit::None},
            {"+ on the sent line, GÖNDER, F3", Road::F3, {StoredKind::Table, StoredKind::Takeaway}, {},
             Edit::PlusThenSend},
            {"− on the sent line, GÖNDER, F3", Road::F3, {StoredKind::Table}, {}, Edit::MinusThenSend},
            {"ADET typed higher, F3", Road::F3, {StoredKind::Table, StoredKind::Delivery}, {}, Edit::TypedHigher},
            {"ADET typed lower, KAY DET", Road::SaveKey, {StoredKind::Takeaway}, {}, Edit::TypedLower},
            {"ADET typed higher, CARİ", Road::Account, {StoredKind::Table}, {}, Edit::TypedHigher},
            {"SATIŞI DÜZENLE of its receipt, scanned again", Road::EditItsReceipt, {StoredKind::Table}, {},
             Edit::ScannedAgain}};
        const QStringList kindNames{"table", "delivery", "takeaway"};
        for (const char *engine : {"sqlite", "postgres"}) {
            for (const auto &[name, road, kinds, refusal, edit] : roads) {
                for (const StoredKind kind : kinds)
                    QTest::addRow("%s, %s, %s", engine, name, qPrintable(kindNames[int(kind)]))
                        << QString::fromLatin1(engine) << int(road) << int(kind) << refusal << int(edit);
            }
        }
    }

    void everyRoadOfAStoredOrder()
    {
        QFETCH(QString, engine);
        QFETCH(int, road);
        QFETCH(int, kind);
        QFETCH(QString, refusal);
        QFETCH(int, edit);
        const Road taken = Road(road);
        const Edit edited = Edit(edit);
        const StoredKind stored = StoredKind(kind);
        ServerForRow server;
        if (engine == QLatin1String("postgres"))
            DALVEX_REQUIRE_SERVICE(useServer(server.pg.emplace()), "PostgreSQL (DALVEX_TEST_PGHOST) " + server.pg->error());
        checkout::installOrderScreen(std::make_unique<orders::ui::OrderDesk>(sale()));
        // At the prices of the order's lines, so that a code scanned again
        // would merge into its line.
        for (const auto &[code, name, preparation, price] :
             {std::tuple{"101", "KÖFTE", "MUTFAK 1", 120.0}, std::tuple{"102", "AYRAN", "HAZIR ÜRÜN", 15.0},
              std::tuple{"103", "PİLAV", "MUTFAK 1", 30.0}, std::tuple{"104", "SU", "HAZIR ÜRÜN", 5.0}}) {
            QVERIFY(checkoutfixture::addProduct({.barcode = code, .name = name, .price1 = price, .stock = 100, .stock2 = 100}));
            QVERIFY(testsupport::run("UPDATE urunler SET hazirlanisi = ? WHERE barkod = ?", {preparation, code}));
        }
        QSqlQuery added(connection::Db());
        QVERIFY(db::exec(added, "INSERT INTO musteriler (ad, soyad, toplamborcu, \"limit\") VALUES ('VELİ', 'YILMAZ', 0, 1000)"
                                " RETURNING no"));
        QVERIFY(added.next());
        const int customer = added.value(0).toInt();
        added.finish();
        QVERIFY(checkoutfixture::addUser(QStringLiteral("MEHMET"), QStringLiteral("Personel")));
        QVERIFY(testsupport::run("UPDATE yetki SET gorevi = '05' WHERE ad = 'MEHMET'"));
        signIn(QStringLiteral("AYŞE"), QStringLiteral("Yönetici"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        testsupport::MessageCatcher messages;
        if (taken == Road::PastSaleOverIt) {
            checkout::PostingRequest earlier;
            earlier.lines = {checkoutfixture::saleLine("104", "SU", 1, 500)};
            earlier.totals.lineSum = earlier.totals.net = Money::fromKurus(500);
            earlier.at = QDateTime::currentDateTime();
            QVERIFY(checkout::SalePosting(connection::Db()).write(earlier).result.ok());
        }
        const int call = storeOrder(stored);
        if (edited == Edit::PlusThenSend || edited == Edit::MinusThenSend) {
            reopenStoredOrder(stored, call);
            // The keypad's step, on KÖFTE wherever the engine lists it.
            QVERIFY(checkout::stepQuantity(sale(), {connection::Db(), QStringLiteral("AYŞE")}, rowOfKofte(),
                                           edited == Edit::PlusThenSend ? 1 : -1)
                        .ok());
            storeAgain(stored);
        }
        loadStoredOrder(stored, call);
        if (edited == Edit::TypedHigher || edited == Edit::TypedLower)
            typeQuantityOfKofte(edited == Edit::TypedHigher ? "3" : "1");
        sale().insertLineAtTop(orderLine("103", "PİLAV", 1, 3000, "MUTFAK 1"));
        sale().RecalculateTotals();
        messages.messages.clear();

        const bool posted = takeTheRoad(taken, customer);
        if (!refusal.isEmpty()) {
            QVERIFY(!posted);
            QCOMPARE(messages.lastText(), refusal);
            QCOMPARE(signin::currentUser().CurrentUserName(), QStringLiteral("AYŞE"));
            QCOMPARE(sale().lineCount(), 3);
            QVERIFY(sale().header().order.holdsOrder());
            button("satisturu1", int(checkout::PaymentTab::Cash))->click();
            pressF(Qt::Key_F3);
        } else if (taken == Road::ProgramEnds) {
            QVERIFY(!posted);
            loadStoredOrder(stored, call);
            pressF(Qt::Key_F3);
        } else if (taken == Road::EndsWhileSending) {
            // The start asks about what the send left; the kitchen has not had it.
            QCOMPARE(posted, stored != StoredKind::Table);
            QVERIFY(m_paper->jobs.isEmpty() || !m_paper->jobs.last().text.contains("PİLAV"));
            messages.queueAnswers({QMessageBox::Yes});
            checkout::orderScreen().settleKitchenSends();
            QStringList said;
            for (const auto &message : std::as_const(messages.messages))
                said << message.text;
            QVERIFY2(said.size() == 1, qPrintable(said.join(" | ")));
            const QString asked = messages.lastText();
            const QString order = stored == StoredKind::Table
                                      ? QStringLiteral("MASA 8, MUTFAK 1: ")
                                      : QStringLiteral("Sipariş No %1, MUTFAK 1: ").arg(counter().toLongLong() - 1);
            QVERIFY2(asked.startsWith(order) && asked.contains("PİLAV × 1") && !asked.contains("KÖFTE"),
                     qPrintable(asked));
            if (stored == StoredKind::Table) {
                loadStoredOrder(stored, call);
                pressF(Qt::Key_F3);
            }
        } else {
            QTRY_VERIFY2(sale().isEmpty(), qPrintable(messages.lastText()));
        }
        if (taken == Road::EditItsReceipt) {
            messages.queueAnswers({QMessageBox::Yes});
            satisduzenleme::open(screen());
            QPointer<satisduzenleme> past = testsupport::shownWindow<satisduzenleme>();
            QVERIFY(past);
            past->satissil->click();
            QTRY_VERIFY(!past || !past->isVisible());
            QCOMPARE(sale().lineCount(), 3);
            if (edited == Edit::ScannedAgain) {
                child<QLineEdit>("barkod")->setText("101");
                pressF(Qt::Key_Return);
            }
            pressF(Qt::Key_F3);
        }
        QTRY_VERIFY2(sale().isEmpty(), qPrintable(messages.lastText()));

        const double pilav = taken == Road::ProgramEnds ? 0 : 1;
        // What the edit did to KÖFTE: each piece more is cooked once, each
        // piece less is taken back as a removal of it.
        const double kofteChange = edited == Edit::None                                           ? 0
                                 : edited == Edit::MinusThenSend || edited == Edit::TypedLower ? -1
                                                                                                 : 1;
        const double kofte = 2 + kofteChange;
        const QString ofTheOrder = QStringLiteral(" FROM satislar WHERE barkod2 IN ('101', '102', '103')");
        QCOMPARE(rows("SELECT COUNT(DISTINCT fisno)" + ofTheOrder), (QList<QVariantList>{{1}}));
        QList<QVariantList> billed{{"101", kofte}, {"102", 2.0}};
        if (pilav > 0)
            billed.append({"103", pilav});
        QCOMPARE(rows("SELECT barkod2, SUM(adet)" + ofTheOrder + " GROUP BY barkod2 ORDER BY barkod2"), billed);
        QCOMPARE(rows("SELECT barkod, stok FROM urunler WHERE barkod IN ('101', '102', '103') ORDER BY barkod"),
                 (QList<QVariantList>{{"101", 100 - kofte}, {"102", 98.0}, {"103", 100 - pilav}}));
        // The pieces of a dish on kitchen 1's tickets.
        const auto cooked = [this](const QString &name) {
            double pieces = 0;
            const QRegularExpression line(QRegularExpression::escape(name) + QStringLiteral("  ([0-9,]+)"));
            for (const PaperPrinter::Job &job : std::as_const(m_paper->jobs)) {
                for (auto found = line.globalMatch(job.text); job.printer == QLatin1String("mutfak1") && found.hasNext();)
                    pieces += Quantity::parse(found.next().captured(1)).value_or(Quantity()).toDouble();
            }
            return pieces;
        };
        QCOMPARE(cooked("KÖFTE"), std::max(kofte, 2.0));
        // A sale on the customer's account feeds the kitchen as any sale does.
        QCOMPARE(cooked("PİLAV"), pilav);
        const QList<QVariantList> takenBack =
            kofteChange < 0 ? QList<QVariantList>{{"KÖFTE", 1.0}} : QList<QVariantList>();
        QCOMPARE(rows("SELECT urun2, adet FROM suphelisatislar WHERE odemesi = 'Listeden çıkarma'"), takenBack);
        QCOMPARE(rows("SELECT (SELECT COUNT(*) FROM masalar) + (SELECT COUNT(*) FROM paket)"
                      " + (SELECT COUNT(*) FROM gelal) + (SELECT COUNT(*) FROM bekleyengenel)"),
                 (QList<QVariantList>{{0}}));
        if (stored != StoredKind::Table) {
            const QString state = taken == Road::Account ? orders::calls::kInProgress : orders::calls::kCompleted;
            QCOMPARE(rows("SELECT durumu FROM telefon WHERE id = ?", {call}), (QList<QVariantList>{{state}}));
        }
    }

    // Table MASA 8 holds KÖFTE × 2, whose ticket did not print (it waits
    // for the kitchen), and AYRAN × 1. Tills A and B both have it open. A
    // changes KÖFTE by a road that changes a line, then B sends the table,
    // bills it, moves it or merges it with MASA 10 (SU on it). A's send is
    // refused, A loads the table afresh and its change is made again
    // through the rule against KÖFTE as it now stands (or named as not
    // made), A sends, and whatever table holds the order is billed. On
    // every road each piece of KÖFTE is billed as often as it was cooked,
    // or taken back with a removal row; a removal of lines never cooked is
    // written all the same.
    void aLineIsBilledAsOftenAsItIsCooked_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("road");
        QTest::addColumn<int>("other");
        QTest::addColumn<bool>("mayRemove");
        QTest::addColumn<double>("billed");
        QTest::addColumn<double>("cooked");
        QTest::addColumn<double>("takenBack");
        QTest::addColumn<QString>("told");  // a piece of what A is told after the reload
        struct Case {
            const char *name;
            LineRoad road;
            OtherTill other;
            bool mayRemove;
            DishFigures figures;
            QString told;
        };
        const QString renamed = checkout::kSentLineRenamed;
        const QString noRemoval = checkout::kNoRemovePermission;
        const QString more = QStringLiteral("fazlası yeni satır olarak mutfağa gidecek");
        const QString less = QStringLiteral("eksiği listeden çıkarıldı");
        const QList<Case> cases{
            {"keypad +, B sends", LineRoad::KeypadPlus, OtherTill::Sends, true, {3, 3, 0}, more},
            {"keypad −, B sends", LineRoad::KeypadMinus, OtherTill::Sends, true, {1, 2, 1}, less},
            {"keypad −, B sends, no right to remove", LineRoad::KeypadMinus, OtherTill::Sends, false, {2, 2, 0},
             noRemoval},
            {"ADET up, B sends", LineRoad::EditUp, OtherTill::Sends, true, {5, 5, 0}, more},
            {"ADET down, B sends", LineRoad::EditDown, OtherTill::Sends, true, {1, 2, 1}, less},
            {"ADET down, B sends, no right to remove", LineRoad::EditDown, OtherTill::Sends, false, {2, 2, 0},
             noRemoval},
            {"LİSTEDEN SİL, B sends", LineRoad::Delete, OtherTill::Sends, true, {0, 2, 2},
             QStringLiteral("listeden çıkarıldı")},
            {"variant, B sends", LineRoad::Note, OtherTill::Sends, true, {2, 2, 0}, renamed},
            {"price, B sends", LineRoad::Price, OtherTill::Sends, true, {2, 2, 0}, QStringLiteral("fiyat 120,00 → 100,00")},
            {"keypad +, B bills", LineRoad::KeypadPlus, OtherTill::Posts, true, {2, 2, 0},
             QStringLiteral("Ekran temizlendi")},
            {"ADET down, B bills", LineRoad::EditDown, OtherTill::Posts, true, {2, 2, 0},
             QStringLiteral("(sipariş kapandı)")},
            {"LİSTEDEN SİL, B bills", LineRoad::Delete, OtherTill::Posts, true, {2, 2, 0},
             QStringLiteral("(sipariş kapandı)")},
            {"keypad +, B moves", LineRoad::KeypadPlus, OtherTill::Moves, true, {3, 3, 0},
             QStringLiteral("şimdi MASA 13")},
            {"keypad −, B moves", LineRoad::KeypadMinus, OtherTill::Moves, true, {1, 1, 0}, QStringLiteral("miktar 2 → 1")},
            {"LİSTEDEN SİL, B moves", LineRoad::Delete, OtherTill::Moves, true, {0, 0, 2},
             QStringLiteral("satırı sildiniz")},
            {"variant, B moves", LineRoad::Note, OtherTill::Moves, true, {2, 2, 0}, QStringLiteral("uygulandı")},
            {"ADET up, B merges", LineRoad::EditUp, OtherTill::Merges, true, {5, 5, 0}, QStringLiteral("şimdi MASA 10")},
            {"ADET down, B merges", LineRoad::EditDown, OtherTill::Merges, true, {1, 1, 0}, QStringLiteral("miktar 2 → 1")},
            {"price, B merges", LineRoad::Price, OtherTill::Merges, true, {2, 2, 0}, QStringLiteral("fiyat 120,00 → 100,00")},
        };
        for (const char *engine : {"sqlite", "postgres"}) {
            for (const Case &each : cases)
                QTest::addRow("%s, %s", engine, each.name)
                    << QString::fromLatin1(engine) << int(each.road) << int(each.other) << each.mayRemove
                    << each.figures.billed << each.figures.cooked << each.figures.takenBack << each.told;
        }
    }

    void aLineIsBilledAsOftenAsItIsCooked()
    {
        QFETCH(QString, engine);
        QFETCH(int, road);
        QFETCH(int, other);
        QFETCH(bool, mayRemove);
        QFETCH(double, billed);
        QFETCH(double, cooked);
        QFETCH(double, takenBack);
        QFETCH(QString, told);
        TillPair tills(engine, QStringLiteral("tst_tableorders_roads"));
        DALVEX_REQUIRE_SERVICE(tills.shared.isOpen(), tills.shared.error());
        // The tills' kitchen port goes before their connections.
        const auto portGoes = qScopeGuard([] { checkout::installOrderScreen(std::make_unique<checkout::OrderScreenPort>()); });
        QSqlDatabase tillA = tills.tillA();
        QSqlDatabase tillB = tills.tillB();
        checkout::SaleSession &saleA = tills.saleA;
        checkout::SaleSession &saleB = tills.saleB;
        QVERIFY(checkoutfixture::addProduct({.barcode = "101", .name = "KÖFTE", .price1 = 120, .stock = 50}, tillA));
        QVERIFY(testsupport::run("UPDATE urunler SET hazirlanisi = 'MUTFAK 1' WHERE barkod = '101'", {}, tillA));
        const auto post = [](checkout::SaleSession &sale, QSqlDatabase database) {
            checkout::installOrderScreen(std::make_unique<TillKitchen>(database));
            checkout::SaleHeader header = sale.header();
            header.order.TableLoaded = true;
            sale.setHeader(header);
            checkout::PostingOptions options;
            options.userName = QStringLiteral("KASA");
            return checkout::SalePosting(database).post(sale, options).result;
        };
        actAs(QStringLiteral("AYŞE"), {6, 7});
        m_paper->refusing = {"mutfak1"};
        QVERIFY(loadOn(saleA, tillA, 7));
        saleA.appendLine(orderLine("101", "KÖFTE", 2, 12000, "MUTFAK 1"));
        saleA.appendLine(orderLine("102", "AYRAN", 1, 1500, "HAZIR ÜRÜN"));
        saleA.RecalculateTotals();
        QVERIFY(sendOn(saleA, tillA).save.result.ok());
        QVERIFY(loadOn(saleB, tillB, 9));
        saleB.appendLine(orderLine("104", "SU", 1, 500, "HAZIR ÜRÜN"));
        saleB.RecalculateTotals();
        QVERIFY(sendOn(saleB, tillB).save.result.ok());
        m_paper->refusing.clear();
        m_paper->jobs.clear();

        QVERIFY(loadOn(saleA, tillA, 7) && loadOn(saleB, tillB, 7));
        actAs(QStringLiteral("AYŞE"), mayRemove ? QList<int>{6, 7} : QList<int>{7});
        const core::Result changed = takeLineRoad(saleA, {tillA, QStringLiteral("AYŞE")}, LineRoad(road));
        QCOMPARE(changed.ok(), mayRemove || LineRoad(road) != LineRoad::Delete);
        switch (OtherTill(other)) {
        case OtherTill::Sends:
            QVERIFY(sendOn(saleB, tillB).result().ok());
            break;
        case OtherTill::Posts: {
            const core::Result billedByB = post(saleB, tillB);
            QVERIFY2(billedByB.ok(), qPrintable(billedByB.message()));
            break;
        }
        case OtherTill::Moves:
            QVERIFY(tablemap::moveTable(tillB, 7, 12).ok());
            break;
        case OtherTill::Merges:
            QVERIFY(tablemap::mergeTables(tillB, 7, 9).ok());
            break;
        }

        QVERIFY(sendOn(saleA, tillA).save.changedElsewhere);
        QString message;
        const std::optional<orders::Reloaded> reloaded = reloadOn(saleA, tillA, &message);
        QVERIFY2(reloaded, qPrintable(message));
        QVERIFY2(message.contains(told), qPrintable(message));
        if (reloaded->cleared) {
            QVERIFY(saleA.isEmpty() && !saleA.header().order.holdsOrder());
        } else {
            const orders::SendAnswer sent = sendOn(saleA, tillA);
            QVERIFY2(sent.result().ok(), qPrintable(sent.result().message()));
        }
        for (const QVariantList &open : rows("SELECT DISTINCT masa FROM masalar", {}, tillA)) {
            QVERIFY(loadOn(saleA, tillA, open.first().toInt()));
            const core::Result billedByA = post(saleA, tillA);
            QVERIFY2(billedByA.ok(), qPrintable(billedByA.message()));
        }

        QCOMPARE(rows("SELECT COUNT(*) FROM masalar", {}, tillA), (QList<QVariantList>{{0}}));
        QCOMPARE(figuresOf(tillA, QStringLiteral("101"), QStringLiteral("KÖFTE"), m_paper->jobs),
                 (DishFigures{billed, cooked, takenBack}));
        QCOMPARE(figuresOf(tillA, QStringLiteral("102"), QStringLiteral("AYRAN"), m_paper->jobs),
                 (DishFigures{1, 0, 0}));
    }

    // A negative quantity of a dish the table has had, entered by every
    // road that enters a product (typed into BARKOD with "-1" in ADET, the
    // product picker, a quick-sale key), takes it back as every lowering of
    // it does: with the right to remove lines a piece less is billed and
    // the removal row goes with the send; without it, nothing changes. No
    // ticket is printed for it.
    void aNegativeQuantityTakesBackWhatWasServed_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("mayRemove");
        for (const char *engine : {"sqlite", "postgres"}) {
            for (const char *road : {"scan", "picker", "quick key"}) {
                QTest::addRow("%s, %s", engine, road) << QString::fromLatin1(engine) << road << true;
                QTest::addRow("%s, %s, no right to remove", engine, road) << QString::fromLatin1(engine) << road << false;
            }
        }
    }

    void aNegativeQuantityTakesBackWhatWasServed()
    {
        QFETCH(QString, engine);
        QFETCH(QString, road);
        QFETCH(bool, mayRemove);
        ServerForRow server;
        if (engine == QLatin1String("postgres"))
            DALVEX_REQUIRE_SERVICE(useServer(server.pg.emplace()), "PostgreSQL (DALVEX_TEST_PGHOST) " + server.pg->error());
        checkout::installOrderScreen(std::make_unique<orders::ui::OrderDesk>(sale()));
        QVERIFY(addKitchenDish());
        QSqlDatabase database = connection::Db();
        QVERIFY(products::quickkeys::writeKey(database, 0, 1, {"101", "KÖFTE", "boş", false}));
        signIn(QStringLiteral("AYŞE"), QStringLiteral("Yönetici"),
               mayRemove ? QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} : QList<int>{1, 2, 3, 4, 5, 7, 8, 9, 10});
        testsupport::MessageCatcher messages;
        openTableSeven();
        sale().ResetSaleScreen();
        loadTable(7);
        const QList<PaperPrinter::Job> served = m_paper->jobs;

        child<QLineEdit>("adet")->setText(QStringLiteral("-1"));
        if (road == "scan") {
            child<QLineEdit>("barkod")->setText(QStringLiteral("101"));
            pressF(Qt::Key_Return);
        } else if (road == "picker") {
            products::ProductRow picked;
            picked.barkod = QStringLiteral("101");
            products::handOverPick(products::pickmode::Sale, picked);
            QTRY_VERIFY(child<QLineEdit>("adet")->text().isEmpty() || !messages.messages.isEmpty());
        } else {
            emit screen().findChild<checkout::ui::QuickKeyPages *>()->keyPressed(0, 1);
        }
        QCOMPARE(sale().lineCount(), 2);
        const int kofte = lineOf(sale(), QStringLiteral("101"));
        QCOMPARE(sale().line(kofte).quantity, Quantity::units(mayRemove ? 1 : 2));
        QVERIFY(sale().line(kofte).sent());
        if (!mayRemove)
            QCOMPARE(messages.lastText(), checkout::kNoRemovePermission);
        button("masakaydet")->click();
        QTRY_VERIFY(sale().isEmpty());
        loadTable(7);
        button("masahesapal")->click();
        pressF(Qt::Key_F3);
        QTRY_VERIFY2(sale().isEmpty(), qPrintable(messages.lastText()));
        QCOMPARE(m_paper->jobs.size(), served.size());
        QCOMPARE(figuresOf(database, QStringLiteral("101"), QStringLiteral("KÖFTE"), m_paper->jobs),
                 (DishFigures{mayRemove ? 1.0 : 2.0, 2, mayRemove ? 1.0 : 0.0}));
    }

    // A past sale of a table taken back to be edited holds what the kitchen
    // served: "BEK LET" refuses it, saying why, and no recall could cook it
    // again; posted again, it is billed once and cooked once.
    void aPastSaleIsNotHeld_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }

    void aPastSaleIsNotHeld()
    {
        QFETCH(QString, engine);
        ServerForRow server;
        if (engine == QLatin1String("postgres"))
            DALVEX_REQUIRE_SERVICE(useServer(server.pg.emplace()), "PostgreSQL (DALVEX_TEST_PGHOST) " + server.pg->error());
        checkout::installOrderScreen(std::make_unique<orders::ui::OrderDesk>(sale()));
        QVERIFY(addKitchenDish());
        signIn(QStringLiteral("AYŞE"), QStringLiteral("Yönetici"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        testsupport::MessageCatcher messages;
        openTableSeven();
        sale().ResetSaleScreen();
        loadTable(7);
        button("masahesapal")->click();
        pressF(Qt::Key_F3);
        QTRY_VERIFY(sale().isEmpty());

        messages.queueAnswers({QMessageBox::Yes});
        satisduzenleme::open(screen());
        QPointer<satisduzenleme> past = testsupport::shownWindow<satisduzenleme>();
        QVERIFY(past);
        past->satissil->click();
        QTRY_VERIFY(!past || !past->isVisible());
        QCOMPARE(sale().lineCount(), 2);
        button("beklet")->click();
        QCOMPARE(messages.lastText(), orders::held::kServedNotHeld);
        QCOMPARE(sale().lineCount(), 2);
        QSqlDatabase database = connection::Db();
        QVERIFY(orders::held::hold(database, sale().lines(), sale().totals(), "AYŞE", kSecondSave).wasRefused());
        QCOMPARE(rows("SELECT COUNT(*) FROM bekleyengenel"), (QList<QVariantList>{{0}}));
        pressF(Qt::Key_F3);
        QTRY_VERIFY(sale().isEmpty());
        QCOMPARE(figuresOf(connection::Db(), QStringLiteral("101"), QStringLiteral("KÖFTE"), m_paper->jobs),
                 (DishFigures{2, 2, 0}));
    }

    // The removal row of a lowering cannot be written: the lowering is not
    // made either. On a table the row goes with the send, which fails with
    // nothing stored and nothing printed, and stores both once the row can
    // be written; on a sale that holds no order the change is refused at
    // once with the reason, the line as it was.
    void aRemovalRowThatCannotBeWritten_data() { aPastSaleIsNotHeld_data(); }

    void aRemovalRowThatCannotBeWritten()
    {
        QFETCH(QString, engine);
        TillPair tills(engine, QStringLiteral("tst_tableorders_audit"));
        DALVEX_REQUIRE_SERVICE(tills.shared.isOpen(), tills.shared.error());
        QSqlDatabase database = tills.tillA();
        const bool server = tills.shared.isServer();
        QSqlQuery ddl(database);
        const QStringList fault =
            server ? QStringList{"CREATE OR REPLACE FUNCTION fault() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                                 " RAISE EXCEPTION 'injected'; END $$",
                                 "CREATE TRIGGER fault BEFORE INSERT ON suphelisatislar FOR EACH ROW"
                                 " EXECUTE FUNCTION fault()"}
                   : QStringList{"CREATE TRIGGER fault BEFORE INSERT ON suphelisatislar"
                                 " BEGIN SELECT RAISE(ABORT, 'injected'); END"};
        for (const QString &statement : fault)
            QVERIFY2(ddl.exec(statement), qPrintable(ddl.lastError().text()));
        actAs(QStringLiteral("AYŞE"), {6, 7});
        const checkout::Editor editor{database, QStringLiteral("AYŞE")};
        checkout::SaleSession &sale = tills.saleA;
        QVERIFY(loadOn(sale, database, 7));
        sale.appendLine(orderLine("101", "KÖFTE", 2, 12000, "MUTFAK 1"));
        sale.RecalculateTotals();
        QVERIFY(sendOn(sale, database).result().ok());
        m_paper->jobs.clear();

        QVERIFY(loadOn(sale, database, 7));
        QVERIFY(checkout::stepQuantity(sale, editor, 0, -1).ok());
        const orders::SendAnswer failed = sendOn(sale, database);
        QVERIFY(failed.save.result.hasFailed());
        QCOMPARE(failed.result().message(), orders::kSaveFailed);
        QCOMPARE(productsOn(database, "7"), (QList<QVariantList>{{"KÖFTE", 2.0}}));
        QVERIFY(m_paper->jobs.isEmpty());
        QVERIFY(ddl.exec("DROP TRIGGER fault" + QString(server ? " ON suphelisatislar" : "")));
        QVERIFY(sendOn(sale, database).result().ok());
        QCOMPARE(productsOn(database, "7"), (QList<QVariantList>{{"KÖFTE", 1.0}}));
        QCOMPARE(rows("SELECT odemesi, urun2, adet FROM suphelisatislar", {}, database),
                 (QList<QVariantList>{{checkout::audit::kLineRemoved, "KÖFTE", 1.0}}));

        // A past sale's lines, served: every road that lowers or removes one.
        for (const QString &statement : fault)
            QVERIFY2(ddl.exec(statement), qPrintable(ddl.lastError().text()));
        checkout::SaleSession past;
        checkout::saleedit::loadIntoSale(past, database, {orderLine("101", "KÖFTE", 2, 12000, "MUTFAK 1")}, 1);
        const std::function<core::Result()> roads[] = {
            [&] { return checkout::stepQuantity(past, editor, 0, -1); },
            [&] { return checkout::applyLineEdit(past, editor, 0, QStringLiteral("1"), QStringLiteral("120")); },
            [&] { return checkout::removeLine(past, editor, 0); },
            [&] {
                const checkout::Entry entry = checkout::enterCode(past, database, QStringLiteral("101"),
                                                                  Quantity::units(-1), {.userName = "AYŞE"});
                return entry.outcome == checkout::EntryOutcome::Refused ? core::Result::failedAs(entry.refusal)
                                                                        : core::Result::done();
            }};
        for (const auto &lower : roads) {
            const core::Result refused = lower();
            QVERIFY(refused.hasFailed());
            QCOMPARE(refused.message(), checkout::kAuditNotWritten);
            QCOMPARE(past.lineCount(), 1);
            QCOMPARE(past.line(0).quantity, Quantity::units(2));
        }
        QCOMPARE(rows("SELECT COUNT(*) FROM suphelisatislar", {}, database), (QList<QVariantList>{{1}}));
    }

    // Every cancel drops the lines on it, and each the kitchen has had is a
    // removal of what was served: "MASA İPTAL", "SATIŞ İPTAL" of a receipt
    // taken back to be edited, a takeaway or delivery order's "İPTAL".
    // Without the right to remove lines the cancel is refused and nothing
    // changes; with it the removal rows go with the cancel (under the
    // receipt taken back), so each dish is billed as often as it is cooked.
    void aCancelTakesBackWhatWasServed_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("mayRemove");
        for (const char *engine : {"sqlite", "postgres"}) {
            for (const char *road : {"MASA İPTAL", "SATIŞ İPTAL of an edited receipt", "GEL AL İPTAL", "PAKET İPTAL"}) {
                QTest::addRow("%s, %s", engine, road) << QString::fromLatin1(engine) << QString::fromUtf8(road) << true;
                QTest::addRow("%s, %s, no right to remove", engine, road)
                    << QString::fromLatin1(engine) << QString::fromUtf8(road) << false;
            }
        }
    }

    void aCancelTakesBackWhatWasServed()
    {
        QFETCH(QString, engine);
        QFETCH(QString, road);
        QFETCH(bool, mayRemove);
        ServerForRow server;
        if (engine == QLatin1String("postgres"))
            DALVEX_REQUIRE_SERVICE(useServer(server.pg.emplace()), "PostgreSQL (DALVEX_TEST_PGHOST) " + server.pg->error());
        checkout::installOrderScreen(std::make_unique<orders::ui::OrderDesk>(sale()));
        QVERIFY(addKitchenDish());
        signIn(QStringLiteral("AYŞE"), QStringLiteral("Yönetici"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        testsupport::MessageCatcher messages;
        const bool edited = road.startsWith(QLatin1String("SATIŞ"));
        const StoredKind kind = road.startsWith(QLatin1String("GEL AL")) ? StoredKind::Takeaway
                              : road.startsWith(QLatin1String("PAKET"))  ? StoredKind::Delivery
                                                                         : StoredKind::Table;
        const QString order = QString::number(storeOrder(kind));
        const QString stored = kind == StoredKind::Table    ? QStringLiteral("masalar")
                             : kind == StoredKind::Delivery ? QStringLiteral("paket")
                                                            : QStringLiteral("gelal");
        QSqlDatabase database = connection::Db();
        int receipt = 0;
        if (edited) {
            loadTable(7);
            button("masahesapal")->click();
            pressF(Qt::Key_F3);
            QTRY_VERIFY(sale().isEmpty());
            receipt = rows("SELECT MAX(fisno) FROM fisno").value(0).value(0).toInt();
            messages.queueAnswers({QMessageBox::Yes});
            satisduzenleme::open(screen());
            QPointer<satisduzenleme> past = testsupport::shownWindow<satisduzenleme>();
            QVERIFY(past);
            past->satissil->click();
            QTRY_VERIFY(!past || !past->isVisible());
            QCOMPARE(sale().lineCount(), 2);
        }
        const QList<QVariantList> storedBefore = rows("SELECT COUNT(*) FROM " + stored);
        signIn(QStringLiteral("KASİYER"), QStringLiteral("Personel"),
               mayRemove ? QList<int>{5, 6, 10} : QList<int>{5, 10});
        core::Result cancelled = core::Result::done();
        if (edited) {
            messages.queueAnswers({QMessageBox::Yes});
            button("satisiptal")->click();
            cancelled = messages.lastText() == checkout::kNoRemovePermission
                            ? core::Result::refused(checkout::kNoRemovePermission)
                            : core::Result::done();
        } else if (kind == StoredKind::Table) {
            loadTable(7);
            button("masakapat")->click();
            cancelled = sale().isEmpty() ? core::Result::done() : core::Result::refused(messages.lastText());
        } else {
            QString error;
            QString version;
            const auto lines = orders::delivery::linesOf(database, orderKindOf(kind), order, &error, &version);
            QVERIFY2(lines && lines->size() == 2, qPrintable(error));
            cancelled = orders::delivery::cancelOrder(database, orderKindOf(kind), order, *lines, version,
                                                      QStringLiteral("KASİYER"))
                            .result;
        }
        if (!mayRemove) {
            QVERIFY(cancelled.wasRefused());
            QCOMPARE(cancelled.message(), checkout::kNoRemovePermission);
            QCOMPARE(rows("SELECT COUNT(*) FROM suphelisatislar WHERE odemesi <> ?", {checkout::saleedit::kAuditReason}),
                     (QList<QVariantList>{{0}}));
            QCOMPARE(rows("SELECT COUNT(*) FROM " + stored), storedBefore);
            if (edited)
                QCOMPARE(sale().lineCount(), 2);
            return;
        }
        QVERIFY2(cancelled.ok(), qPrintable(cancelled.message()));
        QVERIFY(sale().isEmpty());
        QCOMPARE(rows("SELECT COUNT(*) FROM " + stored), (QList<QVariantList>{{0}}));
        QCOMPARE(figuresOf(database, QStringLiteral("101"), QStringLiteral("KÖFTE"), m_paper->jobs),
                 (DishFigures{0, 2, 2}));
        QCOMPARE(rows("SELECT urun2, adet, satisiyapan FROM suphelisatislar WHERE odemesi = ? ORDER BY urun2",
                      {checkout::audit::kLineRemoved}),
                 (QList<QVariantList>{{"AYRAN", 2.0, "KASİYER"}, {"KÖFTE", 2.0, "KASİYER"}}));
        if (edited) {
            for (const QVariantList &row : rows("SELECT fisno FROM suphelisatislar WHERE odemesi IN (?, ?)",
                                                {checkout::audit::kLineRemoved, checkout::audit::kSaleCancelled}))
                QCOMPARE(row.value(0).toInt(), receipt);
        }
    }

    // A waiting order another till changed since this one read it is not
    // cancelled: the cashier cancels only what was read.
    void aChangedOrderIsNotCancelled_data() { aPastSaleIsNotHeld_data(); }

    void aChangedOrderIsNotCancelled()
    {
        QFETCH(QString, engine);
        TillPair tills(engine, QStringLiteral("tst_tableorders_cancel"));
        DALVEX_REQUIRE_SERVICE(tills.shared.isOpen(), tills.shared.error());
        QSqlDatabase tillA = tills.tillA();
        QSqlDatabase tillB = tills.tillB();
        actAs(QStringLiteral("AYŞE"), {6, 7});
        orders::delivery::Save save;
        save.kind = orders::OrderKind::Takeaway;
        save.sale.lines = {orderLine("101", "KÖFTE", 2, 12000, "MUTFAK 1")};
        save.sale.order.SaleKind = checkout::kTakeawaySaleKind;
        save.sale.order.ActiveOrder = QStringLiteral("55");
        save.sale.at = kFirstSave;
        QVERIFY(orders::delivery::saveOrder(tillA, save).result.ok());
        QString error;
        QString version;
        const auto lines = orders::delivery::linesOf(tillA, orders::OrderKind::Takeaway, "55", &error, &version);
        QVERIFY2(lines, qPrintable(error));
        QVERIFY(testsupport::run("UPDATE gelal SET miktar = 3 WHERE masa = '55'", {}, tillB));
        const orders::SaveAnswer refused =
            orders::delivery::cancelOrder(tillA, orders::OrderKind::Takeaway, "55", *lines, version, "AYŞE");
        QVERIFY(refused.result.wasRefused());
        QVERIFY(refused.changedElsewhere);
        QCOMPARE(rows("SELECT miktar FROM gelal", {}, tillA), (QList<QVariantList>{{3.0}}));
        QCOMPARE(rows("SELECT COUNT(*) FROM suphelisatislar", {}, tillA), (QList<QVariantList>{{0}}));
        QVERIFY(testsupport::run("DELETE FROM gelal", {}, tillB));
        const orders::SaveAnswer gone =
            orders::delivery::cancelOrder(tillA, orders::OrderKind::Takeaway, "55", *lines, version, "AYŞE");
        QCOMPARE(gone.result.message(), orders::delivery::kCancelledGone);
    }

    // Goods typed and taken back never reach a kitchen: a cash or card
    // return of a kitchen dish posts its return and prints no ticket; a
    // line a "-1" entry brings to nothing leaves the table unsent.
    void nothingTakenBackIsCooked_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("road");
        for (const char *engine : {"sqlite", "postgres"}) {
            for (const char *road : {"cash return", "card return", "-1 to nothing"})
                QTest::addRow("%s, %s", engine, road) << QString::fromLatin1(engine) << QString::fromLatin1(road);
        }
    }

    void nothingTakenBackIsCooked()
    {
        QFETCH(QString, engine);
        QFETCH(QString, road);
        ServerForRow server;
        if (engine == QLatin1String("postgres"))
            DALVEX_REQUIRE_SERVICE(useServer(server.pg.emplace()), "PostgreSQL (DALVEX_TEST_PGHOST) " + server.pg->error());
        checkout::installOrderScreen(std::make_unique<orders::ui::OrderDesk>(sale()));
        QVERIFY(addKitchenDish());
        QVERIFY(checkoutfixture::addProduct({.barcode = "102", .name = "AYRAN", .price1 = 15, .stock = 100}));
        signIn(QStringLiteral("AYŞE"), QStringLiteral("Yönetici"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        testsupport::MessageCatcher messages;
        const auto scan = [this](const QString &code, const QString &quantity = {}) {
            child<QLineEdit>("adet")->setText(quantity);
            child<QLineEdit>("barkod")->setText(code);
            pressF(Qt::Key_Return);
        };
        if (road.endsWith(QLatin1String("return"))) {
            button("satisturu1", int(checkout::PaymentTab::Return))->click();
            child<QComboBox>("iadeturu")->setCurrentIndex(
                int(road.startsWith(QLatin1String("cash")) ? checkout::ReturnMethod::CashRefund
                                                           : checkout::ReturnMethod::CardRefund));
            scan(QStringLiteral("101"));
            button("kaydet")->click();
            QTRY_VERIFY2(sale().isEmpty(), qPrintable(messages.lastText()));
            QCOMPARE(rows("SELECT barkod2, adet, odemesi FROM satislar"), (QList<QVariantList>{{"101", 1.0, "İADE"}}));
        } else {
            loadTable(7);
            scan(QStringLiteral("101"));
            scan(QStringLiteral("102"));
            scan(QStringLiteral("101"), QStringLiteral("-1"));
            QCOMPARE(sale().lineCount(), 1);
            button("masakaydet")->click();
            QTRY_VERIFY(sale().isEmpty());
            QCOMPARE(productsOn(connection::Db(), "7"), (QList<QVariantList>{{"AYRAN", 1.0}}));
        }
        for (const PaperPrinter::Job &job : std::as_const(m_paper->jobs))
            QVERIFY2(!job.printer.startsWith(QLatin1String("mutfak")), qPrintable(job.text));
    }

    // Kitchen marks in their words: a send cut off after two kitchens'
    // tickets is asked about kitchen by kitchen, so that a "HAYIR" for the
    // one that printed never counts the other as cooked; a ticket the print
    // server took and did not confirm is asked about in those words.
    void leftSendsAreAskedKitchenByKitchen()
    {
        QSqlDatabase database = connection::Db();
        loadTable(5);
        sale().appendLine(orderLine("301", "LAHMACUN", 2, 5000, "MUTFAK 2"));
        sale().appendLine(orderLine("303", "ŞİŞ", 1, 9000, "MUTFAK 1"));
        sale().RecalculateTotals();
        struct ProgramEnded {};
        // The program ends after kitchen 1's ticket, before kitchen 2's.
        m_paper->whilePrinting = [this] { m_paper->whilePrinting = [] { throw ProgramEnded(); }; };
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, send(kFirstSave));
        m_paper->whilePrinting = nullptr;
        QCOMPARE(m_paper->printersUsed(), QStringList{"mutfak1"});
        QString error;
        std::optional<QList<orders::kitchen::LeftSend>> left = orders::kitchen::leftSends(database, &error);
        QVERIFY2(left && left->size() == 2, qPrintable(error));
        QCOMPARE(left->at(0).kitchen, 1);
        QCOMPARE(left->at(1).kitchen, 2);
        const QString asked = orders::kitchen::leftSendQuestion(left->at(1));
        QVERIFY2(asked.startsWith("MASA 6, MUTFAK 2: mutfak fişi yazdırılırken gönderim yarıda kaldı (program kapandı")
                     && asked.contains("LAHMACUN × 2") && !asked.contains("ŞİŞ"),
                 qPrintable(asked));
        QVERIFY(orders::kitchen::markReached(database, left->at(0)).ok());
        QVERIFY(orders::kitchen::sendAgain(database, left->at(1)).result.ok());
        QCOMPARE(m_paper->printersUsed(), (QStringList{"mutfak1", "mutfak2"}));
        QCOMPARE(stateRows("5"), (QList<QVariantList>{{"LAHMACUN", "HAZIRLANDI", "MUTFAK 2", "19:05:00", "ALİ"},
                                                      {"ŞİŞ", "HAZIRLANDI", "MUTFAK 1", "19:05:00", "ALİ"}}));

        // Unconfirmed by the print server: the words say so.
        orders::kitchen::LeftSend unconfirmed = left->at(1);
        unconfirmed.mark = unconfirmed.mark.asUnconfirmed();
        const QString unconfirmedAsked = orders::kitchen::leftSendQuestion(unconfirmed);
        QVERIFY2(unconfirmedAsked.contains("yazıcı sunucusu mutfak fişini aldı ama yazdırıldığını onaylamadı")
                     && !unconfirmedAsked.contains("program kapandı"),
                 qPrintable(unconfirmedAsked));
    }

    // Names from section MASA, stored in Turkish capitals.
    void tableAndRegionNames()
    {
        QVERIFY(tablemap::tableName(0).isEmpty());
        QVERIFY(tablemap::regionName(4).isEmpty());
        tablemap::renameTable(48, "bahçe ılık i");
        tablemap::renameRegion(1, "salon");
        QCOMPARE(tablemap::tableName(48), QString("BAHÇE ILIK İ"));
        QCOMPARE(tablemap::regionName(1), QString("SALON"));
        // A table without a name is known by its number, the box index + 1.
        QCOMPARE(tablemap::tableLabel(0), QString("MASA 1"));
        QCOMPARE(tablemap::tableLabel(244), QString("MASA 245"));
        QCOMPARE(tablemap::tableLabel(48), QString("BAHÇE ILIK İ"));
        // A region without a name keeps the caption it was drawn with.
        QCOMPARE(QStringList({tablemap::regionLabel(0), tablemap::regionLabel(1), tablemap::regionLabel(4)}),
                 QStringList({"BAHÇE", "SALON", "KAT 3"}));
        QCOMPARE(ayarmodul::ReadSetting("MASA", "masa(48).ad", ayarmodul::SettingsFile()), QString("BAHÇE ILIK İ"));
        QCOMPARE(ayarmodul::ReadSetting("MASA", "bolge(1).ad", ayarmodul::SettingsFile()), QString("SALON"));
    }

    // The posting after "HESAP AL" removes the table's rows with the receipt,
    // and sends nothing to a kitchen.
    void postingClosesTheBilledTable()
    {
        openTableSeven();
        QSqlDatabase database = connection::Db();
        QVERIFY(db::appendRow(database, "masalar", {{"masa", "8"}, {"urun", "ÇAY"}}));
        sale().ResetSaleScreen();
        loadTable(7);
        checkout::SaleHeader header = sale().header();
        header.customerName = checkout::kWalkInCustomerName;
        header.order.TableLoaded = true;
        sale().setHeader(header);
        m_paper->jobs.clear();

        checkout::PostingOptions options;
        options.userName = "AYŞE";
        const checkout::PostingAnswer result = checkout::SalePosting(database).post(sale(), options);
        QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
        QCOMPARE(rows("SELECT masa FROM masalar"), (QList<QVariantList>{{"8"}}));
        QCOMPARE(rows("SELECT toplam, musteriadi FROM fisno"), (QList<QVariantList>{{270.0, "PEŞİN MÜŞTERİ"}}));
        QCOMPARE(rows("SELECT DISTINCT satisturu FROM satislar"), (QList<QVariantList>{{"MASA"}}));
        QVERIFY(orders().kitchen.isEmpty());
        QVERIFY(sale().isEmpty());
        QVERIFY(sale().header().order.ActiveTable.isEmpty());
    }

    // A counter sale with a kitchen line: after the posting the kitchen gets
    // its ticket under a counter order number, whose rows go with the send:
    // none stays behind in masalar.
    void postingSendsACounterOrderToTheKitchen()
    {
        checkout::installOrderScreen(std::make_unique<orders::ui::OrderDesk>(sale()));
        setCounter("3000050");
        sale().insertLineAtTop(orderLine("101", "KÖFTE", 1, 12000, "MUTFAK 1"));
        sale().insertLineAtTop(orderLine("102", "AYRAN", 1, 1500, "HAZIR ÜRÜN"));
        sale().RecalculateTotals();
        QSqlDatabase database = connection::Db();
        checkout::PostingOptions options;
        options.userName = "AYŞE";
        const checkout::PostingAnswer result = checkout::SalePosting(database).post(sale(), options);
        QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
        QCOMPARE(rows("SELECT COUNT(*) FROM masalar"), (QList<QVariantList>{{0}}));
        QCOMPARE(counter(), QString("3000051"));
        QCOMPARE(m_paper->jobs.size(), 1);
        QVERIFY(m_paper->jobs[0].text.contains("Sipariş No: 3000050"));
        QVERIFY(sale().isEmpty());
    }

    // A counter order's ticket that does not print has no rows to wait in:
    // the cashier is told to tell the kitchen by hand.
    void aCounterTicketThatFailsIsTold()
    {
        m_paper->refusing = {"mutfak1"};
        setCounter("3000060");
        sale().insertLineAtTop(orderLine("101", "KÖFTE", 1, 12000, "MUTFAK 1"));
        sale().RecalculateTotals();
        QSqlDatabase database = connection::Db();
        const orders::SendAnswer sent = orders::sendOrder(database, orders::orderSaveOf(sale(), kFirstSave));
        QVERIFY(sent.save.result.ok() && sent.result().hasFailed());
        const QString message = sent.result().message();
        QVERIFY2(message.startsWith("MUTFAK 1 siparişi yazdırılamadı (mutfak1)")
                     && message.contains("tezgâh siparişiydi ve yeniden gönderilemez: siparişi mutfağa elden bildirin"),
                 qPrintable(message));
        QCOMPARE(rows("SELECT COUNT(*) FROM masalar"), (QList<QVariantList>{{0}}));
    }

    // The bill: the table's lines at their own VAT, the table number one
    // higher on paper, every line marked billed.
    void tableBill()
    {
        openTableSeven();
        QSqlDatabase database = connection::Db();
        QVERIFY(db::appendRow(database, "masalar", {{"masa", "7"}, {"urun", "NOT"}, {"toplam", 5.0}}));
        printing::PrintDatabase print;
        QString error;
        QVERIFY2(orders::prints::fillTableBill(database, print.database(), 7, "BAHÇE 8", "ÇİĞDEM LOKANTA",
                                               QTime(21, 15, 3), &error),
                 qPrintable(error));
        QCOMPARE(rows("SELECT barkod, urun, adet, birim, satis, toplam, kdv FROM zgecicifisbas ORDER BY no", {}, print.database()),
                 (QList<QVariantList>{{"102", "AYRAN", "2", "", "15,00", "30,00", "10"},
                                      {"101", "KÖFTE", "2", "", "120,00", "240,00", "10"}}));
        QCOMPARE(rows("SELECT fisalti9, tutar, geneltoplam, saat, sonborcu, eskiborcu, cariadi, mesaj, fisalti1, fisno,"
                      " fisalti2, fisalti3, teslim, hizmetbarkodu, fisalti4 FROM zgecicifisbilgileri",
                      {}, print.database()),
                 (QList<QVariantList>{{"ÇİĞDEM LOKANTA", "270,00", "270,00", "21:15:03", "0", "0", "MASA 8", "ALİ", "ALİ",
                                       "41", ".", ".", "BAHÇE 8", " ", "8"}}));
        QCOMPARE(rows("SELECT DISTINCT hesapfisi FROM masalar"), (QList<QVariantList>{{1}}));

        report::Report bill;
        QVERIFY(bill.loadFromFile(orders::prints::kTableBill));
        bill.setDatabase(print.database());
        QVERIFY2(bill.prepare(), qPrintable(bill.errorString()));
        for (const char *expected : {"ADİSYON", "MASA 8", "Masa No: 8", "KÖFTE  2  120,00  240,00", "TOPLAM  270,00 TL"})
            QVERIFY2(bill.text().contains(expected), qPrintable(bill.text()));
        QVERIFY2(!bill.text().contains("MASA 7") && !bill.text().contains("Dakika"), qPrintable(bill.text()));

        // A free table has no bill.
        error.clear();
        QVERIFY(!orders::prints::fillTableBill(database, print.database(), 11, "", "", QTime(21, 0), &error));
        QVERIFY(error.isEmpty());
    }

    void orderTicket_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::newRow("delivery") << int(orders::prints::OrderKind::Delivery) << "paket";
        QTest::newRow("takeaway") << int(orders::prints::OrderKind::Takeaway) << "gelal";
    }

    void orderTicket()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QSqlDatabase database = connection::Db();
        QVERIFY(db::appendRow(database, table, {{"masa", "15"}, {"barkod", "1"}, {"urun", "PİDE"}, {"miktar", 2.0},
                                                {"fiyat", 0.5}, {"toplam", 1.0}, {"kdv", "1"}, {"garson", "KURYE"},
                                                {"fisno", "88"}}));
        QVERIFY(db::appendRow(database, table, {{"masa", "15"}, {"urun", "YAZI"}, {"toplam", 9.0}}));
        printing::PrintDatabase print;
        QString error;
        QVERIFY2(orders::prints::fillOrderTicket(database, print.database(), orders::prints::OrderKind(kind), "15",
                                                 "BÜFE", QTime(13, 0), &error),
                 qPrintable(error));
        // A line without a quantity is neither printed nor summed.
        QCOMPARE(rows("SELECT urun, adet, satis, toplam, kdv FROM zgecicifisbas", {}, print.database()),
                 (QList<QVariantList>{{"PİDE", "2", ",50", "1,00", "1"}}));
        QCOMPARE(rows("SELECT cariadi, mesaj, fisno, teslim, geneltoplam FROM zgecicifisbilgileri", {}, print.database()),
                 (QList<QVariantList>{{"MASA 15", "KURYE", "88", " ", "1,00"}}));
        QVERIFY(!orders::prints::fillOrderTicket(database, print.database(), orders::prints::OrderKind(kind), "16",
                                                 "BÜFE", QTime(13, 0), &error));
    }
};

QTEST_MAIN(tst_tableorders)
#include "tst_tableorders.moc"
