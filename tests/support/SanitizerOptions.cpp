// Options for the address sanitizer of the test executable (read only by sanitized builds).
//
// GCC 12's sanitizer follows dynamic TLS blocks through __tls_get_addr and guesses their size from
// a glibc header; for the small blocks Mesa's software GL driver allocates on the main thread the
// guess is garbage, and the leak check at exit then crashes in its own tracer (depending on how
// the driver's shaders were built, so on what a test draws). Those blocks hold nothing of ours,
// so the leak check does without them.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
