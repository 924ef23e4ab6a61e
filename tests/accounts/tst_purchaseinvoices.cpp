/*
 * Checks the search for an already used invoice number against a temporary SQLite database with a
 * one-column table. The number must be bound as a value, so quotes in it stay plain text.
 */
#include "accounts/purchaseinvoices.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class tst_purchaseinvoices : public QObject {
    Q_OBJECT

private slots:
    void invoiceNumberCheckBindsTheText()
    {
        QTemporaryDir dir;
        QSqlDatabase database = testsupport::openSqlite(dir, QStringLiteral("tst_purchaseinvoices"));
        QVERIFY(database.isOpen());
        {
            // The block destroys the query before the connection is closed further down.
            QSqlQuery query(database);
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE alislar (faturano TEXT)")));
            // The doubled quote is SQL's escape; the stored number is A'12.
            QVERIFY(query.exec(QStringLiteral("INSERT INTO alislar (faturano) VALUES ('A''12')")));
        }
        using accounts::purchases::invoiceNumberUsed;
        QVERIFY(invoiceNumberUsed(database, QStringLiteral("A'12")));
        // Blanks around the number are ignored, so it still counts as used.
        QVERIFY(invoiceNumberUsed(database, QStringLiteral("  A'12 ")));
        QVERIFY(!invoiceNumberUsed(database, QStringLiteral("A12")));
        QVERIFY(!invoiceNumberUsed(database, QStringLiteral("x' OR '1'='1")));
        QCOMPARE(accounts::purchases::invoiceNumberRefusal(database, QStringLiteral("A'12")),
                 std::optional<QString>(accounts::purchases::kInvoiceNumberUsed));
        database.close();
        // A check that cannot run does not block the number.
        QVERIFY(!invoiceNumberUsed(database, QStringLiteral("A'12")));
        QCOMPARE(accounts::purchases::invoiceNumberRefusal(database, QStringLiteral("A'12")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(tst_purchaseinvoices)
#include "tst_purchaseinvoices.moc"
