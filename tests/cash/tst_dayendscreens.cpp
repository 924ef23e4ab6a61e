/*
 * Drives the day-end cash screens through their widgets and checks the figures, texts, tables and
 * messages they yield against a small set of entries dated today. Before each test a temporary
 * program folder and a database are set up; afterwards windows, user, connection and folder go, in
 * that order. A test signs a user in, opens the report, works its controls and reads the result
 * from the screen, from the database or from what a message catcher recorded. The later tests
 * follow the report outward: to a mail sink, to an installed SMS port and to the two reports
 * opened from it.
 */
#include "cash/dayend/reportmail.h"
#include "cash/dayend/ui/kasaraporuyeni.h"
#include "cash/dayend/ui/kasaraporuyeni2.h"
#include "cash/dayend/ui/zparogu.h"
#include "cash/ports.h"
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/controls/periodselector.h"
#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/ui/screens.h"
#include "dayendfixture.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include <memory>

using namespace dayendfixture;

namespace {

// Fixes the section to Ayar. A setting of another section, such as the trade code in
// reachedFromDayEnd(), needs its own WriteSetting call.
void write(const QString &key, const QString &value)
{
    ayarmodul::WriteSetting(settings::section::Ayar, key, value, ayarmodul::SettingsFile());
}

// The SMS screen as the program installs it: what it was handed.
struct SmsScreen : cash::SmsPort {
    // Collects one entry per call, so a test can check both the text handed over and that it was
    // handed over once.
    QStringList texts;
    bool composeSms(const QString &text) override
    {
        texts << text;
        return true;
    }
};

}  // namespace

class tst_dayendscreens : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
    // Taken once, when the test object is built, so the receipts, the sale line and the expense of
    // init() carry the same date.
    const QDate m_today = QDate::currentDate();

