#include <cstdio>

#include "AppOptions.hpp"

// Placeholder until the window back end lands.
int RunWindowed(const AppOptions& options) {
    std::fprintf(stderr, "no window back end yet; running headless\n");
    return RunHeadless(options);
}

int RunScreenshot(const AppOptions&) {
    std::fprintf(stderr, "no GLES back end yet\n");
    return 1;
}
