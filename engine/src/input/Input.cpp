/*
 * Turns injected pointer, touch and key events into input state that holds still for a whole
 * frame. The Inject calls only append to a queue; BeginFrame drains it into the held, pressed and
 * released flags, and the getters read those. Everything lives in one shared static state, so an
 * injected event is invisible until the next BeginFrame.
 */
#include "engine/input/Input.hpp"

#include <array>
#include <deque>

namespace engine {

namespace {
constexpr int kButtons = 3;

struct Event {
    enum Kind { Button, Move, KeyEvent } kind;
    int index = 0;  // button or key
    bool down = false;
    Vec2 position;
    long long finger = -1;  // a touch's finger, -1 for the mouse
};

struct State {
    std::deque<Event> queue;
    // `held` lasts until an opposite event, while `pressed` and `released` are cleared at the
    // start of each frame.
    std::array<bool, kButtons> held{}, pressed{}, released{};
    std::array<bool, std::size_t(Key::Count)> keyHeld{}, keyPressed{};
    Vec2 position;
    long long finger = -1;  // of the last change of button 0
};

State& S() {
    static State s;
    return s;
}
// Replaces the whole state, so events still queued are dropped along with the held buttons and
// keys.
const StaticReset kReset([] { S() = State{}; });

void EnsureSystem() {
    if (auto* e = Engine::Current()) e->GetOrAddSystem<InputSystem>();
}

bool ValidButton(int b) {
    return b >= 0 && b < kButtons;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && S().pressed[button];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && S().released[button];
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && S().held[button];
}
Vec3 Input::mousePosition() {
    return {S().position.x, S().position.y, 0};
}
bool Input::GetKeyDown(Key key) {
    return key < Key::Count && S().keyPressed[std::size_t(key)];
}
bool Input::GetKey(Key key) {
    return key < Key::Count && S().keyHeld[std::size_t(key)];
}

void Input::InjectPointer(bool down, Vec2 position, int button) {
    if (!ValidButton(button)) return;
    EnsureSystem();
    S().queue.push_back({Event::Button, button, down, position});
}

void Input::InjectTouch(long long fingerId, bool down, Vec2 position) {
    EnsureSystem();
    // A touch acts as button 0. Negative ids become 0 because -1 marks the mouse and would make
    // touchActive answer false.
    S().queue.push_back({Event::Button, 0, down, position, fingerId < 0 ? 0 : fingerId});
}

bool Input::touchActive() {
    const State& s = S();
    // Counting `released` keeps the finger's id readable during the frame in which it lifts, when
    // `held` is already false.
    return s.finger >= 0 && (s.held[0] || s.released[0]);
}

long long Input::touchFingerId() {
    return touchActive() ? S().finger : -1;
}

void Input::InjectPointerMove(Vec2 position) {
    EnsureSystem();
    S().queue.push_back({Event::Move, 0, false, position});
}

void Input::InjectKey(Key key, bool down) {
    if (key >= Key::Count) return;
    EnsureSystem();
    S().queue.push_back({Event::KeyEvent, int(key), down, {}});
}

void InputSystem::BeginFrame() {
    State& s = S();
    s.pressed.fill(false);
    s.released.fill(false);
    s.keyPressed.fill(false);
    std::array<bool, kButtons> changed{};
    std::array<bool, std::size_t(Key::Count)> keyChanged{};
    // One change per button and key a frame: a second one waits for the next frame, so a quick
    // tap is seen as down in one frame and up in the next.
    while (!s.queue.empty()) {
        const Event e = s.queue.front();
        if (e.kind == Event::Button) {
            // The finger is left alone too: if finger 1 holds button 0 and finger 2 goes down, the
            // position jumps but touchFingerId still gives 1.
            if (e.down == s.held[e.index]) {  // repeated state: only the position matters
                s.position = e.position;
                s.queue.pop_front();
                continue;
            }
            // Stopping, rather than skipping ahead, leaves this event at the front and keeps all
            // later ones in order behind it. Down, up, down on one button therefore takes three
            // frames: pressed, released, pressed.
            if (changed[e.index]) break;
            changed[e.index] = true;
            s.held[e.index] = e.down;
            (e.down ? s.pressed : s.released)[e.index] = true;
            s.position = e.position;
            if (e.index == 0) s.finger = e.finger;
        } else if (e.kind == Event::Move) {
            s.position = e.position;
        } else {
            auto k = std::size_t(e.index);
            // A repeated key down changes nothing, so GetKeyDown is true only in the frame where
            // the key goes from up to down.
            if (e.down != s.keyHeld[k]) {
                if (keyChanged[k]) break;
                keyChanged[k] = true;
                s.keyHeld[k] = e.down;
                if (e.down) s.keyPressed[k] = true;
            }
        }
        s.queue.pop_front();
    }
}

}  // namespace engine
