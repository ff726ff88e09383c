// The environment every test process runs in, set before main so SDL and Mesa read it on their
// first use; a value already in the environment wins. (CTest's ENVIRONMENT property cannot carry a
// list through gtest_discover_tests: only the first entry arrived.)
//   SDL_VIDEODRIVER=offscreen: windows and GL without a display.
//   SDL_AUDIODRIVER=dummy: a silent device on machines without sound.
//   LP_NUM_THREADS=0: the software rasteriser draws on the calling thread; with a thread per core in
//   each of the side-by-side test processes, LeakSanitizer's exit-time scan now and then crashed
//   while those threads were going away.
#include <cstdlib>

namespace {

const bool kEnvironmentSet = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    return true;
}();

}  // namespace