private slots:
    void init()
    {
        // The folder must stand before the database is opened; cleanup() releases it after the
        // connection is closed.
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        connection::OpenDatabase();
        QVERIFY(connection::IsOpen());
        QSqlDatabase database = connection::Db();
        // Receipt 1 totals 100 but has 50 stored as cash: this is the short receipt that opening
        // the report raises to 100. Receipt 2 adds 40 that is not cash, so the report shows 100,00
        // in cash and 140,00 in total.
        receipt(database, {1, QDateTime(m_today, QTime(9, 0)), QStringLiteral("AYŞE"), 100, 0, 50, 0});
        receipt(database, {2, QDateTime(m_today, QTime(9, 30)), QStringLiteral("MEHMET"), 40, 0, 0, 40});
        // The sale brings a profit of 30; the expense of 10 below leaves a net profit of 20.
        saleLine(database, QDateTime(m_today, QTime(9, 0)), QStringLiteral("ELMA"), 2, 100, 30);
        expense(database, QDateTime(m_today, QTime(10, 0)), QStringLiteral("KİRA"), 10);
    }
    void cleanup()
    {
        // Windows go first, while the user and the connection they were opened with still exist.
        testsupport::deleteWindows();
        signin::currentUser().signOut();
        connection::CloseDatabase();
        m_folder.reset();
    }

    // Nobody signed in: the report stays shut and nothing is repaired.
    // Signed in: it opens, repairs today's short receipt and shows it.
    void openingChecksAndRepairs()
    {
        testsupport::MessageCatcher catcher;
        kasaraporuyeni2::openChecked(nullptr);
        QVERIFY(!testsupport::shownWindow<kasaraporuyeni2>());
        QCOMPARE(catcher.lastText(), QStringLiteral("GÜN SONU KASA RAPORU için yetkiniz yok."));
        // Reads the stored row, not a screen: the refused opening must have left the 50 as it was.
        QCOMPARE(testsupport::rows(QStringLiteral("SELECT nakit FROM fisno WHERE fisno = 1")).value(0).value(0).toDouble(),
                 50.0);

        testsupport::signInUser({}, signin::Role::Staff, QStringLiteral("MÜDÜR"));
        kasaraporuyeni2::openChecked(nullptr);
        auto *screen = testsupport::shownWindow<kasaraporuyeni2>();
        QVERIFY(screen);
        QCOMPARE(testsupport::rows(QStringLiteral("SELECT nakit FROM fisno WHERE fisno = 1")).value(0).value(0).toDouble(),
                 100.0);
        QCOMPARE(screen->figure(QStringLiteral("nakit"))->text(), QStringLiteral("100,00"));
        QCOMPARE(screen->figure(QStringLiteral("toplam"))->text(), QStringLiteral("140,00"));
        QCOMPARE(screen->figure(QStringLiteral("adisyon"))->text(), QStringLiteral("2"));
        QCOMPARE(screen->figure(QStringLiteral("netkar"))->text(), QStringLiteral("20,00"));
        QCOMPARE(screen->grafikdata->model()->rowCount(), 1);
        QCOMPARE(screen->grafikdata2->model()->text(0, 0), QStringLiteral("KİRA"));

        // One cashier narrows the receipts, not the profit.
        if (screen->satisiyapan->findText(QStringLiteral("MEHMET")) < 0)
            screen->satisiyapan->addItem(QStringLiteral("MEHMET"));
        // Setting the index from code does not emit activated(), which Qt keeps for a choice by
        // the user, so the test emits it by hand to make the screen recalculate.
        screen->satisiyapan->setCurrentIndex(screen->satisiyapan->findText(QStringLiteral("MEHMET")));
        emit screen->satisiyapan->activated(screen->satisiyapan->currentIndex());
        // Only MEHMET's receipt of 40 is left in the total, while the profit stays at the 30 of
        // the whole day's sales.
        QCOMPARE(screen->figure(QStringLiteral("toplam"))->text(), QStringLiteral("40,00"));
        QCOMPARE(screen->figure(QStringLiteral("kar"))->text(), QStringLiteral("30,00"));

        // The products only when ticked.
        QVERIFY(!screen->printedText().contains(QStringLiteral("SATILAN ÜRÜNLER")));
        screen->urunlerdahil->setChecked(true);
        QVERIFY(screen->printedText().contains(QStringLiteral("    2 Adet ELMA Toplam 100\n")));
    }

    // A figure box shows only under a caption: the boxes of the meal cards
    // that are not set up stay hidden, a named card's box shows its name.
    void onlyNamedMealCardsHaveFigures()
    {
        // Written before the report is opened, so the name is in place when the screen lays out
        // its boxes.
        write(settings::key::MealCard(2), QStringLiteral("SETCART"));
        testsupport::signInUser({}, signin::Role::Staff, QStringLiteral("MÜDÜR"));
        kasaraporuyeni2::openChecked(nullptr);
        auto *screen = testsupport::shownWindow<kasaraporuyeni2>();
        QVERIFY(screen);
        const QStringList cardBoxes{QStringLiteral("multinet"), QStringLiteral("setcart"), QStringLiteral("sodexo"),
                                    QStringLiteral("ticket"), QStringLiteral("winwin")};
        QStringList shown;
        for (const QString &box : cardBoxes) {
            // isVisible() is true only when the parents are shown too, so this check needs the
            // report on screen, not merely built.
            if (screen->figure(box)->isVisible())
                shown << box;
        }
        QCOMPARE(shown, QStringList{QStringLiteral("setcart")});
        // Gathers the visible labels only. An empty text among them would be a caption left
        // standing for a card without a name.
        QStringList captions;
        for (const QLabel *label : screen->findChildren<QLabel *>())
            if (label->isVisible())
                captions << label->text();
        QVERIFY(captions.contains(QStringLiteral("SETCART")));
        QVERIFY(!captions.contains(QString()));
    }

    // The mail: no valid address says so; otherwise the sink gets it with
    // the report laid out as kasa.html, and the screen says it was sent.
    void mailFromScreen()
    {
        testsupport::signInUser({}, signin::Role::Staff, QStringLiteral("MÜDÜR"));
        auto &screen = *screens::show<kasaraporuyeni2>();
        screen.setMailPause(0);
        testsupport::MessageCatcher catcher;
        // An address is stored here, yet the answer must be the same as for no recipient: a filled
        // setting alone is not enough to send.
        write(settings::key::CashReportMail(1), QStringLiteral("x@y.c"));
        screen.Command6->click();
        QCOMPARE(catcher.lastText(), cash::dayend::kNoRecipient);
        QVERIFY(!screen.bekle->isVisible());

        // The refusal above needs no server. From here on the test talks to a real SMTP sink,
        // whose host, port and mail folder come from the environment.
        const QString host = qEnvironmentVariable("DALVEX_TEST_SMTP_HOST");
        DALVEX_REQUIRE_SERVICE(!host.isEmpty(), QStringLiteral("SMTP sink (DALVEX_TEST_SMTP_HOST)"));
        write(settings::key::MailHost, host);
        write(settings::key::MailPort, qEnvironmentVariable("DALVEX_TEST_SMTP_PORT"));
        write(settings::key::MailSecurity, QStringLiteral("YOK"));
        write(settings::key::MailSender, QStringLiteral("kasa@ornek.com"));
        write(settings::key::CashReportMail(4), QStringLiteral("ekran.testi@ornek.com"));
        // The spy is attached before the click, so a send that ends quickly cannot slip past it.
        QSignalSpy finished(&screen, &kasaraporuyeni2::mailFinished);
        screen.Command6->click();
        QVERIFY(screen.bekle->isVisible());
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().at(0).toString(), cash::dayend::kMailSent);
        // Polled rather than compared at once, because the message may appear only after the
        // signal has been delivered.
        QTRY_COMPARE(catcher.lastText(), cash::dayend::kMailSent);
        QVERIFY(!screen.bekle->isVisible());
        QCOMPARE(screen.say->text(), QStringLiteral("4"));
        // The print tables hold amounts as formatted text with a decimal comma, hence strings and
        // not numbers in the expected rows.
        QCOMPARE(testsupport::rows(QStringLiteral("SELECT urun, adet, toplam FROM zgecicifisbas")),
                 (QList<QVariantList>{{QStringLiteral("ELMA"), QStringLiteral("2"), QStringLiteral("100,00")}}));
        QCOMPARE(testsupport::rows(QStringLiteral("SELECT geneltoplam, fisalti1 FROM zgecicifisbilgileri")),
                 (QList<QVariantList>{{QStringLiteral("140,00"), QStringLiteral("2")}}));
        const QString attachment = m_folder->filePath(QStringLiteral("kasa.html"));
        QVERIFY(testsupport::readTextFile(attachment).contains(QStringLiteral("ELMA")));
        // Like every file of the program folder, its owner's alone.
        QCOMPARE(QFile::permissions(attachment) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());

        // One match among the files is enough: the folder may also hold messages from other sends.
        bool received = false;
        const QDir sink(qEnvironmentVariable("DALVEX_TEST_MAIL_DIR") + QStringLiteral("/new"));
        for (const QFileInfo &info : sink.entryInfoList(QDir::Files))
            received = received || testsupport::readTextFile(info.absoluteFilePath()).contains(QStringLiteral("X-RcptTo: ekran.testi@ornek.com"));
        QVERIFY(received);
    }

    // "SMS GÖNDER" hands the report's SMS text to the SMS screen; without
    // one the text is shown, and nothing says a screen is missing.
    void smsTextGoesToTheSmsScreen()
    {
        testsupport::signInUser({}, signin::Role::Staff, QStringLiteral("MÜDÜR"));
        auto &screen = *screens::show<kasaraporuyeni2>();
        testsupport::MessageCatcher catcher;
        screen.Command2->click();
        QCOMPARE(catcher.messages.size(), 1);
        const QString text = catcher.lastText();
        QVERIFY2(text.contains(QStringLiteral("140")), qPrintable(text));

        // installSms() takes ownership; the raw pointer is kept only to read what arrived and must
        // not be used once the port is replaced.
        auto *sms = new SmsScreen;
        cash::installSms(std::unique_ptr<cash::SmsPort>(sms));
        screen.Command2->click();
        QCOMPARE(sms->texts, QStringList{text});
        // Still the one message from the first click: with a port installed the text is handed
        // over and no longer shown.
        QCOMPARE(catcher.messages.size(), 1);
        // Takes the port out again, since it is installed outside this object and would otherwise
        // reach later tests.
        cash::installSms(nullptr);
    }

    // The totals and the cashier report are reached from the day-end report,
    // by a user with the money flag.
    void reachedFromDayEnd()
    {
        testsupport::signInUser({4}, signin::Role::Staff, QStringLiteral("MÜDÜR"));
        ayarmodul::WriteSetting(settings::section::Business, settings::key::TradeCode, QStringLiteral("C"),
                                ayarmodul::SettingsFile());
        // The trade code went to the settings file; the store has to be loaded again before the
        // screens can see it.
        settings::Store::instance().load();
        auto &screen = *screens::show<kasaraporuyeni2>();
        screen.findChild<CandyButton *>(QStringLiteral("raporlartoplami"))->click();
        auto *totals = testsupport::shownWindow<zparogu>();
        QVERIFY(totals);
        QCOMPARE(totals->figure(QStringLiteral("adisyon"))->text(), QStringLiteral("2"));
        // isHidden() asks whether the box itself was hidden, whatever the state of its parents.
        QVERIFY(totals->figure(QStringLiteral("veresiye"))->isHidden());
        QVERIFY(totals->reportText().contains(QStringLiteral("Cari satış     : ")));
        const QDate first = totals->period->firstDate();
        // Every receipt is dated today, so moving the period back one day must bring the count
        // from 2 to 0.
        totals->shiftDays(-1);
        QCOMPARE(totals->period->firstDate(), first.addDays(-1));
        QCOMPARE(totals->figure(QStringLiteral("adisyon"))->text(), QStringLiteral("0"));

        screen.findChild<CandyButton *>(QStringLiteral("kasaraporu"))->click();
        auto *cashier = testsupport::shownWindow<kasaraporuyeni>();
        QVERIFY(cashier);
        QCOMPARE(cashier->kodu_txt->text(), QStringLiteral("KASA"));
        cashier->Button_XP1->click();
        QVERIFY(cashier->result(QStringLiteral("toplam"))->text().startsWith(QStringLiteral(" Nakit :")));
    }
};

// Creates the QApplication that widgets need. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_dayendscreens)
#include "tst_dayendscreens.moc"
