#pragma once
// A switch to a named scene: loads it in the background and lets it in once it is nearly ready
// and at least 1.5 s have passed, hiding the outgoing canvas and map just before.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/core/CoolTime.hpp"

namespace game {

class SceneChange final : public engine::Component {
  public:
    std::string SceneName = "SLGLoad";
    std::shared_ptr<engine::AsyncOperation> async;
    bool IsTabStart = false;
    CoolTime WaitLoad{1.5f};
    bool IsDeActiveSecen = false;

    // Empties the skeletal animation runtime's shared factory (all loaded skeletons and atlases)
    // before the switch. Tests put a counter in its place.
    static void ClearSkeletonCaches();
    static inline std::function<void()> ClearAnimationFactory = &SceneChange::ClearSkeletonCaches;

    void Update() override;
    void StartLoadScene();
};

}  // namespace game
