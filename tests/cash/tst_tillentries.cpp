/*
 * Checks the cash entries of the till against a test database: money added or taken out, and a
 * drawer handed over or taken over. A data row gives the amounts as typed, the first line of the
 * expected message and the expected journal rows. The test calls the till function and then reads
 * the table kasadefteri back through journal() as short texts. A fixed user and a fixed time go in
 * with the call, and journal() checks that both come out again.
 */
#include "cash/tillentries.h"
#include "cashfixture.h"

namespace till = cash::till;

namespace {
const QDateTime kAt(QDate(2024, 3, 15), QTime(18, 5, 9));

QStringList journal(QSqlDatabase &database)
{
    QStringList rows;
    for (const QVariantList &row :
         CashFixture::rows(database, "SELECT islem, gelen, cıkan, farkbakiye, saat, satisiyapan FROM kasadefteri")) {
        // A wrong time or user adds an extra text to the list, so the comparison fails even for an
        // entry whose amounts are right.
        if (row[4].toString() != QLatin1String("18:05:09") || row[5].toString() != QStringLiteral("AYŞE"))
            rows << QStringLiteral("time or user wrong");
        // Reads as the operation, then in/out/difference: 20,5 taken out gives 0/20.5/-20.5.
        // QString::number writes a decimal point whatever the locale.
        rows << QStringLiteral("%1 %2/%3/%4").arg(row[0].toString(), QString::number(row[1].toDouble()),
                                                  QString::number(row[2].toDouble()), QString::number(row[3].toDouble()));
    }
    return rows;
}
}  // namespace

class tst_tillentries : public QObject {
    Q_OBJECT

private:
    CashFixture m_fixture;

private slots:
    void addCash_data()
    {
        QTest::addColumn<int>("move");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("message");  // its first line
        QTest::addColumn<QStringList>("rows");
        const int add = int(till::CashMove::Add);
        const int takeOut = int(till::CashMove::TakeOut);
        QTest::newRow("add") << add << "50" << "bozuk para" << "Kasaya  eklendi" << QStringList{"KASA bozuk para 50/0/50"};
        // With an empty note the blank after KASA stays, and the blank of the row format follows
        // it, hence the two spaces.
        QTest::newRow("take out") << takeOut << "20,5" << "" << "Kasadan çıkartıldı" << QStringList{"KASA  0/20.5/-20.5"};
        // An empty amount has a message of its own; letters and a negative amount share another.
        // None of the three leaves a journal row.
        QTest::newRow("empty amount") << takeOut << "" << "x" << "Nakit miktarınıi giriniz" << QStringList{};
        QTest::newRow("letters") << takeOut << "elli" << "x" << "Nakit miktarını RAKAM GİRİNİZ" << QStringList{};
        QTest::newRow("below zero") << add << "-5" << "x" << "Nakit miktarını RAKAM GİRİNİZ" << QStringList{};
    }
    void addCash()
    {
        QFETCH(int, move);
        QFETCH(QString, amount);
        QFETCH(QString, note);
        QFETCH(QString, message);
        // The name is the same for each data row while the expected list holds only that row's
        // entry, so the test relies on open() giving empty tables.
        QSqlDatabase bookDb = m_fixture.open(QStringLiteral("addCash"));
        const core::Result outcome =
            till::addCash(bookDb, {till::CashMove(move), amount, note, QStringLiteral("AYŞE"), kAt});
        QCOMPARE(outcome.message().section(QLatin1Char('\n'), 0, 0), message);
        QTEST(journal(bookDb), "rows");
        // The table kasa has no row afterwards, whether the amount was accepted or refused.
        QCOMPARE(CashFixture::count(bookDb, "kasa"), 0);
    }

    void handOver_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("rows");
        const int handOver = int(till::HandOverMode::HandOver);
        const int takeOver = int(till::HandOverMode::TakeOver);
        // The right amount is the declaration and is journaled first, the left one follows as the
        // hand-over. Both count as money out.
        QTest::newRow("hand over with declaration")
            << handOver << "100" << "300" << "KASA TESLİMİ EDİLDİ"
            << QStringList{"** KASİYER KASA BEYANI ** 0/300/-300", "KASA TESLİM ETTİ 0/100/-100"};
        QTest::newRow("take over") << takeOver << "100" << "" << "KASA TESLİMİ ALINDI"
                                   << QStringList{"KASA TESLİM ALDI 100/0/100"};
        // Unlike in addCash(), an empty amount is accepted here and journaled as 0.
        QTest::newRow("empty drawer") << handOver << "" << "" << "KASA TESLİMİ EDİLDİ"
                                      << QStringList{"KASA TESLİM ETTİ 0/0/0"};
        // The drawer amount is checked before anything is written.
        QTest::newRow("drawer no number") << handOver << "," << "300" << "Nakit miktarını RAKAM GİRİNİZ"
                                          << QStringList{};
    }
    void handOver()
    {
        QFETCH(int, mode);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QSqlDatabase bookDb = m_fixture.open(QStringLiteral("handOver"));
        QFETCH(QString, message);
        const core::Result outcome =
            till::handOver(bookDb, {till::HandOverMode(mode), left, right, QStringLiteral("AYŞE"), kAt});
        QCOMPARE(outcome.message().section(QLatin1Char('\n'), 0, 0), message);
        QTEST(journal(bookDb), "rows");
    }
};

QTEST_APPLESS_MAIN(tst_tillentries)
#include "tst_tillentries.moc"
