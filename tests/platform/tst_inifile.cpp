/*
 * Checks IniFile against real files in one temporary directory. Tests plant or inspect raw bytes
 * through the two helpers, so IniFile's reading and writing can be judged separately: what it
 * returns, and exactly which bytes it leaves on disk. The directory lasts as long as the test
 * object, so each test uses file names of its own and none depends on another's leftovers. Most
 * reads go through a new IniFile, which shows that a value reached the disk and was not just kept
 * in the object that wrote it.
 */
#include "platform/codepage1254.h"
#include "platform/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using platform::IniFile;

class tst_inifile : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Replaces the whole content, as WriteOnly truncates, and closes the file on return so the
    // next reader sees the bytes. A failed QVERIFY here leaves only this helper: the test is
    // marked failed, but its caller runs on.
    static void writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // A file that cannot be opened reads as empty bytes, so a comparison with expected content
    // still fails.
    static QByteArray readBytes(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private slots:
    void missingThingsReadEmpty()
    {
        // A missing file, a missing key and a missing section all give the same empty string; a
        // caller cannot tell them apart.
        QCOMPARE(IniFile(path("none.ini")).value("ayar", "ip"), QString());
        const QString file = path("some.ini");
        writeBytes(file, "[ayar]\r\nip=x\r\n");
        QCOMPARE(IniFile(file).value("ayar", "port"), QString());
        QCOMPARE(IniFile(file).value("MASA", "ip"), QString());
    }

    void namesAreTrimmedAndCaseBlind_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("leading blank") << "ayar" << " transfer";
        QTest::newRow("other case") << "AYAR" << "TRANSFER";
        QTest::newRow("blanks around section") << " ayar " << "transfer ";
    }

    void namesAreTrimmedAndCaseBlind()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        const QString file = path("names.ini");
        // The rows share this file: the first creates it and later ones overwrite the same value,
        // so their order does not matter.
        QVERIFY(IniFile(file).setValue("ayar", "transfer", "192.168.1.5"));
        QCOMPARE(IniFile(file).value(section, key), QString("192.168.1.5"));
    }

    void turkishNamesMatchAcrossDottedAndDotlessI()
    {
        const QString file = path("turkish.ini");
        QVERIFY(IniFile(file).setValue("İŞYERİ BİLGİLERİ", "FİŞNO", "42"));
        QCOMPARE(IniFile(file).value("işyeri bilgileri", "fişno"), QString("42"));
        QCOMPARE(IniFile(file).value("IŞYERI BILGILERI", "FIŞNO"), QString("42"));
    }

    void turkishValuesAreStoredAsCodePage1254()
    {
        const QString file = path("cp.ini");
        QVERIFY(IniFile(file).setValue("ayar", "gizle", "GİZLE ğüşıöç"));
        // One byte for each Turkish letter, İ being DD and ğ being F0; UTF-8 would take two bytes
        // for each of them.
        QVERIFY(readBytes(file).contains("G\xDDZLE \xF0\xFC\xFE\xFD\xF6\xE7"));
        QCOMPARE(IniFile(file).value("ayar", "gizle"), QString("GİZLE ğüşıöç"));
    }

    void everyByteValueRoundTrips()
    {
        QByteArray all;
        // The counter is an int because a char could not reach 256. Code page 1254 leaves some
        // byte values unassigned, and these too must decode to something that encodes back to the
        // same byte.
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        QCOMPARE(cp1254::encode(cp1254::decode(all)), all);
    }

    void writeCreatesFileAndSection()
    {
        const QString file = path("created.ini");
        QVERIFY(IniFile(file).setValue("MASA", "1", "BAHÇE"));
        // The literal is split after \xC7 because E is a hex digit and would otherwise be read as
        // part of the escape.
        QCOMPARE(readBytes(file), QByteArray("[MASA]\r\n1=BAH\xC7" "E\r\n"));
    }

    void writingTwiceKeepsOneLine()
    {
        const QString file = path("twice.ini");
        IniFile ini(file);
        QVERIFY(ini.setValue("ayar", "port", "1"));
        // The other spelling finds the existing line: the value changes to 2, while section and
        // key keep the case they were first written in.
        QVERIFY(ini.setValue("AYAR", "PORT", "2"));
        QCOMPARE(readBytes(file), QByteArray("[ayar]\r\nport=2\r\n"));
    }

    void newKeyJoinsItsOwnSection()
    {
        const QString file = path("sections.ini");
        writeBytes(file, "[ayar]\r\na=1\r\n\r\n[MASA]\r\nm=2\r\n");
        QVERIFY(IniFile(file).setValue("ayar", "b", "3"));
        // The new key goes right after a=1, before the blank line, so the gap between the sections
        // stays where it was.
        QCOMPARE(readBytes(file), QByteArray("[ayar]\r\na=1\r\nb=3\r\n\r\n[MASA]\r\nm=2\r\n"));
    }

    void valuesKeepEqualsSignsAndLoseSurroundingBlanks()
    {
        const QString file = path("values.ini");
        // Bare LF line ends are read as well. Only the first equals sign separates, so "sms = a=b
        // " gives the key sms and the value a=b.
        writeBytes(file, "[ayar]\nsms = a=b \nbos=\n");
        QCOMPARE(IniFile(file).value("ayar", "sms"), QString("a=b"));
        QCOMPARE(IniFile(file).value("ayar", "bos"), QString());
    }

    // A read sees the file as it is now, however little it changed; the
    // first section and the first key of a name count.
    void everyReadSeesTheFileAsItIs()
    {
        const QString file = path("changing.ini");
        const IniFile ini(file);
        writeBytes(file, "[ayar]\r\nip=1\r\n");
        QCOMPARE(ini.value("ayar", "ip"), QString("1"));
        // Same length as before and written moments later, so size and a coarse time stamp alone
        // might not reveal the change.
        writeBytes(file, "[ayar]\r\nip=2\r\n");
        QCOMPARE(ini.value("ayar", "ip"), QString("2"));
        // Decoys surround the right answer: ip=0 stands before any section, ip=4 repeats the key,
        // and the second [AYAR] is not merged into the first, which is why yeni reads empty below.
        writeBytes(file, "ip=0\r\n[ayar]\r\nip=3\r\nip=4\r\n[MASA]\r\nm=5\r\n[AYAR]\r\nip=6\r\nyeni=7\r\n");
        QCOMPARE(ini.value("ayar", "ip"), QString("3"));
        QCOMPARE(ini.value("ayar", "yeni"), QString());
        QCOMPARE(ini.value("masa", "m"), QString("5"));
        QVERIFY(QFile::remove(file));
        QCOMPARE(ini.value("ayar", "ip"), QString());
    }

    // A file last written long ago is known unchanged by its stamp; a
    // change written in place, the same size, is seen all the same.
    void aSettledFileChangedInPlaceIsSeen()
    {
        const QString file = path("settled.ini");
        const IniFile ini(file);
        writeBytes(file, "[ayar]\r\nip=1\r\n");
        {
            // ReadWrite keeps the content, and setFileTime needs an open file. The inner scope
            // closes it before the first read.
            QFile old(file);
            QVERIFY(old.open(QIODevice::ReadWrite));
            QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        QCOMPARE(ini.value("ayar", "ip"), QString("1"));
        // Read twice on purpose: the second read may be answered from what the first one
        // remembered, and the rewrite below must still be noticed.
        QCOMPARE(ini.value("ayar", "ip"), QString("1"));
        writeBytes(file, "[ayar]\r\nip=2\r\n");
        QCOMPARE(ini.value("ayar", "ip"), QString("2"));
    }

    void lineBreaksInValuesCannotSplitTheFile()
    {
        const QString file = path("breaks.ini");
        // Written raw, this value would add a second [ayar] header and a real ip=kotu line. The
        // write must succeed, yet no ip key may appear; how the breaks are stored is left open.
        QVERIFY(IniFile(file).setValue("ayar", "not", "bir\r\n[ayar]\nip=kotu"));
        QCOMPARE(IniFile(file).value("ayar", "ip"), QString());
    }

    void aNewFileIsTheOwnersOnly()
    {
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                            | QFileDevice::WriteOther;
        const QString created = path("private.ini");
        QVERIFY(IniFile(created).setValue("ayar", "sqlsifre", "enc:x"));
        QCOMPARE(QFile::permissions(created) & others, QFileDevice::Permissions());
        QVERIFY(QFile::permissions(created) & QFileDevice::WriteOwner);

        const QString shared = path("shared.ini");
        writeBytes(shared, "[ayar]\r\n");
        // Group read is set explicitly, so the check does not depend on the umask the test runs
        // under.
        QVERIFY(QFile::setPermissions(shared, QFile::permissions(shared) | QFileDevice::ReadGroup));
        QVERIFY(IniFile(shared).setValue("ayar", "ip", "x"));
        QVERIFY(QFile::permissions(shared) & QFileDevice::ReadGroup);  // an existing file keeps its mode
    }
};

QTEST_APPLESS_MAIN(tst_inifile)
#include "tst_inifile.moc"
