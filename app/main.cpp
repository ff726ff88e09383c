#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

int main() {
    engine::Engine e;
    e.Run(120);
    engine::log::Info("ran {} frames", 120);
    return 0;
}
