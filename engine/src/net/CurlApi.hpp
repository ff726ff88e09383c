#pragma once
// The libcurl calls the HTTP client makes, as one table. It comes from the HTTP module
// (libshardfall_http.so beside the executable, loaded with the first client), so libcurl and the
// two dozen libraries behind it stay out of the start-up of a run that never speaks HTTP.
#include <curl/curl.h>

namespace engine::net {

struct CurlApi {
    decltype(&curl_global_init) global_init;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
};

// Raised whenever the table changes, so a module left over from another build is refused.
inline constexpr int kCurlApiVersion = 1;
inline constexpr char kCurlApiSymbol[] = "shardfall_curl_api";

}  // namespace engine::net
