#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/db/writestamp.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QThread>
#include <QtTest>

namespace {

const QStringList kPrices{"gelis", "satis", "satis2", "satis3", "satis4"};

// The stamps of product `no`: the row's, then each price's in kPrices order.
QList<qint64> stampsOf(const QSqlDatabase &database, qint64 no)
{
    QStringList columns{db::stamp::kRow};
    for (const QString &price : kPrices)
        columns << db::stamp::of(price);
    const QVariantList row =
        testsupport::rows(QStringLiteral("SELECT %1 FROM urunler WHERE no = ?").arg(columns.join(", ")), {no}, database)
            .value(0);
    QList<qint64> stamps;
    for (const QVariant &value : row)
        stamps << (value.isNull() ? -1 : value.toLongLong());
    return stamps;
}

qint64 addProduct(const QSqlDatabase &database, const QString &code)
{
    return testsupport::rows("INSERT INTO urunler (barkod, urun, satis, gelis, stok) VALUES (?, 'ÜRÜN', 5, 3, 10)"
                             " RETURNING no",
                             {code}, database)
        .value(0)
        .value(0)
        .toLongLong();
}

QList<qint64> numbers(const std::optional<QList<db::stamp::Stamped>> &stamped)
{
    QList<qint64> found;
    for (const db::stamp::Stamped &row : stamped.value_or(QList<db::stamp::Stamped>{}))
        found << row.no;
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

class tst_writestamp : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { connection::CloseDatabase(); }

    void engines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }

    // Whatever a statement writes, the database stamps: every write of a
    // row raises its stamp, a write of a price the stamp of that price
    // alone, the very same value too; an added product is stamped whole, a
    // removed one is listed. A reader's mark finds each of them.
    void everyWriteIsStamped_data() { engines_data(); }
    void everyWriteIsStamped()
    {
        QFETCH(QString, engine);
        testsupport::EngineDatabase database(engine, "stamps_" + engine);
        DALVEX_REQUIRE_SERVICE(database.isOpen(), database.error());
        QSqlDatabase db = database.database();
        const qint64 kept = addProduct(db, "1");
        const qint64 product = addProduct(db, "2");
        const qint64 gone = addProduct(db, "3");

        QList<qint64> before = stampsOf(db, product);
        QVERIFY(!before.contains(-1));
        // A mark finds what was written after it. On the server it is the
        // oldest transaction still open there (another database's too): it
        // may find rows written before it as well.
        const bool exact = engine == QLatin1String("sqlite");
        const auto finds = [exact](const QList<qint64> &found, qint64 no) {
            return exact ? found == QList<qint64>{no} : found.contains(no);
        };
        const auto raised = [&](const QString &sql, const QList<int> &stamps) {
            const std::optional<qint64> mark = db::stamp::mark(db);
            QVERIFY(mark);
            QVERIFY2(testsupport::run(sql, {product}, db), qPrintable(sql));
            const QList<qint64> after = stampsOf(db, product);
            for (int i = 0; i < after.size(); ++i) {
                if (stamps.contains(i))
                    QVERIFY2(after[i] >= *mark && after[i] != before[i], qPrintable(sql + " " + QString::number(i)));
                else
                    QVERIFY2(after[i] == before[i], qPrintable(sql + " " + QString::number(i)));
            }
            before = after;
            QVERIFY2(finds(numbers(db::stamp::written(db, *mark)), product), qPrintable(sql));
        };
        raised("UPDATE urunler SET stok = stok - 1 WHERE no = ?", {0});
        raised("UPDATE urunler SET urun = 'YENİ AD' WHERE no = ?", {0});
        for (int i = 0; i < kPrices.size(); ++i) {
            raised(QStringLiteral("UPDATE urunler SET %1 = 7 WHERE no = ?").arg(kPrices[i]), {0, i + 1});
            raised(QStringLiteral("UPDATE urunler SET %1 = 7 WHERE no = ?").arg(kPrices[i]), {0, i + 1});
        }
        raised("UPDATE urunler SET satis = 8, gelis = gelis, stok = 1 WHERE no = ?", {0, 1, 2});
        // A statement that leaves the row stamp as it was is stamped whatever
        // else of the stamps it sets.
        raised("UPDATE urunler SET satis = 9, satisdamga = 1 WHERE no = ?", {0, 2});

        const std::optional<qint64> mark = db::stamp::mark(db);
        QVERIFY(testsupport::run("DELETE FROM urunler WHERE no = ?", {gone}, db));
        const qint64 added = addProduct(db, "4");
        QVERIFY(!stampsOf(db, added).contains(-1));
        QVERIFY(stampsOf(db, added)[0] >= *mark);
        QVERIFY(finds(numbers(db::stamp::written(db, *mark)), added));
        QVERIFY(finds(numbers(db::stamp::removed(db, *mark)), gone));
        QVERIFY(!exact || stampsOf(db, kept)[0] < *mark);
    }

