/*
 * Checks the staff cards and the payroll ledger without a window: the tests call the functions
 * that write them, then read the tables back with plain SQL. The fixture sets up before a test and
 * clears up after it, so exact row counts can be expected. Helpers at the top post movements,
 * fetch one as the statement lists it, and turn missing values into comparable ones. A slot whose
 * name ends in _data supplies the table of cases for the slot named without that ending. The last
 * test lets a deletion and a payment on the same card compete over two connections.
 */
#include "staff/staffledger.h"
#include "staff/staffrecords.h"
#include "stafffixture.h"
#include "support/refusalsaid.h"

#include <QFile>
#include <QImage>
#include <QtTest>

using testsupport::run;
namespace payroll = staff::payroll;
using payroll::Kind;

namespace {

// A fixed day, so that the stored text 2024-03-15 can be expected whatever day the tests run.
const QDate kToday(2024, 3, 15);

// Every row the query gives, a missing value as an empty QVariant whatever
// its column's type.
QList<QVariantList> rows(const QString &sql, const QVariantList &values = {}, QSqlDatabase database = connection::Db())
{
    // The qualifier matters: an unqualified call would find this function again and recurse
    // without end.
    QList<QVariantList> found = testsupport::rows(sql, values, database);
    for (QVariantList &row : found) {
        for (QVariant &value : row) {
            // A NULL read from a column can still carry that column's type and then differs from
            // QVariant(). Resetting it lets the expected rows below simply write QVariant() for a
            // missing value.
            if (value.isNull())
                value = QVariant();
        }
    }
    return found;
}

// A placeholder cannot stand for a table name, so the name is joined into the statement and has to
// come from the test code. A result without rows also reads as 0, through the defaults of
// value(0).
int count(const QString &table, QSqlDatabase database = connection::Db())
{
    return rows(QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, database).value(0).value(0).toInt();
}

// The parsed amount is dereferenced unchecked, so callers must pass text that Money::parse can
// read, such as "1.250,5" or "-5". Unreadable text is tested through addCard and correct, which
// take the typed text themselves.
core::Result post(int staffNo, Kind kind, const QString &amount, const QString &text,
                   QSqlDatabase database = connection::Db())
{
    return payroll::post(database, staffNo, {kind, *Money::parse(amount), text}, kToday);
}

// The member's movement as the staff statement lists it.
payroll::Line listed(int staffNo, int row, QSqlDatabase database = connection::Db())
{
    // The range is wide enough to leave no row of these tests out by its date. A list that could
    // not be read counts as empty and ends in the default Line below.
    const auto lines = payroll::lines(database, staffNo, QDate(2000, 1, 1), QDate(2100, 1, 1));
    for (const payroll::Line &line : lines.value_or(QList<payroll::Line>()))
        if (line.no == row)
            return line;
    return {};
}

// A picture file that Qt can read, of one colour.
bool writePicture(const QString &path, Qt::GlobalColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG");
}

// Takes a pixel well inside the 8 by 8 picture. JPEG does not keep colours exactly, so callers
// compare one channel with a threshold instead of the whole colour.
QRgb colourOf(const QString &path)
{
    return QImage(path).pixel(4, 4);
}

}  // namespace

// QObject has to stay the first base, as moc requires it. The private base lends its helpers, such
// as addCard, card and folder, to the slots.
class tst_staff : public QObject, private StaffFolder {
    Q_OBJECT

private slots:
    // QtTest runs this before each data row too, not just once per slot, so rows of a table do not
    // see each other's cards. If it fails, the slot itself is not run.
    void init() { QVERIFY(setUpStaff()); }
    void cleanup() { tearDownStaff(); }

