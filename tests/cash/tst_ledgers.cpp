/*
 * Checks the expense and income ledgers, and the expense groups, by calling their functions
 * directly and comparing the tables afterwards. An entry touches up to four places: its ledger
 * row, the row of the chosen book, the journal and, for an expense paid by a customer, that
 * customer's account. Edits and deletes are given the entry as it was last listed, and are refused
 * when the stored row no longer matches it. The tests therefore add an entry, read it back with
 * listed(), change it, and compare the books as text lines built by state(). Several tests run on
 * both SQLite and PostgreSQL.
 */
#include "cash/cashstatus.h"
#include "cash/ledgers.h"
#include "cashfixture.h"
#include "support/refusalsaid.h"

#include <QMutex>

namespace ledgers = cash::ledgers;
using Ledger = ledgers::Ledger;

namespace {

// Entries are booked at kMorning unless a test says otherwise; kLater is three days on, so a
// changed date can be told from a kept one.
const QDateTime kMorning(QDate(2024, 3, 15), QTime(9, 30, 0));
const QDateTime kLater(QDate(2024, 3, 18), QTime(16, 0, 0));

// Fills the fields that both ledgers share. Group, carried balance and customer keep their
// defaults, and tests that need them set them on the returned value.
ledgers::Input input(const QString &amount, const QString &note, int book, const QDateTime &at = kMorning)
{
    ledgers::Input in;
    in.amountText = amount;
    in.note = note;
    in.bookPosition = book;
    in.user = QStringLiteral("ALİ");
    in.at = at;
    return in;
}

// Balances of the three books and the journal, and the rows of each.
QStringList state(QSqlDatabase &database)
{
    // Gives one line per table in a fixed order, so at(0) is the cash book and at(3) the journal.
    // Each row reads islem gelen/cıkan/farkbakiye: an expense of 40 becomes "Masraf 0/40/-40". A
    // table without rows still gives its line, such as "pos: ".
    QStringList lines;
    // The first three follow the book positions used in the tests: 0 is kasa, 1 is pos and 2 is
    // kredikarti. The journal comes last and gets its row whichever book was chosen.
    for (const char *table : {"kasa", "pos", "kredikarti", "kasadefteri"}) {
        QStringList rows;
        for (const QVariantList &row : CashFixture::rows(
                 database, QStringLiteral("SELECT islem, gelen, cıkan, farkbakiye FROM %1").arg(QLatin1String(table))))
            rows << QStringLiteral("%1 %2/%3/%4").arg(row[0].toString(), QString::number(row[1].toDouble()),
                                                      QString::number(row[2].toDouble()),
                                                      QString::number(row[3].toDouble()));
        lines << QLatin1String(table) + QStringLiteral(": ") + rows.join(QStringLiteral("; "));
    }
    return lines;
}

// The highest number is the entry added last, so call it right after the add. On an empty table
// MAX gives NULL and the result is an empty string.
QString lastNo(QSqlDatabase &database, const QString &table)
{
    return CashFixture::rows(database, QStringLiteral("SELECT MAX(no) FROM ") + table).value(0).value(0).toString();
}

// The entry as the list shows it: what an edit or a delete is given.
ledgers::Listed listed(QSqlDatabase &database, Ledger ledger, const QString &no)
{
    const bool expense = ledger == Ledger::Expense;
    // Income has none of the last four columns read for an expense, so a constant 1 fills that
    // place in the query. Positions 3 to 6 may therefore be read only when the entry is an
    // expense.
    const QVariantList row =
        CashFixture::rows(database,
                          QStringLiteral("SELECT gelen, aciklama, kasa, %1 FROM %2 WHERE no = ?")
                              .arg(expense ? QStringLiteral("eskibakiye, grub, musno, musadi") : QStringLiteral("1"),
                                   expense ? QStringLiteral("gider") : QStringLiteral("gelir")),
                          {no})
            .value(0);
    // Edit and remove compare these values with the stored row, so they must come from the table
    // and not from the text a test typed in.
    ledgers::Listed entry;
    entry.no = no;
    entry.amount = Money::fromStored(row.value(0).toDouble());
    entry.note = row.value(1).toString();
    // A NULL book leaves entry.book at its default. Converting it would give 0, which is the
    // position of the cash book.
    if (!row.value(2).isNull())
        entry.book = row.value(2).toInt();
    if (expense) {
        entry.carriedIn = Money::fromStored(row.value(3).toDouble());
        entry.group = row.value(4).toString();
        entry.customerNo = row.value(5).toString();
        entry.customerName = row.value(6).toString();
    }
    return entry;
}

}  // namespace

