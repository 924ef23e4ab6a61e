/*
 * Gives each cash test a database with the main schema and ways to write and read its rows. The
 * test's data tag chooses the engine, so open() has to be called from a running test function;
 * reset() lets go of the PostgreSQL side afterwards. CASH_OPEN joins opening and checking for test
 * classes that keep the fixture in a member named m_fixture.
 */
#pragma once

#include "books/moneybooks.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A fresh main database for each test function, on SQLite or, for rows
// tagged "postgres…", on the test PostgreSQL server; with a few row writers
// for fixtures.
class CashFixture {
public:
    QSqlDatabase open(const QString &name)
    {
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // The counter keeps names apart: Qt replaces a connection when its name is registered
        // again.
        const QString connectionName = name + QLatin1Char('_') + QString::number(++m_opened);
        QSqlDatabase result;
        if (tag.startsWith(QLatin1String("postgres"))) {
            m_pg = std::make_unique<testsupport::PgDatabase>();
            // The result is still a closed connection here, which is what CASH_OPEN checks for.
            if (!m_pg->isAvailable())
                return result;
            result = m_pg->open(connectionName);
        } else {
            result = testsupport::openSqlite(m_dir, connectionName);
        }
        QString error;
        if (!db::schema::create(result, db::schema::Target::Main, &error))
            qWarning("schema: %s", qPrintable(error));
        return result;
    }
    void reset() { m_pg.reset(); }

    static void engines()
    {
        // QtTest wants a column before it takes rows; only the tags matter to open().
        QTest::addColumn<bool>("unused");
        QTest::newRow("sqlite") << true;
        QTest::newRow("postgres") << true;
    }

    // The parsed value is taken unchecked, so the text must be a readable amount.
    static Money money(const char *text) { return *Money::parse(QString::fromUtf8(text)); }

    static void bookRow(QSqlDatabase &database, books::Book book, const QDateTime &at, const QString &kind,
                        Money in, Money out, const QString &note = QStringLiteral("not"))
    {
        QString error;
        // QVERIFY2 returns from this helper alone: the calling test is marked failed but runs on.
        QVERIFY2(books::appendBookRow(database, book, {at, kind, in, out, QStringLiteral("AYŞE"), QStringLiteral("1"), note},
                                     &error),
                 qPrintable(error));
    }

    static QList<QVariantList> rows(QSqlDatabase &database, const QString &sql, const QVariantList &values = {})
    {
        return testsupport::rows(sql, values, database);
    }
    static double number(QSqlDatabase &database, const QString &sql)
    {
        // value(0) falls back to an empty value, so a query without rows reads as 0.
        return rows(database, sql).value(0).value(0).toDouble();
    }
    static int count(QSqlDatabase &database, const QString &table)
    {
        return rows(database, QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0).value(0).toInt();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::PgDatabase> m_pg;
    int m_opened = 0;
};

#define CASH_OPEN(variable)                                                                  \
    QSqlDatabase variable = m_fixture.open(QString::fromLatin1(QTest::currentTestFunction())); \
    DALVEX_REQUIRE_SERVICE(variable.isOpen(), QStringLiteral("PostgreSQL (DALVEX_TEST_PGHOST)"))
