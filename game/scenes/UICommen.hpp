#pragma once
// Opens a panel from an object template on the main canvas, or closes the panel it sits on.
// `clickAction` binds one of the two to a button on the same object.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace game {

enum class UICommenAction { None, OpenUI, CloseUI };

class UICommen final : public engine::Component {
  public:
    std::string OpenUITemplate;
    static inline engine::Ref<engine::Canvas> m_canvas;
    int shopID = 2;
    UICommenAction clickAction = UICommenAction::None;

    void Awake() override;

    // The new panel, or null when the template or the canvas is missing (logged).
    engine::GameObject* OpenUI();
    void CloseUI();
};

}  // namespace game
