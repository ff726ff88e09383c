#pragma once
// Debug-only checks of things only a programming error can break: they raise an error while
// AppConfig::DEBUGGING is on and do nothing otherwise.
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

struct AssertFailed : std::logic_error {
    using std::logic_error::logic_error;
};

class Assert {
  public:
    // In parentheses so that the C `assert` macro, where it is visible, is not expanded:
    // call it as `(Assert::assert)(cond, "msg")` in files that include <cassert>.
    static void(assert)(bool condition, std::string_view msg);
};

}  // namespace game
