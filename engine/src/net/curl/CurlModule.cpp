// The HTTP module: libcurl's calls, handed to the engine as one table.
#include "../CurlApi.hpp"

// C linkage keeps the name unmangled and default visibility exports it, so it can be looked up as
// kCurlApiSymbol.
extern "C" __attribute__((visibility("default"))) const engine::net::CurlApi* shardfall_curl_api(
    int version) {
    // Filled by position: the order must follow the fields of CurlApi.
    static const engine::net::CurlApi api{
        &curl_global_init,         &curl_multi_init,     &curl_multi_cleanup,   &curl_multi_add_handle,
        &curl_multi_remove_handle, &curl_multi_perform,  &curl_multi_info_read, &curl_easy_init,
        &curl_easy_cleanup,        &curl_easy_setopt,    &curl_easy_getinfo,    &curl_easy_strerror,
        &curl_slist_append,        &curl_slist_free_all,
    };
    // Another version gets null.
    return version == engine::net::kCurlApiVersion ? &api : nullptr;
}
