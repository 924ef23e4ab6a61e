#pragma once

#include "benchdisplay.h"
#include "benchproducts.h"
#include "latencyrelay.h"

#include "accounts/customers.h"
#include "checkout/accountsale.h"
#include "checkout/ports.h"
#include "checkout/saleposting.h"
#include "checkout/saleentry.h"
#include "checkout/salesession.h"
#include "checkout/tablerows.h"
#include "checkout/ui/satis.h"
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "core/glossy/candybutton.h"
#include "core/db/schema.h"
#include "core/settingsstore.h"
#include "core/signin.h"
#include "platform/programfolder.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

// The shop the till benchmarks run in: a main database with 100,000
// products and a year of history (40,000 receipts, 325,000 sale lines and
// their cash-book rows), on SQLite, on the test PostgreSQL server, and on
// that server through a relay that adds 1 ms to every round trip. The
// history has its statistics, as a database in use for a year has.
namespace benchshop {

enum class Engine { Sqlite, Postgres, PostgresOverNetwork };

constexpr int kReceipts = 40000;
constexpr int kSaleLines = 325000;
constexpr auto kNetworkRoundTrip = std::chrono::microseconds(1000);

inline QString productCode(int number)
{
    return QStringLiteral("869%1").arg(number % benchrows::kProducts, 10, 10, QLatin1Char('0'));
}

// The receipt r (1 … kReceipts) was written day(r) days ago; one row per
// generated number n of a recursive series.
inline QStringList historyStatements(db::Engine engine)
{
    const bool server = engine == db::Engine::Postgres;
    const auto series = [](int count) {
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
            .arg(count);
    };
    const auto day = [server](const QString &receipt) {
        const QString back = QStringLiteral("(365 - (%1 - 1) * 365 / %2)").arg(receipt).arg(kReceipts);
        return server ? QStringLiteral("(CURRENT_DATE - %1)").arg(back)
                      : QStringLiteral("date('now', '-' || %1 || ' days')").arg(back);
    };
    const auto noon = [server, &day](const QString &receipt) {
        return server ? day(receipt) + QStringLiteral(" + TIME '12:00:00'")
                      : day(receipt) + QStringLiteral(" || ' 12:00:00'");
    };
    // kReceipts / kSaleLines = 8 / 65, kept small for the server's 32-bit integers.
    static_assert(kReceipts * 65 == kSaleLines * 8);
    const QString receiptOfLine = QStringLiteral("((i - 1) * 8 / 65 + 1)");
    const QString code = server ? QStringLiteral("'869' || lpad(CAST(i % 100000 AS TEXT), 10, '0')")
                                : QStringLiteral("'869' || printf('%010d', i % 100000)");
    return {
        series(kReceipts)
            + QStringLiteral("INSERT INTO fisno (fisno, tarih, Tarih2, saat, odemesi, musteriadi, musterikodu, toplam,"
                             " nettoplam, satisiyapan, nakit) SELECT i, %1, %2, '12:00:00', 'PEŞİN', 'PEŞİN MÜŞTERİ',"
                             " '0', 101.5, 101.5, 'KASİYER', 101.5 FROM n")
                  .arg(day(QStringLiteral("i")), noon(QStringLiteral("i"))),
        series(kSaleLines)
            + QStringLiteral("INSERT INTO satislar (musterikod, adet, odemesi, tarih, fiyat, toplam, kar, urunstok,"
                             " musteriadi, urun2, grub2, satisiyapan, saat, barkod2, urunlernosu, teslim, fisno,"
                             " aciklama, durum, Tarih2, satisturu) SELECT '0', 1, 'PEŞİN', %1, 12.5, 12.5, 3.5, '0',"
                             " 'PEŞİN MÜŞTERİ', 'ÜRÜN', 'GIDA', 'KASİYER', '12:00:00', %2, '', '8',"
                             " CAST(%3 AS TEXT), '', 0, %4, 'PERAKENDE' FROM n")
                  .arg(day(receiptOfLine), code, receiptOfLine, noon(receiptOfLine)),
        series(kReceipts)
            + QStringLiteral("INSERT INTO kasa (tarih, islem, gelen, cıkan, farkbakiye, satisiyapan, fisno, aciklama)"
                             " SELECT %1, 'Satış', 101.5, 0, 101.5, 'KASİYER', CAST(i AS TEXT), 'Nakit Satış' FROM n")
                  .arg(noon(QStringLiteral("i"))),
        // The account customer of the account and split sales.
        QStringLiteral("INSERT INTO musteriler (ad, soyad, \"limit\", toplamborcu, tumaldiklari, tumodemeleri, kar)"
                       " VALUES ('CARİ', 'MÜŞTERİ', 1000000000, 0, 0, 0, 0)"),
        QStringLiteral("ANALYZE"),
    };
}

inline bool fill(QSqlDatabase database, QString *error)
{
    if (!benchrows::writeProducts(database)) {
        *error = QStringLiteral("products: ") + database.lastError().text();
        return false;
    }
    QSqlQuery query(database);
    for (const QString &sql : historyStatements(db::engineOf(database))) {
        if (!query.exec(sql)) {
            *error = query.lastError().text() + QLatin1Char('\n') + sql.left(300);
            return false;
        }
    }
    return true;
}

// One shop database per engine, built on first use and kept for every run
// of the process; the program's shared connection is pointed at it.
class Shop {
public:
    static Shop &of(Engine engine)
    {
        static Shop sqlite(Engine::Sqlite);
        static Shop postgres(Engine::Postgres);
        static Shop network(Engine::PostgresOverNetwork);
        return engine == Engine::Sqlite ? sqlite : engine == Engine::Postgres ? postgres : network;
    }

