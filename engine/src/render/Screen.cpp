/*
 * Holds the screen size that rendering works with and puts it back to the design size on a reset.
 */
#include "engine/render/Screen.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

namespace engine {

namespace {
int g_width = Screen::kDesignWidth;
int g_height = Screen::kDesignHeight;
const StaticReset kReset([] {
    g_width = Screen::kDesignWidth;
    g_height = Screen::kDesignHeight;
});
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}

void Screen::SetSize(int width, int height) {
    // At least 1, so dividing by the size stays possible.
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}

}  // namespace engine
