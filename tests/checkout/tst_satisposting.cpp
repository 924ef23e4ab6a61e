#include "../core/messagecatcher.h"
#include "checkout/ports.h"
#include "checkout/saleposting.h"
#include "checkout/salesession.h"
#include "checkout/ui/satis.h"
#include "core/ayarmodul.h"
#include "core/connection.h"
#include "core/database.h"
#include "core/glossy/candybutton.h"
#include "core/settingsstore.h"
#include "core/signin.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

checkout::SaleLine line(const QString &barcode, double quantity, qint64 priceKurus)
{
    checkout::SaleLine result;
    result.barcode = barcode;
    result.name = QStringLiteral("SU");
    result.quantity = quantity;
    result.unitPriceKurus = priceKurus;
    result.listPriceKurus = priceKurus;
    return result;
}

int count(const QString &table)
{
    QSqlQuery query(connection::Db());
    query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return query.next() ? query.value(0).toInt() : -1;
}

}  // namespace

class tst_satisposting : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
    std::unique_ptr<checkout::SaleSession> m_session;
    std::unique_ptr<satis> m_screen;
    std::unique_ptr<MessageCatcher> m_messages;

    template <typename T>
    T *child(const QString &name)
    {
        T *found = m_screen->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    void signIn(const QString &role)
    {
        signin::User user;
        user.kullanici = user.ad = QStringLiteral("ŞÜKRÜ");
        user.roleText = role;
        user.role = signin::roleOf(role);
        signin::applyProgramWideValues(user);
        m_screen->showSignedIn(user);
    }

    void addLine()
    {
        m_session->insertLineAtTop(line("869", 2, 250));
        m_session->RecalculateTotals();
    }

    QString fileReceiptNumber() const
    {
        return ayarmodul::ReadSetting(settings::section::Ayar, settings::key::LastReceiptNumber,
                                      m_folder->settingsFile());
    }

    QString shownReceiptNumber() { return child<QComboBox>("fisnumarasi")->currentText(); }

    // The amount the customer gave, typed into the change frame.
    void giveMoney(const QString &given)
    {
        child<QFrame>("paraustuframesi")->show();
        child<QLineEdit>("verilen")->setText(given);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
        connection::OpenDatabase();
        settings::Store::instance().load();
        checkout::installDevices(nullptr);
        checkout::installOrderScreen(nullptr);
        m_session = std::make_unique<checkout::SaleSession>();
        m_screen = std::make_unique<satis>(*m_session);
        m_messages = std::make_unique<MessageCatcher>();
        signIn("Personel");
    }

    void cleanup()
    {
        m_messages.reset();
        m_screen.reset();
        m_session.reset();
        checkout::installReceiptPrinter(nullptr);
        connection::CloseDatabase();
        m_folder.reset();
    }

    void emptySaleRefusals()
    {
        child<CandyButton>("kaydet")->click();
        QCOMPARE(m_messages->lastText(), QString("Önce satış yapın"));

        m_messages->messages.clear();
        child<CandyButton>("nakit")->click();
        QVERIFY(m_messages->messages.isEmpty());
        QCOMPARE(count("fisno") + count("satislar") + count("kasa"), 0);
    }

    void changeFrameRefusesTooLittleMoney()
    {
        addLine();
        giveMoney("4,50");
        child<CandyButton>("kaydet2")->click();
        QCOMPARE(m_messages->lastText(), QString("PARAYI EKSİK ALDINIZ"));
        QCOMPARE(count("fisno"), 0);
        QCOMPARE(m_session->lineCount(), 1);

        giveMoney("5");
        child<CandyButton>("kaydet2")->click();
        QCOMPARE(count("fisno"), 1);
        QVERIFY(child<QFrame>("paraustuframesi")->isHidden());
        QVERIFY(m_session->isEmpty());
    }

    // F3 in the barcode box posts; the box then shows the next number.
    void postingShowsTheNextReceiptNumber()
    {
        QCOMPARE(shownReceiptNumber(), QString("1"));
        addLine();
        QTest::keyClick(child<QLineEdit>("barkod"), Qt::Key_F3);
        QVERIFY(m_messages->messages.isEmpty());
        QCOMPARE(count("fisno"), 1);
        QCOMPARE(count("satislar"), 1);
        QCOMPARE(shownReceiptNumber(), QString("2"));
        QCOMPARE(fileReceiptNumber(), QString("2"));
        QCOMPARE(child<CandyButton>("toplam")->text(), QString("0,00"));
        QVERIFY(m_session->isEmpty());

        QSqlQuery query(connection::Db());
        QVERIFY(query.exec("SELECT satisiyapan, fisno FROM kasa") && query.next());
        QCOMPARE(query.value(0).toString(), QString("ŞÜKRÜ"));
        QCOMPARE(query.value(1).toString(), QString("1"));
    }

    void aFailedPostingKeepsTheSale()
    {
        QVERIFY(QSqlQuery(connection::Db())
                    .exec("CREATE TRIGGER inject BEFORE INSERT ON satislar BEGIN SELECT RAISE(ABORT, 'disk'); END"));
        addLine();
        child<CandyButton>("kaydet")->click();
        QVERIFY(m_messages->lastText().startsWith(checkout::kSaleNotSaved));
        QCOMPARE(m_session->lineCount(), 1);
        QCOMPARE(child<CandyButton>("toplam")->text(), QString("5,00"));
        QCOMPARE(shownReceiptNumber(), QString("1"));
        QCOMPARE(fileReceiptNumber(), QString());
        QCOMPARE(count("fisno") + count("satislar") + count("kasa"), 0);
    }

    void theNoSaleRoleCannotPost()
    {
        signIn("Personel-SatisYok");
        addLine();
        QTest::keyClick(child<QLineEdit>("barkod"), Qt::Key_F3);
        QTest::keyClick(child<QLineEdit>("barkod"), Qt::Key_F5);
        QCOMPARE(count("fisno"), 0);
        QCOMPARE(m_session->lineCount(), 1);
    }
};

QTEST_MAIN(tst_satisposting)
#include "tst_satisposting.moc"