    void addingACardWritesItAndItsHireRow()
    {
        QSqlDatabase database = connection::Db();
        // Qualified because the variable being declared is also called card and already hides the
        // helper of that name here.
        staff::Card card = StaffFolder::card(QStringLiteral("ayşe"), QStringLiteral("17.002,50"), QStringLiteral("işçi"));
        card.adres = QStringLiteral("çınar sk. 5");
        card.bolum = QStringLiteral("KASA");
        const core::Result added = staff::addCard(database, card, {}, kToday);
        QVERIFY2(added.ok(), qPrintable(added.message()));
        QCOMPARE(added.message(), staff::kAdded);
        // The address was set after the helper built the card, so its capitals come from addCard.
        // In "işçi" the dotted i becomes İ, as Turkish has it. The salary "17.002,50" is stored as
        // the number 17002.5, and a card without a photo gets "boş" as its path.
        QCOMPARE(rows("SELECT ad, soyadi, adres, \"limit\", tarih, durumu, bolum, resimyolu FROM personel WHERE no = ?",
                      {added.key()}),
                 (QList<QVariantList>{{"AYŞE", "İŞÇİ", "ÇINAR SK. 5", 17002.5, "2024-03-15", "AKTİF", "KASA", "boş"}}));
        // There is no WHERE, so this also proves that a single movement was written. musterino
        // holds the card's number as text, and the three money columns of the hire row stay NULL.
        QCOMPARE(rows("SELECT musterino, tarih, islem, alinan, odeme, fark FROM personelislem"),
                 (QList<QVariantList>{{QString::number(added.key()), "2024-03-15", payroll::kHired, QVariant(),
                                       QVariant(), QVariant()}}));
        // The hire row has no fark, yet the total reads 0.0 and not NULL. The column name contains
        // two blanks, which the query must repeat.
        QCOMPARE(rows("SELECT \"Topla  fark\" FROM personelim WHERE no = ?", {added.key()}), (QList<QVariantList>{{0.0}}));
    }

