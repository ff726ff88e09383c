#pragma once
// Point pop-ups ("+ 12") near the counter; gains less than 0.3 s apart merge into one.
#include "engine/core/Component.hpp"
#include "game/core/CoolTime.hpp"

namespace game {

class PopNumUI final : public engine::Component {
  public:
    static constexpr const char* kPopText = "UI/PopText";

    CoolTime cd{0.3f};
    int complitePointTemp = 0;

    void Start() override;
    void Update() override;

    void complitePercent(int percent);
    void FlushClickpercent();
    void showComplitePercent(int percent);
};

}  // namespace game
