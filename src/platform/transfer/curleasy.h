#pragma once

#include <curl/curl.h>

#include <memory>

namespace transfer {

struct EasyCleanup {
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

// A libcurl easy handle with what every exchange of ours sets: no signals
// (exchanges run off the screen's thread), and the server's certificate and
// name always checked. Null when libcurl cannot make one.
EasyHandle newEasyHandle();

}  // namespace transfer
