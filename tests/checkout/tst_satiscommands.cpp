#include "checkout/salesession.h"
#include "checkout/ui/satis.h"
#include "core/ayarmodul.h"
#include "core/connection.h"
#include "core/glossy/candybutton.h"
#include "core/settingskeys.h"
#include "../core/messagecatcher.h"
#include "support/testsupport.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class tst_satiscommands : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
    std::unique_ptr<checkout::SaleSession> m_session;
    std::unique_ptr<satis> m_screen;

    CandyButton *button(const QString &name) { return m_screen->findChild<CandyButton *>(name); }

    void setFileSetting(const QString &key, const QString &value)
    {
        ayarmodul::WriteSetting(settings::section::Ayar, key, value, m_folder->settingsFile());
    }

    // A stand-in transfer program that appends its arguments to a log.
    QString logOfTransferProgram()
    {
        const QString log = m_folder->filePath(QStringLiteral("started.log"));
        const QString path = m_folder->filePath(QStringLiteral("transfer.sh"));
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly))
            return {};
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(log).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        setFileSetting(settings::key::TransferProgram, path);
        return log;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
        connection::OpenDatabase();
        m_session = std::make_unique<checkout::SaleSession>();
        m_screen = std::make_unique<satis>(*m_session);
        m_screen->show();
    }

    void cleanup()
    {
        m_screen.reset();
        m_session.reset();
        connection::CloseDatabase();
        m_folder.reset();
    }

    void exits_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("transferInUse");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("started");
        const QString exitQuestion = "Program kapatma|PROGRAMI KAPATMAK İSTEDİĞİNİZE EMİNMİSİNİZ  ?";
        const QString closeQuestion = "Program kapatılsınmı|PROGRAMI KAPATMAK İSTEDİĞİNİZE EMİNMİSİNİZ  ?  ";
        QTest::newRow("ÇIKIŞ no") << "kullanicidegis" << QMessageBox::No << "1" << exitQuestion << false << "";
        QTest::newRow("ÇIKIŞ yes, transfer") << "kullanicidegis" << QMessageBox::Yes << "1" << exitQuestion << true
                                             << "kapan\n";
        QTest::newRow("X yes, no transfer") << "cikma" << QMessageBox::Yes << "0" << closeQuestion << true << "";
        QTest::newRow("X no") << "cikma" << QMessageBox::No << "1" << closeQuestion << false << "";
    }
    void exits()
    {
        QFETCH(QString, control);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, transferInUse);
        QFETCH(QString, question);
        QFETCH(bool, ends);
        QFETCH(QString, started);
        const QString log = logOfTransferProgram();
        setFileSetting(settings::key::PocketTillTransfer, transferInUse);
        QSignalSpy endRequests(m_screen.get(), &satis::programEndRequested);
        MessageCatcher catcher;
        catcher.queueAnswers({answer});
        button(control)->click();
        QCOMPARE(catcher.messages.size(), 1);
        QCOMPARE(catcher.messages[0].title + QLatin1Char('|') + catcher.messages[0].text, question);
        QCOMPARE(endRequests.size(), ends ? 1 : 0);
        QTRY_COMPARE(readFile(log), started);
    }

    void windowSizeToggles()
    {
        CandyButton *size = button(QStringLiteral("ufalt"));
        size->click();
        QCOMPARE(size->text(), QStringLiteral("BÜYÜT"));
        QVERIFY(!(m_screen->windowFlags() & Qt::FramelessWindowHint));
        size->click();
        QCOMPARE(size->text(), QStringLiteral("UFALT"));
        QVERIFY(m_screen->windowFlags() & Qt::FramelessWindowHint);
        QTRY_VERIFY(m_screen->isMaximized());
    }

    void userNameOpensPastSalesOnlyWithPermission10()
    {
        QLineEdit *user = m_screen->findChild<QLineEdit *>(QStringLiteral("kullanici"));
        MessageCatcher catcher;
        connection::Yetki.fill(true);
        connection::Yetki[9] = false;
        QTest::mouseClick(user, Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(catcher.messages.isEmpty());
        connection::Yetki[9] = true;
        QTest::mouseClick(user, Qt::LeftButton);
        QTRY_COMPARE(catcher.lastText(), QStringLiteral("Bu ekran henüz hazır değil."));
    }

    void scrollingTextShowsTheShortcuts()
    {
        MessageCatcher catcher;
        QTest::mouseClick(m_screen->findChild<QLineEdit *>(QStringLiteral("kayanyazitext")), Qt::LeftButton);
        QTRY_COMPARE(catcher.messages.size(), 2);
        QVERIFY(catcher.messages[0].text.startsWith(QStringLiteral("KISA YOL TUŞLARI \n F1 Nakit \n F2 Pos ")));
        QVERIFY(catcher.messages[1].text.endsWith(QStringLiteral("KASA RAPORUNU GÖREBİLRSİNİZ")));
    }
};

QTEST_MAIN(tst_satiscommands)
#include "tst_satiscommands.moc"
