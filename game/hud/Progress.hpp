#pragma once
// A minimal step runner: runs the first step until it is over, then the next; when none are left
// it calls its completion handler and removes its object.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/core/GameHandler.hpp"

namespace game {

class GameProgressStep {
  public:
    virtual ~GameProgressStep() = default;
    std::string stepName;

    virtual bool IsStepOver() { return true; }
    virtual void UpdateStep() {}
    void RunStepOver();
    void SetComplite(std::shared_ptr<GameHandler> handler) { complite_ = std::move(handler); }

  private:
    std::shared_ptr<GameHandler> complite_;
};

class Progress final : public engine::Component {
  public:
    std::vector<std::unique_ptr<GameProgressStep>> stepList;
    std::string PlayingStepName;

    void SetComplite(std::shared_ptr<GameHandler> handler) { complite_ = std::move(handler); }
    void Update() override;

  private:
    std::shared_ptr<GameHandler> complite_;
};

}  // namespace game
