/*
 * Builds the program's tables on SQLite and PostgreSQL, then checks that both hold the same
 * relations and columns and that values come back as they were written. Each engine's own
 * catalogue is read into one Columns map, so two databases can be compared name by name. Tests
 * that need a server ask for it before they do anything else, and those with a _data partner run
 * once per engine named there. The SQLite files share one temporary folder, so each test opens its
 * file under a name of its own.
 */
#include "core/db/database.h"
#include "core/db/rowreader.h"
#include "core/db/schema.h"
#include "core/db/statements.h"
#include "core/db/writebatch.h"
#include "core/db/writejournal.h"
#include "support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <map>
#include <set>

using Columns = std::map<QString, std::set<QString>>;  // relation -> lower-cased columns

// The checks in the private helpers are QtTest macros, which on failure return from the function
// they stand in. A helper that fails marks the test as failed, but the calling slot goes on with
// its next line.
class tst_schema : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and is removed with it. The names used in it (lite, all,
    // print, catalogue) must stay distinct, or one test would open the tables of another.
    QTemporaryDir m_dir;

    // Lists tables and views first, then asks for the columns of each. An entry is made by its
    // first column, so a relation whose columns cannot be read is absent from the map rather than
    // present with an empty set.
    static Columns sqliteColumns(const QSqlDatabase &database)
    {
        Columns result;
        // The sqlite_ names are SQLite's own bookkeeping, such as sqlite_sequence, and have no
        // partner on the server.
        QSqlQuery relations("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                            "AND name NOT LIKE 'sqlite_%'",
                            database);
        while (relations.next()) {
            const QString name = relations.value(0).toString();
            // A query of its own, because the outer one is still being stepped through and running
            // another statement on it would drop its remaining rows.
            QSqlQuery info(database);
            db::exec(info, "SELECT name FROM pragma_table_info(?)", {name});
            while (info.next())
                result[name.toLower()].insert(info.value(0).toString().toLower());
        }
        return result;
    }

    // One query is enough here: information_schema.columns covers views as well as tables, which
    // matches the two types read on the SQLite side. The schema filter keeps the server's own
    // catalogues out.
    static Columns postgresColumns(const QSqlDatabase &database)
    {
        Columns result;
        QSqlQuery query("SELECT table_name, column_name FROM information_schema.columns "
                        "WHERE table_schema = 'public'",
                        database);
        while (query.next())
            result[query.value(0).toString().toLower()].insert(query.value(1).toString().toLower());
        return result;
    }

    // The name is joined into the text because SQL cannot bind an identifier; the callers pass
    // fixed names. A statement that fails gives -1, which no real count can be.
    static int count(const QSqlDatabase &database, const QString &table)
    {
        QSqlQuery query("SELECT COUNT(*) FROM " + table, database);
        return query.next() ? query.value(0).toInt() : -1;
    }

    // The second row repeats number 7 with another total, 3.0 instead of 10.5, so it is the number
    // alone that must cause the refusal and not two equal rows.
    static void receiptNumbersAreUnique(QSqlDatabase database)
    {
        QString error;
        QVERIFY2(db::appendRow(database, "fisno", {{"fisno", 7}, {"toplam", 10.5}}, &error), qPrintable(error));
        QVERIFY(!db::appendRow(database, "fisno", {{"fisno", 7}, {"toplam", 3.0}}));
    }

    static void datesRoundTrip(QSqlDatabase database)
    {
        // The day is above 12, so day and month cannot be swapped unnoticed, and the time is two
        // seconds before midnight, so a value cut to its date would fall outside the window below.
        const QDateTime when(QDate(2026, 12, 13), QTime(23, 59, 58));
        QString error;
        QVERIFY2(db::appendRow(database, "kasa",
                               {{"tarih", db::toDb(when)}, {"islem", "SATIŞ"}, {"gelen", 1.0}, {"cıkan", 0.0}},
                               &error),
                 qPrintable(error));
        QSqlQuery query(database);
        // The window runs from 23:59:57, included, to 23:59:59, excluded. The stored date has to
        // compare correctly inside the engine as well as read back equal, and it does so only if
        // row and bounds are written in the same form.
        QVERIFY(db::exec(query, "SELECT tarih, cıkan FROM kasa WHERE tarih >= ? AND tarih < ?",
                         {db::toDb(when.addSecs(-1)), db::toDb(when.addSecs(1))}));
        QVERIFY2(query.next(), qPrintable(query.lastError().text()));
        QCOMPARE(db::dateTimeFromDb(query.value(0)), when);
    }

private slots:
    void sameTablesAndColumnsOnBothEngines()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());

        QSqlDatabase lite = testsupport::openSqlite(m_dir, "lite");
        QString error;
        QVERIFY2(db::schema::create(lite, db::schema::Target::Main, &error), qPrintable(error));
        QSqlDatabase server = pg.open("server");
        QVERIFY2(server.isOpen(), qPrintable(server.lastError().text()));
        QVERIFY2(db::schema::create(server, db::schema::Target::Main, &error), qPrintable(error));

        // Not const, since the one table that only SQLite has is taken out before the comparison.
        // The erase returns how many entries it removed, so it also proves that the table was
        // there.
        Columns liteColumns = sqliteColumns(lite);
        const Columns serverColumns = postgresColumns(server);
        // The counter of SQLite's write stamps: the server stamps with its
        // transactions' numbers.
        QVERIFY(liteColumns.erase("damgasayaci"));
        // The server's index of what its triggers and own-stamping statements
        // wrote: SQLite indexes the stamp itself.
        const std::set<QString> serverOnly{"yazilanurun", "kendidamgali"};
        for (const QString &table : serverOnly)
            QVERIFY2(serverColumns.count(table), qPrintable("missing on PostgreSQL: " + table));
        // This direction finds a table or column the server lacks. The presence check has to come
        // first, because at() throws for a missing key.
        for (const auto &[table, columns] : liteColumns) {
            QVERIFY2(serverColumns.count(table), qPrintable("missing on PostgreSQL: " + table));
            QVERIFY2(serverColumns.at(table) == columns, qPrintable("columns differ: " + table));
        }
        // Closes the other direction: with every SQLite table already found and the server's own
        // two counted in, an equal size leaves no room for a further table on the server.
        QCOMPARE(serverColumns.size(), liteColumns.size() + serverOnly.size());
        // These tables are compared by their number of rows too, so whatever create() fills them
        // with must be the same on both engines.
        for (const char *table : {"hizlisatis", "hizlikategori", "il", "ilce"})
            QCOMPARE(count(server, table), count(lite, table));

        // The server has statistics of every table from the start, so that
        // its first lookups go by index (a never analysed table counts -1 rows).
        QSqlQuery unanalysed(server);
        // Only ordinary tables (relkind 'r') are looked at. One row is enough to fail, and its
        // name goes into the message.
        QVERIFY(unanalysed.exec("SELECT relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                                " WHERE n.nspname = 'public' AND c.relkind = 'r' AND c.reltuples < 0"));
        if (unanalysed.next())
            QFAIL(qPrintable("not analysed: " + unanalysed.value(0).toString()));

        receiptNumbersAreUnique(lite);
        receiptNumbersAreUnique(server);
        datesRoundTrip(lite);
        datesRoundTrip(server);
        server.close();
    }

    // On the server the product pages keep room for a new version of every
    // row (a price change then leaves the indexes alone): new databases from
    // the start, those made before at their first long write; a fill factor
    // the shop chose stays.
    void productPagesKeepRoomForPriceChanges()
    {
        testsupport::EngineDatabase database(QStringLiteral("postgres"), QStringLiteral("room"));
        DALVEX_REQUIRE_SERVICE(database.isOpen(), database.error());
        QSqlDatabase server = database.database();
        QString error;
        // Reads the catalogue anew at each call, so it shows what the last statement left. With no
        // options set the column is NULL and the text comes out empty, and a missing table gives
        // no row and an empty text too.
        const auto options = [&server] {
            return testsupport::rows("SELECT array_to_string(reloptions, ',') FROM pg_class"
                                     " WHERE oid = to_regclass('urunler')",
                                     {}, server)
                .value(0)
                .value(0)
                .toString();
        };
        QCOMPARE(options(), QStringLiteral("fillfactor=50"));

        // Puts the table in the state of an older database, with no fill factor of its own, so the
        // next call has something to set.
        QVERIFY(QSqlQuery(server).exec("ALTER TABLE urunler RESET (fillfactor)"));
        QVERIFY2(db::ensureLongWriteTables(server, &error), qPrintable(error));
        QCOMPARE(options(), QStringLiteral("fillfactor=50"));

        // The value 80 is neither the 50 the program sets nor PostgreSQL's default of 100, so
        // overwriting it or clearing it would both show.
        QVERIFY(QSqlQuery(server).exec("ALTER TABLE urunler SET (fillfactor = 80)"));
        QVERIFY2(db::ensureLongWriteTables(server, &error), qPrintable(error));
        QCOMPARE(options(), QStringLiteral("fillfactor=80"));
    }

    // A till whose login may write the tables but not change them still
    // writes its long changes, without the room.
    void aTillThatMayNotMakeRoomStillWritesLongChanges()
    {
        testsupport::EngineDatabase database(QStringLiteral("postgres"), QStringLiteral("noroom"));
        DALVEX_REQUIRE_SERVICE(database.isOpen(), database.error());
        QSqlDatabase server = database.database();
        // Roles belong to the whole server and not to one database, so the process number keeps
        // two runs on the same server from creating the same role.
        const QString role = QStringLiteral("kasa_%1").arg(QCoreApplication::applicationPid());
        // The grants allow reading and writing but do not make the role an owner, and PostgreSQL
        // lets only a table's owner alter it. The fill factor is reset first, so that there is a
        // change to be denied.
        for (const QString &sql : {QStringLiteral("ALTER TABLE urunler RESET (fillfactor)"),
                                   QStringLiteral("CREATE ROLE %1 LOGIN").arg(role),
                                   QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1").arg(role),
                                   QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1").arg(role)})
            QVERIFY2(QSqlQuery(server).exec(sql), qPrintable(sql));
        {
            platform::ScopedConnection till = platform::ScopedConnection::cloneOf(server.connectionName());
            // The user has to be set before open(), since Qt hands it to the server when the
            // connection is made.
            till.database().setUserName(role);
            QVERIFY2(till.open(), qPrintable(till.error()));
            QString error;
            QVERIFY2(db::ensureLongWriteTables(till.database(), &error), qPrintable(error));
            // Asked again on the same connection: the denied change must not leave the session in
            // an aborted transaction, where PostgreSQL rejects each further statement.
            QVERIFY2(db::ensureLongWriteTables(till.database(), &error), qPrintable(error));
        }
        // Still no options at all, so the calls above succeeded without having changed the table.
        QCOMPARE(testsupport::rows("SELECT reloptions IS NULL FROM pg_class WHERE oid = to_regclass('urunler')", {},
                                   server),
                 (QList<QVariantList>{{true}}));
        // The order counts: PostgreSQL refuses to drop a role that still holds privileges, and
        // DROP OWNED takes back the grants made above.
        for (const QString &sql : {QStringLiteral("DROP OWNED BY %1").arg(role), QStringLiteral("DROP ROLE %1").arg(role)})
            QVERIFY2(QSqlQuery(server).exec(sql), qPrintable(sql));
    }

    // Many rows handed to one statement come back as they went, on both
    // engines: texts that need escaping, reals to the last bit, whole
    // numbers past a double's, nulls.
    void manyRowsKeepEveryValue_data()
    {
        // The null text test takes its rows from here too, so an engine added here runs both
        // tests.
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }
    void manyRowsKeepEveryValue()
    {
        QFETCH(QString, engine);
        testsupport::EngineDatabase database(engine, QStringLiteral("rows_") + engine);
        DALVEX_REQUIRE_SERVICE(database.isOpen(), database.error());
        QSqlDatabase db = database.database();
        // One statement serves both engines: SQLite derives an integer affinity from BIGINT and a
        // real one from DOUBLE PRECISION.
        QVERIFY(QSqlQuery(db).exec("CREATE TABLE deneme (no BIGINT, metin TEXT, sayi DOUBLE PRECISION)"));
        // The last number is 2^53 + 1, which a double would round to 9007199254740992, and 1.0 / 3
        // has no finite decimal form, so a short decimal text would lose bits. The rows stand in
        // ascending order of their number, as sameRows expects them.
        const QList<QVariantList> rows{{1, QStringLiteral("tırnak \" ters \\ bölü"), 0.1},
                                       {2, QStringLiteral("satır\nsekme\t\x01 son"), 1.0 / 3},
                                       {3, QStringLiteral("ŞİĞÜÖÇ ışık"), 123456.785},
                                       {Q_INT64_C(9007199254740993), QStringLiteral("{\"k\": [1]}"), QVariant()}};
        // Compares by position, so the query must be ordered by number. Null is checked apart from
        // the value because a null reads as 0.0 and would pass for a stored zero. The final next()
        // makes sure there is no extra row.
        const auto sameRows = [&rows](QSqlQuery &query) {
            for (const QVariantList &row : rows) {
                if (!query.next())
                    return false;
                if (query.value(0).toLongLong() != row[0].toLongLong() || query.value(1).toString() != row[1].toString()
                    || query.value(2).isNull() != row[2].isNull() || query.value(2).toDouble() != row[2].toDouble())
                    return false;
            }
            return !query.next();
        };

        QString error;
        QVERIFY2(db::insertRows(db, "deneme", {"no", "metin", "sayi"}, rows, &error), qPrintable(error));
        QSqlQuery stored(db);
        QVERIFY(stored.exec("SELECT no, metin, sayi FROM deneme ORDER BY no"));
        QVERIFY(sameRows(stored));

        // The same rows used as a relation without any table behind them, which is why their types
        // are named here. The SQL text and its values belong together: one goes into FROM, the
        // other is bound.
        const db::RowSource source =
            db::rowSource(db, "v", {"BIGINT", "TEXT", "DOUBLE PRECISION"}, rows);
        QSqlQuery handed(db);
        QVERIFY2(db::exec(handed, "SELECT column1, column2, column3 FROM " + source.sql + " ORDER BY column1", source.values),
                 qPrintable(handed.lastError().text()));
        QVERIFY(sameRows(handed));
    }

    // A null text is stored as NULL and an empty one as an empty text on
    // every road a value takes to either engine, as Qt's own binding stores
    // them: a report that groups by a column must not split one product in
    // two because its rows came by two roads.
    void aNullTextIsStoredAsNullOnEveryRoad_data() { manyRowsKeepEveryValue_data(); }
    void aNullTextIsStoredAsNullOnEveryRoad()
    {
        QFETCH(QString, engine);
        testsupport::EngineDatabase database(engine, QStringLiteral("nulls_") + engine);
        DALVEX_REQUIRE_SERVICE(database.isOpen(), database.error());
        QSqlDatabase db = database.database();
        QVERIFY(QSqlQuery(db).exec("CREATE TABLE bosluk (yol TEXT, metin TEXT, bos TEXT, gun DATE)"));
        const QString insert = QStringLiteral("INSERT INTO bosluk (yol, metin, bos, gun) VALUES (?, ?, ?, ?)");
        const QStringList columns{"yol", "metin", "bos", "gun"};
        // QString() is null while QString("") is empty but not null, and QDate() is a null date.
        // These three are what each road has to keep apart; the first column only says which road
        // wrote the row.
        const auto row = [](const QString &road) { return QVariantList{road, QString(), QString(""), QDate()}; };
        const auto rows = [&row](const QString &road, int count) {
            QList<QVariantList> made;
            for (int i = 0; i < count; ++i)
                made << row(road);
            return made;
        };
        QString error;
        QStringList roads;

        QSqlQuery qt(db);  // what every other road must store alike
        QVERIFY(db::exec(qt, insert, row("qt"), &error));
        roads << "qt";
        db::Statement kept(db, insert);
        QVERIFY2(kept.exec(row("kept statement"), &error), qPrintable(error));
        roads << "kept statement";
        // A single row and two larger lots go through the same call. Each size has its own name,
        // such as "70 rows at once", so a failure tells which one lost a value.
        for (const int count : {1, 10, 70}) {
            const QString road = QStringLiteral("%1 rows at once").arg(count);
            QVERIFY2(db::insertRows(db, "bosluk", columns, rows(road, count), &error), qPrintable(error));
            roads << road;
        }
        // SELECT * relies on the source giving its columns in the order of the insert's list.
        const db::RowSource source = db::rowSource(db, "v", {"TEXT", "TEXT", "TEXT", "DATE"}, rows("row source", 3));
        QVERIFY2(db::exec(qt, "INSERT INTO bosluk (yol, metin, bos, gun) SELECT * FROM " + source.sql, source.values, &error),
                 qPrintable(error));
        roads << "row source";
        {
            db::WriteBatch batch(db, {});
            QVERIFY(batch.add(insert, row("batch")));
            QVERIFY(batch.commit());
        }
        roads << "batch";
        // No journal is opened: the row is encoded, decoded and then inserted in the plain way, so
        // a difference can only come from the encoding.
        const QList<QVariant> journaled = db::decodeRow(db::encodeRow(row("journal")));
        QVERIFY2(db::exec(qt, insert, journaled, &error), qPrintable(error));
        roads << "journal";

        QSqlQuery stored(db);
        // A road appears here as soon as one of its rows is right; the count further down shows
        // that none of its rows is wrong in either text.
        QVERIFY(stored.exec("SELECT yol, COUNT(*) FROM bosluk"
                            " WHERE metin IS NULL AND bos = '' AND gun IS NULL GROUP BY yol"));
        QStringList whole;
        while (stored.next())
            whole << stored.value(0).toString();
        // GROUP BY promises no order, so both lists are sorted before they are compared.
        whole.sort();
        roads.sort();
        QCOMPARE(whole, roads);
        QCOMPARE(testsupport::rows("SELECT COUNT(*) FROM bosluk WHERE metin IS NOT NULL OR bos IS NULL", {}, db),
                 (QList<QVariantList>{{0}}));

        // Many rows whose column holds nothing in some and an empty text in
        // others keep each its own (a column of one value goes once).
        QList<QVariantList> mixed = rows("mixed", 70);
        // Gives the first column a different value in each row, while the other columns stay
        // nearly uniform.
        for (int i = 0; i < mixed.size(); ++i)
            mixed[i][0] = QStringLiteral("mixed %1").arg(i);
        // The exceptions sit at opposite ends: row 0 has the only empty metin and row 69 the only
        // null bos. That makes 70 - 1 = 69 nulls in one column and 1 in the other, and judging a
        // column by its first row alone would get both wrong.
        mixed[0][1] = QString("");
        mixed[69][2] = QString();
        QVERIFY2(db::insertRows(db, "bosluk", columns, mixed, &error), qPrintable(error));
        QCOMPARE(testsupport::rows("SELECT SUM(CASE WHEN metin IS NULL THEN 1 ELSE 0 END),"
                                   " SUM(CASE WHEN bos IS NULL THEN 1 ELSE 0 END) FROM bosluk WHERE yol LIKE 'mixed %'",
                                   {}, db),
                 (QList<QVariantList>{{69, 1}}));

        // The cast gives the placeholder a type, which PostgreSQL cannot work out from a bare IS
        // NULL.
        db::RowReader read(db, "SELECT CASE WHEN CAST(? AS TEXT) IS NULL THEN 1 ELSE 0 END", {QString()});
        QVERIFY2(!read.failed() && read.next(), qPrintable(read.error()));
        QCOMPARE(read.cell(0).toVariant().toInt(), 1);
    }

    void everyTableOfTheSystemExists()
    {
        QSqlDatabase lite = testsupport::openSqlite(m_dir, "all");
        QVERIFY(db::schema::create(lite, db::schema::Target::Main));
        const Columns columns = sqliteColumns(lite);
        // The list is a minimum: further tables do not fail the test. The names are in lower case
        // because sqliteColumns lower-cases its keys.
        const QStringList expected = QString(
            "urunler grub hizlisatis hizlikategori uretimrecetesi stokgirilen satislar fisno suphelisatislar "
            "bekleyengenel bekleyensatis masalar paket gelal telefon toplufiyatgenel toplufiyatdegisenler "
            "musteriler musteriislemler toptanci toptanciislemleri alislar siparisgenel siparisayrinti kasa pos "
            "kredikarti kasadefteri gider gidergrub gelir yetki personel personelislem bolum gorev il ilce "
            "zgeciciperosnelkarti ciro personelim banka bankapos stokhareketleri zgecicifisbas "
            "zgecicifisbilgileri zgecicisiparis").split(' ');
        for (const QString &table : expected)
            QVERIFY2(columns.count(table), qPrintable("missing: " + table));
        // LIMIT is an SQL keyword, so this column exists only if the schema quotes its name.
        QVERIFY(columns.at("musteriler").count("limit"));
        QVERIFY(columns.at("kasa").count("cıkan"));
        // Unicode lower-cases İ to an i followed by a combining dot, which is the first spelling.
        QVERIFY(columns.at("ciro").count("i̇lktarih") || columns.at("ciro").count("İlktarih"));
    }

    void smallDatabasesHoldOnlyTheirTables()
    {
        QSqlDatabase print = testsupport::openSqlite(m_dir, "print");
        QVERIFY(db::schema::create(print, db::schema::Target::PrintDatabase));
        QStringList tables = print.tables();
        // SQLite makes this table itself once a table uses AUTOINCREMENT, so it is no part of the
        // schema and may or may not be there.
        tables.removeAll("sqlite_sequence");
        tables.sort();
        QCOMPARE(tables, QStringList({"zgecicifisbas", "zgecicifisbilgileri", "zgecicisiparis"}));
        QSqlDatabase catalogue = testsupport::openSqlite(m_dir, "catalogue");
        QVERIFY(db::schema::create(catalogue, db::schema::Target::Catalogue));
        QVERIFY(catalogue.tables().contains("urunler_hazir"));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file has to be included because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_schema)
#include "tst_schema.moc"
