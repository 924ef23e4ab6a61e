#include "core/ayarmodul.h"
#include "core/connection.h"
#include "core/settingskeys.h"
#include "core/ui/databaseproblem.h"
#include "support/messagecatcher.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace key = settings::key;

class tst_databaseproblem : public QObject {
    Q_OBJECT

private:
    static void set(const QString &name, const QString &value)
    {
        ayarmodul::WriteSetting(settings::section::Ayar, name, value, ayarmodul::SettingsFile());
    }
    static QString setting(const QString &name) { return ayarmodul::ReadProgramSetting(name); }

private slots:
    void cleanup() { connection::CloseDatabase(); }

    // A file that is gone: the dialog names it, offers the picker, and the
    // chosen file is what the next try opens.
    void missingFileLeadsToThePicker()
    {
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        const QString good = setting(key::DatabaseFile);
        const QString missing = folder.filePath(QStringLiteral("taşındı/veri.db"));
        set(key::DatabaseFile, missing);
        connection::OpenDatabase();
        QVERIFY(!connection::IsOpen());

        DatabaseProblemDialog problem(connection::LastOpenError());
        QVERIFY(problem.message->text().contains(missing));
        QVERIFY(!problem.chooseDatabase->isHidden());
        QVERIFY(problem.serverSettings->isHidden());

        QString offered;
        problem.chooseFile = [&offered](QWidget *, const QString &current) {
            offered = current;
            return QString();
        };
        problem.chooseDatabase->click();
        QCOMPARE(offered, missing);
        QCOMPARE(problem.result(), int(QDialog::Rejected));
        QCOMPARE(setting(key::DatabaseFile), missing);

        problem.chooseFile = [good](QWidget *, const QString &) { return good; };
        problem.chooseDatabase->click();
        QCOMPARE(problem.result(), int(QDialog::Accepted));
        QCOMPARE(setting(key::DatabaseFile), good);
        connection::OpenDatabase();
        QVERIFY(connection::IsOpen());
    }

    // The server engine: the server and its database are named (not the
    // file), and its settings are mended in place, the password enciphered.
    void serverEngineLeadsToTheServerSettings()
    {
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        const QString file = setting(key::DatabaseFile);
        set(key::Engine, QStringLiteral("2"));
        set(key::ServerHost, QStringLiteral("kasa-sunucu.invalid"));
        set(key::ServerPort, QStringLiteral("5432"));
        set(key::ServerDatabase, QStringLiteral("magaza"));
        set(key::ServerLoginKind, QStringLiteral("1"));

        DatabaseProblemDialog problem(QStringLiteral("could not translate host name"));
        const QString text = problem.message->text();
        QVERIFY2(text.contains(QStringLiteral("kasa-sunucu.invalid")) && text.contains(QStringLiteral("magaza")),
                 qPrintable(text));
        QVERIFY(!text.contains(file));
        QVERIFY(problem.chooseDatabase->isHidden());
        QVERIFY(problem.serverForm->isHidden());
        problem.serverSettings->click();
        QVERIFY(!problem.serverForm->isHidden());
        QCOMPARE(problem.host->text(), QStringLiteral("kasa-sunucu.invalid"));

        testsupport::MessageCatcher catcher;
        problem.host->clear();
        problem.saveServer->click();
        QCOMPARE(catcher.lastText(), QStringLiteral("Sunucu ve veritabanı adı boş olamaz."));
        QCOMPARE(problem.result(), int(QDialog::Rejected));
        QCOMPARE(setting(key::ServerHost), QStringLiteral("kasa-sunucu.invalid"));

        problem.host->setText(QStringLiteral("10.0.0.5"));
        problem.port->setText(QStringLiteral("5433"));
        problem.user->setText(QStringLiteral("kasa"));
        problem.password->setText(QStringLiteral("gizli-1"));
        problem.saveServer->click();
        QCOMPARE(problem.result(), int(QDialog::Accepted));
        QCOMPARE(setting(key::ServerHost), QStringLiteral("10.0.0.5"));
        QCOMPARE(setting(key::ServerPort), QStringLiteral("5433"));
        QCOMPARE(setting(key::ServerDatabase), QStringLiteral("magaza"));
        QCOMPARE(setting(key::ServerUser), QStringLiteral("kasa"));
        QVERIFY(setting(key::ServerPassword) != QStringLiteral("gizli-1"));
        QCOMPARE(ayarmodul::ReadSecret(settings::section::Ayar, key::ServerPassword), QStringLiteral("gizli-1"));

        // A stored password whose key is gone is named to be typed again.
        QVERIFY(QFile::remove(ayarmodul::installationKeyFile()));
        DatabaseProblemDialog lost(QStringLiteral("password authentication failed"));
        QVERIFY2(lost.message->text().contains(QStringLiteral("veritabanı sunucusunun şifresi (sqlsifre)")),
                 qPrintable(lost.message->text()));
        lost.password->setText(QStringLiteral("gizli-1"));
        lost.saveServer->click();
        QCOMPARE(lost.result(), int(QDialog::Accepted));

        // Saved again with the box left empty: the password stays.
        DatabaseProblemDialog again(QString{});
        again.ownLogin->setChecked(false);
        again.saveServer->click();
        QCOMPARE(setting(key::ServerLoginKind), QStringLiteral("0"));
        QCOMPARE(ayarmodul::ReadSecret(settings::section::Ayar, key::ServerPassword), QStringLiteral("gizli-1"));
    }
};

QTEST_MAIN(tst_databaseproblem)
#include "tst_databaseproblem.moc"
