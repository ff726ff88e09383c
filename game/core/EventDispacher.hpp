#pragma once
// The process-wide event bus: listeners per event name, called at once, on the sender's thread, in
// registration order. Main thread only; no lock.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameHandler.hpp"

namespace game {

// What a send reports to its caller: a failing listener, or a change of the event's own list
// during the dispatch, ends the dispatch with an error.
struct SendResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};

class EventDispacher {
  public:
    static EventDispacher& GetInstance();

    // Appends `handle` to the list of `eventKey` (created on first use). No duplicate check.
    void addListener(const std::string& eventKey, std::shared_ptr<GameHandler> handle);
    // Removes every entry of `eventKey` that is this very handler, keeping the others in order.
    void removeListener(std::string_view eventKey, const GameHandler* handle);

    SendResult send(std::string_view eventKey);
    SendResult sendWithIntPar(std::string_view eventKey, engine::Object* obj, const std::vector<int>& para);
    SendResult sendWithFloatPar(std::string_view eventKey, engine::Object* obj,
                                const std::vector<float>& para);
    SendResult sendWithStringPar(std::string_view eventKey, engine::Object* obj,
                                 const std::vector<std::string>& para);

    // The listeners registered under `eventKey`, for inspection; empty when there is no list.
    std::vector<std::shared_ptr<GameHandler>> Listeners(std::string_view eventKey) const;
    bool HasList(std::string_view eventKey) const {
        return eventHandleMap.find(eventKey) != eventHandleMap.end();
    }

  private:
    struct HandlerList {
        std::vector<std::shared_ptr<GameHandler>> handlers;
        std::uint64_t version = 0;  // bumped by every add and remove
        int dispatching = 0;        // nested sends of the same event
    };

    template <class Call>
    SendResult Dispatch(std::string_view eventKey, Call call);
    static void DropGoneOwners(HandlerList& list);

    // A list is never removed once created, even when it becomes empty.
    // Transparent: events are sent by name literal without building a string.
    std::map<std::string, HandlerList, std::less<>> eventHandleMap;
};

}  // namespace game
