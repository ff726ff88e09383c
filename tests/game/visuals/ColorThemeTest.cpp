/*
 * Checks how a level picks its colour theme and how a theme is applied to walls, targets,
 * background, cannon and combo display. ColorConfig gathers the ColorData components of its
 * children and chooses one by level number. The chosen theme then walks a parent's children, and
 * for walls and targets the object's layer decides the treatment. Sprites start in a neutral grey,
 * so a test can tell a painted object from one that was left alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/gameplay/ColorConfig.hpp"
#include "game/gameplay/ColorData.hpp"
#include "game/gameplay/ComboBGRoot.hpp"
#include "game/gameplay/DoNotChangeColor.hpp"
#include "game/gameplay/WallShadow.hpp"
#include "support/EngineTest.hpp"
#include "tests/game/visuals/TempAssets.hpp"

using namespace game;
using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;

namespace {

class ColorThemeTest : public EngineTest {
  protected:
    // The alphas of c1 and c2 are below 1 on purpose: walls and targets must come out opaque, and
    // a copied alpha would show up in the comparisons.
    ColorData& Theme() {
        auto& t = GameObject::Create("theme").AddComponent<ColorData>();
        t.c1 = {1, 0, 0, 0.3f};
        t.c2 = {0, 0, 1, 0.5f};
        t.c3 = {1, 1, 0.5f, 1};
        t.bgImageNum = 3;
        t.bgColor = {0.2f, 0.2f, 0.2f, 0.6f};
        return t;
    }
    SpriteRenderer& Sprite(const std::string& name, int layer, engine::Transform* parent) {
        auto& o = GameObject::Create(name, parent);
        o.SetLayer(layer);
        auto& spr = o.AddComponent<SpriteRenderer>();
        spr.color = {0.5f, 0.5f, 0.5f, 1};
        return spr;
    }
    // As a member of the derived fixture this is destroyed before the EngineTest base, so the
    // resource root is put back while the engine still exists.
    TempAssets assets_;
};

}  // namespace

TEST_F(ColorThemeTest, EveryBlockOf25LevelsTakesTheNextTheme) {
    auto& config = GameObject::Create("ColorConfig");
    auto& first = GameObject::Create("a", &config.transform()).AddComponent<ColorData>();
    auto& second = GameObject::Create("b", &config.transform()).AddComponent<ColorData>();
    // A child without ColorData must not take a place in the list, or the block arithmetic would
    // count three themes instead of two.
    GameObject::Create("not a theme", &config.transform());
    auto& cc = config.AddComponent<ColorConfig>();
    EXPECT_EQ(ColorConfig::instance, &cc);
    ASSERT_EQ(cc.colorList.size(), 2u);

    struct Case {
        int level;
        const ColorData* want;
    };
    // With two themes, levels 1 to 25 take index 0, 26 to 50 take index 1, and 51 wraps to 0.
    // Level 0 must give the second theme, which a plain (level - 1) / 25 in integer division would
    // not: it yields 0 and so the first.
    for (const Case c : {Case{1, &first}, Case{25, &first}, Case{26, &second}, Case{50, &second},
                         Case{51, &first}, Case{60, &first}, Case{0, &second}}) {
        EXPECT_EQ(cc.GetColorData(c.level), c.want) << "level " << c.level;
    }
    EXPECT_TRUE(log_.Contains("configIndex=1"));
}

TEST_F(ColorThemeTest, NoThemeGivesNothingAndSaysSo) {
    auto& cc = GameObject::Create("ColorConfig").AddComponent<ColorConfig>();
    EXPECT_EQ(cc.GetColorData(1), nullptr);
    EXPECT_TRUE(log_.Contains("no colour theme"));
}

TEST_F(ColorThemeTest, WallsArePaintedByLayerAndKeptUnderDoNotChangeColor) {
    assets_.Picture("Image/wall/w");
    assets_.Picture("Image/shadow/w_shadow");
    const ColorData& theme = Theme();
    auto& walls = GameObject::Create("wall");
    auto& lit = Sprite("lit", 10, &walls.transform());
    lit.gameObject().AddComponent<engine::BoxCollider2D>().offset = {1, 1};
    lit.transform().SetPosition(engine::Vec3{2, 3, 0});
    auto& grey = Sprite("grey", 14, &walls.transform());
    // The marker sits on the parent, not on the sprite. The kept sprite shares layer 12 with the
    // nested one, which does get painted, so the marker is what spares it and its whole branch.
    auto& keep = GameObject::Create("keep", &walls.transform());
    keep.AddComponent<DoNotChangeColor>();
    auto& kept = Sprite("kept", 12, &keep.transform());
    auto& nested = Sprite("nested", 12, &grey.transform());
    auto& other = Sprite("other", 5, &walls.transform());

    theme.SetWallColor(&walls.transform());
    theme.SetWallColor(nullptr);  // levels may have no static boxes

    EXPECT_EQ(lit.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(lit.sortingOrder, 2);
    // Painting moves only the depth: x and y stay at 2 and 3 while z becomes 8. The grey wall goes
    // to 9 with a lower sorting order.
    EXPECT_EQ(lit.transform().position(), (engine::Vec3{2, 3, 8}));
    // The collider was given an offset of (1, 1) above; painting a wall sets it back to zero.
    EXPECT_EQ(lit.gameObject().GetComponent<engine::BoxCollider2D>()->offset, (engine::Vec2{0, 0}));
    EXPECT_NE(lit.gameObject().GetComponent<WallShadow>(), nullptr);

    EXPECT_EQ(grey.color, ColorData::kGreyWall);
    EXPECT_EQ(grey.sortingOrder, 1);
    EXPECT_FLOAT_EQ(grey.transform().position().z, 9);
    EXPECT_EQ(nested.color, ColorData::kGreyWall);  // depth first below painted walls

    EXPECT_EQ(kept.color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(kept.gameObject().GetComponent<WallShadow>(), nullptr);
    EXPECT_EQ(other.color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(other.gameObject().GetComponent<WallShadow>(), nullptr);
}

TEST_F(ColorThemeTest, TargetsTakeTheOpaqueThemeColourAndWallPiecesAmongThemLookLikeWalls) {
    const ColorData& theme = Theme();
    auto& targets = GameObject::Create("target");
    auto& square = Sprite("square", 8, &targets.transform());
    auto& zero = Sprite("zero", 0, &targets.transform());
    auto& wallPiece = Sprite("wallPiece", 10, &targets.transform());
    auto& skip = Sprite("skip", 15, &targets.transform());
    auto& meshObj = GameObject::Create("mesh", &targets.transform());
    auto& mesh = meshObj.AddComponent<engine::MeshRenderer>();
    // The test keeps its own pointer to the shared material, so it can read the colour that the
    // theme writes through the renderer.
    auto material = std::make_shared<engine::Material>(engine::shaders::kMesh);
    mesh.SetSharedMaterial(material);

    theme.SetTargetColor(&targets.transform());

    EXPECT_EQ(square.color, (Color{0, 0, 1, 1}));  // the theme's alpha 0.5 is not used
    EXPECT_EQ(square.sortingOrder, 2);
    EXPECT_EQ(zero.color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(material->GetColor("_Color"), (Color{0, 0, 1, 1}));
    EXPECT_EQ(wallPiece.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(wallPiece.sortingOrder, 2);
    EXPECT_FLOAT_EQ(wallPiece.transform().position().z, 8);
    // A wall piece among the targets gets wall colour, order and depth but no shadow component,
    // unlike the same layer painted through SetWallColor.
    EXPECT_EQ(wallPiece.gameObject().GetComponent<WallShadow>(), nullptr);
    EXPECT_EQ(skip.color, (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(ColorThemeTest, BackgroundCannonAndComboBackground) {
    // The number matches the theme's bgImageNum of 3, from which the path bg_3 is built.
    assets_.Picture("Image/BG/bg_3", 8, 8);
    const ColorData& theme = Theme();
    auto& bgRoot = GameObject::Create("BG");
    auto& bg = Sprite("bg", 0, &bgRoot.transform());
    auto& cannons = GameObject::Create("cannon");
    auto& barrel = Sprite("barrel", 0, &cannons.transform());

    theme.SetTargetBG(&bgRoot.transform());
    theme.SetCannon(&cannons.transform());
    EXPECT_EQ(bg.sprite, "Image/BG/bg_3");
    // White replaces the sprite's grey, so the picture is drawn without a tint.
    EXPECT_EQ(bg.color, Color::White());
    EXPECT_EQ(barrel.sortingOrder, 5);
    EXPECT_EQ(barrel.color, (Color{0.5f, 0.5f, 0.5f, 1}));  // cannon colours stay

    // A theme whose picture is missing leaves the old one, and says so.
    auto& other = Theme();
    // No bg_9 picture is written to the temporary root, so this load has to fail.
    other.bgImageNum = 9;
    other.SetBG(bg.transform());
    EXPECT_EQ(bg.sprite, "Image/BG/bg_3");
    EXPECT_TRUE(log_.Contains("ChangeTextrueErro()=Image/BG/bg_9"));

    auto& parking = GameObject::Create("ComboBGRoot").AddComponent<ComboBGRoot>();
    EXPECT_EQ(ComboBGRoot::Root.get(), &parking.transform());
    auto& combo = Sprite("combo", 0, &parking.transform());
    theme.SetComboBG(&bgRoot.transform(), &combo);
    EXPECT_EQ(combo.transform().parent(), &bgRoot.transform());
    EXPECT_EQ(combo.transform().localPosition(), (engine::Vec3{0, 0, 13}));
    // Here the alpha of 0.6 is kept as the theme gives it, in contrast to walls and targets, which
    // are forced to 1.
    EXPECT_EQ(combo.color, (Color{0.2f, 0.2f, 0.2f, 0.6f}));
    theme.SetComboBG(&bgRoot.transform());  // no combo display yet: nothing to move
}
