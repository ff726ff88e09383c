#pragma once
// A canvas on the 720x1280 screen and helpers to place UI elements on it.
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/EngineTest.hpp"

class UiTest : public EngineTest {
  protected:
    UiTest() {
        engine::Screen::SetSize(720, 1280);
        engine::RenderSystem::Get();  // the null back end: frames collect their draw items
        auto& o = engine::GameObject::Create("Canvas");
        canvas_ = &o.AddComponent<engine::Canvas>();
        o.AddComponent<engine::CanvasScaler>();
    }
    engine::Canvas& canvas() { return *canvas_; }

    // A centre-anchored element of `size` at `pos` from the centre of its parent (the canvas by default).
    template <class T = engine::Image>
    T& Make(const char* name, engine::Vec2 pos, engine::Vec2 size, engine::Transform* parent = nullptr) {
        auto& o = engine::GameObject::Create(name, parent ? parent : &canvas_->transform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return o.AddComponent<T>();
    }

  private:
    engine::Canvas* canvas_ = nullptr;
};
