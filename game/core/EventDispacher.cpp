/*
 * Delivers named events to their listeners through one lazily created bus. Every send method wraps
 * its arguments in a callable and passes it to Dispatch, which walks the event's list by index.
 * Each list carries a version and a dispatch count: the version reveals changes made by a listener
 * during the walk, and the count keeps entries from being cleared out under it. Failures are
 * logged and returned to the sender, not thrown.
 */
#include "game/core/EventDispacher.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace game {

namespace {
std::unique_ptr<EventDispacher> g_instance;
// Dropping the bus drops all its listeners; the next GetInstance starts with an empty one.
const engine::StaticReset g_reset([] { g_instance.reset(); });
}  // namespace

EventDispacher& EventDispacher::GetInstance() {
    if (!g_instance) g_instance = std::make_unique<EventDispacher>();
    return *g_instance;
}

void EventDispacher::DropGoneOwners(HandlerList& list) {
    // Never while the list is being walked: the walk goes by index.
    if (list.dispatching > 0) return;
    std::erase_if(list.handlers, [](const std::shared_ptr<GameHandler>& h) { return h->IsOwnerGone(); });
}

void EventDispacher::addListener(const std::string& eventKey, std::shared_ptr<GameHandler> handle) {
    if (!handle) return;
    HandlerList& list = eventHandleMap[eventKey];
    DropGoneOwners(list);
    list.handlers.push_back(std::move(handle));
    ++list.version;
}

void EventDispacher::removeListener(std::string_view eventKey, const GameHandler* handle) {
    auto it = eventHandleMap.find(eventKey);
    if (it == eventHandleMap.end()) return;
    auto removed = std::erase_if(
        it->second.handlers, [handle](const std::shared_ptr<GameHandler>& h) { return h.get() == handle; });
    // Removing a handler that is not in the list leaves the version alone, so it does not end a
    // running dispatch.
    if (removed > 0) ++it->second.version;
}

std::vector<std::shared_ptr<GameHandler>> EventDispacher::Listeners(std::string_view eventKey) const {
    auto it = eventHandleMap.find(eventKey);
    // Returns a copy, so later changes to the bus do not show in it.
    return it == eventHandleMap.end() ? std::vector<std::shared_ptr<GameHandler>>{} : it->second.handlers;
}

template <class Call>
SendResult EventDispacher::Dispatch(std::string_view eventKey, Call call) {
    auto it = eventHandleMap.find(eventKey);
    // An event nobody has listened to counts as a success, because a default SendResult is ok.
    if (it == eventHandleMap.end()) return {};
    // std::map nodes stay put while other events' lists are added, so this reference holds.
    HandlerList& list = it->second;
    DropGoneOwners(list);
    // Taken after the clean-up above, so that only changes made by the listeners themselves can
    // differ from it.
    const std::uint64_t version = list.version;
    ++list.dispatching;
    SendResult result;
    for (std::size_t i = 0; i < list.handlers.size(); ++i) {
        // Keep the handler alive through its own call, even if it takes itself off the bus.
        std::shared_ptr<GameHandler> h = list.handlers[i];
        // Owners can vanish during the walk, when the clean-up is held back, so each entry is
        // checked again just before its call.
        if (h->IsOwnerGone()) continue;
        try {
            call(*h);
        } catch (const std::exception& e) {
            result = {false, "listener of \"" + std::string(eventKey) + "\" failed: " + e.what()};
            break;
        } catch (...) {
            result = {false, "listener of \"" + std::string(eventKey) + "\" failed"};
            break;
        }
        // Going on by index would miss entries: if the first of A, B, C removes itself, index 1 is
        // now C and B is passed over. The walk stops instead, so neither B nor C is called. A
        // change made by the last listener is reported as an error too.
        if (list.version != version) {
            result = {false,
                      "the listener list of \"" + std::string(eventKey) + "\" changed during its dispatch"};
            break;
        }
    }
    // The failure branches break rather than return so that they reach this line; a count left
    // above 0 would stop DropGoneOwners from clearing this list again.
    --list.dispatching;
    if (!result.ok) engine::log::Error("{}", result.error);
    return result;
}

SendResult EventDispacher::send(std::string_view eventKey) {
    return Dispatch(eventKey, [](GameHandler& h) { h.Invoke(); });
}

SendResult EventDispacher::sendWithIntPar(std::string_view eventKey, engine::Object* obj,
                                          const std::vector<int>& para) {
    // Capturing by reference holds because Dispatch makes all its calls before it returns; the
    // type of para selects the Invoke overload.
    return Dispatch(eventKey, [&](GameHandler& h) { h.Invoke(obj, para); });
}

SendResult EventDispacher::sendWithFloatPar(std::string_view eventKey, engine::Object* obj,
                                            const std::vector<float>& para) {
    return Dispatch(eventKey, [&](GameHandler& h) { h.Invoke(obj, para); });
}

SendResult EventDispacher::sendWithStringPar(std::string_view eventKey, engine::Object* obj,
                                             const std::vector<std::string>& para) {
    return Dispatch(eventKey, [&](GameHandler& h) { h.Invoke(obj, para); });
}

}  // namespace game
