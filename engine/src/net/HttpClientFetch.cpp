// The HTTP client of the browser build: the same contract as the desktop's libcurl client, over the
// page's own fetch (emscripten's Fetch API). Transfers finish in the browser's event loop; Poll
// hands them out on the next frame, so callers see the same order of things as on a desktop.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "HttpTransfer.hpp"
#include "engine/net/HttpClient.hpp"

namespace engine::net {

namespace {

// userData points at this object while the fetch is open, so it is held by unique_ptr and its
// address stays put as the list grows.
struct Transfer : TransferCaller {
    emscripten_fetch_t* fetch = nullptr;
    std::string postBody, contentType;
    std::size_t maxBody = 0;
    // Set by the browser's callback and read by Poll, which does all the reporting to the caller.
    bool finished = false;
    long status = 0;
    std::string body;
    std::size_t bytes = 0;
};

// Serves both success and failure; Poll tells them apart by status and size.
void OnFinished(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    t->finished = true;
    t->status = fetch->status;
    t->bytes = static_cast<std::size_t>(fetch->numBytes);
    // An answer over the limit is not copied. Its length is still kept, so that Poll can report
    // it: with maxBody 1000 and 1500 bytes, body stays empty and bytes is 1500.
    if (fetch->data && t->bytes <= t->maxBody) t->body.assign(fetch->data, t->bytes);
}

// rfind from position 0 tests only the start of the string. A page-relative address such as /data,
// which fetch itself would resolve, is refused, and the match is case-sensitive.
bool SpokenScheme(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

struct HttpClient::Impl {
    std::vector<std::unique_ptr<Transfer>> transfers;

    static void Close(Transfer& t) {
        // Aborting calls onerror, and so OnFinished, which writes to the Transfer; it must
        // therefore be closed before it is erased.
        if (t.fetch) emscripten_fetch_close(t.fetch);  // aborts one still running
        t.fetch = nullptr;
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    for (auto& t : impl_->transfers) Impl::Close(*t);
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, std::string body,
                                              const std::string& contentType, const HttpOptions& options,
                                              Done done, std::weak_ptr<const void> owner) {
    auto request = std::shared_ptr<HttpRequest>(new HttpRequest());
    request->url_ = url;
    if (!SpokenScheme(url)) {
        request->error_ = "only http and https are spoken";
        request->done_ = true;
        // Called before Post returns, as on the desktop when a transfer cannot begin.
        if (done) done(*request);
        return request;
    }
    auto t = std::make_unique<Transfer>();
    t->Bind(request, std::move(done), std::move(owner));
    // Of the options, only the size limit and the total timeout are used here.
    t->maxBody = options.maxBodyBytes;
    t->postBody = std::move(body);
    t->contentType = contentType;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // An empty content type means GET, and then no header or body is attached.
    std::strcpy(attr.requestMethod, contentType.empty() ? "GET" : "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // A negative timeout becomes 0 instead of wrapping to a huge unsigned number.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, options.totalTimeoutMs));
    attr.onsuccess = &OnFinished;
    attr.onerror = &OnFinished;
    attr.userData = t.get();
    const char* headers[] = {"Content-Type", t->contentType.c_str(), nullptr};
    if (!contentType.empty()) {
        attr.requestHeaders = headers;
        // Points into the Transfer's own string rather than the parameter, which is gone when Post
        // returns while the upload may still run.
        attr.requestData = t->postBody.data();
        attr.requestDataSize = t->postBody.size();
    }
    t->fetch = emscripten_fetch(&attr, url.c_str());
    if (!t->fetch) {
        request->error_ = "the transfer could not be started";
        request->done_ = true;
        if (t->done) t->done(*request);
        return request;
    }
    impl_->transfers.push_back(std::move(t));
    return request;
}

void HttpClient::Cancel(const std::shared_ptr<HttpRequest>& request) {
    if (!request || request->done_) return;
    auto& list = impl_->transfers;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->handle.lock() == request) {
            // Stops the fetch without calling the request's callback, which is dropped with the
            // Transfer.
            Impl::Close(**it);
            list.erase(it);
            break;
        }
    }
    request->error_ = "cancelled";
    request->done_ = true;
}

void HttpClient::Poll() {
    auto& list = impl_->transfers;
    for (auto it = list.begin(); it != list.end();) {
        Transfer& t = **it;
        // Owners that have gone: nobody will read these, so stop them.
        if (t.Abandoned()) {
            Impl::Close(t);
            it = list.erase(it);
            continue;
        }
        if (!t.finished) {
            ++it;
            continue;
        }
        // Cannot be null: Abandoned has just found the handle alive.
        std::shared_ptr<HttpRequest> request = t.handle.lock();
        request->status_ = t.status;
        // Size comes before status, since an oversized answer has a good status but no copied
        // body. Any nonzero status, 404 included, delivers its body without an error.
        if (t.bytes > t.maxBody)
            request->error_ = "the answer is larger than " + std::to_string(t.maxBody) + " bytes";
        else if (t.status == 0)
            request->error_ = "no answer (network error, timeout or refused by the browser)";
        else
            request->body_ = std::move(t.body);
        request->done_ = true;
        // The callback is moved out because the erase destroys t.
        Done done = std::move(t.done);
        Impl::Close(t);
        it = list.erase(it);
        // Last: the callback may start new transfers (they go to the end of the list).
        if (done) {
            // The callback may grow the vector and invalidate the iterator, so the place is kept
            // as an index. The clamp covers a callback that cancels transfers: at index 3 with one
            // entry left, the walk ends at 1.
            const std::size_t at = static_cast<std::size_t>(it - list.begin());
            done(*request);
            it = list.begin() + static_cast<std::ptrdiff_t>(std::min(at, list.size()));
        }
    }
}

std::size_t HttpClient::active() const {
    return impl_->transfers.size();
}

}  // namespace engine::net
