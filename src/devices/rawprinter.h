#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// Bytes sent to a printer as they are, nothing rendered: one print job at a
// time with its pages, every refusal of the print system a numbered error.
namespace devices::raw {

inline const QString kErrorSource = QStringLiteral("RAWPrinter");

struct Error {
    int number = 0;  // 2000 .. 2010, 0 for none
    QString text;
    QString source = kErrorSource;
};

// The print system's side of a job. The program's is CUPS (cupsSpooler());
// tests hand in their own.
class Spooler {
public:
    virtual ~Spooler() = default;
    virtual QString defaultPrinter() = 0;
    virtual bool openPrinter(const QString &name) = 0;
    virtual void closePrinter() = 0;
    // A job of raw bytes; its id, or 0 or less when refused. With an output
    // file the job goes into that file instead of the printer.
    virtual int startDocument(const QString &documentName, const QString &outputFile) = 0;
    virtual bool startPage() = 0;
    // How many bytes went out; nothing when the write failed.
    virtual std::optional<qint64> write(const QByteArray &bytes) = 0;
    virtual bool endPage() = 0;
    virtual bool endDocument() = 0;
    virtual bool cancelJob(int job) = 0;
    virtual bool renameJob(int job, const QString &name) = 0;
    virtual bool setJobPriority(int job, int priority) = 0;
    virtual std::optional<int> jobPriority(int job) = 0;
};

// The print system's spooler (CUPS: the server of CUPS_SERVER or the machine's).
std::unique_ptr<Spooler> cupsSpooler();

// Every member that can fail gives false and leaves its error in
// lastError(); every failure but 2005 and 2010 leaves the printer closed
// and no job open.
class RAWPrinter {
public:
    inline static const QString kDefaultDocumentName = QStringLiteral("DALVEXPOS RAWPrinter");
    static constexpr qint64 kFileChunk = 8192;

    // The device starts as the print system's default printer.
    explicit RAWPrinter(std::unique_ptr<Spooler> spooler = cupsSpooler());
    // Ends a job still open, as EndDoc does.
    ~RAWPrinter();
    RAWPrinter(const RAWPrinter &) = delete;
    RAWPrinter &operator=(const RAWPrinter &) = delete;

    // Ends the page and starts the next one; with no job open, starts a job.
    bool NewPage();
    // Starts a job and its first page; an empty name keeps DocumentName.
    bool NewDoc(const QString &documentName = {}, const QString &outputFile = {});
    bool KillDoc();
    bool EndDoc();

    QString DeviceName() const { return m_deviceName; }
    bool setDeviceName(const QString &name);
    QString DocumentName() const { return m_documentName; }
    bool setDocumentName(const QString &name);

    // Text in the Turkish code page, one byte a character.
    bool PrintText(const QString &text);
    bool PrintFile(const QString &path);

    // Non-zero while the printer is open; the job's id while printing.
    int hPrinter() const { return m_printerOpen ? 1 : 0; }
    int hJob() const { return m_job; }

    // Brought into 1 .. 99 and given to the job; 0 is read when no job is open.
    void setPriority(int priority);
    int Priority() const;

    bool isPrinting() const { return m_printing; }
    const Error &lastError() const { return m_error; }

private:
    bool fail(int number);
    // Ends page and document and closes the printer, without errors.
    void abandon();

    std::unique_ptr<Spooler> m_spooler;
    QString m_deviceName;
    QString m_documentName = kDefaultDocumentName;
    bool m_printerOpen = false;
    int m_job = 0;
    bool m_printing = false;
    qint64 m_requested = 0;
    qint64 m_written = 0;
    Error m_error;
};

}  // namespace devices::raw
