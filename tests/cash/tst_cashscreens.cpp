/*
 * Drives the cash screens through their controls and checks the message, the controls and the
 * database rows that follow. Every test starts from init(): a program folder of its own, the
 * program's database open and a staff user signed in; cleanup() undoes this in reverse. Tests that
 * need both engines replace that database through shopWithCash(). Lists and some figures are read
 * in the background, so checks on them wait with QTRY macros, while the other checks must hold as
 * soon as the click returns.
 */
#include "books/moneybooks.h"
#include "cash/cashstatus.h"
#include "cash/ui/bookviewers.h"
#include "core/ui/readstate.h"
#include "cash/ui/gidergrub.h"
#include "cash/ui/kasa2021.h"
#include "cash/ui/kasahesabi.h"
#include "cash/ui/ledgerscreens.h"
#include "cash/ui/tillscreens.h"
#include "core/db/connection.h"
#include "core/controls/periodselector.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/screens.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"
#include "support/refusalsaid.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

QList<QVariantList> rows(const QString &sql)
{
    return testsupport::rows(sql);
}

// Looks a control up by its object name. A missing one ends the run through qFatal() with that
// name, so callers use the pointer without a null check.
template <typename T = CandyButton>
T *child(QWidget *screen, const QString &name)
{
    T *found = screen->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

void click(QWidget *screen, const QString &name)
{
    child<CandyButton>(screen, name)->click();
}

// Amounts as text for Money::parse(), whose result is taken unchecked, so both must be readable
// amounts, with "0" for the empty side.
struct CashRow {
    QDateTime at;
    const char *in;
    const char *out;
};

// The program's database in a folder of its own, on the server when asked,
// its cash book holding the rows.
std::unique_ptr<testsupport::ShopFolder> shopWithCash(bool server, const QList<CashRow> &cashRows)
{
    // init() has already opened the database of the temporary folder; it is closed first so that
    // the shop's database can take its place as the program's.
    connection::CloseDatabase();
    return std::make_unique<testsupport::ShopFolder>(
        [cashRows](QSqlDatabase database) {
            for (const CashRow &row : cashRows) {
                QString error;
                if (!books::appendBookRow(database, books::Book::Cash,
                                          {row.at, books::kind::Transfer, *Money::parse(QString::fromLatin1(row.in)),
                                           *Money::parse(QString::fromLatin1(row.out)), QStringLiteral("AYŞE"),
                                           books::reference::Manual, QStringLiteral("not")},
                                          &error)) {
                    // The reason is logged and filling stops at the first row that cannot be
                    // written; SHOP_WITH_CASH checks isReady() before the test goes on.
                    qWarning("%s", qPrintable(error));
                    return false;
                }
            }
            return true;
        },
        server);
}

void engines()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("sqlite") << false;
    QTest::newRow("postgres") << true;
}

// Fetches server, so the test's data function must declare that column, as engines() does. SQLite
// rows pass the service check without looking at the environment. A list literal given as rows
// needs parentheses around it, or the preprocessor splits it at its commas. The variable owns the
// shop, which goes when the test function returns.
#define SHOP_WITH_CASH(variable, rows)                                                                      \
    QFETCH(bool, server);                                                                                  \
    DALVEX_REQUIRE_SERVICE(!server || !qEnvironmentVariable("DALVEX_TEST_PGHOST").isEmpty(),               \
                           QStringLiteral("PostgreSQL (DALVEX_TEST_PGHOST)"));                             \
    const auto variable = shopWithCash(server, rows);                                                     \
    QVERIFY2(variable->isReady(), qPrintable(variable->error()))

// Until the viewer has its list and its figures, overtaken reads included.
bool settled(BookViewer *viewer)
{
    // List and figures are read apart, and either may finish first, so waiting for one would leave
    // checks on the other to chance.
    return !viewer->isReadingFigures() && !viewer->satisekrani1->model()->isLoading();
}

}  // namespace

class tst_cashscreens : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;

