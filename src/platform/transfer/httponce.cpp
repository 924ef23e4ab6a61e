#include "platform/transfer/httponce.h"

#include "platform/transfer/curleasy.h"

#include <QFile>

#include <algorithm>

namespace transfer {

namespace {

// What has come back, and whether the request could have left.
struct Receiving {
    CURL *handle = nullptr;
    size_t room = 0;  // left of the cap
    std::function<bool()> stopped;
    bool connected = false;
    bool headWhole = false;
    QByteArray body;

    // Counts what fits of `length` bytes against the cap.
    size_t fit(size_t length)
    {
        const size_t fits = std::min(length, room);
        room -= fits;
        return fits;
    }
};

// Called once the connection is made and secured, just before the request
// is written.
int beforeRequest(void *user, char *, char *, int, int)
{
    static_cast<Receiving *>(user)->connected = true;
    return CURL_PREREQFUNC_OK;
}

// A short count ends the exchange.
size_t takeHeadLine(char *line, size_t size, size_t count, void *user)
{
    auto *receiving = static_cast<Receiving *>(user);
    const size_t length = size * count;
    if (receiving->fit(length) < length)
        return 0;
    // A blank line ends a head; an interim one (100 Continue) is not the answer.
    if (QByteArrayView(line, static_cast<qsizetype>(length)).trimmed().isEmpty()) {
        long status = 0;
        curl_easy_getinfo(receiving->handle, CURLINFO_RESPONSE_CODE, &status);
        receiving->headWhole = status >= 200;
    }
    return length;
}

size_t takeBody(char *data, size_t size, size_t count, void *user)
{
    auto *receiving = static_cast<Receiving *>(user);
    const size_t length = size * count;
    const size_t fits = receiving->fit(length);
    receiving->body.append(data, static_cast<qsizetype>(fits));
    return fits == length ? length : 0;
}

int checkStopped(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *receiving = static_cast<const Receiving *>(user);
    return receiving->stopped && receiving->stopped() ? 1 : 0;
}

}  // namespace

Answer postOnce(const QByteArray &url, const Exchange &exchange, const std::function<bool()> &stopped)
{
    const EasyHandle easy = newEasyHandle();
    if (!easy)
        return {};
    CURL *handle = easy.get();
    Receiving receiving;
    receiving.handle = handle;
    receiving.room = static_cast<size_t>(std::max<qsizetype>(exchange.answerCap, 0));
    receiving.stopped = stopped;
    const QByteArray trusted = QFile::encodeName(exchange.trustedCertificates);

    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
    // HTTP/2 may send a request again on a stream the server refused; on an
    // HTTP/1.1 connection of its own it goes out once.
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, 0L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, "");
    // Zero would mean no deadline at all.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(exchange.deadlineMs, 1)));
    if (!trusted.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, trusted.constData());
        curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, beforeRequest);
    curl_easy_setopt(handle, CURLOPT_PREREQDATA, &receiving);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, takeHeadLine);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &receiving);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, takeBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &receiving);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, checkStopped);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &receiving);

    // The result code says less than how far the exchange got: a deadline,
    // a drop or the cap end it alike, before or after the head came whole.
    // An answer is one that came to its end, or to the cap: one cut off by
    // the deadline or a dropped connection says nothing sure of what the
    // server did with the request.
    const CURLcode result = curl_easy_perform(handle);
    const bool whole = result == CURLE_OK || (result == CURLE_WRITE_ERROR && receiving.room == 0);
    if (receiving.headWhole && whole)
        return {Outcome::Answered, receiving.body};
    return {receiving.connected ? Outcome::NoAnswer : Outcome::NotReached, {}};
}

}  // namespace transfer