    // Opens the shared connection on this shop; false and error() when it
    // cannot be built or reached.
    bool use()
    {
        if (!m_built)
            build();
        if (!m_error.isEmpty())
            return false;
        // A till keeps its connection all day: the statements it prepared
        // stay prepared from one run to the next.
        if (current() == this && connection::IsOpen())
            return true;
        current() = this;
        platform::setProgramFolder(m_folder->path());
        connection::CloseDatabase();
        connection::OpenDatabase();
        settings::Store::instance().load();
        if (!connection::IsOpen())
            m_error = QStringLiteral("the shop's database did not open: ") + connection::LastOpenError();
        return m_error.isEmpty();
    }

    QString error() const { return m_error; }
    // The relay in front of the server; nullptr on the other engines.
    const LatencyRelay *relay() const { return m_relay.get(); }

    // Before the application ends: the server's databases are dropped.
    static void releaseAll()
    {
        current() = nullptr;
        connection::CloseDatabase();
        for (Engine engine : {Engine::PostgresOverNetwork, Engine::Postgres, Engine::Sqlite}) {
            Shop &shop = of(engine);
            shop.m_relay.reset();
            shop.m_folder.reset();
        }
        server().reset();
    }

private:
    explicit Shop(Engine engine) : m_engine(engine) {}

    static Shop *&current()
    {
        static Shop *shop = nullptr;
        return shop;
    }

    static std::unique_ptr<testsupport::PgDatabase> &server()
    {
        static std::unique_ptr<testsupport::PgDatabase> pg;
        return pg;
    }

    void build()
    {
        m_built = true;
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        if (!m_folder->isValid()) {
            m_error = m_folder->error();
            return;
        }
        if (m_engine == Engine::Sqlite) {
            connection::OpenDatabase();
            if (!fill(connection::Db(), &m_error) && m_error.isEmpty())
                m_error = QStringLiteral("SQLite shop");
            connection::CloseDatabase();
            return;
        }
        if (!server() && !makeServerShop())
            return;
        int port = server()->port();
        if (m_engine == Engine::PostgresOverNetwork) {
            m_relay = std::make_unique<LatencyRelay>(port, kNetworkRoundTrip);
            if (!m_relay->isValid()) {
                m_error = QStringLiteral("the relay did not start");
                return;
            }
            port = m_relay->port();
        }
        const QString file = m_folder->settingsFile();
        ayarmodul::WriteSetting("ayar", "veritabani", "2", file);
        ayarmodul::WriteSetting("ayar", "sqladi", QStringLiteral("127.0.0.1"), file);
        ayarmodul::WriteSetting("ayar", "port", QString::number(port), file);
        ayarmodul::WriteSetting("ayar", "sqldata", server()->name(), file);
        ayarmodul::WriteSetting("ayar", "sql_baglanti_sekli", "1", file);
        ayarmodul::WriteSetting("ayar", "sqlkullanici", server()->user(), file);
    }

