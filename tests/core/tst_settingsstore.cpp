#include "core/ayarmodul.h"
#include "core/settingsstore.h"
#include "core/sifreleme.h"
#include "platform/codepage1254.h"
#include "platform/programfolder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace settings;

class tst_settingsstore : public QObject {
    Q_OBJECT

private:
    QTemporaryDir *m_dir = nullptr;

    static QString fileValue(const QString &section, const QString &name)
    {
        return ayarmodul::ReadSetting(section, name, ayarmodul::SettingsFile());
    }

    static void writeFile(const QString &section, const QString &name, const QString &value)
    {
        ayarmodul::WriteSetting(section, name, value, ayarmodul::SettingsFile());
    }

    static QStringList keyLines()
    {
        QFile file(ayarmodul::SettingsFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList keys;
        for (const QString &line : cp1254::decode(file.readAll()).split("\r\n")) {
            if (line.contains('='))
                keys << line.left(line.indexOf('='));
        }
        return keys;
    }

private slots:
    void init()
    {
        delete m_dir;
        m_dir = new QTemporaryDir;
        platform::setProgramFolder(m_dir->path());
        Store::instance().load();
    }

    void cleanupTestCase() { delete m_dir; }

    void missingKeysGiveTheirDefaults()
    {
        Store &store = Store::instance();
        QCOMPARE(store.text(key::RovingClerk), QString("Evet"));
        QCOMPARE(store.text(key::SalesScreenMode), QString("WİNDOWS"));
        QCOMPARE(store.text(key::RepeatedCodeHandling), QString("TOPLAYARAK"));
        QCOMPARE(store.position(key::RepeatedCodeHandling), 1);
        QCOMPARE(store.text(key::CustomerCreditAllowance), QString("0"));
        QCOMPARE(store.text(key::ScalePort), QString());
        QCOMPARE(store.position(key::ScalePort), -1);
        QCOMPARE(store.text(key::TareAfterSale), QString());
    }

    void storedValuesAreCheckedAgainstTheirLists()
    {
        writeFile(section::Ayar, key::ScaleBaudRate, "4800");
        writeFile(section::Ayar, key::CustomerCreditAllowance, "abc");
        writeFile(section::Ayar, key::ScaleModel, "TEM KASA ");  // read back trimmed
        writeFile(section::Ayar, key::ShopMode, "ÖZEL");
        Store &store = Store::instance();
        store.load();
        QCOMPARE(store.text(key::ScaleBaudRate), QString("2400"));
        QCOMPARE(store.text(key::CustomerCreditAllowance), QString("0"));
        QCOMPARE(store.position(key::ScaleModel), 4);
        QCOMPARE(store.text(key::ShopMode), QString("ÖZEL"));  // editable list keeps any text
        QVERIFY(!store.setText(key::ScaleBaudRate, "4800"));
        QVERIFY(store.setText(key::ShopMode, "MASA"));
    }

    void anEditReachesReadersBeforeTheSave()
    {
        QSignalSpy spy(&Store::instance(), &Store::changed);
        QVERIFY(Store::instance().setText(key::PoleDisplayPort, "5"));
        QCOMPARE(settings::value(key::PoleDisplayPort), QString("5"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), key::PoleDisplayPort);
        QCOMPARE(fileValue(section::Ayar, key::PoleDisplayPort), QString());
    }

    void saveWritesTheFiftyThreeKeysButNotTheBusinessName()
    {
        Store::instance().writeBusinessName("ÇİÇEK MARKET");
        QFile::remove(ayarmodul::SettingsFile());
        Store::instance().save();
        const QStringList keys = keyLines();
        QCOMPARE(keys.size(), 53);
        QVERIFY(!keys.contains(key::BusinessName));
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()),
                 QSet<QString>(saveOrder().begin(), saveOrder().end()));
        QCOMPARE(fileValue(section::Ayar, key::SalesScreenMode), QString("WİNDOWS"));
        QCOMPARE(fileValue(section::Business, key::CashDrawerPort), QString());
    }

    void businessNameIsEncipheredAndSurvivesASave()
    {
        Store::instance().writeBusinessName("ÇİÇEK MARKET");
        Store::instance().save();
        const QString stored = fileValue(section::Business, key::BusinessName);
        QVERIFY(!stored.isEmpty());
        QVERIFY(!stored.contains("MARKET"));
        Store::instance().load();
        QCOMPARE(Store::instance().text(key::BusinessName), QString("ÇİÇEK MARKET"));
    }

    void aSaveNeverSetsACounterBack()
    {
        writeFile(section::Ayar, key::NextOwnBarcode, "4000001");
        writeFile(section::Ayar, key::NextScaleCode, "100");
        Store &store = Store::instance();
        store.load();
        // The product form hands out codes while the store is loaded.
        writeFile(section::Ayar, key::NextOwnBarcode, "4000009");
        writeFile(section::Ayar, key::NextScaleCode, "107");
        QVERIFY(store.setText(key::NextScaleCode, "500"));  // the user's own edit wins
        store.save();
        QCOMPARE(fileValue(section::Ayar, key::NextOwnBarcode), QString("4000009"));
        QCOMPARE(fileValue(section::Ayar, key::NextScaleCode), QString("500"));
        QCOMPARE(store.text(key::NextOwnBarcode), QString("4000009"));
    }
};

QTEST_GUILESS_MAIN(tst_settingsstore)
#include "tst_settingsstore.moc"
