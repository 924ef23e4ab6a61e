#include "platform/scopedconnection.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

using platform::ScopedConnection;

class tst_scopedconnection : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static int rowsOf(const QSqlDatabase &database)
    {
        QSqlQuery query(database);
        return query.exec(QStringLiteral("SELECT count(*) FROM t")) && query.next() ? query.value(0).toInt() : -1;
    }

private slots:
    // A connection still in use when removed, or a name given twice, is a
    // warning of Qt's: any warning fails.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }

    // Gone from Qt's register at scope end; a move hands the connection on,
    // and a connection moved over another removes that other one.
    void removedAtScopeEnd()
    {
        QString name;
        QString replaced;
        {
            ScopedConnection file = ScopedConnection::sqliteFile(m_dir.filePath(QStringLiteral("a.db")));
            QVERIFY2(file.isOpen(), qPrintable(file.error()));
            name = file.name();
            QVERIFY(QSqlDatabase::contains(name));

            ScopedConnection moved = std::move(file);
            QCOMPARE(moved.name(), name);
            QVERIFY(moved.isOpen());
            QVERIFY(QSqlQuery(moved.database()).exec(QStringLiteral("CREATE TABLE t (x INTEGER)")));

            ScopedConnection other = ScopedConnection::sqliteFile(m_dir.filePath(QStringLiteral("b.db")));
            replaced = other.name();
            other = std::move(moved);
            QVERIFY(!QSqlDatabase::contains(replaced));
            QCOMPARE(other.name(), name);
            QCOMPARE(rowsOf(other.database()), 0);
        }
        QVERIFY(!QSqlDatabase::contains(name));
        QVERIFY(!QSqlDatabase::contains(replaced));
    }

    // A clone made on another thread reaches the same file there, under a
    // name of its own that is gone when the thread's work ends.
    void aCloneServesItsOwnThread()
    {
        ScopedConnection source = ScopedConnection::sqliteFile(m_dir.filePath(QStringLiteral("c.db")));
        QSqlQuery fill(source.database());
        QVERIFY(fill.exec(QStringLiteral("CREATE TABLE t (x INTEGER)")));
        QVERIFY(fill.exec(QStringLiteral("INSERT INTO t VALUES (1), (2), (3)")));

        int counted = -1;
        QString cloneName;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            ScopedConnection own = ScopedConnection::cloneOf(source.name());
            cloneName = own.name();
            if (own.open())
                counted = rowsOf(own.database());
        }));
        thread->start();
        QVERIFY(thread->wait(10000));
        QCOMPARE(counted, 3);
        QVERIFY(!cloneName.isEmpty() && cloneName != source.name());
        QVERIFY(!QSqlDatabase::contains(cloneName));
    }

    // A connection that does not open says why; read-only makes no file.
    void aFailedOpenSaysWhy()
    {
        const QString missing = m_dir.filePath(QStringLiteral("yok.db"));
        const ScopedConnection file = ScopedConnection::sqliteFile(missing, QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(!file.isOpen());
        QVERIFY(!file.error().isEmpty());
        QVERIFY(!QFile::exists(missing));

        ScopedConnection unknown = ScopedConnection::cloneOf(QStringLiteral("no such connection"));
        QVERIFY(!unknown.open());
        QVERIFY(!unknown.error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_scopedconnection)
#include "tst_scopedconnection.moc"
