// The raw printer's spooler on CUPS: a job of the raw format streamed on a
// connection of its own, while cancel, rename and priority go over the
// default one. CUPS has no pages in a raw job: a page is only the point
// where the document is streamed from.

#include "devices/rawprinter.h"

#include "platform/shopfiles.h"

#include <memory>
#include <optional>

#include <cups/cups.h>

namespace devices::raw {

namespace {

constexpr int kConnectTimeoutMs = 30000;

// Serves two kinds of job through the same calls: startDocument, startPage, write, endPage,
// endDocument. With an output file, m_file is set and the bytes gather in m_fileBytes until the
// end; otherwise they stream over m_http while m_streaming is true. The later calls choose their
// path by m_file, so it must be cleared when a file job ends.
class CupsSpooler : public Spooler {
public:
    ~CupsSpooler() override { closeConnection(); }

    QString defaultPrinter() override
    {
        cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        if (!dest)
            return {};
        // The name is copied out before the destination that owns it is freed.
        const QString name = QString::fromUtf8(dest->name);
        cupsFreeDests(1, dest);
        return name;
    }

    bool openPrinter(const QString &name) override
    {
        if (name.isEmpty())
            return false;
        // Looked up only to prove that the printer exists; just its name is kept. An unknown name
        // leaves the former m_printer in place.
        cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr);
        if (!dest)
            return false;
        cupsFreeDests(1, dest);
        m_printer = name.toUtf8();
        return true;
    }

    void closePrinter() override
    {
        closeConnection();
        m_printer.clear();
    }

    int startDocument(const QString &documentName, const QString &outputFile) override
    {
        m_documentName = documentName.toUtf8();
        // Cleared so that the first startPage() of this job opens a document of its own.
        m_streaming = false;
        if (!outputFile.isEmpty()) {
            // Gathered and written whole through the gate at the end: never
            // one of the shop's own files, never a file half written.
            const platform::shopfiles::Checked target = platform::shopfiles::toWrite(outputFile);
            // A refused path gives 0, the same answer as a failed connection: no job.
            if (!target)
                return 0;
            m_file = target.path();
            m_fileBytes.clear();
            return kFileJob;
        }
        // Blocking mode, with up to 30 seconds to connect. The document occupies this connection
        // while it is sent, which is why the other requests use the default one.
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs,
                              nullptr);
        if (!m_http)
            return 0;
        // Creates the job without any data; the document follows with the first page. CUPS returns
        // 0 on failure, which is passed on as "no job".
        m_job = cupsCreateJob(m_http, m_printer.constData(), m_documentName.constData(), 0, nullptr);
        return m_job;
    }

    bool startPage() override
    {
        // Later pages carry on in the document already open, so a job of three pages is still one
        // document.
        if (m_file || m_streaming)
            return true;
        // The final 1 marks this as the job's last document, so CUPS does not wait for another
        // one.
        m_streaming = cupsStartDocument(m_http, m_printer.constData(), m_job, m_documentName.constData(),
                                        CUPS_FORMAT_RAW, 1)
                      == HTTP_STATUS_CONTINUE;
        return m_streaming;
    }

