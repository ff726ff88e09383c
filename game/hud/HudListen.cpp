/*
 * Wraps a callback in a shared GameHandler, ties it to the owning widget and adds it to the
 * EventDispacher singleton.
 */
#include "game/hud/HudListen.hpp"

#include <memory>
#include <vector>

#include "game/core/EventDispacher.hpp"
#include "game/core/GameHandler.hpp"

namespace game::hud {

void Listen(engine::Component& owner, const std::string& event, std::function<void()> handler) {
    auto h = std::make_shared<GameHandler>(std::move(handler));
    h->SetOwner(owner);
    EventDispacher::GetInstance().addListener(event, h);
}

void ListenInt(engine::Component& owner, const std::string& event, std::function<void(int)> handler) {
    auto h = std::make_shared<GameHandler>(
        GameHandler::IntListAction([handler = std::move(handler)](engine::Object*, std::vector<int>& p) {
            // Just the first value is passed on: a send carrying 12 and 7 calls the handler with
            // 12.
            if (!p.empty()) handler(p[0]);
        }),
        std::vector<int>{});
    h->SetOwner(owner);
    EventDispacher::GetInstance().addListener(event, h);
}

}  // namespace game::hud
