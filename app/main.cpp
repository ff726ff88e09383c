#include "AppOptions.hpp"

int main() {
    AppOptions options;
    options.headless = true;
    return RunHeadless(options);
}
