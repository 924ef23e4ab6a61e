#pragma once

#include <QString>
#include <QtTest>

// A refusal says the screen's own words first; a figure that does not read
// adds, on the next line, the reader's sentence of what is wrong with it.
#define QCOMPARE_SAID(actual, expected)                                                                       \
    do {                                                                                                      \
        const QString said_ = (actual);                                                                       \
        const QString wanted_ = (expected);                                                                   \
        QVERIFY2(said_ == wanted_ || said_.startsWith(wanted_ + QLatin1Char('\n')),                          \
                 qPrintable(QStringLiteral("said \"%1\", not first \"%2\"").arg(said_, wanted_)));            \
    } while (false)

// QCOMPARE_SAID against the test's data column `column`.
#define QTEST_SAID(actual, column)                                                                            \
    QCOMPARE_SAID(actual, *static_cast<QString *>(QTest::qElementData(column, QMetaType::QString)))