class tst_ledgers : public QObject {
    Q_OBJECT

private:
    CashFixture m_fixture;

private slots:
    // Drops what the test left in the fixture, so the next test or data row starts from empty
    // books.
    void cleanup() { m_fixture.reset(); }

    // A new entry: the ledger row, the journal row and the chosen book's row.
    void addBooksThreeRows_data() { CashFixture::engines(); }
    void addBooksThreeRows()
    {
        CASH_OPEN(bookDb);
        // The amount is typed with a decimal comma and must arrive as 12.35. With 100 carried in,
        // the row's closing balance is 112.35.
        ledgers::Input expense = input("12,35", QStringLiteral("Elektrik faturası"), 1);
        expense.group = QStringLiteral("FATURA");
        expense.carriedIn = CashFixture::money("100");
        // The message is compared whole, including the space at its end.
        QCOMPARE(ledgers::add(bookDb, Ledger::Expense, expense).message(), QStringLiteral("Gider eklendi "));
        QCOMPARE(ledgers::add(bookDb, Ledger::Income, input("50", QStringLiteral("Kira geliri"), 2)).message(),
                 QStringLiteral("EK GELİR eklendi "));

        const QVariantList gider = CashFixture::rows(
            bookDb, "SELECT tarih, eskibakiye, gelen, sonbakiye, aciklama, grub, musno, kasa FROM gider").value(0);
        // The entry was made at 9:30, but the ledger stores only its day, as midnight.
        // listPeriod() relies on this for its order.
        QCOMPARE(db::dateTimeFromDb(gider[0]), kMorning.date().startOfDay());
        QCOMPARE(gider.mid(1, 3), (QVariantList{100.0, 12.35, 112.35}));
        QCOMPARE(gider[4].toString(), QStringLiteral("Elektrik faturası"));
        QCOMPARE(gider[5].toString(), QStringLiteral("FATURA"));
        QCOMPARE(gider[7].toInt(), 1);
        const QVariantList gelir =
            CashFixture::rows(bookDb, "SELECT tarih, eskibakiye, gelen, sonbakiye, kasa FROM gelir").value(0);
        QCOMPARE(db::dateFromDb(gelir[0]), kMorning.date());
        // An income row carries no running balance: opening and closing both stay 0 although 50
        // came in.
        QCOMPARE(gelir.mid(1, 4), (QVariantList{0.0, 50.0, 0.0, 2}));

        // An expense goes to the out column and an income to the in column, in book and journal
        // alike. The cash book stays empty because the entries chose positions 1 and 2.
        QCOMPARE(state(bookDb), (QStringList{"kasa: ", "pos: Masraf 0/12.35/-12.35", "kredikarti: Gelir 50/0/50",
                                            "kasadefteri: KASA GİDER Elektrik faturası 0/12.35/-12.35; "
                                            "KASA GELİR Kira geliri 50/0/50"}));
        bookDb.close();
    }

