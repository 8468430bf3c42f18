// Releasing a transfer: out of the transfer set first, then curl's handles.
#include "engine/net/HttpTransfer.h"

#include <curl/curl.h>

#include "engine/net/HttpClient.h"

namespace engine {

HttpTransfer::~HttpTransfer() {
    if (client_) client_->Remove(*this);
    ReleaseHandles();
}

void HttpTransfer::ReleaseHandles() {
    static_assert(sizeof(errorBuffer_) >= CURL_ERROR_SIZE);
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
    if (url_) curl_url_cleanup(static_cast<CURLU*>(url_));
    if (headers_) curl_slist_free_all(headers_);
    easy_ = nullptr;
    url_ = nullptr;
    headers_ = nullptr;
}

}  // namespace engine
