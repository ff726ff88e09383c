/*
 * Runs one bus listener in whichever of five callback shapes it was built with. Each constructor
 * fills one callback and sets Type, and the Invoke overloads use Type to decide whether the
 * payload reaches that callback. List listeners get their stored values followed by the payload,
 * one-value listeners get its first element, and a payload of the wrong kind falls back to the
 * call without one.
 */
#include "game/core/GameHandler.hpp"

#include <utility>

#include "game/core/EventDispacher.hpp"

namespace game {

namespace {
template <class T>
std::vector<T> Joined(const std::optional<std::vector<T>>& fixed, const std::vector<T>& para) {
    // Builds a fresh list, so a listener that edits it leaves the stored values alone: fixed {1,
    // 2} with payload {7} gives {1, 2, 7}, and no fixed list gives {7}.
    std::vector<T> out;
    if (fixed) out = *fixed;
    out.insert(out.end(), para.begin(), para.end());
    return out;
}
}  // namespace

GameHandler::GameHandler(std::function<void()> vaction) : action(std::move(vaction)), Type(5) {}
GameHandler::GameHandler(ActionWithOnePar vaction) : actionOnePar(std::move(vaction)), Type(4) {}
GameHandler::GameHandler(ActionIntPar vaction)
    : actionOnePar(ActionWithOnePar(std::move(vaction))), Type(4) {}
GameHandler::GameHandler(ActionStringPar vaction)
    : actionOnePar(ActionWithOnePar(std::move(vaction))), Type(4) {}
// The unnamed float only selects this overload; its value is dropped and the wrapper is built with
// 0.0f.
GameHandler::GameHandler(float, ActionFloatPar vaction)
    : actionOnePar(ActionWithOnePar(std::move(vaction), 0.0f)), Type(4) {}
GameHandler::GameHandler(StringListAction vaction, std::vector<std::string> vmessage)
    : message(std::move(vmessage)), actionString(std::move(vaction)), Type(1) {}
GameHandler::GameHandler(IntListAction vaction, std::vector<int> vpar)
    : parInt(std::move(vpar)), actionInt(std::move(vaction)), Type(2) {}
GameHandler::GameHandler(FloatListAction vaction, std::vector<float> vpar)
    : parFloat(std::move(vpar)), actionFloat(std::move(vaction)), Type(3) {}

GameHandler& GameHandler::SetOwner(engine::Component& vowner) {
    owner_ = engine::Ref<engine::Component>(&vowner);
    // Records that an owner was given, so IsOwnerGone() can tell a destroyed owner from a handler
    // that never had one.
    hasOwner_ = true;
    return *this;
}

// Each call runs on a copy of the callback: a listener may clear() its own handler while it runs.
void GameHandler::Invoke() {
    switch (Type) {
        case 5:
            if (auto a = action) a();
            break;
        case 4:
            if (auto w = actionOnePar) w->Invoke();
            break;
        // The no-payload calls hand over the handler's own list, not a copy.
        case 1:
            if (auto a = actionString; a && message) a(nullptr, *message);
            break;
        case 2:
            if (auto a = actionInt; a && parInt) a(nullptr, *parInt);
            break;
        case 3:
            if (auto a = actionFloat; a && parFloat) a(nullptr, *parFloat);
            break;
        default:
            break;
    }
}

void GameHandler::Invoke(engine::Object* vparObj, const std::vector<int>& para) {
    if (Type == 4) {
        if (auto w = actionOnePar) w->InvokeI(para.at(0));
    } else if (Type == 2) {
        auto list = Joined(parInt, para);
        if (auto a = actionInt) a(vparObj, list);
    } else {
        // An int payload is dropped for the other kinds: 1 and 3 run with just their stored list,
        // 5 with no arguments.
        Invoke();
    }
}

void GameHandler::Invoke(engine::Object* vparObj, const std::vector<float>& para) {
    if (Type == 4) {
        if (auto w = actionOnePar) w->InvokeF(para.at(0));
    } else if (Type == 3) {
        auto list = Joined(parFloat, para);
        if (auto a = actionFloat) a(vparObj, list);
    } else {
        Invoke();
    }
}

void GameHandler::Invoke(engine::Object* vparObj, const std::vector<std::string>& para) {
    if (Type == 4) {
        if (auto w = actionOnePar) w->InvokeS(para.at(0));
    } else if (Type == 1) {
        auto list = Joined(message, para);
        if (auto a = actionString) a(vparObj, list);
    } else {
        Invoke();
    }
}

void GameHandler::clear() {
    if (!eventName.empty()) EventDispacher::GetInstance().removeListener(eventName, this);
    // Type stays set, so a later Invoke() still picks the same branch but finds a null callback
    // there and does nothing.
    message.reset();
    parInt.reset();
    parFloat.reset();
    actionString = nullptr;
    actionInt = nullptr;
    actionFloat = nullptr;
    actionOnePar.reset();
    action = nullptr;
}

}  // namespace game
