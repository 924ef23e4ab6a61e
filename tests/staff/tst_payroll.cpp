/*
 * Checks the payroll arithmetic and the texts written for staff movements, calling free functions
 * with plain values and comparing formatted results. Qt Test pairs each slot with the one of the
 * same name ending in _data and runs it once per row, so a new case is normally just a new row.
 * Money goes in and comes out as Turkish-style text, with a dot for thousands and a comma for
 * decimals. An amount that can't be computed is compared as empty text, which keeps it apart from
 * a computed 0,00.
 */
#include "staff/payroll.h"

#include <QtTest>

using namespace staff::payroll;

class tst_payroll : public QObject {
    Q_OBJECT

private slots:
    void monthLength_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("days");
        QTest::newRow("February of a common year") << 2 << 2023 << 28;
        QTest::newRow("February of a leap year") << 2 << 2024 << 29;
        QTest::newRow("April") << 4 << 2024 << 30;
        QTest::newRow("December") << 12 << 2040 << 31;
        // Month 0 yields 0 days instead of failing; accrual() in turn gives no amount for a month
        // of 0 days.
        QTest::newRow("no month chosen") << 0 << 2024 << 0;
    }

    void monthLength()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, days);
        QCOMPARE(daysInMonth(month, year), days);
    }

    void accrualByMonthLength_data()
    {
        QTest::addColumn<QString>("salary");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("monthDays");
        QTest::addColumn<QString>("expected");
        // 900 × 10 / 29 = 310,344…, so 310,34. Rounding the daily rate to 31,03 first would give
        // 310,30.
        QTest::newRow("10 of 29 days, rounded once") << "900" << 10 << 29 << "310,34";
        QTest::newRow("whole February 2023") << "9.000" << 28 << 28 << "9.000,00";
        QTest::newRow("whole month") << "17.002,50" << 31 << 31 << "17.002,50";
        // 0,05 × 1 / 2 is exactly 0,025, and the half goes up to 0,03.
        QTest::newRow("half up at the kuruş") << "0,05" << 1 << 2 << "0,03";
        QTest::newRow("no day") << "9.000" << 0 << 30 << "0,00";
        QTest::newRow("no month") << "9.000" << 10 << 0 << "";
    }

    void accrualByMonthLength()
    {
        QFETCH(QString, salary);
        QFETCH(int, days);
        QFETCH(int, monthDays);
        QFETCH(QString, expected);
        // The salary is dereferenced unchecked, so each row needs one that Money::parse accepts.
        const std::optional<Money> amount = accrual(*Money::parse(salary), days, monthDays);
        QCOMPARE(amount ? amount->text() : QString(), expected);
    }

    void deductionForAbsentDays_data()
    {
        QTest::addColumn<QString>("salary");
        QTest::addColumn<int>("absent");
        QTest::addColumn<int>("monthDays");
        QTest::addColumn<int>("daysWorked");
        QTest::addColumn<QString>("expected");
        QTest::newRow("3 of 30") << "12.000" << 3 << 30 << 30 << "1.200,00";
        // Absence on all 12 days worked takes the whole salary; the plain share, 12.000 × 12 / 30,
        // would be only 4.800,00.
        QTest::newRow("absent all the days worked") << "12.000" << 12 << 30 << 12 << "12.000,00";
        QTest::newRow("1 of 31") << "1.000" << 1 << 31 << 31 << "32,26";
    }

    void deductionForAbsentDays()
    {
        QFETCH(QString, salary);
        QFETCH(int, absent);
        QFETCH(int, monthDays);
        QFETCH(int, daysWorked);
        QFETCH(QString, expected);
        QCOMPARE(absenceDeduction(*Money::parse(salary), absent, monthDays, daysWorked)->text(), expected);
    }

    void overtimePay_data()
    {
        QTest::addColumn<QString>("salary");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("monthly");
        QTest::addColumn<QString>("multiplier");
        QTest::addColumn<QString>("expected");
        QTest::newRow("10 h at 1,5") << "900" << "10" << "225" << "1,5" << "60,00";
        QTest::newRow("7,5 h at 2") << "960" << "7,5" << "240" << "2" << "60,00";
        // 17.000 / 225 × 1,5 × 3 is exactly 340. An hourly rate rounded to 75,56 would end at
        // 340,02.
        QTest::newRow("rounded once") << "17.000" << "3" << "225" << "1,5" << "340,00";
        QTest::newRow("thirds") << "1.000" << "1" << "3" << "1" << "333,33";
        // Empty hours count as zero, while an empty or zero monthly figure, the divisor, gives no
        // result.
        QTest::newRow("empty hours") << "900" << "" << "225" << "1,5" << "0,00";
        QTest::newRow("no monthly hours") << "900" << "10" << "" << "1,5" << "";
        QTest::newRow("zero monthly hours") << "900" << "10" << "0" << "1,5" << "";
        QTest::newRow("letters") << "900" << "on" << "225" << "1,5" << "";
    }

    void overtimePay()
    {
        QFETCH(QString, salary);
        QFETCH(QString, hours);
        QFETCH(QString, monthly);
        QFETCH(QString, multiplier);
        QFETCH(QString, expected);
        const std::optional<Money> pay = overtime(*Money::parse(salary), hours, monthly, multiplier);
        QCOMPARE(pay ? pay->text() : QString(), expected);
    }

    void movementTexts()
    {
        QCOMPARE(accrualText(3, 2024), QStringLiteral("Maaş eklendi.Dönem MART 2024"));
        QCOMPARE(deductionText(3, QStringLiteral("RAPOR")),
                 QStringLiteral("Kesinti yapıldı.Açıklama 3 GÜN İŞE GELMEDİ RAPOR"));
        // With 0 days the absence phrase drops out and only the reason follows the prefix.
        QCOMPARE(deductionText(0, QStringLiteral("RAPOR")), QStringLiteral("Kesinti yapıldı.Açıklama RAPOR"));
        QCOMPARE(overtimeText(QStringLiteral("12")), QStringLiteral("Ek mesai yaptı.12 saat"));
        QCOMPARE(bonusText(QString()), QStringLiteral("Pirim verildi.Açıklama "));
        // A movement's kind is read back from its text, so a changed wording must still be
        // recognised by kindOfText().
        for (const QString &text : {accrualText(3, 2024), kPaid, kAdvance, deductionText(3, QStringLiteral("X")),
                                    overtimeText(QStringLiteral("2")), bonusText(QStringLiteral("Y"))})
            QVERIFY2(kindOfText(text).has_value(), qPrintable(text));
        QCOMPARE(kindOfText(kHired), std::nullopt);
        QCOMPARE(kindOfText(QStringLiteral("Devir")), std::nullopt);
        // The description is what follows the fixed prefix, day count included.
        QCOMPARE(descriptionOf(deductionText(3, QStringLiteral("RAPOR"))), QStringLiteral("3 GÜN İŞE GELMEDİ RAPOR"));
    }

    void balanceAsTheStatementShowsIt_data()
    {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("owedToMember");
        QTest::addColumn<QString>("owedByMember");
        // The sign picks the side, and the two sides are formatted differently: the amount owed to
        // the member has grouping and two decimals, the amount owed by the member has neither
        // grouping nor trailing zeros.
        QTest::newRow("member owes") << "-1.234,50" << "0" << "1234,5";
        QTest::newRow("member owes whole lira") << "-200" << "0" << "200";
        QTest::newRow("business owes") << "1.234,5" << "1.234,50" << "0";
        // Zero is formatted like a positive balance, hence 0,00 on one side and 0 on the other.
        QTest::newRow("settled") << "0" << "0,00" << "0";
    }

    void balanceAsTheStatementShowsIt()
    {
        QFETCH(QString, balance);
        const BalanceTexts texts = balanceTexts(*Money::parse(balance));
        // QTEST looks up the expected value by column name, so these columns need no QFETCH.
        QTEST(texts.owedToMember, "owedToMember");
        QTEST(texts.owedByMember, "owedByMember");
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_payroll)
#include "tst_payroll.moc"
