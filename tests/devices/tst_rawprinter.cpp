// Raw printing: the job's states and numbered errors on a spooler that
// refuses what the test says, and a raw job received by the test CUPS queue.
#include "devices/rawprinter.h"
#include "report/printedjobs.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using devices::raw::RAWPrinter;

namespace {

// Keeps what was asked of it and refuses the steps it is told to.
struct FakeSpooler : devices::raw::Spooler {
    // Holds the calls in order, including refused ones, because ok() records a call before it
    // decides.
    QStringList calls;
    QList<qint64> writes;
    QSet<QString> refused;       // names of the calls that fail
    qint64 shortBy = 0;          // bytes each write reports fewer
    int priority = 0;

    // The whole text must match, argument included: "open fis" can fail while "open varsayilan"
    // succeeds.
    bool ok(const QString &call)
    {
        calls << call;
        return !refused.contains(call);
    }
    QString defaultPrinter() override { return "varsayilan"; }
    bool openPrinter(const QString &name) override { return ok("open " + name); }
    void closePrinter() override { calls << "close"; }
    // 42 is the job number the tests expect in hJob() and in "cancel 42". 0 means the job was
    // refused.
    int startDocument(const QString &name, const QString &) override { return ok("doc " + name) ? 42 : 0; }
    bool startPage() override { return ok("page"); }
    // Tells two failures apart: nullopt is a refused write (2006), while a count smaller than the
    // data is a short write, reported later as 2003.
    std::optional<qint64> write(const QByteArray &bytes) override
    {
        if (!ok("write"))
            return std::nullopt;
        writes << bytes.size();
        return bytes.size() - shortBy;
    }
    bool endPage() override { return ok("endpage"); }
    bool endDocument() override { return ok("enddoc"); }
    bool cancelJob(int job) override { return ok(QString("cancel %1").arg(job)); }
    bool renameJob(int, const QString &name) override { return ok("rename " + name); }
    // Accepts every value and is not recorded in calls, so tests can read back the limits
    // RAWPrinter applied before passing the value on.
    bool setJobPriority(int, int value) override
    {
        priority = value;
        return true;
    }
    std::optional<int> jobPriority(int) override { return priority; }
};

}  // namespace

class tst_rawprinter : public QObject {
    Q_OBJECT

private:
    // Not owned: the RAWPrinter owns the spooler, so this is valid only while the printer from the
    // latest printer() call lives.
    FakeSpooler *m_spooler = nullptr;

    std::unique_ptr<RAWPrinter> printer(const QSet<QString> &refused = {})
    {
        auto spooler = std::make_unique<FakeSpooler>();
        spooler->refused = refused;
        // Taken before the move, after which the local pointer is empty.
        m_spooler = spooler.get();
        return std::make_unique<RAWPrinter>(std::move(spooler));
    }

private slots:
    // Text on an idle printer opens the default printer and starts a job
    // named as the document; EndDoc ends it.
    void aJobFromStartToEnd()
    {
        auto raw = printer();
        QCOMPARE(raw->DeviceName(), QString("varsayilan"));
        QVERIFY(raw->PrintText("ÇİĞ\r\n"));
        QVERIFY(raw->isPrinting());
        QCOMPARE(raw->hJob(), 42);
        QVERIFY(raw->NewPage());
        QVERIFY(raw->EndDoc());
        QVERIFY(!raw->isPrinting());
        QCOMPARE(raw->hPrinter(), 0);
        // PrintText makes the first four calls by itself. NewPage ends the current page before
        // starting the next, and EndDoc ends the page, then the job, then closes the printer.
        QCOMPARE(m_spooler->calls, (QStringList{"open varsayilan", "doc " + RAWPrinter::kDefaultDocumentName, "page",
                                                "write", "endpage", "page", "endpage", "enddoc", "close"}));
        // Five characters give five bytes, so the text is sent in a one-byte encoding; UTF-8 would
        // need eight.
        QCOMPARE(m_spooler->writes, (QList<qint64>{5}));
        // Ending when no job is running counts as success.
        QVERIFY(raw->EndDoc());
    }

