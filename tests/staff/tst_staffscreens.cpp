/*
 * Drives the staff windows as a user would, by clicks, keys and chosen rows, and checks both what
 * they show and what reaches the tables. The list window is the centre: its card editor and
 * payroll panel are reached through it, and the statement window opens from it for the chosen
 * person. Message boxes are caught, so their text can be compared and their questions answered
 * from a queue. The list is built on first use, which lets a test prepare cards, settings and
 * screen size beforehand. The cases include a change of person, refused input, correcting a
 * movement, card printing and closing with Escape.
 */
#include "core/ayarmodul.h"
#include "core/grid/gridmodel.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/escapeclose.h"
#include "core/ui/screenfit.h"
#include "staff/staffledger.h"
#include "staff/ui/birimekle.h"
#include "staff/ui/persoenraporlari.h"
#include "staff/ui/payrollpanel.h"
#include "staff/ui/personelistesi.h"
#include "staff/ui/staffcardeditor.h"
#include "stafffixture.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/refusalsaid.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace payroll = staff::payroll;
using testsupport::rows;
using testsupport::run;

namespace {

// Looks the button up by object name, so renaming it in the window breaks the test at run time,
// not when compiling. An unknown name gives a null pointer, and callers click without checking.
QPushButton *button(QWidget *screen, const char *name)
{
    return screen->findChild<QPushButton *>(QLatin1String(name));
}

// The list row of the card; -1 when it is not shown.
int rowOf(personelistesi &list, int no)
{
    // Walks the rows as displayed, so a card filtered out is not found, but returns the row of the
    // underlying model. That number is what setCurrentRow and model()->text are given in the
    // tests.
    for (int row = 0; row < list.TDBGrid1->rows()->rowCount(); ++row) {
        const int model = list.TDBGrid1->rows()->mapToSource(list.TDBGrid1->rows()->index(row, 0)).row();
        // Column 0 of the model holds the card's number.
        if (int(list.TDBGrid1->model()->number(model, 0)) == no)
            return model;
    }
    return -1;
}

// The kind's value serves as the index, so the entries of islemturu must stand in the order of the
// Kind enum.
void chooseKind(personelistesi &list, payroll::Kind kind)
{
    list.panel().islemturu->setCurrentIndex(int(kind));
}

}  // namespace

class tst_staffscreens : public QObject, private StaffFolder {
    Q_OBJECT

private:
    std::unique_ptr<personelistesi> m_list;

    // Creates the window on first call and returns the same one until cleanup. A test must add its
    // cards and set the screen size before the first call if the window is to find them when it
    // opens.
    personelistesi &list()
    {
        if (!m_list)
            m_list = std::make_unique<personelistesi>();
        return *m_list;
    }

private slots:
    void init() { QVERIFY(setUpStaff()); }
    void cleanup()
    {
        // The window goes first, while the things the fixture tears down next are still there for
        // it.
        m_list.reset();
        tearDownStaff();
    }

    void fitsTheScreen_data() { testsupport::addScreenSizeRows(); }
    void fitsTheScreen()
    {
        QFETCH(QSize, size);
        // Set before list() first creates the window, so that the window is laid out for this size
        // from the start.
        screenfit::setAvailableSize(size);
        addCard(QStringLiteral("ALİ"), QStringLiteral("9.000"));
        // Faults are collected over the windows and checked at the end. A failing check returns
        // from the slot at once, which would skip the later windows and the reset of the size.
        QStringList unfitted;
        list().show();  // as its opener shows it
        list().TDBGrid1->setCurrentRow(0);
        list().startAdding();
        unfitted << testsupport::unfittedControls(&list(), size);
        list().openPanel();
        // The kind is changed through its index, and the panel is measured again for each one,
        // since a control that does not fit may appear with a single kind.
        for (int kind = 0; kind < payroll::kindCaptions().size(); ++kind) {
            list().panel().islemturu->setCurrentIndex(kind);
            unfitted << testsupport::unfittedControls(&list(), size);
        }
        list().openStatement();
        unfitted << testsupport::unfittedControls(persoenraporlari::shown(), size);
        birimekle &lookups = birimekle::openFor(staff::Lookup::Departments);
        unfitted << testsupport::unfittedControls(&lookups, size);
        lookups.close();
        persoenraporlari::shown()->close();
        // The size is set for the whole program and would otherwise carry over into the tests that
        // follow.
        screenfit::setAvailableSize({});
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));
    }

    void listShowsActiveCardsUntilAllAreAsked()
    {
        const int active = addCard(QStringLiteral("ALİ"), QStringLiteral("9.000"));
        staff::Card passive = card(QStringLiteral("VELİ"), QStringLiteral("1"));
        passive.durumu = staff::kPassive;
        QSqlDatabase database = connection::Db();
        const int hidden = staff::addCard(database, passive, {}, QDate::currentDate()).key();
        QVERIFY(rowOf(list(), active) >= 0);
        // The passive card is in the table, so -1 here means that the list leaves it out.
        QCOMPARE(rowOf(list(), hidden), -1);
        button(&list(), "tumliste")->click();
        QVERIFY(rowOf(list(), hidden) >= 0);
        // The status filter must move to TÜMÜ along with the rows, or it would claim a narrower
        // list than the one shown.
        QCOMPARE(list().durumu->currentText(), QStringLiteral("TÜMÜ"));
    }

    void addEditAndDeleteThroughTheEditor()
    {
        // Has to exist before the first click that raises a message, since nobody is there to
        // close a box.
        testsupport::MessageCatcher catcher;
        button(&list(), "kisiekleme")->click();
        QCOMPARE(list().card().kisiekle->title(), QStringLiteral("PERSONEL EKLE"));
        // Typed key by key, because the capitals are expected to appear while typing, before
        // anything is saved.
        testsupport::typeText(list().card().ad, QStringLiteral("ayşe"));
        QCOMPARE(list().card().ad->text(), QStringLiteral("AYŞE"));
        list().card().limit->setText(QStringLiteral("12.000"));
        list().card().kaydet->click();
        QCOMPARE(catcher.lastText(), staff::kAdded);
        QVERIFY(!list().card().kisiekle->isVisible());
        const int no = rows("SELECT no FROM personel WHERE ad = 'AYŞE'").value(0).value(0).toInt();
        // Finding the new card here also shows that the list read it after saving; otherwise rowOf
        // would give -1.
        list().TDBGrid1->setCurrentRow(rowOf(list(), no));

        button(&list(), "duzenle")->click();
        QVERIFY(list().card().ad->isReadOnly());
        // The editor shows the stored number with two decimals but without thousands marks:
        // "12.000" was typed and "12000,00" comes back.
        QCOMPARE(list().card().limit->text(), QStringLiteral("12000,00"));
        list().card().limit->setText(QStringLiteral("13.000"));
        list().card().kaydet->click();
        QCOMPARE(catcher.lastText(), staff::kEdited);
        QCOMPARE(rows("SELECT \"limit\" FROM personel WHERE no = ?", {no}), (QList<QVariantList>{{13000.0}}));

        list().TDBGrid1->setCurrentRow(rowOf(list(), no));
        // The answer is queued before the click, as the question is asked and answered while the
        // click is still running.
        catcher.queueAnswers({QMessageBox::Yes});
        button(&list(), "kisisil")->click();
        QCOMPARE(catcher.lastText(), staff::kDeleted);
        QCOMPARE(rows("SELECT COUNT(*) FROM personel"), (QList<QVariantList>{{0}}));
    }

    // The panel proposes the whole month's salary, and shows and books to
    // the chosen person: a row change carries the name, salary, balance and
    // the account posted to, and nothing typed for the person before.
    void panelFollowsTheChosenPerson()
    {
        const int first = addCard(QStringLiteral("ALİ"), QStringLiteral("9.000"));
        QSqlDatabase database = connection::Db();
        const int second =
            staff::addCard(database, card(QStringLiteral("MEHMET"), QStringLiteral("1.000"), QStringLiteral("KAYA")), {},
                           QDate::currentDate())
                .key();
        // 30000 kuruş are 300,00, which gives the second person the balance of -300,00 expected
        // below.
        QVERIFY(staff::payroll::post(database, second, {payroll::Kind::Advance, Money::fromKurus(30000), payroll::kAdvance},
                                    QDate::currentDate())
                    .ok());
        testsupport::MessageCatcher catcher;
        button(&list(), "vkCommand4")->click();
        QCOMPARE(catcher.lastText(), staff::payroll::kNoStaffChosen);
        // isHidden asks about the panel itself. isVisible would also be false merely because the
        // window around it was not shown.
        QVERIFY(list().panel().islem->isHidden());

        list().TDBGrid1->setCurrentRow(rowOf(list(), first));
        button(&list(), "vkCommand4")->click();
        QCOMPARE(list().panel().islem->title(), QStringLiteral("ALİ YILMAZ"));
        QCOMPARE(list().panel().limiti->text(), QStringLiteral("9.000,00"));
        QCOMPARE(list().panel().maastoplami->text(), QStringLiteral("9.000,00"));
        QCOMPARE(list().panel().borcu->text(), QStringLiteral("0,00"));
        // The days worked start at the full length of the current month, which is why the proposed
        // total equals the whole salary.
        QCOMPARE(list().panel().calismagunu->currentText(), QString::number(QDate::currentDate().daysInMonth()));
        chooseKind(list(), payroll::Kind::Accrual);
        list().TDBGrid1->setCurrentRow(rowOf(list(), second));
        QCOMPARE(list().panel().maastoplami->text(), QStringLiteral("1.000,00"));
        // A shown total is edited as shown, its thousands marks kept.
        list().panel().maastoplami->end(false);
        // Deletes the last digit, "1.000,00" to "1.000,0", and the 5 typed next gives "1.000,05".
        // Keys are used because the point is what the field does to its text during editing.
        QTest::keyClick(list().panel().maastoplami, Qt::Key_Backspace);
        testsupport::typeText(list().panel().maastoplami, QStringLiteral("5"));
        QCOMPARE(list().panel().maastoplami->text(), QStringLiteral("1.000,05"));

        chooseKind(list(), payroll::Kind::Pay);
        list().panel().islemtutari->setText(QStringLiteral("100"));
        // Going to the first person and back must drop the 100 typed for the second, while the
        // chosen kind, Pay, stays.
        list().TDBGrid1->setCurrentRow(rowOf(list(), first));
        list().TDBGrid1->setCurrentRow(rowOf(list(), second));
        QCOMPARE(list().panel().islem->title(), QStringLiteral("MEHMET KAYA"));
        QCOMPARE(list().panel().limiti->text(), QStringLiteral("1.000,00"));
        QCOMPARE(list().panel().borcu->text(), QStringLiteral("-300,00"));
        QCOMPARE(list().panel().islemturu->currentIndex(), int(payroll::Kind::Pay));
        QVERIFY(list().panel().islemtutari->text().isEmpty());
        list().panel().islemtutari->setText(QStringLiteral("250"));
        button(&list(), "islemkaydet")->click();
        // The single row shows that the 250 went to the person chosen last and that the dropped
        // 100 was not booked for anyone.
        QCOMPARE(rows("SELECT musterino, odeme FROM personelislem WHERE islem = ?", {payroll::kPaid}),
                 (QList<QVariantList>{{QString::number(second), 250.0}}));
        QVERIFY(list().panel().islem->isHidden());

        // "AVANS VER": a third decimal is refused and said, never rounded;
        // a grouped amount is booked as typed.
        const QString advances = "SELECT odeme FROM personelislem WHERE islem = ? ORDER BY no";
        // Already holds the 300 advanced at the start, so the checks below compare with this list
        // and not with an empty one.
        const QList<QVariantList> before = rows(advances, {payroll::kAdvance});
        list().openPanel();
        chooseKind(list(), payroll::Kind::Advance);
        list().panel().islemtutari->setText(QStringLiteral("12,505"));
        button(&list(), "islemkaydet")->click();
        QVERIFY2(catcher.lastText().contains(QStringLiteral("iki basamak")), qPrintable(catcher.lastText()));
        QCOMPARE(rows(advances, {payroll::kAdvance}), before);
        // The refusal left the panel open, so the amount can be put right and saved without
        // opening it again.
        list().panel().islemtutari->setText(QStringLiteral("1.234,50"));
        button(&list(), "islemkaydet")->click();
        QCOMPARE(rows(advances, {payroll::kAdvance}), before + QList<QVariantList>{{1234.5}});
    }

    // The month's pay is booked under the year typed; a year that is none
    // is refused with a word and nothing is booked.
    void accrualIsBookedUnderTheYearTyped()
    {
        const int no = addCard(QStringLiteral("ALİ"), QStringLiteral("9.000"));
        testsupport::MessageCatcher catcher;
        list().TDBGrid1->setCurrentRow(rowOf(list(), no));
        button(&list(), "vkCommand4")->click();
        chooseKind(list(), payroll::Kind::Accrual);
        const QString accruals = "SELECT islem FROM personelislem WHERE islem LIKE ?";
        // The pattern is passed as a value: the accrual prefix followed by %, so it matches
        // accruals of whatever month and year.
        const QVariantList prefix{payroll::kAccrualPrefix + QLatin1Char('%')};
        // A number with a dot, a zero and a word: three texts that do not name a year. After each,
        // the table must hold no accrual.
        for (const QString &typed : {QStringLiteral("20.26"), QStringLiteral("0"), QStringLiteral("YIL")}) {
            list().panel().yil->setCurrentText(typed);
            button(&list(), "islemkaydet")->click();
            QCOMPARE_SAID(catcher.lastText(), payroll::kYearNotYear);
            QVERIFY2(rows(accruals, prefix).isEmpty(), qPrintable(typed));
        }
        // The month list counts from 0 and accrualText from 1, so index 1 is February and the
        // stored text is that of month 2.
        list().panel().ay->setCurrentIndex(1);
        list().panel().yil->setCurrentText(QStringLiteral("2028"));
        button(&list(), "islemkaydet")->click();
        QCOMPARE(rows(accruals, prefix), (QList<QVariantList>{{payroll::accrualText(2, 2028)}}));
    }

    void panelComputesDeductionAndOvertime()
    {
        const int no = addCard(QStringLiteral("ALİ"), QStringLiteral("12000"));
        // The settings are written before list() creates the window, so the panel finds them
        // however early it reads them.
        ayarmodul::WriteSetting(QStringLiteral("ayar"), payroll::kMonthlyHoursKey, QStringLiteral("240"),
                                folder().settingsFile());
        ayarmodul::WriteSetting(QStringLiteral("ayar"), payroll::kMultiplierKey, QStringLiteral("2"),
                                folder().settingsFile());
        list().TDBGrid1->setCurrentRow(rowOf(list(), no));
        list().openPanel();
        chooseKind(list(), payroll::Kind::Overtime);
        testsupport::typeText(list().panel().mesaissati, QStringLiteral("7,5"));
        // 12000 over 240 hours is 50 an hour, doubled 100, and 7,5 hours make 750,00.
        QCOMPARE(list().panel().mesaitutari->text(), QStringLiteral("750,00"));
        QVERIFY(list().panel().bilgilendirme->text().contains(QStringLiteral("240")));
        testsupport::MessageCatcher catcher;
        const QList<QVariantList> before = rows("SELECT COUNT(*) FROM personelislem");
        list().panel().mesaissati->setText(QStringLiteral("7,5,1"));
        // No amount of the hours before stays beside hours that do not read.
        QVERIFY(list().panel().mesaitutari->text().isEmpty());
        button(&list(), "islemkaydet")->click();
        QCOMPARE_SAID(catcher.lastText(), QStringLiteral("Fazla mesai saati bir sayı olmalı (örnek: 12,5)."));
        QCOMPARE(rows("SELECT COUNT(*) FROM personelislem"), before);

        // The deduction in its Turkish form: 12.000,00 over a 31-day month
        // for 3 days is 1.161,29.
        chooseKind(list(), payroll::Kind::Deduction);
        // The length of the current month varies, so the expected amount is computed and not
        // written down. Three days of 12.000,00 come to 1.161,29 in a month of 31 days and
        // 1.285,71 in one of 28.
        const int monthDays = QDate::currentDate().daysInMonth();
        const Money deduction = *payroll::accrual(Money::fromKurus(1200000), 3, monthDays);
        list().panel().kesintigunsayisi->setCurrentIndex(3);
        // Setting the index from code does not emit textActivated, which Qt sends when a user
        // picks an entry. The test sends it by hand so that the panel computes the amount.
        emit list().panel().kesintigunsayisi->textActivated(QStringLiteral("3"));
        QCOMPARE(list().panel().islemtutari->text(), deduction.text());
        // The amount is above a thousand for months of 28 to 31 days, so a thousands mark must be
        // there whenever the test runs.
        QVERIFY(deduction.text().contains(QLatin1Char('.')));
        list().panel().aciklama->setText(QStringLiteral("RAPOR"));
        button(&list(), "islemkaydet")->click();
        // The deduction is the one row with an odeme: the hire row has none and the overtime was
        // refused. Its text joins the chosen days with the typed description.
        QCOMPARE(rows("SELECT islem, fark FROM personelislem WHERE odeme IS NOT NULL"),
                 (QList<QVariantList>{{QStringLiteral("Kesinti yapıldı.Açıklama 3 GÜN İŞE GELMEDİ RAPOR"),
                                       -deduction.toDouble()}}));
    }

    void statementCorrectsAMovementAndShowsTheBalance()
    {
        const int no = addCard(QStringLiteral("ALİ"), QStringLiteral("900"));
        QSqlDatabase database = connection::Db();
        QVERIFY(staff::payroll::post(database, no, {payroll::Kind::Advance, Money::fromKurus(50000), payroll::kAdvance},
                                    QDate::currentDate())
                    .ok());
        list().TDBGrid1->setCurrentRow(rowOf(list(), no));
        button(&list(), "tunislemlerigoster")->click();
        persoenraporlari *statement = persoenraporlari::shown();
        QVERIFY(statement);
        QCOMPARE(statement->vkFrame1->title(), QStringLiteral("ALİ YILMAZ"));
        // The two fields are the two sides of one balance: the member owes the 500 advanced, so
        // the other side shows 0.
        QCOMPARE(statement->personelborcu->text(), QStringLiteral("500"));
        QCOMPARE(statement->borcu->text(), QStringLiteral("0"));
        QCOMPARE(statement->TDBGrid1->model()->rowCount(), 2);

        testsupport::MessageCatcher catcher;
        // Row 0 is the hire row, which the statement lists but will not open for correction. The
        // advance follows in row 1.
        statement->TDBGrid1->setCurrentRow(0);
        statement->openMovement();
        QCOMPARE(catcher.lastText(), staff::payroll::kHireNotEditable);
        statement->TDBGrid1->setCurrentRow(1);
        statement->openMovement();
        // The amount ends in a blank, which belongs to the expected text, as it does in the list's
        // balance column below.
        QCOMPARE(statement->mevcutolan->text(), QStringLiteral("500,00 "));
        // A figure of two commas stays as typed and is refused, never read
        // as another amount.
        testsupport::typeText(statement->islemtutari, QStringLiteral("12,5,3"));
        QCOMPARE(statement->islemtutari->text(), QStringLiteral("12,5,3"));
        button(statement, "islemikaydet")->click();
        QCOMPARE_SAID(catcher.lastText(), staff::payroll::kAmountNotNumber);
        // After the refusal the statement must still show the old 500.
        QCOMPARE(statement->personelborcu->text(), QStringLiteral("500"));
        statement->islemtutari->setText(QStringLiteral("300"));
        button(statement, "islemikaydet")->click();
        QCOMPARE(catcher.lastText(), staff::payroll::kSaved);
        // The list reads the new balance; the statement stays with its person.
        QCOMPARE(persoenraporlari::shown(), statement);
        QCOMPARE(statement->personelborcu->text(), QStringLiteral("300"));
        // Column 15 of the list holds the balance. Moving columns in the grid means changing this
        // number.
        QCOMPARE(list().TDBGrid1->model()->text(rowOf(list(), no), 15), QStringLiteral("-300,00 "));
        const int other = addCard(QStringLiteral("VELİ"), QStringLiteral("900"));
        // The card was added directly in the database, so the list has to read again before it can
        // be chosen.
        list().reload();
        list().TDBGrid1->setCurrentRow(rowOf(list(), other));
        // Choosing another person closes the statement, so that it does not stay open beside
        // someone it does not belong to.
        QVERIFY(!persoenraporlari::shown());
    }

    void cardPrintingHandsTheCardOver()
    {
        const int no = addCard(QStringLiteral("ALİ"), QStringLiteral("900"));
        testsupport::MessageCatcher catcher;
        list().startAdding();
        button(&list(), "personelkarti")->click();
        QCOMPARE(catcher.lastText(), QStringLiteral("Personeli kayıt ettikten sonra kartı yazdırabilirsiniz.!"));
        // The refusal must come before the handover table is filled, or an unsaved card would be
        // left there for printing.
        QCOMPARE(rows("SELECT COUNT(*) FROM zgeciciperosnelkarti"), (QList<QVariantList>{{0}}));

        list().TDBGrid1->setCurrentRow(rowOf(list(), no));
        list().startEditing();
        // Typed into the editor and not saved. It must appear in the handover row all the same,
        // which proves that the printout takes the fields as shown and not the stored card.
        list().card().posta->setText(QStringLiteral("ali@example.com"));
        button(&list(), "personelkarti")->click();
        QCOMPARE(rows("SELECT ad, eposta, unvani FROM zgeciciperosnelkarti"),
                 (QList<QVariantList>{{"ALİ", "ali@example.com", ""}}));
        // Without a photo, the placeholder a new program folder comes with.
        const auto bytes = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray placeholder = bytes(QStringLiteral(":/programfolder/1bos.jpg"));
        // The helper returns nothing for a file it cannot open, so without this check two missing
        // files would compare as equal.
        QVERIFY(!placeholder.isEmpty());
        QCOMPARE(bytes(folder().filePath(QStringLiteral("1.jpg"))), placeholder);
        // No card program is set up: the screen says the card was not printed.
        QTRY_VERIFY_WITH_TIMEOUT(catcher.lastText().startsWith(QStringLiteral("Personel kartı yazdırılamadı")), 5000);
    }

    void escapeClosesAskingFirstOverAnOpenCard()
    {
        // As in the program, where Escape closes any window that lets it go.
        escapeclose::install();
        // Shown first, because the visibility checks below mean nothing for controls in a window
        // that is not on screen.
        list().show();
        list().startAdding();
        testsupport::MessageCatcher catcher;
        // Escape over an open card asks before closing. With No the editor stays, and with Yes in
        // the next step it closes while the list remains.
        catcher.queueAnswers({QMessageBox::No});
        QTest::keyClick(&list(), Qt::Key_Escape);
        QVERIFY(list().card().kisiekle->isVisible());
        catcher.queueAnswers({QMessageBox::Yes});
        QTest::keyClick(&list(), Qt::Key_Escape);
        QVERIFY(!list().card().kisiekle->isVisible());
        // With no card open there is nothing to ask about, so no answer is queued and this Escape
        // closes the list itself.
        QTest::keyClick(&list(), Qt::Key_Escape);
        QVERIFY(!list().isVisible());
    }
};

// Widgets need a full QApplication, which this macro creates, unlike the guiless one.
QTEST_MAIN(tst_staffscreens)
#include "tst_staffscreens.moc"
