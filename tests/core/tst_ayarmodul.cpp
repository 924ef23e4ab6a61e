/*
 * Checks, in a temporary folder and without an application object, where the settings file sits
 * and how much of a long value reads back.
 */
#include "core/ayarmodul.h"
#include "platform/programfolder.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_ayarmodul : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void settingsFileLivesInTheProgramFolder()
    {
        platform::setProgramFolder(m_dir.path());
        QCOMPARE(ayarmodul::SettingsFile(), m_dir.filePath("ZELTO.dll"));
    }

    void longValuesReadBackCutTo254()
    {
        const QString file = m_dir.filePath("ZELTO.dll");
        // Of the 300 characters written, the first 254 come back and the last 46 are lost.
        const QString value(300, QLatin1Char('x'));
        ayarmodul::WriteSetting("ayar", "uzun", value, file);
        QCOMPARE(ayarmodul::ReadSetting("ayar", "uzun", file), value.left(254));
    }
};

QTEST_APPLESS_MAIN(tst_ayarmodul)
#include "tst_ayarmodul.moc"
