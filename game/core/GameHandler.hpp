#pragma once
// One listener on the event bus. Exactly one of its callbacks is used, chosen by `Type` (1 to 5).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/ActionWithOnePar.hpp"

namespace game {

class GameHandler {
  public:
    using StringListAction = std::function<void(engine::Object* sender, std::vector<std::string>& list)>;
    using IntListAction = std::function<void(engine::Object* sender, std::vector<int>& list)>;
    using FloatListAction = std::function<void(engine::Object* sender, std::vector<float>& list)>;

    explicit GameHandler(std::function<void()> vaction);                       // kind 5
    explicit GameHandler(ActionWithOnePar vaction);                            // kind 4
    explicit GameHandler(ActionIntPar vaction);                                // kind 4
    explicit GameHandler(ActionStringPar vaction);                             // kind 4
    GameHandler(float ignored, ActionFloatPar vaction);                        // kind 4
    GameHandler(StringListAction vaction, std::vector<std::string> vmessage);  // kind 1
    GameHandler(IntListAction vaction, std::vector<int> vpar);                 // kind 2
    GameHandler(FloatListAction vaction, std::vector<float> vpar);             // kind 3

    // The component this listener calls into. Once it is destroyed the bus drops the listener
    // instead of calling into a freed object.
    GameHandler& SetOwner(engine::Component& vowner);
    bool IsOwnerGone() const { return hasOwner_ && !owner_; }

    // Dispatch calls. A failing callback throws to the bus, which stops the dispatch and reports it;
    // a one-value listener reads para.at(0), so an empty payload is such a failure.
    void Invoke();
    void Invoke(engine::Object* vparObj, const std::vector<int>& para);
    void Invoke(engine::Object* vparObj, const std::vector<float>& para);
    void Invoke(engine::Object* vparObj, const std::vector<std::string>& para);

    // Takes this handler off the bus under `eventName` (when set), then drops lists and callbacks.
    void clear();

    std::string eventName;
    std::optional<std::vector<std::string>> message;
    std::optional<std::vector<int>> parInt;
    std::optional<std::vector<float>> parFloat;
    StringListAction actionString;
    IntListAction actionInt;
    FloatListAction actionFloat;
    std::optional<ActionWithOnePar> actionOnePar;
    std::function<void()> action;
    int Type = 0;

  private:
    engine::Ref<engine::Component> owner_;
    bool hasOwner_ = false;
};

}  // namespace game
