/*
 * Checks the settings store and the typed readers built on it against a real settings file in a
 * temporary program folder. The store is one shared instance, so init points it at an empty folder
 * and loads it again, which also drops the edits of the test before. The helpers read and write
 * the file directly, past the store. A test can thus change the file behind a loaded store, and
 * calls load when the store is to take the change in.
 */
#include "core/ayarmodul.h"
#include "core/settingschoices.h"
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
    // Replaced by each init, so the last folder lives until cleanupTestCase.
    QTemporaryDir *m_dir = nullptr;

    // Asks for the file's path at each call, as it moves with the program folder. A key with no
    // line reads as empty text.
    static QString fileValue(const QString &section, const QString &name)
    {
        return ayarmodul::ReadSetting(section, name, ayarmodul::SettingsFile());
    }

    static void writeFile(const QString &section, const QString &name, const QString &value)
    {
        ayarmodul::WriteSetting(section, name, value, ayarmodul::SettingsFile());
    }

    // Lists the names before the first equals sign of each line, in file order and with repeats
    // kept. Section headings have no such sign and drop out. Unlike fileValue, this tells a
    // missing key from one stored empty.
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
        // Must come before load, which would otherwise read the settings of the previous folder.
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
        // The position is the place of the text in the key's list of choices. A key without a
        // default has empty text and position -1, as the scale port shows.
        QCOMPARE(store.position(key::RepeatedCodeHandling), 1);
        QCOMPARE(store.text(key::CustomerCreditAllowance), QString("0"));
        QCOMPARE(store.text(key::ScalePort), QString());
        QCOMPARE(store.position(key::ScalePort), -1);
        QCOMPARE(store.text(key::TareAfterSale), QString());
    }

    void storedValuesAreCheckedAgainstTheirLists()
    {
        // On load, a text outside a fixed list gives way to the default, here 4800 to 2400, and a
        // text that is no number does the same, here "abc" to "0".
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
        // The same check guards edits, but there the value is refused and false returned instead
        // of a default being put in.
        QVERIFY(!store.setText(key::ScaleBaudRate, "4800"));
        QVERIFY(store.setText(key::ShopMode, "MASA"));
    }

    void anEditReachesReadersBeforeTheSave()
    {
        // Set up before the edit so that it catches the signal, whose first argument is the
        // changed key.
        QSignalSpy spy(&Store::instance(), &Store::changed);
        QVERIFY(Store::instance().setText(key::PoleDisplayPort, "5"));
        QCOMPARE(settings::value(key::PoleDisplayPort), QString("5"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), key::PoleDisplayPort);
        // The edit has reached readers of the store, but the file has no such value until save.
        QCOMPARE(fileValue(section::Ayar, key::PoleDisplayPort), QString());
    }

    void saveWritesTheFiftyThreeKeysButNotTheBusinessName()
    {
        Store::instance().writeBusinessName("ÇİÇEK MARKET");
        // writeBusinessName has already put the name in the file. With the file removed, whatever
        // is found afterwards was written by save.
        QFile::remove(ayarmodul::SettingsFile());
        Store::instance().save();
        const QStringList keys = keyLines();
        // Counted on the list, because the comparison of sets below would hide a key written
        // twice.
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
        // This part of the name is plain ASCII, so it would be readable here if the name had been
        // stored as it is.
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
        // Three values compete for this key: 100 as loaded, 107 now in the file and 500 from the
        // user. Save keeps 500.
        QVERIFY(store.setText(key::NextScaleCode, "500"));  // the user's own edit wins
        store.save();
        QCOMPARE(fileValue(section::Ayar, key::NextOwnBarcode), QString("4000009"));
        QCOMPARE(fileValue(section::Ayar, key::NextScaleCode), QString("500"));
        // The barcode counter was not edited, so save keeps the file's 4000009 over the loaded
        // 4000001 and brings the store up to it as well.
        QCOMPARE(store.text(key::NextOwnBarcode), QString("4000009"));
    }

    // Choices are read as typed values from the live store; what stands in
    // the store decides, and a text among no items is no choice.
    void choicesReadAsTypedValues()
    {
        Store &store = Store::instance();
        QVERIFY(isYes(key::RovingClerk));  // "Evet" by default
        QVERIFY(store.setText(key::RovingClerk, "Hayır"));
        QVERIFY(!isYes(key::RovingClerk));
        // Blanks around the word and its case do not matter here, but another text such as "1" is
        // not a yes.
        QVERIFY(store.setText(key::TareAfterSale, " EVET "));
        QVERIFY(isYes(key::TareAfterSale));
        QVERIFY(store.setText(key::TareAfterSale, "1"));
        QVERIFY(!isYes(key::TareAfterSale));
        // With a second argument the stored text must match that spelling exactly, case included.
        QVERIFY(isYes(key::HeldSaleTickets, "Evet"));
        QVERIFY(!isYes(key::HeldSaleTickets, "EVET"));

        QCOMPARE(choice<RepeatedCode>(), RepeatedCode::Merged);
        QVERIFY(store.setText(key::RepeatedCodeHandling, "ALT ALTA"));
        QCOMPARE(choice<RepeatedCode>(), RepeatedCode::OneUnderAnother);
        QVERIFY(store.setText(key::ShopMode, "SİPARİŞ"));
        QCOMPARE(choice<ShopMode>(), ShopMode::Orders);
        // The editable list accepts this text, yet it matches no shop mode, so the typed reader
        // gives no value.
        QVERIFY(store.setText(key::ShopMode, "ÖZEL"));
        QCOMPARE(choice<ShopMode>(), std::nullopt);

        // A port has three states: not set, closed by the word KAPALI, or a number. An unset port
        // is neither chosen nor closed, and a closed one has number 0.
        QVERIFY(!port(key::PoleDisplayPort).isChosen());
        QVERIFY(!port(key::PoleDisplayPort).isClosed());
        QVERIFY(store.setText(key::PoleDisplayPort, "KAPALI"));
        QVERIFY(port(key::PoleDisplayPort).isClosed());
        QCOMPARE(port(key::PoleDisplayPort).number(), 0);
        QVERIFY(store.setText(key::PoleDisplayPort, "12"));
        QCOMPARE(port(key::PoleDisplayPort).number(), 12);

        // Leading zeros are dropped and the text is read as decimal, so "016" is 16 and not octal
        // 14. The whole text must be a number, so "1x" gives no value rather than 1.
        QVERIFY(store.setText(key::WeighedBarcodeFlag, "016"));
        QCOMPARE(number(key::WeighedBarcodeFlag), 16);
        QVERIFY(store.setText(key::WeighedBarcodeFlag, "1x"));
        QCOMPARE(number(key::WeighedBarcodeFlag), std::nullopt);

        QCOMPARE(tradeCode(), TradeCode::Plain);
        // The case of a code counts: "C" is the café, while "c" is unknown and falls back to
        // Plain.
        for (const auto &[text, code] : {std::pair{"K", TradeCode::Bookshop}, std::pair{"M", TradeCode::Clothing},
                                         std::pair{"C", TradeCode::Cafe}, std::pair{"101", TradeCode::AmountInWords},
                                         std::pair{"c", TradeCode::Plain}}) {
            QVERIFY(store.setText(key::TradeCode, text));
            QCOMPARE(tradeCode(), code);
        }
    }

    // Keys kept out of the store are read from the file at each call.
    void fileChoicesAndTheirStoredText()
    {
        QCOMPARE(module(), Module::Scale);
        // No load follows the write, so the new value can be seen only if the reader goes to the
        // file.
        writeFile(section::Ayar, key::ScaleOrMarketModule, moduleText(Module::Market));
        QCOMPARE(module(), Module::Market);
        QCOMPARE(fileValue(section::Ayar, key::ScaleOrMarketModule), QString("1"));

        QVERIFY(!recipesOn());
        // The switch is stored as the letter E for on and H for off, and a missing key counts as
        // off.
        writeFile(section::Ayar, key::RecipeSwitch, recipeSwitchText(true));
        QVERIFY(recipesOn());
        QCOMPARE(fileValue(section::Ayar, key::RecipeSwitch), QString("E"));
        QCOMPARE(recipeSwitchText(false), QString("H"));

        QVERIFY(!pocketTillTransferOn());
        writeFile(section::Ayar, key::PocketTillTransfer, "1");
        QVERIFY(pocketTillTransferOn());
    }
};

// Runs with a QCoreApplication alone, as no test here needs a widget or a display.
QTEST_GUILESS_MAIN(tst_settingsstore)
#include "tst_settingsstore.moc"
