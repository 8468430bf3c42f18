// One HTTP request in flight, made by HttpClient::Send and completed by HttpClient::Poll.
// Destroying it removes it from the transfer set on every path, also while it is in flight, so a
// routine that is abandoned while it waits releases its request.
#pragma once
#include <cstddef>
#include <string>

#include "engine/net/HttpResponse.h"

struct curl_slist;

namespace engine {

class HttpClient;

class HttpTransfer {
public:
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Completed, successfully or not.
    bool Done() const { return done_; }
    // Meaningful once Done().
    const HttpResponse& Response() const { return response_; }

private:
    friend class HttpClient;
    HttpTransfer() = default;
    // Frees curl's handles; the transfer must be out of the transfer set.
    void ReleaseHandles();

    HttpClient* client_ = nullptr;  // set while the transfer is in the client's transfer set
    void* easy_ = nullptr;          // the curl easy handle
    void* url_ = nullptr;           // the parsed URL handed to curl
    curl_slist* headers_ = nullptr;
    std::string postBody_;
    char errorBuffer_[256] = {};  // curl's error buffer (CURL_ERROR_SIZE)
    HttpResponse response_;
    size_t maxBodyBytes_ = 0;  // 0: no cap
    bool bodyTooLarge_ = false;
    bool done_ = false;
};

}  // namespace engine