    std::optional<qint64> write(const QByteArray &bytes) override
    {
        if (m_file) {
            m_fileBytes += bytes;
            return bytes.size();
        }
        // CONTINUE means that the server still accepts data; any other status ends the write with
        // nullopt.
        if (!m_streaming || cupsWriteRequestData(m_http, bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE)
            return std::nullopt;
        return bytes.size();
    }

    // Nothing is sent at a page end; the answer only tells whether a job is able to take data.
    bool endPage() override { return m_file || m_streaming; }

    bool endDocument() override
    {
        if (m_file) {
            // Copied first, because the reset below destroys the value. Target and bytes are
            // forgotten whether or not the file could be written, so the next job starts empty.
            const platform::shopfiles::CheckedPath target = *m_file;
            m_file.reset();
            // An empty result of writeFile counts as success. The file is readable and writable by
            // its owner only.
            const bool placed =
                platform::shopfiles::writeFile(target, m_fileBytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                    .isEmpty();
            m_fileBytes.clear();
            return placed;
        }
        // A job whose document never opened has nothing to finish and reports failure.
        if (!m_streaming)
            return false;
        m_streaming = false;
        return cupsFinishDocument(m_http, m_printer.constData()) == IPP_STATUS_OK;
    }

    bool cancelJob(int job) override
    {
        // Forgetting the target is enough, since the bytes were only gathered in memory; the next
        // file job clears them. Checking m_file as well keeps a printer job numbered 1 from being
        // taken for a file job.
        if (job == kFileJob && m_file) {
            m_file.reset();
            return true;
        }
        // The last argument 0 cancels without purging the job's record. The result is taken before
        // the connection is closed.
        const bool cancelled = cupsCancelJob2(CUPS_HTTP_DEFAULT, m_printer.constData(), job, 0) == IPP_STATUS_OK;
        // The half-sent document goes with its connection.
        closeConnection();
        return cancelled;
    }

    bool renameJob(int job, const QString &name) override
    {
        return setJobAttribute(job, [&](ipp_t *request) {
            ippAddString(request, IPP_TAG_JOB, IPP_TAG_NAME, "job-name", nullptr, name.toUtf8().constData());
        });
    }

    bool setJobPriority(int job, int priority) override
    {
        return setJobAttribute(job, [&](ipp_t *request) {
            ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-priority", priority);
        });
    }

    std::optional<int> jobPriority(int job) override
    {
        // A job into a file has no queue and therefore no priority.
        if (job <= 0 || job == kFileJob)
            return std::nullopt;
        ipp_t *request = jobRequest(IPP_OP_GET_JOB_ATTRIBUTES, job);
        const char *wanted = "job-priority";
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, &wanted);
        // cupsDoRequest frees the request itself, so only the response is deleted here. Without a
        // response no attribute is found and the result stays empty.
        ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        std::optional<int> priority;
        if (ipp_attribute_t *found = ippFindAttribute(response, "job-priority", IPP_TAG_INTEGER))
            priority = ippGetInteger(found, 0);
        ippDelete(response);
        return priority;
    }

private:
    static constexpr int kFileJob = 1;

    // The operation attributes shared by the job requests. They go in before the callers add job
    // attributes, as IPP wants the operation group first. The job is addressed by its id together
    // with the printer URI.
    ipp_t *jobRequest(ipp_op_t operation, int job)
    {
        ipp_t *request = ippNewRequest(operation);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        return request;
    }

    template <typename Add>
    bool setJobAttribute(int job, Add add)
    {
        // A file job accepts the change with nothing to send; an id of 0 or below is refused.
        if (job <= 0 || job == kFileJob)
            return job == kFileJob;
        ipp_t *request = jobRequest(IPP_OP_SET_JOB_ATTRIBUTES, job);
        add(request);
        // The response is not needed: its status is read from cupsLastError(), so no other CUPS
        // call may come in between.
        ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs"));
        // The IPP success codes run from 0 to 2, so a change accepted with ignored or conflicting
        // attributes also counts as done.
        return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    }

    // Can be called repeatedly: the pointer is nulled after closing, and the job id and streaming
    // flag that depended on the connection go with it.
    void closeConnection()
    {
        if (m_http)
            httpClose(m_http);
        m_http = nullptr;
        m_streaming = false;
        m_job = 0;
    }

    QByteArray m_printer;
    QByteArray m_documentName;
    http_t *m_http = nullptr;
    int m_job = 0;
    // True while a document is open on m_http; write() sends to the printer only then.
    bool m_streaming = false;
    std::optional<platform::shopfiles::CheckedPath> m_file;  // a job into a file: its target
    QByteArray m_fileBytes;                                  // and what it holds so far
};

}  // namespace

std::unique_ptr<Spooler> cupsSpooler()
{
    return std::make_unique<CupsSpooler>();
}

}  // namespace devices::raw