    bool makeServerShop()
    {
        auto pg = std::make_unique<testsupport::PgDatabase>();
        if (!pg->isAvailable()) {
            m_error = QStringLiteral("PostgreSQL not available (DALVEX_TEST_PGHOST)");
            return false;
        }
        {
            platform::ScopedConnection database = pg->connect();
            if (!db::schema::create(database.database(), db::schema::Target::Main, &m_error)
                || !fill(database.database(), &m_error)) {
                if (m_error.isEmpty())
                    m_error = QStringLiteral("PostgreSQL shop");
                return false;
            }
        }
        server() = std::move(pg);
        return true;
    }

    Engine m_engine;
    bool m_built = false;
    QString m_error;
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
    std::unique_ptr<LatencyRelay> m_relay;
};

// The sales screen as a cashier has it: signed in as a manager, shown at
// 1366 × 768, fake devices, on the shop's
// database. A message box that would wait for the cashier is closed and
// counted as a failure.
class Till {
public:
    Till()
    {
        checkout::installDevices(std::make_unique<checkout::DevicesPort>());
        checkout::installOrderScreen(std::make_unique<checkout::OrderScreenPort>());
        m_screen = std::make_unique<satis>(m_sale);
        signin::User user;
        user.kullanici = QStringLiteral("kasiyer");
        user.ad = QStringLiteral("KASİYER");
        user.roleText = QStringLiteral("Yönetici");
        user.role = signin::roleOf(user.roleText);
        user.flags.fill(true);
        signin::currentUser().signIn(user);
        m_screen->showSignedIn(user);
        m_screen->resize(1366, 768);
        m_screen->show();
        m_boxCloser.setInterval(200);
        QObject::connect(&m_boxCloser, &QTimer::timeout, [this] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                ++m_messages;
                box->close();
            }
        });
        m_boxCloser.start();
        settle();
    }

    ~Till()
    {
        m_screen.reset();
        checkout::installDevices(nullptr);
        checkout::installOrderScreen(nullptr);
        signin::currentUser().signOut();
    }

    satis &screen() { return *m_screen; }
    checkout::SaleSession &sale() { return m_sale; }
    int messages() const { return m_messages; }

    // Everything the event loop has waiting, paints included, and the
    // picture on the display server.
    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QGuiApplication::sync();
    }

    // Scans the code into the barcode box and presses Enter, as the scanner does.
    void scan(const QString &code)
    {
        auto *box = m_screen->findChild<QLineEdit *>(QStringLiteral("barkod"));
        box->setText(code);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &press);
    }

    // The lines of a sale, put in without the screen.
    void putLines(int count, int firstProduct)
    {
        checkout::EntryOptions options;
        options.mergeRepeated = false;
        for (int i = 0; i < count; ++i)
            checkout::enterCode(m_sale, connection::Db(), productCode(firstProduct + i * 7919), Quantity::units(1),
                                options);
    }

    void pressSave() { m_screen->findChild<CandyButton *>(QStringLiteral("kaydet"))->click(); }

    // The shop's account customer on the sale, on the account tab, as the
    // customer picker leaves it before it starts the account posting.
    void putOnAccount()
    {
        QString error;
        const std::optional<accounts::Customer> customer =
            accounts::findCustomer(connection::Db(), QStringLiteral("1"), &error);
        if (!customer)
            return;
        checkout::attachCustomer(m_sale, *customer, {}, false);
        checkout::SaleHeader header = m_sale.header();
        header.paymentTab = checkout::PaymentTab::Account;
        m_sale.setHeader(header);
    }

    // The sale as a table of the map loaded onto the screen: the table's
    // stored rows, and their version as this till loaded them.
    bool putOnTable()
    {
        const QString table = QStringLiteral("9");
        QSqlQuery rows(connection::Db());
        QString error;
        if (!db::exec(rows,
                      QStringLiteral("INSERT INTO masalar (masa, tarih, urun, miktar, fiyat, toplam, saat, garson)"
                                     " VALUES (?, ?, 'ÇAY', 2, 12.5, 25, '12:00:00', 'GARSON')"),
                      {table, db::toDb(QDateTime::currentDateTime())}))
            return false;
        checkout::SaleHeader header = m_sale.header();
        header.order.SaleKind = checkout::kTableSaleKind;
        header.order.TableLoaded = true;
        header.order.OrderReopened = true;
        header.order.ActiveTable = table;
        header.order.LoadedVersion = checkout::tablerows::storedVersion(connection::Db(), checkout::tablerows::tableRows(table), &error).value_or(QString());
        m_sale.setHeader(header);
        return error.isEmpty();
    }

    // The split-payment screen's "KAYDET": the total in three parts, the
    // last on the account customer.
    bool postSplit()
    {
        const Money total = m_sale.totals().net;
        const Money cash = Money::fromKurus(total.kurus() / 3);
        const Money card = Money::fromKurus(total.kurus() / 3);
        checkout::split::Customer customer;
        customer.no = 1;
        customer.name = QStringLiteral("CARİ  MÜŞTERİ");
        return m_screen->postSplit({cash, card, total - cash - card}, customer, false, {}, {}, m_screen.get())
            .result.ok();
    }

