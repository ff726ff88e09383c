/*
 * Throws AssertFailed on a false condition while debugging is on, ending the caller's work.
 */
#include "game/debug/Assert.hpp"

#include "game/data/AppConfig.hpp"

namespace game {

void(Assert::assert)(bool condition, std::string_view msg) {
    if (AppConfig::DEBUGGING && !condition) throw AssertFailed(std::string(msg));
}

}  // namespace game