private slots:
    void init()
    {
        // The folder has to exist before the database is opened, so that the program works in it
        // and not in a real one.
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        connection::OpenDatabase();
        QVERIFY(connection::IsOpen());
        // Entries are booked under the signed-in name, which the tests find again in satisiyapan.
        testsupport::signInUser({4}, signin::Role::Staff, QStringLiteral("AYŞE"));
    }
    void cleanup()
    {
        // Windows go first, since they may still read from the database; the folder goes last,
        // once the connection to its database is closed.
        testsupport::deleteWindows();
        signin::currentUser().signOut();
        connection::CloseDatabase();
        m_folder.reset();
    }

    // A manual entry lands in the book and in the refreshed list and figures;
    // a refused one keeps the entry frame open with what was typed.
    void bookViewerEntry()
    {
        testsupport::MessageCatcher messages;
        auto *screen = new kasapos;
        screen->show();
        // The button opens the entry frame already set to ÇIKAR, the direction that books into
        // cıkan below.
        click(screen, "vkCommand3");
        QVERIFY(screen->vkFrame1->isVisible());
        QCOMPARE(screen->v2->currentText(), QStringLiteral("ÇIKAR"));
        // The box keeps the x as typed rather than dropping it and reading 12,5.
        testsupport::typeText(screen->toplam, QStringLiteral("12,5x"));
        QCOMPARE(screen->toplam->text(), QStringLiteral("12,5x"));
        screen->toplam->setText(QStringLiteral("12,5"));
        screen->vkCommand4->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Açıklama Giriniz"));
        QVERIFY(screen->vkFrame1->isVisible());
        QCOMPARE(screen->toplam->text(), QStringLiteral("12,5"));

        testsupport::typeText(screen->aciklama, QStringLiteral("komisyon ücreti"));
        screen->vkCommand4->click();
        QCOMPARE(messages.lastText(), QStringLiteral("POS ÇIKIŞ YAPILDI"));
        QVERIFY(!screen->vkFrame1->isVisible());
        QCOMPARE(rows("SELECT islem, cıkan, satisiyapan FROM pos"), (QList<QVariantList>{{"Vriman", 12.5, "AYŞE"}}));
        QTRY_COMPARE(screen->satisekrani1->model()->rowCount(), 1);
        QCOMPARE(screen->satisekrani1->model()->text(0, 3), QStringLiteral("komisyon ücreti"));
        QCOMPARE(screen->satisekrani1->model()->text(0, 4), QString());  // GELEN of 0 is empty
        // With a single take-out of 12,50 the balance is 0 - 12,50. It is compared without a wait
        // of its own, so cc and kasatoplami have to be filled together.
        QTRY_COMPARE(screen->cc->text(), QStringLiteral("12,50"));
        QCOMPARE(screen->kasatoplami->text(), QStringLiteral("-12,50"));

        // The credit-card viewer takes no entries.
        auto *credit = new kasabanka;
        // vkFrame1 stays null in this viewer, so code that handles it for the viewers has to allow
        // for that.
        QVERIFY(!credit->vkFrame1);
        QVERIFY(!credit->findChild<CandyButton *>(QStringLiteral("vkCommand2")));
    }

    // A period chosen while the figures of the one before are still being
    // read shows its own figures only: those of the overtaken one never.
    void viewerShowsFiguresOfThePeriodChosenLast_data() { engines(); }
    void viewerShowsFiguresOfThePeriodChosenLast()
    {
        // Each month has its own amounts, so a figure from the wrong period is recognised: January
        // would give 5 carried over, 100 in and 0 out, February gives 105, 30 and 7.
        SHOP_WITH_CASH(shop, (QList<CashRow>{{QDateTime(QDate(2023, 12, 31), QTime(22, 0)), "5", "0"},
                                             {QDateTime(QDate(2024, 1, 10), QTime(9, 0)), "100", "0"},
                                             {QDateTime(QDate(2024, 2, 10), QTime(9, 0)), "30", "7"},
                                             {QDateTime(QDate(2024, 3, 1), QTime(9, 0)), "1000", "0"}}));
        auto *screen = new kasanakit;
        screen->show();
        QTRY_VERIFY(settled(screen));
        // 5 + 100 + 30 - 7 + 1000 = 1128: the balance covers the whole book, whichever period is
        // shown.
        QCOMPARE(screen->kasatoplami->text(), QStringLiteral("1128,00"));
        QStringList shown;
        // Records each figure the four boxes take from here on, leaving out the … that stands
        // while a read is under way, so that a value shown only briefly is caught too.
        for (QLineEdit *box : {screen->devreden, screen->gg, screen->cc, screen->kasatoplami}) {
            connect(box, &QLineEdit::textChanged, this, [&shown, box](const QString &text) {
                if (text != QStringLiteral("…"))
                    shown << box->objectName() + QLatin1Char('=') + text;
            });
        }
        const auto choose = [screen](QDate from, QDate to) {
            // With the selector's signals blocked, only the refresh() below starts a read.
            const QSignalBlocker blocker(screen->period);
            screen->period->setDates(from, to);
            screen->refresh();
        };
        // There is no wait between the two choices, so January's figures are not in yet when
        // February is chosen. The … must be there as soon as refresh() returns.
        choose(QDate(2024, 1, 1), QDate(2024, 1, 31));
        QCOMPARE(screen->devreden->text(), QStringLiteral("…"));
        QCOMPARE(screen->kasatoplami->text(), QStringLiteral("…"));
        choose(QDate(2024, 2, 1), QDate(2024, 2, 29));
        QTRY_VERIFY(settled(screen));
        // One entry per box: January's values were not shown even for a moment. February carries
        // over 5 + 100 = 105, and the balance stays 1128.
        QCOMPARE(shown, (QStringList{"devreden=105,00", "gg=30,00", "cc=7,00", "kasatoplami=1128,00"}));
        QCOMPARE(screen->satisekrani1->model()->rowCount(), 1);
        QVERIFY(screen->reads()->notice()->isHidden());
    }

    // Figures that cannot be read say why beside them, in Turkish, and go
    // on saying it while the list loads and once it is in.
    void viewerFiguresFailureStaysInSight_data() { engines(); }
    void viewerFiguresFailureStaysInSight()
    {
        SHOP_WITH_CASH(shop, (QList<CashRow>{{QDateTime::currentDateTime().addSecs(-60), "10", "0"}}));
        // The rename breaks only the figures: they need farkbakiye, while the list still loads its
        // row, as the last check of the loop shows.
        QSqlQuery rename(connection::Db());
        QVERIFY2(rename.exec(QStringLiteral("ALTER TABLE kasa RENAME COLUMN farkbakiye TO fark")),
                 qPrintable(rename.lastError().text()));
        auto *screen = new kasanakit;
        screen->show();
        // The first pass checks the read made on opening, the second a refresh, after which the
        // notice must still be there.
        for (int refreshes = 0; refreshes < 2; ++refreshes) {
            if (refreshes > 0)
                screen->refresh();
            QTRY_VERIFY(settled(screen));
            QVERIFY(screen->reads()->notice()->isVisible());
            // The sentence must not repeat a database error that names the missing column
            // farkbakiye.
            const QString said = screen->reads()->sentence();
            QVERIFY2(said.startsWith(QStringLiteral("Rakamlar okunamadı: ")) && !said.contains(QStringLiteral("farkbakiye")),
                     qPrintable(said));
            QCOMPARE(screen->devreden->text(), QStringLiteral("…"));
            QCOMPARE(screen->kasatoplami->text(), QStringLiteral("…"));
            QCOMPARE(screen->satisekrani1->model()->rowCount(), 1);
        }
    }

    void transferRecomputes()
    {
        if (QTime::currentTime() >= cash::status::kDayEnd)
            QSKIP("Today's figures end at 23:50: a transfer made now counts from tomorrow on");
        testsupport::MessageCatcher messages;
        // The window is never shown here and its figures are compared without waiting: they have
        // to be ready when the constructor returns, and again when the click on vkCommand1 does.
        auto *screen = new kasa2021;
        QCOMPARE(screen->figure("a20")->text(), QStringLiteral("0,00"));
        QCOMPARE(screen->figure("adisyon")->text(), QStringLiteral("0"));
        screen->v1->setCurrentIndex(1);
        testsupport::typeText(screen->aciklama, QStringLiteral("bankadan"));
        testsupport::typeText(screen->toplam, QStringLiteral("100"));
        screen->vkCommand1->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Virman Yapıldı"));
        QCOMPARE(screen->figure("a20")->text(), QStringLiteral("100,00"));
        QCOMPARE(screen->figure("a11")->text(), QStringLiteral("100,00"));
        QCOMPARE(screen->figure("a19")->text(), QStringLiteral("0,00"));
        QCOMPARE(screen->v1->currentIndex(), 0);
        QVERIFY(screen->toplam->text().isEmpty() && screen->aciklama->text().isEmpty());

        // A payout as expense turns the net figure negative, marked red.
        screen->v2->setCurrentIndex(3);
        testsupport::typeText(screen->aciklama, QStringLiteral("kira"));
        testsupport::typeText(screen->toplam, QStringLiteral("50"));
        screen->vkCommand1->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Masraf Eklendi"));
        QCOMPARE(screen->figure("a22")->text(), QStringLiteral("50,00"));
        // The transfer of 100 has no part in this figure: only the expense of 50 shows, as a
        // negative.
        QCOMPARE(screen->figure("ason")->text(), QStringLiteral("-50,00"));
        QCOMPARE(screen->figure("ason")->palette().color(QPalette::Base), QColor(0xe6, 0x39, 0x46));
        // A payout booked as expense lands in gider under the group KASA ÇIKIŞ, without a group
        // being chosen.
        QCOMPARE(rows("SELECT grub, gelen FROM gider"), (QList<QVariantList>{{"KASA ÇIKIŞ", 50.0}}));
    }

    void addCashScreen()
    {
        testsupport::MessageCatcher messages;
        // openFor() is called again further down while this reference stays in use, so it must
        // return the one existing window set to the new mode, not make another.
        kasaekleyeni &screen = *kasaekleyeni::openFor(cash::till::CashMove::TakeOut);
        QCOMPARE(screen.kasaekleframesi->title(), QStringLiteral("KASA ÇIKAR"));
        QCOMPARE(screen.kasaeklenakitekle->text(), QStringLiteral("NAKİT ÇIKAR"));
        screen.kasaeklenakitekle->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Nakit miktarınıi giriniz"));
        QVERIFY(screen.isVisible());
        screen.kasaekletutar->setText(QStringLiteral("elli"));  // pasted past the box's filter
        screen.kasaeklenakitekle->click();
        QCOMPARE_SAID(messages.lastText(), QStringLiteral("Nakit miktarını RAKAM GİRİNİZ"));
        QCOMPARE(screen.kasaekletutar->text(), QStringLiteral("elli"));
        // A figure too large, or with a dot that is no thousands mark, stays
        // as typed to be refused, never read as another amount.
        for (const QString typed : {QStringLiteral("12345678901234567890"), QStringLiteral("12.5")}) {
            // Opening again for each figure sets the mode anew; the box is cleared by hand because
            // the refused text stays in it.
            kasaekleyeni::openFor(cash::till::CashMove::TakeOut);
            screen.kasaekletutar->clear();
            testsupport::typeText(screen.kasaekletutar, typed);
            QCOMPARE(screen.kasaekletutar->text(), typed);
            screen.kasaeklenakitekle->click();
            QCOMPARE_SAID(messages.lastText(), QStringLiteral("Nakit miktarını RAKAM GİRİNİZ"));
            QCOMPARE(rows("SELECT COUNT(*) FROM kasadefteri"), (QList<QVariantList>{{0}}));
        }

        kasaekleyeni::openFor(cash::till::CashMove::Add);
        screen.kasaekletutar->setText(QStringLiteral("50"));
        testsupport::typeText(screen.kasaekleciklama, QStringLiteral("bozuk para"));
        screen.kasaeklenakitekle->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Kasaya  eklendi"));
        QCOMPARE(rows("SELECT islem, gelen FROM kasadefteri"), (QList<QVariantList>{{"KASA bozuk para", 50.0}}));
        // Success empties and hides the window but does not delete it, as the reference is still
        // read here.
        QVERIFY(screen.kasaekletutar->text().isEmpty() && !screen.isVisible());
    }

    void handOverWithDigitPad()
    {
        testsupport::MessageCatcher messages;
        // QPointer turns null once the window is deleted, which the last line waits for.
        QPointer<kasateslimal> screen = kasateslimal::openFor(cash::till::HandOverMode::HandOver);
        QCOMPARE(screen->cmdOk->text(), QStringLiteral("KASAYI TESLİM ETTİM"));
        // The pad writes into ilkborcu until another box is clicked, so these digits need no click
        // first.
        for (const char *key : {"1", "0", "0"})
            screen->pressKey(QLatin1String(key));
        QCOMPARE(screen->ilkborcu->text(), QStringLiteral("100"));
        QTest::mouseClick(screen->Text1, Qt::LeftButton);
        // SİL takes the 9 away, which leaves 3, 0, 0, the comma and 5: 300,5.
        for (const char *key : {"9", "SİL", "3", "0", "0", ",", "5"})
            screen->pressKey(QString::fromUtf8(key));
        QCOMPARE(screen->Text1->text(), QStringLiteral("300,5"));
        screen->cmdOk->click();
        QCOMPARE(messages.lastText(), QStringLiteral("KASA TESLİMİ EDİLDİ"));
        // The amount in Text1 is the cashier's declaration, the one in ilkborcu the cash handed
        // over; both are written to cıkan, the declaration first.
        QCOMPARE(rows("SELECT islem, cıkan FROM kasadefteri"),
                 (QList<QVariantList>{{"** KASİYER KASA BEYANI **", 300.5}, {"KASA TESLİM ETTİ", 100.0}}));
        QTRY_VERIFY(!screen);
    }

    void expenseLedgerScreen()
    {
        testsupport::MessageCatcher messages;
        QSqlDatabase database = connection::Db();
        // Written before the screen is made, since the group box is already filled when the
        // constructor returns.
        QVERIFY(db::appendRow(database, "gidergrub", {{"gidergrub", "FATURA"}}));
        auto *screen = new gider;
        QCOMPARE(screen->grub->count(), 2);  // an empty item, then the groups

        click(screen, "duzenle");
        QCOMPARE(screen->kisiekle->title(), QStringLiteral("GİDER EKLE"));
        testsupport::typeText(screen->tutar, QStringLiteral("40"));
        testsupport::typeText(screen->notum, QStringLiteral("su faturası"));
        screen->grub->setCurrentText(QStringLiteral("FATURA"));
        // Index 1 also books the expense in pos, whose sum is checked after the edit and after the
        // delete.
        screen->v1->setCurrentIndex(1);
        // The paying customer, found by the number typed.
        QVERIFY(db::appendRow(database, "musteriler", {{"ad", "ALİ"}, {"soyad", "YILMAZ"}, {"toplamborcu", 0.0}}));
        testsupport::typeText(screen->musno, QStringLiteral("7"));
        click(screen, "vkCommand12");
        QCOMPARE(messages.lastText(), QStringLiteral("Bu numarada müşteri bulunamadı."));
        screen->musno->clear();
        testsupport::typeText(screen->musno, QStringLiteral("1"));
        click(screen, "vkCommand12");
        QCOMPARE(screen->musterisec->text(), QStringLiteral("ALİ  YILMAZ"));
        screen->kaydet->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Gider eklendi "));
        QCOMPARE(rows("SELECT musterikod, musteriadi, odemesi FROM musteriislemler"),
                 (QList<QVariantList>{{"1", "ALİ  YILMAZ", 40.0}}));
        QTRY_COMPARE(screen->TDBGrid1->model()->rowCount(), 1);
        QCOMPARE(screen->borcu->text(), QStringLiteral("40,00"));
        // The next entry carries the running total.
        click(screen, "duzenle");
        QCOMPARE(screen->sonborcu->text(), QStringLiteral("40,00"));
        click(screen, "vazgec");

        screen->TDBGrid1->setCurrentRow(0);
        QVERIFY(!screen->rehbersutun1->text().isEmpty());
        click(screen, "vkCommand4");
        QCOMPARE(screen->kisiekle->title(), QStringLiteral("DÜZENLE"));
        QCOMPARE(screen->v1->currentIndex(), 1);  // the book it was booked in
        QCOMPARE(screen->grub->currentText(), QStringLiteral("FATURA"));
        QCOMPARE(screen->musno->text(), QStringLiteral("1"));
        screen->tutar->setText(QStringLiteral("45"));
        screen->kaydet->click();
        QCOMPARE(messages.lastText(), QStringLiteral(" DÜZENLENDİ "));
        // The edit has to replace the first booking, not add to it: the pos sum goes from -40 to
        // -45, not to -85. The customer's balance, which started at 0, follows in the same way.
        QCOMPARE(rows("SELECT SUM(farkbakiye) FROM pos").value(0).value(0).toDouble(), -45.0);
        QCOMPARE(rows("SELECT toplamborcu FROM musteriler").value(0).value(0).toDouble(), -45.0);
        QTRY_VERIFY(child(screen, "vkCommand1")->isEnabled());  // TOPLA, once the rows are read

        // Choosing a group reads the list again with that filter, so TOPLA is clicked only once
        // the row is in.
        screen->grubu->setCurrentText(QStringLiteral("FATURA"));
        QTRY_COMPARE(screen->TDBGrid1->rows()->rowCount(), 1);
        click(screen, "vkCommand1");  // TOPLA
        QCOMPARE(screen->borcu->text(), QStringLiteral("45,00"));

        screen->TDBGrid1->setCurrentRow(0);
        // Queued before the click, because the question is asked while click() is still running.
        messages.queueAnswers({QMessageBox::Yes});
        click(screen, "rehbersil");
        QCOMPARE(messages.lastText(), QStringLiteral("Silindi"));
        // Deleting takes back what the entry caused: the 45 leaves both the pos sum and the
        // customer's balance, which return to 0.
        QCOMPARE(rows("SELECT COUNT(*) FROM gider").value(0).value(0).toInt(), 0);
        QCOMPARE(rows("SELECT SUM(farkbakiye) FROM pos").value(0).value(0).toDouble(), 0.0);
        QCOMPARE(rows("SELECT toplamborcu FROM musteriler").value(0).value(0).toDouble(), 0.0);
        QTRY_COMPARE(screen->TDBGrid1->model()->rowCount(), 0);
    }

    // An edit another till overtook is refused, and the list stays as the
    // user has it: the period chosen, the total of the entries as stored
    // now; the edit stays typed, and saved again it goes through.
    void aRefusedExpenseEditKeepsThePeriodAndTheTotal()
    {
        testsupport::MessageCatcher messages;
        auto *screen = new gider;
        for (const QString &amount : {QStringLiteral("40"), QStringLiteral("60")}) {
            click(screen, "duzenle");
            testsupport::typeText(screen->tutar, amount);
            testsupport::typeText(screen->notum, QStringLiteral("su"));
            screen->kaydet->click();
        }
        const QDate first = QDate::currentDate().addDays(-3);
        const QDate last = QDate::currentDate();
        screen->period->setDates(first, last);
        QTRY_COMPARE(screen->TDBGrid1->model()->rowCount(), 2);
        QTRY_VERIFY(child(screen, "vkCommand1")->isEnabled());
        click(screen, "vkCommand1");  // TOPLA
        QCOMPARE(screen->borcu->text(), QStringLiteral("100,00"));

        // Row 0 is the entry of 60, as the later total shows: with it changed to 70, 40 + 70 gives
        // 110.
        screen->TDBGrid1->setCurrentRow(0);
        click(screen, "vkCommand4");
        screen->tutar->setText(QStringLiteral("45"));
        const QString no = screen->rehbersutun1->text();
        QSqlDatabase database = connection::Db();
        QSqlQuery otherTill(database);
        // Writes straight to the table, past the screen, so the open form knows nothing of the
        // change.
        QVERIFY(db::exec(otherTill, QStringLiteral("UPDATE gider SET gelen = ?, sonbakiye = ? WHERE no = ?"),
                         {70.0, 70.0, no.toInt()}));
        screen->kaydet->click();
        // The stored entry no longer matches the one the form was opened with, so the save is
        // refused instead of overwriting it.
        QCOMPARE(messages.lastText(), core::kChangedElsewhere);
        QCOMPARE(screen->period->firstDate(), first);
        QCOMPARE(screen->period->lastDate(), last);
        QTRY_COMPARE(screen->borcu->text(), QStringLiteral("110,00"));  // 40 and the other till's 70
        QVERIFY(!screen->kisiekle->isHidden());
        QCOMPARE(screen->tutar->text(), QStringLiteral("45"));

        // After the refusal a second save goes by the entry as stored now, and 45 replaces the 70.
        screen->kaydet->click();
        QCOMPARE(messages.lastText(), QStringLiteral(" DÜZENLENDİ "));
        QCOMPARE(rows("SELECT gelen FROM gider WHERE no = " + no).value(0).value(0).toDouble(), 45.0);
        delete screen;
    }

    void expenseGroupsScreen()
    {
        testsupport::MessageCatcher messages;
        auto *screen = new gidergrub;
        click(screen, "vkCommand1");
        testsupport::typeText(screen->urunkodu, QStringLiteral("kira"));
        // Upper case by Turkish rules: i becomes İ, not I.
        QCOMPARE(screen->urunkodu->text(), QStringLiteral("KİRA"));
        click(screen, "vkToggleButton1");
        QCOMPARE(messages.lastText(), QStringLiteral("Grup eklendi"));
        QCOMPARE(screen->ListView1->topLevelItemCount(), 1);
        click(screen, "vkCommand3");  // nothing chosen: asks, finds no group "0"
        QCOMPARE(messages.lastText(), QStringLiteral("Gider grubu silinsinmi  ?  "));
        QCOMPARE(screen->ListView1->topLevelItemCount(), 1);
        click(screen, "vkCommand2");
        QCOMPARE(messages.lastText(), QStringLiteral("Listeden bir grub seçin"));
    }

    void cashMenu()
    {
        testsupport::MessageCatcher messages;
        QSqlDatabase database = connection::Db();
        const QDate today = QDate::currentDate();
        // SÜT is below its critical stock, 2 against 5, and its date is today. PEYNİR has 9
        // against 5, but its date was yesterday. So each list below must hold just one product,
        // and a different one.
        QVERIFY(db::appendRow(database, "urunler", {{"barkod", "1"}, {"urun", "SÜT"}, {"stok", 2.0}, {"kritikstok", 5.0},
                                                   {"sontarih", db::toDb(today)}}));
        QVERIFY(db::appendRow(database, "urunler", {{"barkod", "2"}, {"urun", "PEYNİR"}, {"stok", 9.0},
                                                   {"kritikstok", 5.0}, {"sontarih", db::toDb(today.addDays(-1))}}));
        auto *screen = new kasahesabi;
        click(screen, "vkCommand7");
        QTRY_COMPARE(screen->say->text(), QStringLiteral("1"));
        QCOMPARE(screen->TDBGrid1->model()->text(0, 1), QStringLiteral("SÜT"));
        click(screen, "vkCommand8");
        // The list read again shows none of the rows read before meanwhile.
        QTRY_COMPARE(screen->say->text(), QStringLiteral("1"));
        QCOMPARE(screen->TDBGrid1->model()->text(0, 1), QStringLiteral("PEYNİR"));
        // The button sets the period to end yesterday: a product dated today does not count as
        // expired yet.
        QCOMPARE(screen->period->lastDate(), today.addDays(-1));
        click(screen, "vkCommand9");
        QCOMPARE(messages.lastText(), QStringLiteral("Bu ekran henüz hazır değil."));
    }

    void periodSelector()
    {
        PeriodSelector period(PeriodSelector::Times::Shown);
        period.show();
        // A single digit gets a leading zero, two digits stay as they are.
        for (const auto &[caption, written] : QList<QPair<QString, QString>>{{"7", "07"}, {"00", "00"}, {"10", "10"}})
            QCOMPARE(PeriodSelector::pickedText(caption), written);
        QSignalSpy changed(&period, &PeriodSelector::changed);
        // true aims the picker at the end time: the picks below change saat2 and leave saat1 at
        // 00:00:00.
        period.toggleHours(true);
        QVERIFY(period.Picture1->isVisible());
        period.pickHour(QStringLiteral("7"));
        QVERIFY(!period.Picture1->isVisible());
        period.toggleMinutes(true);
        period.pickMinute(QStringLiteral("5"));
        // The end time keeps 59 seconds, so the minute picked counts whole.
        QCOMPARE(period.saat2->text(), QStringLiteral("07:05:59"));
        QCOMPARE(period.saat1->text(), QStringLiteral("00:00:00"));
        QCOMPARE(changed.count(), 2);
        period.toggleHours(false);
        // The second call for the same time closes what the first opened.
        period.toggleHours(false);
        QVERIFY(!period.Picture1->isVisible());
        QCOMPARE(period.to(), QDateTime(QDate::currentDate(), QTime(7, 5, 59)));
    }

    // Pictures of every screen for a person to look at.
    void screenshots()
    {
        DALVEX_SCREENSHOT_TEST();
        // Makers rather than windows: each size gets a screen made anew, untouched by the resizing
        // before.
        const QList<QPair<QString, std::function<QWidget *()>>> made{
            {"kasanakit", [] { return new kasanakit; }},   {"kasabanka", [] { return new kasabanka; }},
            {"kasa2021", [] { return new kasa2021; }},     {"kasahesabi", [] { return new kasahesabi; }},
            {"gider", [] { return new gider; }},           {"gelir", [] { return new gelir; }},
            {"gidergrub", [] { return new gidergrub; }},   {"kasaekleyeni", [] { return new kasaekleyeni; }},
            {"kasateslimal", [] { return new kasateslimal; }}};
        for (const QSize size : {QSize(1366, 768), QSize(1024, 768)}) {
            for (const auto &[name, make] : made) {
                QWidget *screen = make();
                // A screen wider than the size takes the size; otherwise it keeps its width and is
                // only cut in height. If it is then over 800 wide it fills the whole size, so a
                // screen of 900 by 600 becomes 1366 by 768 while one of 400 by 300 stays as it is.
                screen->resize(size.width() < screen->width() ? size : screen->size().boundedTo(size));
                if (screen->width() > 800)
                    screen->resize(size);
                screen->show();
                QVERIFY(testsupport::saveScreenshot(screen, QStringLiteral("%1-%2").arg(name).arg(size.width())));
                delete screen;
            }
        }
    }
};

// The screens are widgets and the QTRY checks need events to be handled, so this makes a
// QApplication.
QTEST_MAIN(tst_cashscreens)
#include "tst_cashscreens.moc"
