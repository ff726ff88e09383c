#pragma once
// An on-screen log of the last 15 messages (the legacy client's connection and packet lines).
// Log may be called from any thread; the shown text changes on the main thread only.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace game {

class DebugObject : public engine::Component {
  public:
    static constexpr std::size_t kMaxMessages = 15;

    // Hands the message to the live DebugObject; dropped when there is none. Any thread.
    static void Log(const std::string& message);
    static DebugObject* instance();

    void ShowLog(const std::string& message);
    void ShowMessage();

    void Start() override;
    void OnDestroy() override;

    std::string debugTextString() const;
    std::vector<std::string> MessageList() const;

    // Where the messages are shown: the scene's UI text.
    std::function<void(const std::string&)> debugText;

  private:
    mutable std::mutex lock_;  // guards the list and the composed text
    std::vector<std::string> messageList_;
    std::string debugTextString_;
};

}  // namespace game