    // A writer that stamps its own statement sets the stamps it means,
    // the stamp of a price put back included; the row stamp stays new.
    void aWriterStampsItsOwnStatement_data() { engines_data(); }
    void aWriterStampsItsOwnStatement()
    {
        QFETCH(QString, engine);
        testsupport::EngineDatabase database(engine, "ownstamp_" + engine);
        DALVEX_REQUIRE_SERVICE(database.isOpen(), database.error());
        QSqlDatabase db = database.database();
        const qint64 product = addProduct(db, "1");
        const qint64 old = stampsOf(db, product)[2];
        QVERIFY(testsupport::run("UPDATE urunler SET satis = 6 WHERE no = ?", {product}, db));
        const std::optional<qint64> mark = db::stamp::mark(db);
        QVERIFY(db.transaction());
        const std::optional<db::Bound> own = db::stamp::own(db);
        QVERIFY(own);
        QVERIFY(testsupport::run(QStringLiteral("UPDATE urunler SET satis = 5, satisdamga = ?, gelis = 4, gelisdamga = %1,"
                                                " damga = %1 WHERE no = ?")
                                     .arg(own->sql),
                                 QVariantList{old} + own->values + own->values + QVariantList{product}, db));
        QVERIFY(db.commit());
        const QList<qint64> stamps = stampsOf(db, product);
        QCOMPARE(stamps[2], old);
        QVERIFY(stamps[0] >= *mark);
        QCOMPARE(stamps[1], stamps[0]);
        QCOMPARE(numbers(db::stamp::written(db, *mark)), QList<qint64>{product});
    }

    // On the server a write that began before a reader's mark and commits
    // after a later write is still found from that mark.
    void aWriteCommittedLateIsFoundFromTheMark()
    {
        testsupport::EngineDatabase database("postgres", "latestamp");
        DALVEX_REQUIRE_SERVICE(database.isOpen(), database.error());
        QSqlDatabase db = database.database();
        const qint64 early = addProduct(db, "1");
        const qint64 late = addProduct(db, "2");
        const platform::ScopedConnection slow = database.openAnother();
        QSqlDatabase slowDb = slow.database();
        QVERIFY(slowDb.transaction());
        QVERIFY(testsupport::run("UPDATE urunler SET stok = 0 WHERE no = ?", {early}, slowDb));
        QVERIFY(testsupport::run("UPDATE urunler SET stok = 0 WHERE no = ?", {late}, db));
        const std::optional<qint64> mark = db::stamp::mark(db);
        QVERIFY(mark);
        QVERIFY(slowDb.commit());
        QCOMPARE(numbers(db::stamp::written(db, *mark)), (QList<qint64>{early, late}));
    }

    // The transactions that stamped their own rows are swept but the newest:
    // a reader whose mark is below any of them still finds every row they
    // wrote.
    void finishedOwnStampsAreSwept()
    {
        testsupport::EngineDatabase database("postgres", "sweepstamp");
        DALVEX_REQUIRE_SERVICE(database.isOpen(), database.error());
        QSqlDatabase db = database.database();
        QList<qint64> products;
        for (const QString code : {"1", "2", "3"})
            products << addProduct(db, code);
        const std::optional<qint64> mark = db::stamp::mark(db);
        QVERIFY(mark);
        for (const qint64 product : std::as_const(products)) {
            QVERIFY(db.transaction());
            const std::optional<db::Bound> own = db::stamp::own(db);
            QVERIFY(own);
            QVERIFY(testsupport::run(QStringLiteral("UPDATE urunler SET stok = 1, damga = %1 WHERE no = ?").arg(own->sql),
                                     own->values + QVariantList{product}, db));
            QVERIFY(db.commit());
        }
        const auto own = [&db] {
            return testsupport::rows("SELECT COUNT(*) FROM kendidamgali", {}, db).value(0).value(0).toInt();
        };
        QCOMPARE(own(), 3);
        QString error;
        QVERIFY2(db::stamp::sweepOwn(db, &error), qPrintable(error));
        QCOMPARE(own(), 1);
        QVERIFY2(db::stamp::sweepOwn(db, &error), qPrintable(error));
        QCOMPARE(own(), 1);
        QCOMPARE(numbers(db::stamp::written(db, *mark)), products);
    }

