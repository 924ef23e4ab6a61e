/*
 * Checks the figures, the list and the manual entries of the money book viewers against a real
 * database. Each test opens a database, writes rows or books an entry, and compares what the
 * viewer functions return with the expected texts or rows; cleanup() then releases the PostgreSQL
 * side. The period and limit tests run on SQLite and PostgreSQL, the others on SQLite alone,
 * because no tag of theirs starts with postgres.
 */
#include "cash/bookviewer.h"
#include "cashfixture.h"
#include "support/refusalsaid.h"

namespace viewer = cash::viewer;

namespace {
const QDate kToday(2024, 3, 15);
const QDate kYesterday = kToday.addDays(-1);
}  // namespace

class tst_bookviewer : public QObject {
    Q_OBJECT

private:
    CashFixture m_fixture;

private slots:
    // QtTest runs this after every data row, so each row starts without the PostgreSQL database of
    // the one before.
    void cleanup() { m_fixture.reset(); }

    // Rows on both sides of every boundary of the period: the carried-over
    // balance is every row before the period's first moment, whatever its
    // age; the period takes its last second whole.
    void figuresAtBoundaries_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QString>("carried");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QStringList>("listed");
        // The engine leads each tag because open() picks the database by how the tag starts.
        for (const char *engine : {"sqlite", "postgres"}) {
            // Carried over are the four rows before 08:00: 5 + 10 + 20 + 40 = 75. The rows at
            // exactly 08:00:00 and 17:00:00 are inside, the one at 17:00:01 is not, and the list
            // runs newest first.
            QTest::addRow("%s/08:00-17:00", engine)
                << QDateTime(kToday, QTime(8, 0)) << QDateTime(kToday, QTime(17, 0)) << "75,00" << "100,00"
                << "30,00" << QStringList{"son", "ilk"};
            // Only the 1999 row is carried over. In is 10 + 20 + 40 + 100 + 200 - 10 = 360: the
            // negative entry lowers what came in and is not moved to out.
            QTest::addRow("%s/whole days", engine)
                << kYesterday.startOfDay() << QDateTime(kToday, QTime(23, 59, 59)) << "5,00" << "360,00" << "30,00"
                << QStringList{"gece", "sonra", "son", "ilk", "sabah", "akşam", "öğleden"};
            // The period lies after every row, so the whole book is carried over: 515 in less 30
            // out is 485.
            QTest::addRow("%s/empty period", engine)
                << QDateTime(kToday.addDays(2), QTime(0, 0)) << QDateTime(kToday.addDays(2), QTime(23, 59, 59))
                << "485,00" << "0,00" << "0,00" << QStringList{};
        }
    }
    void figuresAtBoundaries()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        CASH_OPEN(bookDb);
        const auto add = [&](const QDateTime &at, const char *in, const char *out, const char *note) {
            CashFixture::bookRow(bookDb, books::Book::Cash, at, books::kind::Transfer, CashFixture::money(in),
                                 CashFixture::money(out), QString::fromUtf8(note));
        };
        add(QDateTime(QDate(1999, 12, 31), QTime(23, 0)), "5", "0", "eski");
        add(QDateTime(kYesterday, QTime(16, 59, 59)), "10", "0", "öğleden");
        add(QDateTime(kYesterday, QTime(17, 0)), "20", "0", "akşam");
        add(QDateTime(kToday, QTime(7, 59, 59)), "40", "0", "sabah");
        add(QDateTime(kToday, QTime(8, 0)), "100", "0", "ilk");
        add(QDateTime(kToday, QTime(17, 0)), "0", "30", "son");
        add(QDateTime(kToday, QTime(17, 0, 1)), "200", "0", "sonra");
        add(QDateTime(kToday, QTime(23, 59, 59)), "-10", "0", "gece");
        // Midnight belongs to the next day: this row is in neither of the first two periods, yet
        // it counts in the balance.
        add(QDateTime(kToday.addDays(1), QTime(0, 0)), "150", "0", "yarın");
        // A row of another book inside the period: its 999 would show at once if the books were
        // mixed.
        CashFixture::bookRow(bookDb, books::Book::Card, QDateTime(kToday, QTime(9, 0)), books::kind::Sale,
                             CashFixture::money("999"), {});

        const viewer::Period period{from, to};
        QString error;
        const std::optional<viewer::Figures> figures = viewer::figures(bookDb, books::Book::Cash, period, &error);
        QVERIFY2(figures, qPrintable(error));
        QTEST(figures->carriedOver.text(), "carried");
        QTEST(figures->in.text(), "in");
        QTEST(figures->out.text(), "out");
        // The balance covers the whole book whatever the period, so it is 485,00 in all three
        // cases, tomorrow's 150 included.
        QCOMPARE(figures->balance.text(), QStringLiteral("485,00"));

        QStringList listed;
        // Column 3 of the list is the note; the bound values have to come from the same period the
        // figures were read for.
        for (const QVariantList &row : CashFixture::rows(bookDb, viewer::listSql(books::Book::Cash), viewer::listValues(period)))
            listed << row.value(3).toString();
        QTEST(listed, "listed");
        bookDb.close();
    }

    // Two entries each within the limit whose sum is not: the sums say
    // so, never 0,00; the carried-over balance before them stays a figure.
    void sumsPastTheLimitSaySo_data() { CashFixture::engines(); }
    void sumsPastTheLimitSaySo()
    {
        CASH_OPEN(bookDb);
        // Each amount parses, but the two add up to 19.999.999.999.999,98.
        for (const char *note : {"büyük", "yine büyük"})
            CashFixture::bookRow(bookDb, books::Book::Cash, QDateTime(kToday, QTime(9, 0)), books::kind::Transfer,
                                 CashFixture::money("9.999.999.999.999,99"), {}, QString::fromUtf8(note));
        CashFixture::bookRow(bookDb, books::Book::Cash, QDateTime(kYesterday, QTime(9, 0)), books::kind::Transfer,
                             CashFixture::money("5"), {}, QStringLiteral("dün"));
        QString error;
        const std::optional<viewer::Figures> figures = viewer::figures(
            bookDb, books::Book::Cash, {kToday.startOfDay(), QDateTime(kToday, QTime(23, 59, 59))}, &error);
        QVERIFY2(figures, qPrintable(error));
        QCOMPARE(figures->carriedOver.text(), QStringLiteral("5,00"));
        QCOMPARE(figures->in.text(), QStringLiteral("HESAPLANAMADI"));
        QCOMPARE(figures->out.text(), QStringLiteral("0,00"));
        // The balance includes those same two entries, so it cannot be given either.
        QCOMPARE(figures->balance.text(), QStringLiteral("HESAPLANAMADI"));
        bookDb.close();
    }

    void emptyBook()
    {
        // A test without data rows has no tag, so this opens SQLite.
        QSqlDatabase bookDb = m_fixture.open(QStringLiteral("emptyBook"));
        const std::optional<viewer::Figures> figures =
            viewer::figures(bookDb, books::Book::CreditCard, {kToday.startOfDay(), QDateTime(kToday, QTime(23, 59, 59))});
        QVERIFY(figures);
        // SQL's SUM over no rows is NULL; the figures have to be zero all the same.
        QVERIFY(figures->carriedOver.isZero() && figures->in.isZero() && figures->out.isZero()
                && figures->balance.isZero());
    }

    void manualEntries_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        const int cash = int(books::Book::Cash);
        const int card = int(books::Book::Card);
        const int add = int(viewer::Direction::Add);
        const int takeOut = int(viewer::Direction::TakeOut);
        QTest::newRow("cash add") << cash << add << "açılış" << "12,50" << "KASA EKLEME YAPILDI" << 12.5 << 0.0;
        QTest::newRow("cash take out") << cash << takeOut << "banka" << "40" << "KASA ÇIKIŞ YAPILDI" << 0.0 << 40.0;
        QTest::newRow("pos add") << card << add << "düzeltme" << "7,25" << "POS EKLEME YAPILDI" << 7.25 << 0.0;
        QTest::newRow("pos take out") << card << takeOut << "komisyon" << "3" << "POS ÇIKIŞ YAPILDI" << 0.0 << 3.0;
        // Note and amount are both missing, and the note is asked for first; -1 marks a row that
        // must be refused.
        QTest::newRow("empty note first") << cash << add << "" << "" << "Açıklama Giriniz" << -1.0 << -1.0;
        QTest::newRow("amount no number") << cash << add << "not" << "on iki" << "Toplam Sayı Giriniz" << -1.0 << -1.0;
    }
    void manualEntries()
    {
        QFETCH(int, book);
        QFETCH(int, direction);
        QFETCH(QString, note);
        QFETCH(QString, amount);
        QFETCH(double, in);
        QFETCH(double, out);
        QSqlDatabase bookDb = m_fixture.open(QStringLiteral("manualEntries"));
        const QDateTime at(kToday, QTime(10, 11, 12));
        const core::Result outcome = viewer::book(bookDb, books::Book(book),
                                                   {viewer::Direction(direction), note, amount, QStringLiteral("ALİ"), at});
        QTEST_SAID(outcome.message(), "message");
        const QString table = books::tableOf(books::Book(book));
        const QList<QVariantList> rows = CashFixture::rows(
            bookDb, QStringLiteral("SELECT islem, gelen, cıkan, farkbakiye, satisiyapan, fisno, aciklama FROM ") + table);
        if (in < 0) {
            QCOMPARE(outcome.status(), core::Result::Status::Refused);
            QVERIFY(rows.isEmpty());
            return;
        }
        QVERIFY(outcome.ok());
        // farkbakiye is in less out: taking out 40 gives 0 - 40 = -40.
        QCOMPARE(rows, (QList<QVariantList>{{books::kind::Transfer, in, out, in - out, "ALİ", "1", note}}));
    }
};

// No application object is made, as nothing here shows a widget or waits on an event loop; the moc
// include supplies the meta-object code of the class declared in this .cpp.
QTEST_APPLESS_MAIN(tst_bookviewer)
#include "tst_bookviewer.moc"