    void refusedCardsWriteNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("salary");
        QTest::addColumn<bool>("permitted");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "" << "100" << true << staff::kNameMissing;
        QTest::newRow("blank name") << "  " << "100" << true << staff::kNameMissing;
        QTest::newRow("no salary") << "ALİ" << "" << true << staff::kSalaryMissing;
        QTest::newRow("letters") << "ALİ" << "bin" << true << staff::kSalaryNotNumber;
        // In this notation the dot groups thousands and the comma marks decimals, so "12.5" is
        // refused, not guessed to be 12,5 or 125.
        QTest::newRow("a dot as decimal mark") << "ALİ" << "12.5" << true << staff::kSalaryNotNumber;
        QTest::newRow("a manager without the money permission") << "ALİ" << "100" << false << staff::kNoPermission;
    }

    void refusedCardsWriteNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, salary);
        // When false, the user is signed in with a list that lacks 4, and the expected answer is
        // kNoPermission.
        QFETCH(bool, permitted);
        // The role opens no door the flag keeps shut.
        if (!permitted)
            testsupport::signInUser({1, 2, 3, 5, 6, 7, 8, 9, 10}, signin::Role::Manager);
        QSqlDatabase database = connection::Db();
        const core::Result outcome = staff::addCard(database, card(name, salary), {}, kToday);
        QCOMPARE(outcome.status(), core::Result::Status::Refused);
        QTEST_SAID(outcome.message(), "message");
        // Counts cannot be negative, so a sum of 0 means that both tables are empty: neither the
        // card nor a hire row was left behind.
        QCOMPARE(count("personel") + count("personelislem"), 0);
    }

    void editingKeepsTheAddingDateAndAMissingCardIsTold()
    {
        QSqlDatabase database = connection::Db();
        // The key of a successful result is the new card's number, which the later calls use to
        // find it.
        const int no = staff::addCard(database, card(QStringLiteral("ALİ"), QStringLiteral("9.000")), {}, kToday).key();
        staff::Card changed = card(QStringLiteral("ALİ"), QStringLiteral("9.500,25"));
        changed.durumu = staff::kPassive;
        changed.telefon = QStringLiteral("(212)5550000");
        const core::Result edited = staff::editCard(database, no, changed, {});
        QVERIFY2(edited.ok(), qPrintable(edited.message()));
        QCOMPARE(edited.message(), staff::kEdited);
        // editCard is given no date, and tarih must still show the day passed to addCard.
        QCOMPARE(rows("SELECT \"limit\", durumu, telefon, tarih FROM personel WHERE no = ?", {no}),
                 (QList<QVariantList>{{9500.25, "PASİF", "(212)5550000", "2024-03-15"}}));
        // One card was added, so the next number belongs to nobody. The edit has to report that
        // and not pass as a change of zero rows.
        const core::Result gone = staff::editCard(database, no + 1, changed, {});
        QCOMPARE(gone.status(), core::Result::Status::Refused);
        QCOMPARE(gone.message(), staff::kCardGone);
    }

    // Photos are named by the card's number: two people of one name keep
    // their own; choosing the stored photo again keeps it; taking it away
    // leaves the file.
    void photosBelongToTheirCard()
    {
        QSqlDatabase database = connection::Db();
        const QString red = folder().filePath(QStringLiteral("red.jpg"));
        const QString blue = folder().filePath(QStringLiteral("blue.jpg"));
        QVERIFY(writePicture(red, Qt::red) && writePicture(blue, Qt::blue));
        const int first = staff::addCard(database, card("ALİ", "1"), {staff::PhotoChoice::Kind::File, red}, kToday).key();
        const int second = staff::addCard(database, card("ALİ", "1"), {staff::PhotoChoice::Kind::File, blue}, kToday).key();
        // Rising numbers are a precondition of the next comparison, which sorts by no and expects
        // the first card's path first.
        QVERIFY(first > 0 && second > first);
        QCOMPARE(rows("SELECT resimyolu FROM personel ORDER BY no"),
                 (QList<QVariantList>{{staff::photoPath(first)}, {staff::photoPath(second)}}));
        // The file is judged by its content, not just its path: with a name built from ALİ, the
        // second photo would have replaced the first and this would read blue.
        QVERIFY(qRed(colourOf(staff::photoPath(first))) > 200);
        QVERIFY(qBlue(colourOf(staff::photoPath(second))) > 200);

        // Source and target are the same file here. A copy that cleared the target before reading
        // would lose the picture, so the colour is checked again after the edit.
        const core::Result again =
            staff::editCard(database, first, card("ALİ", "1"), {staff::PhotoChoice::Kind::File, staff::photoPath(first)});
        QVERIFY2(again.ok(), qPrintable(again.message()));
        QCOMPARE(again.message(), staff::kEdited);
        QVERIFY(qRed(colourOf(staff::photoPath(first))) > 200);

        QVERIFY(staff::editCard(database, first, card("ALİ", "1"), {staff::PhotoChoice::Kind::Remove, {}}).ok());
        QCOMPARE(rows("SELECT resimyolu FROM personel WHERE no = ?", {first}), (QList<QVariantList>{{"boş"}}));
        QVERIFY(QFile::exists(staff::photoPath(first)));

        // No file yok.jpg was written. A photo that cannot be copied does not undo the card: the
        // result is ok, its message adds a second line about the photo, and the path falls back to
        // "boş". The check uses startsWith, so further text may follow.
        const core::Result unreadable = staff::addCard(
            database, card("VELİ", "1"), {staff::PhotoChoice::Kind::File, folder().filePath("yok.jpg")}, kToday);
        QVERIFY(unreadable.ok());
        QVERIFY2(unreadable.message().startsWith(staff::kAdded + "\n" + staff::kPhotoNotCopied),
                 qPrintable(unreadable.message()));
        QCOMPARE(rows("SELECT resimyolu FROM personel WHERE no = ?", {unreadable.key()}), (QList<QVariantList>{{"boş"}}));
    }

    void deletingNeedsAZeroBalance_data()
    {
        QTest::addColumn<QList<double>>("amounts");  // fark of the rows
        QTest::addColumn<bool>("deleted");
        QTest::newRow("only the hire row") << QList<double>{} << true;
        QTest::newRow("paid off") << QList<double>{900, -900} << true;
        // Half a kuruş is 0.005, so 0.004 counts as nothing and the card may go, while the 0.01
        // further down is a whole kuruş and blocks the deletion.
        QTest::newRow("less than half a kuruş") << QList<double>{0.004} << true;
        // A negative fark means that the member owes the business, a positive one that the
        // business owes the member. Either sign keeps the card.
        QTest::newRow("owes the business") << QList<double>{-5} << false;
        QTest::newRow("is owed") << QList<double>{0.01} << false;
    }

    void deletingNeedsAZeroBalance()
    {
        QFETCH(QList<double>, amounts);
        QFETCH(bool, deleted);
        QSqlDatabase database = connection::Db();
        const int no = addCard(QStringLiteral("ALİ"), QStringLiteral("900"));
        // The rows are written by SQL, so that an amount finer than a kuruş can be stored. The
        // sign picks the column: -5 becomes odeme 5 with fark -5, and 900 becomes alinan 900 with
        // fark 900.
        for (double amount : amounts)
            QVERIFY(run("INSERT INTO personelislem (musterino, tarih, islem, alinan, odeme, fark)"
                        " VALUES (?, '2024-03-15', 'Maaş ödemesi', ?, ?, ?)",
                        {QString::number(no), amount > 0 ? QVariant(amount) : QVariant(),
                         amount < 0 ? QVariant(-amount) : QVariant(), amount}));
        const core::Result outcome = staff::deleteCard(database, no);
        QCOMPARE(outcome.ok(), deleted);
        QCOMPARE(outcome.message(), deleted ? staff::kDeleted : staff::kHasBalance);
        QCOMPARE(count("personel"), deleted ? 0 : 1);
        // Movements outlive their card. After "paid off" the card is gone, but its hire row and
        // the two payments are still there, 3 in all.
        QCOMPARE(count("personelislem"), 1 + amounts.size());
    }

    void movementsByKind_data()
    {
        // The kind travels through the table as an int and is cast back to Kind in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QVariant>("alinan");
        QTest::addColumn<QVariant>("odeme");
        QTest::addColumn<double>("fark");
        // Accrual, overtime and bonus fill alinan and give a positive fark; pay, advance and
        // deduction fill odeme and give a negative one. The unused column stays NULL, not 0.
        QTest::newRow("accrual") << int(Kind::Accrual) << "310,34" << QVariant(310.34) << QVariant() << 310.34;
        QTest::newRow("pay") << int(Kind::Pay) << "500" << QVariant() << QVariant(500.0) << -500.0;
        QTest::newRow("advance") << int(Kind::Advance) << "1.250,5" << QVariant() << QVariant(1250.5) << -1250.5;
        QTest::newRow("deduction") << int(Kind::Deduction) << "1.200" << QVariant() << QVariant(1200.0) << -1200.0;
        QTest::newRow("overtime") << int(Kind::Overtime) << "60" << QVariant(60.0) << QVariant() << 60.0;
        QTest::newRow("bonus") << int(Kind::Bonus) << "0,01" << QVariant(0.01) << QVariant() << 0.01;
    }

    void movementsByKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, amount);
        const int no = addCard(QStringLiteral("ALİ"), QStringLiteral("900"));
        // The same text is posted for the six kinds, so the column and the sign can come from the
        // kind alone.
        const core::Result result = post(no, Kind(kind), amount, QStringLiteral("METİN"));
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QFETCH(QVariant, alinan);
        QFETCH(QVariant, odeme);
        QFETCH(double, fark);
        QCOMPARE(rows("SELECT musterino, tarih, islem, alinan, odeme, fark FROM personelislem WHERE islem = 'METİN'"),
                 (QList<QVariantList>{{QString::number(no), "2024-03-15", "METİN", alinan, odeme, fark}}));
        // The hire row adds nothing, so the balance equals the fark of the one movement just
        // posted.
        QCOMPARE(*payroll::balance(connection::Db(), no), Money::fromStored(fark));
    }

    void balanceFollowsTheMovements()
    {
        const int no = addCard(QStringLiteral("ALİ"), QStringLiteral("900"));
        QVERIFY(post(no, Kind::Accrual, "300", payroll::accrualText(3, 2024)).ok());
        QVERIFY(post(no, Kind::Advance, "500", payroll::kAdvance).ok());
        // 300 accrued less 500 advanced gives -200. The ledger function and the personelim view
        // must agree on it.
        QCOMPARE(payroll::balance(connection::Db(), no)->text(), QStringLiteral("-200,00"));
        QCOMPARE(rows("SELECT \"Topla  fark\" FROM personelim WHERE no = ?", {no}), (QList<QVariantList>{{-200.0}}));
        // For display the sign turns into a side: -200 shows as "200" owed by the member and "0"
        // owed to the member, without decimals.
        const payroll::BalanceTexts shown = payroll::balanceTexts(*payroll::balance(connection::Db(), no));
        QCOMPARE(shown.owedByMember, QStringLiteral("200"));
        QCOMPARE(shown.owedToMember, QStringLiteral("0"));
    }

    void refusedMovementsWriteNothing_data()
    {
        QTest::addColumn<int>("staffNo");  // 0: none chosen; -1: a deleted card
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("permitted");
        QTest::addColumn<QString>("message");
        QTest::newRow("no staff chosen") << 0 << "5" << true << payroll::kNoStaffChosen;
        QTest::newRow("card deleted meanwhile") << -1 << "5" << true << staff::kCardGone;
        // The 1 is not a card number. Values other than 0 and -1 stand for the card that the test
        // adds itself.
        QTest::newRow("zero") << 1 << "0" << true << payroll::kAmountNotPositive;
        QTest::newRow("negative") << 1 << "-5" << true << payroll::kAmountNotPositive;
        QTest::newRow("without the money permission") << 1 << "5" << false << staff::kNoPermission;
    }

    void refusedMovementsWriteNothing()
    {
        QFETCH(int, staffNo);
        QFETCH(QString, amount);
        QFETCH(bool, permitted);
        const int no = addCard(QStringLiteral("ALİ"), QStringLiteral("900"));
        if (staffNo == -1)
            QVERIFY(run("DELETE FROM personel"));
        // The card has to be added before this sign-in, because staff::addCard is refused without
        // the money permission as well.
        if (!permitted)
            testsupport::signInUser({1, 2, 3, 5, 6, 7, 8, 9, 10});
        const core::Result result = post(staffNo == 0 ? 0 : no, Kind::Pay, amount, payroll::kPaid);
        QVERIFY(result.wasRefused());
        QTEST(result.message(), "message");
        // The one row left is the hire row. It is still there in the deleted card's case, since
        // that DELETE touches personel alone.
        QCOMPARE(count("personelislem"), 1);
    }

    void correctingAMovement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QVariantList>("stored");  // islem, alinan, odeme, fark
        QTest::newRow("pay keeps its text")
            << "Maaş ödemesi" << "500" << "" << QVariantList{"Maaş ödemesi", QVariant(), 500.0, -500.0};
        // An accrual's text holds its month and year, so the description typed here must be
        // ignored and the period kept.
        QTest::newRow("accrual keeps its period") << payroll::accrualText(3, 2024) << "1.234,5" << "yok sayılır"
                                                  << QVariantList{payroll::accrualText(3, 2024), 1234.5, QVariant(), 1234.5};
        // The description already starts with the absent days. Saving it unchanged must not put "3
        // GÜN İŞE GELMEDİ" in a second time.
        QTest::newRow("absent days kept when unchanged")
            << payroll::deductionText(3, "RAPOR") << "300" << "3 GÜN İŞE GELMEDİ RAPOR"
            << QVariantList{payroll::deductionText(3, "RAPOR"), QVariant(), 300.0, -300.0};
        QTest::newRow("bonus description") << payroll::bonusText("") << "75" << "BAYRAM"
                                           << QVariantList{payroll::bonusText("BAYRAM"), 75.0, QVariant(), 75.0};
    }

    void correctingAMovement()
    {
        QFETCH(QString, text);
        const int no = addCard(QStringLiteral("ALİ"), QStringLiteral("900"));
        // The kind is worked out from the text and dereferenced, so a new data row needs a text
        // that kindOfText recognises.
        const Kind kind = *payroll::kindOfText(text);
        // Posted with 10, an amount that no data row expects afterwards, so a correction that
        // wrote nothing would show.
        QVERIFY(post(no, kind, "10", text).ok());
        // The highest number is the movement just posted; the hire row came before it.
        const int row = rows("SELECT MAX(no) FROM personelislem").value(0).value(0).toInt();
        QFETCH(QString, amount);
        QFETCH(QString, description);
        QSqlDatabase database = connection::Db();
        const core::Result result = payroll::correct(database, {listed(no, row), amount, description});
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QCOMPARE(result.message(), payroll::kSaved);
        QFETCH(QVariantList, stored);
        QCOMPARE(rows("SELECT islem, alinan, odeme, fark FROM personelislem WHERE no = ?", {row}),
                 QList<QVariantList>{stored});
        // With the hire row adding nothing, the balance must equal the corrected fark. The old 10
        // may not linger in it.
        QCOMPARE(payroll::balance(database, no)->toDouble(), stored.at(3).toDouble());
    }

    void refusedCorrectionsChangeNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("permitted");
        QTest::addColumn<QString>("message");
        QTest::newRow("hire row") << payroll::kHired << "5" << true << payroll::kHireNotEditable;
        QTest::newRow("unknown kind") << "Devir" << "5" << true << payroll::kUnknownKind;
        QTest::newRow("no amount") << payroll::kPaid << "" << true << payroll::kAmountMissing;
        QTest::newRow("letters") << payroll::kPaid << "beş" << true << payroll::kAmountNotNumber;
        QTest::newRow("without the money permission") << payroll::kPaid << "5" << false << staff::kNoPermission;
    }

    void refusedCorrectionsChangeNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, amount);
        QFETCH(bool, permitted);
        const int no = addCard(QStringLiteral("ALİ"), QStringLiteral("900"));
        // Whatever its text, the row goes in as a payment of 10, so the hire row and the unknown
        // kind also carry an amount that a wrong correction could alter.
        QVERIFY(run("INSERT INTO personelislem (musterino, tarih, islem, odeme, fark) VALUES (?, '2024-03-15', ?, 10, -10)",
                    {QString::number(no), text}));
        const int row = rows("SELECT MAX(no) FROM personelislem").value(0).value(0).toInt();
        // The whole table is kept, every column in a fixed order, so a change to the hire row or
        // to another column would show as well.
        const QList<QVariantList> before = rows("SELECT * FROM personelislem ORDER BY no");
        if (!permitted)
            testsupport::signInUser({1, 2, 3, 5, 6, 7, 8, 9, 10});
        QSqlDatabase database = connection::Db();
        const core::Result result = payroll::correct(database, {listed(no, row), amount, QString()});
        QVERIFY(result.wasRefused());
        QTEST_SAID(result.message(), "message");
        QCOMPARE(rows("SELECT * FROM personelislem ORDER BY no"), before);
    }

    // A card deleted on one till while another books a payment: either the
    // payment is refused and the card gone, or the payment is booked and the
    // card stays.
    void deletingWhileAnotherTillPays_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgres") << true;
    }

    void deletingWhileAnotherTillPays()
    {
        QFETCH(bool, server);
        testsupport::TwoTills tills(server, connection::Db(), QStringLiteral("tst_staff"));
        DALVEX_REQUIRE_SERVICE(tills.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + tills.error());
        QSqlDatabase database = tills.database();
        // Timing decides which till comes first, so one round could show just one of the two
        // outcomes. Ten give both a chance.
        for (int round = 0; round < 10; ++round) {
            // A new card has a zero balance, so at the start of a round the deletion is allowed
            // and the payment has a card to go to.
            const int no = addCard(QStringLiteral("ALİ"), QStringLiteral("900"), database);
            QVERIFY(no > 0);
            // Both start as refused. If a till's work did not run, its result stays refused, and
            // two refusals fail the check below.
            core::Result deleted = core::Result::refused(QString());
            core::Result paid = core::Result::refused(QString());
            QVERIFY(tills.run([&](int till, QSqlDatabase &connection) {
                if (till == 0)
                    deleted = staff::deleteCard(connection, no);
                else
                    paid = payroll::post(connection, no, {Kind::Advance, Money::fromKurus(500), payroll::kAdvance}, kToday);
            }));
            // Exactly one may succeed. Two successes would leave an advance of 5,00 booked to a
            // card that no longer exists.
            QVERIFY2(deleted.ok() != paid.ok(), qPrintable(deleted.message() + " / " + paid.message()));
            // Counts this round's card alone, because cards whose payment won in earlier rounds
            // are still in the table.
            const int cards = rows("SELECT COUNT(*) FROM personel WHERE no = ?", {no}, database).value(0).value(0).toInt();
            QCOMPARE(cards, deleted.ok() ? 0 : 1);
        }
    }
};

// No widgets are used, so a core application without a display is enough; QImage works without
// one.
QTEST_GUILESS_MAIN(tst_staff)
#include "tst_staff.moc"
