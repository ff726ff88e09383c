#pragma once
// Include before any asio header. GCC's ThreadSanitizer build warns that it cannot instrument the
// fence asio puts around handler calls; the handlers are handed over under asio's queue lock,
// which the sanitizer does see, so the warning is noise there.
#if defined(__SANITIZE_THREAD__) && defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic ignored "-Wtsan"
#endif
