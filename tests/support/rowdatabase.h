#pragma once

#include "support/testsupport.h"

#include <QTest>

#include <memory>

// A fresh database for each data row of a test, on the engine the row's tag
// begins with: "sqlite…" or "postgres…". Apart from testsupport, which the
// benchmarks use without the test framework.
namespace testsupport {

class RowDatabase {
public:
    explicit RowDatabase(QString connectionName) : m_connectionName(std::move(connectionName)) {}

    // The current row's database, made afresh.
    QSqlDatabase open()
    {
        const bool server = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("postgres"));
        m_engine.reset();
        m_engine = std::make_unique<EngineDatabase>(server ? QStringLiteral("postgres") : QStringLiteral("sqlite"),
                                                    m_connectionName);
        return m_engine->database();
    }
    QString error() const { return m_engine ? m_engine->error() : QString(); }
    // From cleanup().
    void reset() { m_engine.reset(); }

    // The rows "sqlite" and "postgres" of a data table with one unused column.
    static void addEngineRows()
    {
        QTest::addColumn<bool>("unused");
        QTest::newRow("sqlite") << true;
        QTest::newRow("postgres") << true;
    }
    // The row "<engine>: <name>" with the value, for each engine.
    template <typename Case>
    static void addOnBothEngines(const char *name, const Case &value)
    {
        for (const char *engine : {"sqlite", "postgres"})
            QTest::addRow("%s: %s", engine, name) << value;
    }

private:
    QString m_connectionName;
    std::unique_ptr<EngineDatabase> m_engine;
};

}  // namespace testsupport