    // A server database made before the tables that index the stamps gets
    // them when opened; what is written from then on is found through them.
    void aServerDatabaseGetsTheStampsIndexOnOpen()
    {
        testsupport::EngineDatabase database("postgres", "stampindex");
        DALVEX_REQUIRE_SERVICE(database.isOpen(), database.error());
        QSqlDatabase db = database.database();
        const qint64 product = addProduct(db, "1");
        for (const QString sql : {"DROP TABLE yazilanurun", "DROP TABLE kendidamgali",
                                  "CREATE OR REPLACE FUNCTION urunler_damga() RETURNS trigger AS $$ BEGIN"
                                  " NEW.damga := txid_current(); RETURN NEW; END $$ LANGUAGE plpgsql",
                                  "DROP FUNCTION urunler_kendidamga()"})
            QVERIFY2(testsupport::run(sql, {}, db), qPrintable(sql));
        QString error;
        QVERIFY2(db::stamp::ensure(db, &error), qPrintable(error));
        const std::optional<qint64> mark = db::stamp::mark(db);
        QVERIFY(mark);
        QVERIFY(testsupport::run("UPDATE urunler SET satis = 6 WHERE no = ?", {product}, db));
        QCOMPARE(numbers(db::stamp::written(db, *mark)), QList<qint64>{product});
    }

    // A database made before the stamps gets them when the program opens
    // it, every product kept; its writes are stamped from then on.
    void aDatabaseMadeBeforeGetsItsStampsOnOpen()
    {
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        connection::OpenDatabase();
        QVERIFY(connection::IsOpen());
        const qint64 product = addProduct(connection::Db(), "1");
        for (const QString sql :
             {"DROP TRIGGER urunler_damga", "DROP TRIGGER urunler_damga_ekle", "DROP TRIGGER urunler_damga_gelis",
              "DROP TRIGGER urunler_damga_satis", "DROP TRIGGER urunler_damga_satis2", "DROP TRIGGER urunler_damga_satis3",
              "DROP TRIGGER urunler_damga_satis4", "DROP TRIGGER urunler_silinen", "DROP INDEX urunler_damga",
              "DROP TABLE silinenurun", "DROP TABLE damgasayaci", "ALTER TABLE urunler DROP COLUMN damga"})
            QVERIFY2(testsupport::run(sql), qPrintable(sql));
        for (const QString &price : kPrices)
            QVERIFY(testsupport::run(QStringLiteral("ALTER TABLE urunler DROP COLUMN %1").arg(db::stamp::of(price))));
        connection::CloseDatabase();

        connection::OpenDatabase();
        QVERIFY(connection::IsOpen());
        QCOMPARE(testsupport::rows("SELECT barkod, satis FROM urunler"), (QList<QVariantList>{{"1", 5.0}}));
        QCOMPARE(stampsOf(connection::Db(), product), QList<qint64>(6, -1));
        const std::optional<qint64> mark = db::stamp::mark(connection::Db());
        QVERIFY(mark);
        QVERIFY(testsupport::run("UPDATE urunler SET satis = 6 WHERE no = ?", {product}));
        QVERIFY(stampsOf(connection::Db(), product)[2] >= *mark);
        QCOMPARE(numbers(db::stamp::written(connection::Db(), *mark)), QList<qint64>{product});
        // Opened again, it is left as it is.
        connection::CloseDatabase();
        connection::OpenDatabase();
        QCOMPARE(numbers(db::stamp::written(connection::Db(), *mark)), QList<qint64>{product});
    }
};

QTEST_GUILESS_MAIN(tst_writestamp)
#include "tst_writestamp.moc"
