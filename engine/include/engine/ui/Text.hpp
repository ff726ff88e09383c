#pragma once
// A text label: UTF-8 `text` in `font` (a resource path; "" is the system DejaVu Sans) at
// `fontSize` canvas units, tinted by `color`, aligned in its RectTransform.
#include <memory>
#include <string>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLayout.hpp"

namespace engine {

class Font;

class Text final : public Graphic {
  public:
    std::string text;
    std::string font;
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;

    void SetText(std::string value) { text = std::move(value); }
    // Null only when no font at all can be loaded.
    Font* GetFont();
    // The laid-out text in this label's rect (what the next frame draws). Kept until the text, its
    // settings, its font or its rect change, so a label that stays the same is laid out once.
    const TextLayoutResult& Layout();
    // Width and height the text needs without wrapping.
    Vec2 preferredSize();

    void Populate(UiMesh& out) override;

  private:
    std::shared_ptr<Font> font_;
    std::string loadedFont_;
    bool fontLoaded_ = false;

    struct LayoutKey {
        std::string text;
        const Font* font = nullptr;
        int fontSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1;
        Rect rect;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey laidOut_;
    TextLayoutResult layout_;
    bool hasLayout_ = false;
};

}  // namespace engine
