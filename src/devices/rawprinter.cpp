/*
 * Carries raw bytes to a Spooler as one job at a time: printer opened, document started, page
 * started, bytes written, then page, document and printer closed in that order. PrintText,
 * PrintFile and NewPage start a job themselves when none is open, so a caller need not begin with
 * NewDoc. m_printing, m_job and m_printerOpen are put back together whenever a job ends, well or
 * badly. m_requested and m_written add up over the whole job, and EndDoc compares them to tell
 * whether everything went out.
 */
#include "devices/rawprinter.h"

#include "devices/scalefields.h"
#include "platform/shopfiles.h"

#include <QFile>

namespace devices::raw {

namespace {

QString errorText(int number)
{
    switch (number) {
    case 2000: return QStringLiteral("Can't Open Printer Device");
    case 2001: return QStringLiteral("Can't start print job.");
    case 2002: return QStringLiteral("Can't start page.");
    case 2003: return QStringLiteral("Some data was not sent to the printer.");
    case 2004: return QStringLiteral("Could not cancle the print job.");
    case 2005: return QStringLiteral("Failed to change document name.");
    case 2006: return QStringLiteral("Failed write to printer.");
    case 2007: return QStringLiteral("Could not read from file.");
    case 2008: return QStringLiteral("Can't end page.");
    case 2009: return QStringLiteral("Can't end print job.");
    case 2010: return QStringLiteral("Can't change device while printing.");
    default: return {};
    }
}

constexpr int kLowestPriority = 1;
constexpr int kHighestPriority = 99;

}  // namespace

RAWPrinter::RAWPrinter(std::unique_ptr<Spooler> spooler) : m_spooler(std::move(spooler))
{
    m_deviceName = m_spooler->defaultPrinter();
}

RAWPrinter::~RAWPrinter()
{
    EndDoc();
}

// Gives back false so that a caller can record the error and leave in one return statement.
bool RAWPrinter::fail(int number)
{
    m_error = {number, errorText(number), kErrorSource};
    return false;
}

// Callers run this before fail(): it ignores what the spooler answers, so the error they record is
// the one that stays. The byte counts are left as they are, since NewDoc sets them to 0.
void RAWPrinter::abandon()
{
    m_spooler->endPage();
    m_spooler->endDocument();
    m_spooler->closePrinter();
    m_printerOpen = false;
    m_printing = false;
    m_job = 0;
}

bool RAWPrinter::NewDoc(const QString &documentName, const QString &outputFile)
{
    m_error = {};
    // A job still open is ended first. If that fails, for example with 2003, no new job starts and
    // EndDoc's error stays in place.
    if (m_printing && !EndDoc())
        return false;
    if (!m_spooler->openPrinter(m_deviceName))
        return fail(2000);
    m_printerOpen = true;
    // The name is kept for later jobs too. A printer that could not be opened leaves the old name
    // untouched.
    if (!documentName.isEmpty())
        m_documentName = documentName;
    const int job = m_spooler->startDocument(m_documentName, outputFile);
    if (job <= 0) {
        m_spooler->closePrinter();
        m_printerOpen = false;
        return fail(2001);
    }
    m_job = job;
    if (!m_spooler->startPage()) {
        m_spooler->endDocument();
        m_spooler->closePrinter();
        m_printerOpen = false;
        m_job = 0;
        return fail(2002);
    }
    m_requested = 0;
    m_written = 0;
    m_printing = true;
    return true;
}

bool RAWPrinter::NewPage()
{
    // NewDoc has already started the first page, so a second one here would leave a blank page in
    // front.
    if (!m_printing)
        return NewDoc();
    m_error = {};
    int failure = 0;
    if (!m_spooler->endPage())
        failure = 2008;
    else if (!m_spooler->startPage())
        failure = 2002;
    if (!failure)
        return true;
    m_spooler->endDocument();
    m_spooler->closePrinter();
    m_printerOpen = false;
    m_printing = false;
    m_job = 0;
    return fail(failure);
}

bool RAWPrinter::EndDoc()
{
    if (!m_printing)
        return true;
    m_error = {};
    if (!m_spooler->endPage()) {
        m_spooler->endDocument();
        m_spooler->closePrinter();
        m_printerOpen = false;
        m_printing = false;
        m_job = 0;
        return fail(2008);
    }
    const bool ended = m_spooler->endDocument();
    m_spooler->closePrinter();
    m_printerOpen = false;
    m_printing = false;
    m_job = 0;
    if (!ended)
        return fail(2009);
    // A short write does not stop PrintText or PrintFile; it comes out here. With 100 bytes
    // requested and 96 written, the job is closed and 2003 is reported.
    if (m_written != m_requested)
        return fail(2003);
    return true;
}

bool RAWPrinter::KillDoc()
{
    m_error = {};
    if (!m_printing)
        return fail(2004);
    // The cancel has to come before abandon(), which sets m_job to 0.
    const bool cancelled = m_spooler->cancelJob(m_job);
    abandon();
    return cancelled || fail(2004);
}

bool RAWPrinter::setDeviceName(const QString &name)
{
    if (m_printing)
        return fail(2010);
    m_deviceName = name;
    return true;
}

bool RAWPrinter::setDocumentName(const QString &name)
{
    // The new name is stored after the spooler has accepted it, so a refusal keeps the old name
    // and the job goes on.
    if (m_printing && !m_spooler->renameJob(m_job, name))
        return fail(2005);
    m_documentName = name;
    return true;
}

bool RAWPrinter::PrintText(const QString &text)
{
    if (!m_printing && !NewDoc())
        return false;
    const QByteArray bytes = scalefields::fileBytes(text);
    // Counted after the conversion, because the spooler answers in bytes, not characters.
    m_requested += bytes.size();
    const std::optional<qint64> written = m_spooler->write(bytes);
    if (!written) {
        abandon();
        return fail(2006);
    }
    m_written += *written;
    return true;
}

bool RAWPrinter::PrintFile(const QString &path)
{
    if (!m_printing && !NewDoc())
        return false;
    // One of the shop's own files is never opened.
    const platform::shopfiles::Checked checked = platform::shopfiles::toRead(path);
    const std::unique_ptr<QFileDevice> file = checked ? platform::shopfiles::openFile(checked.path()) : nullptr;
    // A file that cannot be opened gives up the job as well, even one that earlier calls had
    // started.
    if (!file) {
        abandon();
        return fail(2007);
    }
    while (!file->atEnd()) {
        const QByteArray chunk = file->read(kFileChunk);
        // An empty chunk counts as a failure only when the file also reports an error.
        if (chunk.isEmpty() && file->error() != QFileDevice::NoError) {
            abandon();
            return fail(2007);
        }
        m_requested += chunk.size();
        const std::optional<qint64> written = m_spooler->write(chunk);
        if (!written) {
            abandon();
            return fail(2006);
        }
        m_written += *written;
    }
    return true;
}

void RAWPrinter::setPriority(int priority)
{
    // 0 becomes 1 and 150 becomes 99.
    m_spooler->setJobPriority(m_job, qBound(kLowestPriority, priority, kHighestPriority));
}

int RAWPrinter::Priority() const
{
    return m_job > 0 ? m_spooler->jobPriority(m_job).value_or(0) : 0;
}

}  // namespace devices::raw