private:
    checkout::SaleSession m_sale;
    std::unique_ptr<satis> m_screen;
    QTimer m_boxCloser;
    int m_messages = 0;
};

inline std::unique_ptr<Till> &tillHeld()
{
    static std::unique_ptr<Till> till;
    return till;
}

// Opens the shop of the engine and gives the one sales screen of the
// process, or tells the benchmark why not.
inline Till *open(benchmark::State &state, Engine engine)
{
    Shop &shop = Shop::of(engine);
    if (!shop.use()) {
        state.SkipWithError(qPrintable(shop.error()));
        return nullptr;
    }
    if (!tillHeld())
        tillHeld() = std::make_unique<Till>();
    return tillHeld().get();
}

// Counts the round trips of what runs while it lives, on the engine
// behind the relay, as the benchmark's counter "round_trips".
class RoundTrips {
public:
    RoundTrips(benchmark::State &state, Engine engine)
        : m_state(state), m_relay(Shop::of(engine).relay()), m_first(m_relay ? m_relay->messages() : 0)
    {
    }
    ~RoundTrips()
    {
        if (m_relay)
            m_state.counters["round_trips"] = double(m_relay->messages() - m_first);
    }

private:
    benchmark::State &m_state;
    const LatencyRelay *m_relay;
    long m_first;
};

// Every press or scan is one run: the median is that of single presses,
// the max of the round trips the first press's (whose statements the
// server has not prepared yet).
inline void tillRuns(benchmark::internal::Benchmark *benchmark, int runs)
{
    benchmark->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(runs)->ReportAggregatesOnly(true)
        ->UseRealTime()
        ->ComputeStatistics("max", [](const std::vector<double> &runs) {
            return runs.empty() ? 0.0 : *std::max_element(runs.begin(), runs.end());
        });
}

// Runs the benchmarks with an application on a display server
// (benchdisplay.h).
inline int runBenchmarks(int argc, char **argv)
{
    const benchdisplay::Display display;
    if (!display.error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(display.error()));
        return 1;
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    tillHeld().reset();
    Shop::releaseAll();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchshop
