// The customer debt list: the template filled with escaped values, its
// block removed when no customer is listed, and the screen that shows it.
#include "core/db/connection.h"
#include "devices/debtlist.h"
#include "devices/scalefixture.h"
#include "devices/ui/frmprint.h"
#include "platform/report/richtext.h"
#include "platform/report/templatestore.h"
#include "platform/report/ui/reportpreview.h"

#include <QPointer>
#include <QtTest>

namespace debtlist = devices::debtlist;

class tst_debtlist : public QObject, private scalefixture::Folder {
    Q_OBJECT

private:
    // The tests use a debt above zero for a debtor, zero for a settled customer and a negative one
    // for a customer in credit.
    static bool addCustomer(const QString &ad, const QString &soyad, const QString &telefon, double debt)
    {
        QSqlDatabase database = connection::Db();
        return db::appendRow(database, "musteriler",
                             {{"ad", ad}, {"soyad", soyad}, {"telefon", telefon}, {"toplamborcu", debt}});
    }

    // Fills the template and parses the result back to plain text, so the tests compare what a
    // reader would see instead of RTF codes. On failure the error text is returned in place of the
    // document and shows up in the failed check.
    static QString filledText(const QList<debtlist::Customer> &customers)
    {
        QString error;
        const std::optional<QString> rtf = report::templates::read(debtlist::kTemplate, &error);
        if (!rtf)
            return error;
        const std::optional<report::richtext::Document> document =
            report::richtext::parse(debtlist::fill(*rtf, customers), &error);
        return document ? document->plainText() : error;
    }

private slots:
    // Each test counts customers from an empty table, so the folder and its database are set up
    // and torn down around every one.
    void init() { QVERIFY(setUp()); }
    void cleanup() { tearDown(); }

    void noCustomersLeaveOnlyTheTotal()
    {
        const QString text = filledText({});
        QVERIFY2(text.contains("TOPLAM ALACAK:\t\t\t\t\t\t\t\t0,00 TL"), qPrintable(text));
        QVERIFY(!text.contains("::"));
        QVERIFY(!text.contains("Müşteri"));
    }

    // Three blocks in the query's order, each followed by an empty line,
    // and their sum; values print as they were typed.
    void customersFillOneBlockEach()
    {
        QVERIFY(addCustomer("AYŞE", "ÇELİK", "5321112233", 1250.5));
        // Braces and a backslash would be RTF markup if they were not escaped, and the surname
        // looks like a placeholder of the template. Both have to come out literally.
        QVERIFY(addCustomer("{\\b MEHMET}", "::toplam::", "", 0));
        QVERIFY(addCustomer("ALİ", "VELİ", "2120000000", -40));
        QVERIFY(addCustomer("ŞÜKRÜ", "ÖZ", "5050000000", 10));
        QString error;
        // With true the list holds all four customers. With false only debts above zero remain,
        // 1250.50 and 10, so ŞÜKRÜ moves up to index 1.
        const auto all = debtlist::customers(connection::Db(), true, &error);
        QVERIFY2(all, qPrintable(error));
        QCOMPARE(all->size(), 4);
        const auto debtors = debtlist::customers(connection::Db(), false, &error);
        QCOMPARE(debtors->size(), 2);
        QCOMPARE(debtors->at(1).ad, QString("ŞÜKRÜ"));

        // The fourth customer is cut off, so the total is 1250.50 + 0 - 40 = 1210.50: a negative
        // debt lowers the sum.
        const QString text = filledText(all->mid(0, 3));
        const QString expected = "Müşteri No: \t1\nMüşteri adı: \tAYŞE\tÇELİK\nTel: \t\t5321112233\n"
                                 "\t\t\t\t\t\t\t\t\t\t1.250,50\n\n"
                                 "Müşteri No: \t2\nMüşteri adı: \t{\\b MEHMET}\t::toplam::\nTel: \t\t\n"
                                 "\t\t\t\t\t\t\t\t\t\t0,00\n\n"
                                 "Müşteri No: \t3\nMüşteri adı: \tALİ\tVELİ\nTel: \t\t2120000000\n"
                                 "\t\t\t\t\t\t\t\t\t\t-40,00\n";
        QVERIFY2(text.contains(expected), qPrintable(text));
        QVERIFY(text.contains("TOPLAM ALACAK:\t\t\t\t\t\t\t\t1.210,50 TL"));
    }

    // Opened from the customer list with its debtors' option: built once,
    // when it opens.
    void theScreenShowsTheList()
    {
        QVERIFY(addCustomer("AYŞE", "ÇELİK", "5321112233", 12));
        QVERIFY(addCustomer("ALİ", "VELİ", "", 0));
        // The argument false asks for debtors only, so ALİ with a debt of 0 must be missing from
        // the text.
        frmprint &screen = frmprint::open(false);
        QCOMPARE(screen.windowTitle(), QString("Tarvo BARKOD  MÜŞTERİ RAPORU"));
        QVERIFY(screen.documentText().contains("AYŞE"));
        QVERIFY(!screen.documentText().contains("ALİ"));
        QCOMPARE(screen.rpt1->pageCount(), 1);
        QVERIFY(addCustomer("ŞÜKRÜ", "ÖZ", "", 5));
        // Opening again while the screen is up returns the same object and keeps its text, even
        // though the argument is now true and a new debtor was added.
        QCOMPARE(&frmprint::open(true), &screen);
        QVERIFY(!screen.documentText().contains("ŞÜKRÜ"));
        // The pointer turns null when the screen is deleted. Escape must destroy the screen, not
        // just hide it, and QTRY_VERIFY runs the event loop until that has happened.
        const QPointer<frmprint> open = &screen;
        QTest::keyClick(&screen, Qt::Key_Escape);
        QTRY_VERIFY(!open);
    }
};

QTEST_MAIN(tst_debtlist)
#include "tst_debtlist.moc"
