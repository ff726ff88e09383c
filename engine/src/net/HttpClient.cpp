/*
 * Runs HTTP transfers without blocking: Post sets up one libcurl easy handle per request and adds
 * it to a shared multi handle, and Poll moves them all on. Nothing advances between two calls of
 * Poll, and completion callbacks run inside Poll, or inside Post when a transfer fails at once. A
 * Transfer stays in the list until it finishes, is cancelled or is abandoned. Without the HTTP
 * module the list stays empty, which keeps Cancel and Poll from reaching the null curl table.
 */
#include "engine/net/HttpClient.hpp"

#include <algorithm>

#include "CurlApi.hpp"
#include "HttpTransfer.hpp"
#include "engine/core/Log.hpp"
#include "platform/SharedModule.hpp"

namespace engine::net {

namespace {

// libcurl from the HTTP module, loaded and set up once per process; null and `error` without it.
const CurlApi* LoadCurl(std::string& error) {
    // Outlives the first call, so each later client gets the same reason; a failed load is not
    // tried again.
    static std::string why;
    static const CurlApi* const api = [] {
        const CurlApi* loaded = platform::SharedModule::LoadTable<CurlApi>(
            "libshardfall_http.so", kCurlApiSymbol, kCurlApiVersion, why);
        // Must precede the other libcurl calls; the static's initialiser makes it run once.
        if (loaded) loaded->global_init(CURL_GLOBAL_DEFAULT);
        return loaded;
    }();
    if (!api) error = why;
    return api;
}

// The raw handles are not freed by a destructor: a listed Transfer goes through Impl::Remove
// before it is erased.
struct Transfer : TransferCaller {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;
    std::string body;
    std::size_t maxBody = 0;
    bool tooBig = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The sum is tested before appending, so body never passes maxBody. With maxBody 1000 and 900
    // bytes held, a piece of 100 fits and one of 200 stops the transfer.
    if (t->body.size() + n > t->maxBody) {
        t->tooBig = true;
        return 0;  // curl stops the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

}  // namespace

struct HttpClient::Impl {
    const CurlApi* curl = nullptr;  // null: the HTTP module is missing, and every transfer fails
    std::string missing;            // why
    CURLM* multi = nullptr;
    // Held by pointer because libcurl keeps each Transfer's address, which must not move when the
    // vector grows.
    std::vector<std::unique_ptr<Transfer>> transfers;

    void Remove(Transfer& t) {
        // The easy handle leaves the multi handle before it is cleaned up, and the header list is
        // freed last because the easy handle refers to it.
        curl->multi_remove_handle(multi, t.easy);
        curl->easy_cleanup(t.easy);
        curl->slist_free_all(t.headers);
        t.easy = nullptr;
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    impl_->curl = LoadCurl(impl_->missing);
    if (!impl_->curl) {
        log::Error("http: no transfers this session: {}", impl_->missing);
        return;
    }
    impl_->multi = impl_->curl->multi_init();
}

HttpClient::~HttpClient() {
    if (!impl_->curl) return;
    // Every easy handle has to be out of the multi handle before that is cleaned up.
    for (auto& t : impl_->transfers) impl_->Remove(*t);
    impl_->curl->multi_cleanup(impl_->multi);
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, std::string body,
                                              const std::string& contentType, const HttpOptions& options,
                                              Done done, std::weak_ptr<const void> owner) {
    auto request = std::shared_ptr<HttpRequest>(new HttpRequest());
    request->url_ = url;
    if (!impl_->curl) {
        request->error_ = impl_->missing;
        request->done_ = true;
        // Runs before Post returns, so the caller does not have the returned request yet; the
        // callback must use its argument.
        if (done) done(*request);
        return request;
    }
    const CurlApi& curl = *impl_->curl;
    auto t = std::make_unique<Transfer>();
    t->easy = curl.easy_init();
    t->Bind(request, std::move(done), std::move(owner));
    t->maxBody = options.maxBodyBytes;
    CURL* e = t->easy;
    curl.easy_setopt(e, CURLOPT_URL, url.c_str());
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(e, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    // Refuses an answer whose announced length is too large; OnBody catches those that announce
    // none or grow when decompressed.
    curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl.easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // The content type, not the body, decides between GET and POST: without one the body is
    // ignored.
    if (!contentType.empty()) {
        t->postBody = std::move(body);
        t->headers = curl.slist_append(t->headers, ("Content-Type: " + contentType).c_str());
        curl.easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
        // libcurl does not copy these bytes, so they live in the Transfer; the explicit size lets
        // them contain zeros.
        curl.easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
    }
    // The handle never joined the multi handle here, so it is freed directly rather than through
    // Remove.
    if (curl.multi_add_handle(impl_->multi, e) != CURLM_OK) {
        curl.easy_cleanup(e);
        curl.slist_free_all(t->headers);
        request->error_ = "the transfer could not be started";
        request->done_ = true;
        if (t->done) t->done(*request);
        return request;
    }
    impl_->transfers.push_back(std::move(t));
    return request;
}

void HttpClient::Cancel(const std::shared_ptr<HttpRequest>& request) {
    // A finished request keeps its result.
    if (!request || request->done_) return;
    auto& list = impl_->transfers;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->handle.lock() == request) {
            // The callback is dropped with the Transfer: cancelling marks the request done but
            // does not call it.
            impl_->Remove(**it);
            list.erase(it);
            break;
        }
    }
    request->error_ = "cancelled";
    request->done_ = true;
}

void HttpClient::Poll() {
    auto& list = impl_->transfers;
    // Owners that have gone: nobody will read these, so stop them.
    for (auto it = list.begin(); it != list.end();) {
        // With a callback, the Transfer itself keeps the request alive, so only the owner's end
        // counts. Without one, dropping the last handle stops the transfer, and an owner passed to
        // Post is ignored.
        if ((*it)->Abandoned()) {
            impl_->Remove(**it);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    if (list.empty()) return;
    const CurlApi& curl = *impl_->curl;
    int running = 0;
    curl.multi_perform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl.multi_info_read(impl_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // Copied now because msg is no longer valid once the handle is removed.
        const CURLcode result = msg->data.result;
        std::shared_ptr<HttpRequest> request = t->handle.lock();
        if (request) {
            long status = 0;
            curl.easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            request->status_ = status;
            // Checked first: a stop by OnBody reaches here as a plain write error, which would
            // hide the real cause.
            if (t->tooBig || result == CURLE_FILESIZE_EXCEEDED) {
                request->error_ = "the answer is larger than " + std::to_string(t->maxBody) + " bytes";
            } else if (result != CURLE_OK) {
                request->error_ = curl.easy_strerror(result);
            } else {
                // An HTTP error such as 404 also lands here, with its body and no error text;
                // callers tell it by the status.
                request->body_ = std::move(t->body);
            }
            request->done_ = true;
        }
        // Taken out before the erase destroys the Transfer; the local request likewise survives
        // the loss of its kept reference.
        Done done = std::move(t->done);
        impl_->Remove(*t);
        list.erase(std::find_if(list.begin(), list.end(), [t](const auto& p) { return p.get() == t; }));
        // Last: the callback may start new transfers.
        if (done && request) done(*request);
    }
}

std::size_t HttpClient::active() const {
    return impl_->transfers.size();
}

}  // namespace engine::net