    void errors_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("number");
        QTest::newRow("no printer") << "open varsayilan" << "text" << 2000;
        QTest::newRow("job refused") << "doc " + RAWPrinter::kDefaultDocumentName << "text" << 2001;
        QTest::newRow("page refused") << "page" << "newdoc" << 2002;
        QTest::newRow("write refused") << "write" << "text" << 2006;
        // The spooler refuses nothing in this row; the error comes from the file that cannot be
        // opened.
        QTest::newRow("file unreadable") << QString() << "missing file" << 2007;
        QTest::newRow("page not ended") << "endpage" << "enddoc" << 2008;
        QTest::newRow("job not ended") << "enddoc" << "enddoc" << 2009;
        // NewPage has to end the current page first, so it fails with the same number as EndDoc.
        QTest::newRow("page not ended on new page") << "endpage" << "newpage" << 2008;
        QTest::newRow("cancel refused") << "cancel 42" << "kill" << 2004;
    }

    // Every failure is its number and leaves the printer closed and idle.
    void errors()
    {
        QFETCH(QString, refused);
        QFETCH(QString, step);
        QFETCH(int, number);
        auto raw = printer({refused});
        bool done = true;
        if (step == "text") {
            done = raw->PrintText("X");
        } else if (step == "newdoc") {
            done = raw->NewDoc("FİŞ");
        } else if (step == "missing file") {
            done = raw->PrintFile("/yok/boyle/bir/dosya");
        } else {
            // These steps need a running job. NewDoc reaches none of the calls refused in their
            // rows, so the failure falls in the step itself.
            QVERIFY(raw->NewDoc());
            done = step == "enddoc" ? raw->EndDoc() : step == "newpage" ? raw->NewPage() : raw->KillDoc();
        }
        QVERIFY(!done);
        QCOMPARE(raw->lastError().number, number);
        QCOMPARE(raw->lastError().source, QString("RAWPrinter"));
        QVERIFY(!raw->isPrinting());
        QCOMPARE(raw->hPrinter(), 0);
        // A refused open is recorded too, hence the extra test for 2000: a printer that did not
        // open has nothing to close. Otherwise the close must be the last call.
        if (m_spooler->calls.contains("open varsayilan") && number != 2000)
            QCOMPARE(m_spooler->calls.last(), QString("close"));
    }

    void whatIsRefusedWhilePrintingOrIdle()
    {
        auto raw = printer({"rename YENİ"});
        // Cancelling without a job gives 2004, the same number as a cancel the spooler refuses.
        QVERIFY(!raw->KillDoc());
        QCOMPARE(raw->lastError().number, 2004);
        QVERIFY(raw->setDeviceName("fis"));
        QVERIFY(raw->NewDoc("İLK"));
        // The device cannot change in the middle of a job. The refusal keeps the old name and lets
        // the job run on.
        QVERIFY(!raw->setDeviceName("barkod"));
        QCOMPARE(raw->lastError().number, 2010);
        QCOMPARE(raw->DeviceName(), QString("fis"));
        QVERIFY(raw->isPrinting());
        // A refused rename also leaves the job running and the old name in place, unlike the
        // failures in errors(), which close the printer.
        QVERIFY(!raw->setDocumentName("YENİ"));
        QCOMPARE(raw->lastError().number, 2005);
        QCOMPARE(raw->DocumentName(), QString("İLK"));
        QVERIFY(raw->isPrinting());
        // Priorities are limited to 1 to 99, so 0 becomes 1 and 250 becomes 99.
        raw->setPriority(0);
        QCOMPARE(raw->Priority(), 1);
        raw->setPriority(250);
        QCOMPARE(raw->Priority(), 99);
        QVERIFY(raw->KillDoc());
        QVERIFY(m_spooler->calls.contains("cancel 42"));
        // The fake spooler still holds 99, so the 0 comes from RAWPrinter having no job.
        QCOMPARE(raw->Priority(), 0);
    }

    // Fewer bytes written than asked: the job is closed, then 2003.
    void bytesNotSent()
    {
        auto raw = printer();
        // Of the 3 bytes in "ABC" the spooler reports 2. PrintText still succeeds; the shortfall
        // appears at EndDoc.
        m_spooler->shortBy = 1;
        QVERIFY(raw->PrintText("ABC"));
        QVERIFY(!raw->EndDoc());
        QCOMPARE(raw->lastError().number, 2003);
        QCOMPARE(m_spooler->calls.last(), QString("close"));
    }

    void filesGoInChunks()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("veri.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 20000 bytes make two full chunks of 8192 and a rest of 3616.
        file.write(QByteArray(8192 + 8192 + 3616, '\x1b'));
        // Closing flushes the buffered bytes, which PrintFile must find on disk.
        file.close();
        auto raw = printer();
        QVERIFY(raw->PrintFile(file.fileName()));
        QCOMPARE(m_spooler->writes, (QList<qint64>{8192, 8192, 3616}));
        QFile empty(dir.filePath("bos.bin"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // An empty file succeeds without a write, so the count stays at 3. The job stays open,
        // because PrintFile does not end it.
        QVERIFY(raw->PrintFile(empty.fileName()));
        QCOMPARE(m_spooler->writes.size(), 3);
        QVERIFY(raw->isPrinting());
    }

    // The bytes reach the test queue as they were given.
    void aRawJobReachesTheQueue()
    {
        DALVEX_REQUIRE_SERVICE(printedjobs::available(), "CUPS test queues (CUPS_SERVER)");
        RAWPrinter raw;
        // Setting an unknown name succeeds, since the printer is opened only when printing starts;
        // the error then comes from PrintText.
        QVERIFY(raw.setDeviceName("yok-boyle-yazici"));
        QVERIFY(!raw.PrintText("X"));
        QCOMPARE(raw.lastError().number, 2000);

        // Listed before printing, so that waitForNew() can tell this job from those already in the
        // queue.
        const QStringList before = printedjobs::all();
        QVERIFY(raw.setDeviceName("fis"));
        QVERIFY2(raw.NewDoc("ÇEKMECE"), qPrintable(raw.lastError().text));
        QVERIFY(raw.hJob() > 0);
        QVERIFY(raw.PrintText("ŞİŞE 12,50\r\n"));
        // The zero is appended as a QChar because it would end a string literal. Control codes
        // must pass through the text conversion unchanged.
        QVERIFY(raw.PrintText(QString("\x1bp") + QChar(0) + QChar(0x19) + QChar(0xfa)));
        QVERIFY2(raw.EndDoc(), qPrintable(raw.lastError().text));
        const QString job = printedjobs::waitForNew("fis", before);
        QVERIFY(!job.isEmpty());
        QFile received(job);
        QVERIFY(received.open(QIODevice::ReadOnly));
        // ŞİŞ becomes DE DD DE, one byte each, and the literal is split so that E is not read as a
        // hex digit. The lengths 14 and 3 are given because the second part starts with a zero
        // byte.
        QCOMPARE(received.readAll(), QByteArray("\xde\xdd\xde" "E 12,50\r\n\x1bp", 14) + QByteArray("\0\x19\xfa", 3));
    }

    // With an output file the job goes into the file.
    void aJobIntoAFile()
    {
        DALVEX_REQUIRE_SERVICE(printedjobs::available(), "CUPS test queues (CUPS_SERVER)");
        QTemporaryDir dir;
        RAWPrinter raw;
        QVERIFY(raw.setDeviceName("fis"));
        // The second argument names the output file. It is read back after EndDoc and must hold
        // the three bytes with nothing added.
        QVERIFY(raw.NewDoc("DOSYA", dir.filePath("is.prn")));
        QVERIFY(raw.PrintText("ABC"));
        QVERIFY(raw.EndDoc());
        QFile written(dir.filePath("is.prn"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("ABC"));
    }
};

QTEST_MAIN(tst_rawprinter)
#include "tst_rawprinter.moc"