    void refusals_data()
    {
        // The ledger travels as a plain int and is cast back to Ledger in the test, so the enum
        // needs no registration as a test data type.
        QTest::addColumn<int>("ledger");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        for (const int ledger : {int(Ledger::Expense), int(Ledger::Income)}) {
            const char *name = ledger == int(Ledger::Expense) ? "expense" : "income";
            // Note and amount are both empty here, and the expected message is the one about the
            // note: this row pins that the note is checked first.
            QTest::addRow("%s/empty note", name)
                << ledger << "" << "" << "Lütfen açıklama kısmına işlem hakkında bilgi yazın";
            QTest::addRow("%s/empty amount", name) << ledger << "not" << "" << "Tutar kısmı boş olamaz.";
            // Two blanks must get the same answer as no text at all, not the one for text that is
            // no number.
            QTest::addRow("%s/blank amount", name) << ledger << "not" << "  " << "Tutar kısmı boş olamaz.";
            QTest::addRow("%s/amount no number", name) << ledger << "not" << "," << cash::ledgers::kAmountNotANumber;
            QTest::addRow("%s/amount of two commas", name)
                << ledger << "not" << "12,5,3" << cash::ledgers::kAmountNotANumber;
        }
    }
    void refusals()
    {
        QFETCH(int, ledger);
        QFETCH(QString, note);
        QFETCH(QString, amount);
        QSqlDatabase bookDb = m_fixture.open(QStringLiteral("refusals"));
        const core::Result outcome = ledgers::add(bookDb, Ledger(ledger), input(amount, note, 0));
        // Refused, not failed: the input was turned down, with a message for the user, and no
        // database error is involved.
        QCOMPARE(outcome.status(), core::Result::Status::Refused);
        QTEST_SAID(outcome.message(), "message");
        // Counts cannot be negative, so a sum of 0 proves each table empty. The cash book is the
        // one to look at because the entry chose position 0.
        QCOMPARE(CashFixture::count(bookDb, "gider") + CashFixture::count(bookDb, "gelir")
                     + CashFixture::count(bookDb, "kasa") + CashFixture::count(bookDb, "kasadefteri"),
                 0);
    }

    // An edit reverses what the entry booked and books it afresh; a delete
    // reverses it: the books and the journal end where the ledger says.
    void editAndDeleteReverse_data()
    {
        // Traces 40 in the cash book, edited to 25 in the pos book, then deleted. A reversal
        // repeats the row with its sign turned in the same column, 0/-40/40, instead of removing
        // the first one, so each book sums back to zero while its history stays.
        QTest::addColumn<int>("ledger");
        QTest::addColumn<QStringList>("afterEdit");
        QTest::addColumn<QStringList>("afterDelete");
        QTest::newRow("expense")
            << int(Ledger::Expense)
            << QStringList{"kasa: Masraf 0/40/-40; Masraf 0/-40/40", "pos: Masraf 0/25/-25", "kredikarti: ",
                           "kasadefteri: KASA GİDER su 0/40/-40; KASA GİDER İPTAL su 0/-40/40; "
                           "KASA GİDER su ve çay 0/25/-25"}
            << QStringList{"kasa: Masraf 0/40/-40; Masraf 0/-40/40", "pos: Masraf 0/25/-25; Masraf 0/-25/25",
                           "kredikarti: ",
                           "kasadefteri: KASA GİDER su 0/40/-40; KASA GİDER İPTAL su 0/-40/40; "
                           "KASA GİDER su ve çay 0/25/-25; KASA GİDER İPTAL su ve çay 0/-25/25"};
        QTest::newRow("income")
            << int(Ledger::Income)
            << QStringList{"kasa: Gelir 40/0/40; Gelir -40/0/-40", "pos: Gelir 25/0/25", "kredikarti: ",
                           "kasadefteri: KASA GELİR su 40/0/40; KASA GELİR İPTAL su -40/0/-40; "
                           "KASA GELİR su ve çay 25/0/25"}
            << QStringList{"kasa: Gelir 40/0/40; Gelir -40/0/-40", "pos: Gelir 25/0/25; Gelir -25/0/-25",
                           "kredikarti: ",
                           "kasadefteri: KASA GELİR su 40/0/40; KASA GELİR İPTAL su -40/0/-40; "
                           "KASA GELİR su ve çay 25/0/25; KASA GELİR İPTAL su ve çay -25/0/-25"};
    }
    void editAndDeleteReverse()
    {
        QFETCH(int, ledger);
        QSqlDatabase bookDb = m_fixture.open(QStringLiteral("editAndDelete"));
        const QString table = ledger == int(Ledger::Expense) ? QStringLiteral("gider") : QStringLiteral("gelir");
        QVERIFY(ledgers::add(bookDb, Ledger(ledger), input("40", "su", 0)).ok());
        const QString no = lastNo(bookDb, table);

        // Changes amount, note, book and time in one edit. The reversal must still go to the old
        // book with the old amount and note, and only the new booking to the pos book.
        ledgers::Input changed = input("25", "su ve çay", 1, kLater);
        changed.carriedIn = CashFixture::money("10");
        const core::Result edited = ledgers::edit(bookDb, Ledger(ledger), listed(bookDb, Ledger(ledger), no), changed);
        QVERIFY2(edited.ok(), qPrintable(edited.message()));
        // Also checks the order in the journal: first booking, then its reversal under the old
        // note, then the new booking.
        QTEST(state(bookDb), "afterEdit");
        const QVariantList row =
            CashFixture::rows(bookDb, QStringLiteral("SELECT gelen, aciklama, kasa, tarih FROM ") + table).value(0);
        QCOMPARE(row.mid(0, 3), (QVariantList{25.0, "su ve çay", 1}));
        // An expense keeps its date; an income is dated by its last entry.
        QCOMPARE(db::dateTimeFromDb(row[3]).date(), ledger == int(Ledger::Expense) ? kMorning.date() : kLater.date());

        // The list of before the edit is stale: nothing is changed from it.
        const ledgers::Listed stale = listed(bookDb, Ledger(ledger), no);
        ledgers::Listed before = stale;
        // Putting back the old 40 makes the listing differ from the stored 25. One differing value
        // is enough for both calls to refuse.
        before.amount = CashFixture::money("40");
        QCOMPARE(ledgers::remove(bookDb, Ledger(ledger), before, "ALİ", kLater).message(), core::kChangedElsewhere);
        QCOMPARE(ledgers::edit(bookDb, Ledger(ledger), before, changed).message(), core::kChangedElsewhere);
        // The same expected text as before the two refusals: neither may leave half a reversal
        // behind.
        QTEST(state(bookDb), "afterEdit");

        QCOMPARE(ledgers::remove(bookDb, Ledger(ledger), stale, "ALİ", kLater).message(), QStringLiteral("Silindi"));
        QTEST(state(bookDb), "afterDelete");
        QCOMPARE(CashFixture::count(bookDb, table), 0);

        // A row that is gone is neither edited nor deleted, and nothing is booked.
        QCOMPARE(ledgers::remove(bookDb, Ledger(ledger), stale, "ALİ", kLater).message(), ledgers::kEntryGone);
        QCOMPARE(ledgers::edit(bookDb, Ledger(ledger), stale, changed).message(), ledgers::kEntryGone);
        QTEST(state(bookDb), "afterDelete");
    }

    // Tills deleting or editing one entry, as each listed it, at once: it is
    // deleted or edited once, its reversal booked once; the late tills are
    // told it is gone or changed.
    void tillsChangingOneEntry_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("tills");
        QTest::addColumn<bool>("deleting");
        // SQLite runs with two tills only; the runs with eight are left to PostgreSQL.
        for (const bool deleting : {true, false}) {
            const char *what = deleting ? "deleting" : "editing";
            QTest::addRow("sqlite, two tills %s", what) << "sqlite" << 2 << deleting;
            QTest::addRow("postgres, two tills %s", what) << "postgres" << 2 << deleting;
            QTest::addRow("postgres, eight tills %s", what) << "postgres" << 8 << deleting;
        }
    }
    void tillsChangingOneEntry()
    {
        QFETCH(QString, engine);
        QFETCH(int, tills);
        QFETCH(bool, deleting);
        // One database that all tills share. Each till opens its own connection to it, since a Qt
        // SQL connection may be used only in the thread that created it.
        testsupport::EngineDatabase shared(engine, QStringLiteral("tst_ledgers_tills"));
        DALVEX_REQUIRE_SERVICE(shared.isOpen(), shared.error());
        QSqlDatabase bookDb = shared.database();
        // 45: no till edits it back to what was listed, which a later till
        // could not tell from no change at all.
        QVERIFY(ledgers::add(bookDb, Ledger::Expense, input("45", "su", 0)).ok());
        // Listed once, before the tills start, so that all of them act on the same picture of the
        // entry.
        const ledgers::Listed shown = listed(bookDb, Ledger::Expense, lastNo(bookDb, "gider"));

        QMutex mutex;
        QList<core::Result> outcomes;
        QVERIFY(testsupport::onTills(
            tills, [&shared] { return shared.openAnother(); },
            [&](int till, QSqlDatabase &connection) {
                // When editing, till 0 asks for 10, till 1 for 20 and till 7 for 80. The amounts
                // differ from each other and from the listed 45, so every late till finds a
                // changed row.
                const core::Result outcome =
                    deleting ? ledgers::remove(connection, Ledger::Expense, shown, "ALİ", kLater)
                             : ledgers::edit(connection, Ledger::Expense, shown,
                                             input(QString::number(10 * (till + 1)), "su", 0));
                // Taken after the ledger call has returned. It guards only the shared list;
                // holding it earlier would make the tills wait for each other and remove the race
                // under test.
                const QMutexLocker lock(&mutex);
                outcomes << outcome;
            }));
        QStringList failures;
        int done = 0;
        for (const core::Result &outcome : std::as_const(outcomes)) {
            // A late delete finds no row, while a late edit finds a row with another amount, hence
            // the two messages. A failure, or a refusal for another reason, is collected and
            // shown.
            const QString late = deleting ? ledgers::kEntryGone : core::kChangedElsewhere;
            if (outcome.hasFailed() || (outcome.wasRefused() && outcome.message() != late))
                failures << outcome.message();
            done += outcome.ok();
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QCOMPARE(done, 1);
        const QString reversals = QStringLiteral("SELECT COUNT(*) FROM kasadefteri WHERE islem = 'KASA GİDER İPTAL su'");
        QCOMPARE(CashFixture::rows(bookDb, reversals).value(0).value(0).toInt(), 1);
        // The journal and the cash book hold what the ledger holds.
        const double left = CashFixture::number(bookDb, "SELECT COALESCE(SUM(gelen), 0) FROM gider");
        QCOMPARE(CashFixture::count(bookDb, "gider"), deleting ? 0 : 1);
        QCOMPARE(CashFixture::number(bookDb, "SELECT SUM(cıkan) FROM kasadefteri"), left);
        QCOMPARE(CashFixture::number(bookDb, "SELECT SUM(cıkan) FROM kasa"), left);
    }

    // The expense row of a transfer to "MASRAF" had no journal row: deleting
    // it reverses only its book row.
    void deleteTransferExpense()
    {
        QSqlDatabase bookDb = m_fixture.open(QStringLiteral("transferExpense"));
        // The first two values are positions: 2 is the credit card book the 100 leaves, and 3 is
        // "MASRAF", which makes the transfer an expense.
        QVERIFY(cash::status::transfer(bookDb, {2, 3, "kira", "100", "ALİ", kMorning}).ok());
        QVERIFY(ledgers::remove(bookDb, Ledger::Expense, listed(bookDb, Ledger::Expense, lastNo(bookDb, "gider")), "ALİ",
                                kLater)
                    .ok());
        // The book row is answered by its reversal, and the journal stays empty: a reversal there
        // would have no booking to match.
        QCOMPARE(state(bookDb), (QStringList{"kasa: ", "pos: ", "kredikarti: Masraf 0/100/-100; Masraf 0/-100/100",
                                            "kasadefteri: "}));
    }

    // A period takes its days whole: the transfer's expense row of the last
    // day, with its time of day, is listed; the day after is not.
    void listPeriod_data() { CashFixture::engines(); }
    void listPeriod()
    {
        CASH_OPEN(bookDb);
        // A transfer keeps its time of day, here 13:00, unlike an entry made through add(). An
        // upper limit of midnight at the start of the last day would miss it.
        QVERIFY(cash::status::transfer(bookDb, {0, 3, "öğle", "5", "ALİ", QDateTime(kMorning.date(), QTime(13, 0))}).ok());
        QVERIFY(cash::status::transfer(bookDb, {0, 3, "yarın", "5", "ALİ", kMorning.addDays(1)}).ok());
        QVERIFY(ledgers::add(bookDb, Ledger::Expense, input("7", "sabah", 0)).ok());
        QVERIFY(ledgers::add(bookDb, Ledger::Income, input("9", "gelir", 0)).ok());
        QVERIFY(ledgers::add(bookDb, Ledger::Income, input("9", "ertesi", 0, kMorning.addDays(1))).ok());

        const QDate day = kMorning.date();
        QStringList notes;
        // The same day is given as first and last, the shortest period there is. The flag true
        // puts the period into the SQL, and listValues() supplies the values it binds.
        for (const QVariantList &row : CashFixture::rows(bookDb, ledgers::listSql(Ledger::Expense, true),
                                                         ledgers::listValues(Ledger::Expense, day, day)))
            notes << row[4].toString();
        // "sabah" was added after "öğle" yet comes first: it is stored at midnight and the
        // transfer at 13:00, so the list follows the date and not the order of entry.
        QCOMPARE(notes, (QStringList{"sabah", "öğle"}));
        notes.clear();
        for (const QVariantList &row : CashFixture::rows(bookDb, ledgers::listSql(Ledger::Income, true),
                                                         ledgers::listValues(Ledger::Income, day, day)))
            notes << row[4].toString();
        QCOMPARE(notes, QStringList{"gelir"});
        // With the flag false the query takes no values and returns both incomes, including the
        // one of the next day.
        QCOMPARE(CashFixture::rows(bookDb, ledgers::listSql(Ledger::Income, false)).size(), 2);
        bookDb.close();
    }

    // An expense paid by a customer credits the customer's account on top of
    // its book and journal rows. An edit takes the old credit back before
    // crediting the customer it names then; a delete takes it back. Every
    // customer's cached balance and sums stay its ledger's.
    void customerCredit_data()
    {
        QTest::addColumn<QString>("editedCustomer");
        QTest::addColumn<QString>("editedAmount");
        QTest::addColumn<QStringList>("afterEdit");  // customers' balances, then their ledger rows
        for (const char *engine : {"sqlite", "postgres"}) {
            // The engine has no column of its own and stands only at the front of the row's tag,
            // so keep that prefix. The customer starts at 100 and is credited 30, leaving 70; the
            // edit takes that back and credits 45, giving 55.
            QTest::addRow("%s/new amount", engine)
                << "1" << "45"
                << QStringList{"1 55", "2 50", "MUTFAK Gideri karşıladı 0/30 1",
                               "MUTFAK Gideri karşılama iptal 30/0 1", "MUTFAK Gideri karşıladı 0/45 1"};
            // Customer 1 gets the 30 back and stands at 100 again, while customer 2 goes from 50
            // to 20.
            QTest::addRow("%s/another customer", engine)
                << "2" << "30"
                << QStringList{"1 100", "2 20", "MUTFAK Gideri karşıladı 0/30 1",
                               "MUTFAK Gideri karşılama iptal 30/0 1", "MUTFAK Gideri karşıladı 0/30 2"};
            // With the customer number emptied, the old credit is reversed and no new one is
            // booked.
            QTest::addRow("%s/customer removed", engine)
                << "" << "30"
                << QStringList{"1 100", "2 50", "MUTFAK Gideri karşıladı 0/30 1",
                               "MUTFAK Gideri karşılama iptal 30/0 1"};
        }
    }
    void customerCredit()
    {
        QFETCH(QString, editedCustomer);
        QFETCH(QString, editedAmount);
        CASH_OPEN(bookDb);
        // The debt is written twice: as cached sums on the customer and as an opening row "Devir"
        // in the account. Without that row the cache would differ from its ledger before the test
        // had begun.
        const auto addCustomer = [&](const char *name, double debt) {
            QVERIFY(db::appendRow(bookDb, "musteriler",
                                  {{"ad", name}, {"toplamborcu", debt}, {"tumaldiklari", debt}, {"tumodemeleri", 0.0}}));
            const QString no = lastNo(bookDb, "musteriler");
            QVERIFY(db::appendRow(bookDb, "musteriislemler", {{"tarih", db::toDb(kMorning.addDays(-3))},
                                                             {"musterikod", no}, {"islem", "Devir"},
                                                             {"urunaldi", debt}, {"odemesi", 0.0}}));
        };
        addCustomer("ALİ", 100);
        addCustomer("VELİ", 50);
        // Returns the balances first, in order of number, and then the account rows except the
        // opening ones. afterEdit has to keep the same order.
        const auto accounts = [&] {
            QStringList lines;
            // Each customer's balance, and whether its cache is its ledger's.
            const QString cached = QStringLiteral(
                "SELECT no, toplamborcu, tumaldiklari, tumodemeleri,"
                " (SELECT COALESCE(SUM(urunaldi), 0) FROM musteriislemler WHERE musterikod = CAST(musteriler.no AS TEXT)),"
                " (SELECT COALESCE(SUM(odemesi), 0) FROM musteriislemler WHERE musterikod = CAST(musteriler.no AS TEXT))"
                " FROM musteriler ORDER BY no");
            for (const QVariantList &row : CashFixture::rows(bookDb, cached)) {
                // The cached sums must equal those of the ledger rows, and the balance their
                // difference. If not, a remark is added to the line, which makes the comparison
                // fail and shows which customer is off.
                const bool follows = row[2].toDouble() == row[4].toDouble() && row[3].toDouble() == row[5].toDouble()
                                     && row[1].toDouble() == row[4].toDouble() - row[5].toDouble();
                lines << QStringLiteral("%1 %2%3").arg(row[0].toString()).arg(row[1].toDouble())
                             .arg(follows ? QString() : QStringLiteral(" (önbellek defterden ayrı)"));
            }
            for (const QVariantList &row :
                 CashFixture::rows(bookDb, "SELECT islem, urunaldi, odemesi, musterikod FROM musteriislemler"
                                          " WHERE islem <> 'Devir' ORDER BY no"))
                lines << QStringLiteral("%1 %2/%3 %4").arg(row[0].toString()).arg(row[1].toDouble()).arg(row[2].toDouble())
                             .arg(row[3].toString());
            return lines;
        };

        ledgers::Input paid = input("30", "çay ocağı", 0);
        paid.group = QStringLiteral("MUTFAK");
        paid.customerNo = QStringLiteral("1");
        paid.customerName = QStringLiteral("ALİ");
        QVERIFY(ledgers::add(bookDb, Ledger::Expense, paid).ok());
        // Paying the expense for the business lowers the customer's debt: 100 - 30 = 70. The other
        // customer is untouched.
        QCOMPARE(accounts(), (QStringList{"1 70", "2 50", "MUTFAK Gideri karşıladı 0/30 1"}));
        QCOMPARE(state(bookDb).at(0), QStringLiteral("kasa: Masraf 0/30/-30"));
        QCOMPARE(state(bookDb).at(3), QStringLiteral("kasadefteri: KASA GİDER çay ocağı 0/30/-30"));

        const QString no = lastNo(bookDb, "gider");
        // Copies the name as well, so it still says ALİ when the number becomes 2. The credit must
        // follow the number.
        ledgers::Input changed = paid;
        changed.customerNo = editedCustomer;
        changed.amountText = editedAmount;
        QVERIFY(ledgers::edit(bookDb, Ledger::Expense, listed(bookDb, Ledger::Expense, no), changed).ok());
        QFETCH(QStringList, afterEdit);
        QCOMPARE(accounts(), afterEdit);

        // The delete takes back what the edit credited.
        QVERIFY(ledgers::remove(bookDb, Ledger::Expense, listed(bookDb, Ledger::Expense, no), "ALİ", kLater).ok());
        // Compares the two balances only. In the first case 55 + 45 = 100; with the customer
        // removed there is no credit left to take back.
        QCOMPARE(accounts().mid(0, 2), (QStringList{"1 100", "2 50"}));
        // arg() replaces every %1 in the text, so one call fills both the edited booking and its
        // reversal: for 45, "0/45/-45" and "0/-45/45".
        QCOMPARE(state(bookDb).at(0), QStringLiteral("kasa: Masraf 0/30/-30; Masraf 0/-30/30; Masraf 0/%1/-%1; Masraf 0/-%1/%1")
                                         .arg(editedAmount));
    }

    // A customer number that is no number is refused before anything is
    // written; a number without a customer still gets its ledger row, and no
    // customer's balance moves.
    void customerCreditRefusals()
    {
        QSqlDatabase bookDb = m_fixture.open(QStringLiteral("customerCreditRefusals"));
        ledgers::Input paid = input("30", "çay ocağı", 0);
        paid.group = QStringLiteral("MUTFAK");
        // A letter or a sign is enough to refuse the number. The counts after the loop show that
        // neither the expense nor its cash row was written for it.
        for (const char *wrong : {"A1", "-4"}) {
            paid.customerNo = QString::fromLatin1(wrong);
            QCOMPARE(ledgers::add(bookDb, Ledger::Expense, paid).message(), QStringLiteral("Müşteri numarası rakam olmalı."));
        }
        QCOMPARE(CashFixture::count(bookDb, "gider") + CashFixture::count(bookDb, "kasa"), 0);

        // The one customer there is, so that a credit booked for number 99 would show if it landed
        // on the wrong account.
        QVERIFY(db::appendRow(bookDb, "musteriler", {{"ad", "ALİ"}, {"toplamborcu", 0.0}, {"tumodemeleri", 0.0}}));
        paid.customerNo = QStringLiteral("99");
        QVERIFY(ledgers::add(bookDb, Ledger::Expense, paid).ok());
        QCOMPARE(CashFixture::rows(bookDb, "SELECT musterikod, odemesi FROM musteriislemler"),
                 (QList<QVariantList>{{"99", 30.0}}));
        QCOMPARE(CashFixture::rows(bookDb, "SELECT toplamborcu, tumodemeleri FROM musteriler"),
                 (QList<QVariantList>{{0.0, 0.0}}));
    }

    void printText()
    {
        // The note and the group are joined on one line, and 1234,5 is printed with two decimals
        // and no thousands separator. The blank lines, the trailing space and the tab belong to
        // the expected text.
        const QString text = ledgers::expensePrintText(
            {{"15.03.2024", "su", "MUTFAK", CashFixture::money("1234,5")}}, QString());
        QCOMPARE(text, QStringLiteral("\n\n Tarih 15.03.2024\n Açıklama su MUTFAK\nToplam 1234,50\n\n\nGENEL TOPLAM \n\t"));
    }

    void groups()
    {
        namespace groups = cash::expensegroups;
        QSqlDatabase bookDb = m_fixture.open(QStringLiteral("groups"));
        // KİRA is added twice and both adds succeed: a group name need not be unique, so rename
        // and remove go by number.
        for (const char *name : {"KİRA", "ISITMA", "kırtasiye", "KİRA"})
            QVERIFY(groups::add(bookDb, QString::fromUtf8(name)).ok());
        const auto names = [&](const QString &search) {
            QStringList found;
            // An optional without a value counts as an empty list here, so a query that failed
            // shows up as missing names in the comparison.
            const std::optional<QList<groups::Group>> listed = groups::list(bookDb, search);
            for (const groups::Group &group : listed.value_or(QList<groups::Group>{}))
                found << group.name;
            return found;
        };
        // However it was typed (the on-screen keyboard delivers it as typed),
        // a group is stored in Turkish capitals.
        QCOMPARE(names({}), (QStringList{"KİRA", "ISITMA", "KIRTASİYE", "KİRA"}));
        QCOMPARE(names("kir"), (QStringList{"KİRA", "KİRA"}));
        QCOMPARE(names("ısı"), QStringList{"ISITMA"});

        // Rename and remove take the group's number, so it is looked up once and stays valid after
        // the name has changed.
        const QString third = groups::list(bookDb, "kırt")->value(0).no;
        QCOMPARE(groups::rename(bookDb, third, "kırtasiye ve baskı").message(), groups::kGroupRenamed);
        // The renamed text is capitalised as well, and the lower-case search word still finds it.
        QCOMPARE(names("baskı"), QStringList{"KIRTASİYE VE BASKI"});
        QCOMPARE(groups::remove(bookDb, third).message(), groups::kGroupRemoved);
        // A group already gone is done with nothing to say.
        for (const QString &gone : {third, QStringLiteral("0")}) {
            const core::Result again = groups::remove(bookDb, gone);
            QVERIFY(again.ok() && again.message().isEmpty());
        }
        // Four were added and one removed; the two repeated removals took nothing more away.
        QCOMPARE(names({}).size(), 3);
    }
};

// Starts the tests without creating an application object, as they call the ledger functions
// directly and build no windows. The moc output below belongs to the class defined above.
QTEST_APPLESS_MAIN(tst_ledgers)
#include "tst_ledgers.moc"
