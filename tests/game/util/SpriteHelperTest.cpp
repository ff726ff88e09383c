/*
 * Checks how pictures are found by path, cached and put on sprite renderers and images. Each test
 * first writes the files it needs through TempAssets and then asks the helpers for them. The two
 * kinds of lookup treat a miss differently: a texture miss is tried again on the next call,
 * whereas an atlas that could not be found stays missing. A failed texture change keeps the old
 * picture, but a failed atlas change clears the sprite.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Image.hpp"
#include "game/util/SpriteHelper.hpp"
#include "game/util/Texture2DHelper.hpp"
#include "support/EngineTest.hpp"
#include "tests/game/visuals/TempAssets.hpp"

using namespace game;

namespace {
class SpriteHelperTest : public EngineTest {
  protected:
    TempAssets assets_;
};
}  // namespace

TEST_F(SpriteHelperTest, ChangeTextrueSwapsThePictureAndKeepsTheOldOneOnAMiss) {
    assets_.Picture("Image/Planet/wq_01", 40, 20);
    auto& spr = engine::GameObject::Create("barrel").AddComponent<engine::SpriteRenderer>();
    SpriteHelper::ChangeTextrue("Image/Planet/wq_01", spr, {0.11f, 0.5f});
    EXPECT_EQ(spr.sprite, "Image/Planet/wq_01");
    EXPECT_EQ(spr.pivot, (engine::Vec2{0.11f, 0.5f}));
    // 40 pixels wide at 100 pixels per world unit.
    EXPECT_FLOAT_EQ(spr.size().x, 0.4f);

    // No pivot is passed here, so the check below also shows that a miss doesn't reset the pivot
    // to its default.
    SpriteHelper::ChangeTextrue("Image/Planet/none", spr);
    EXPECT_TRUE(log_.Contains("ChangeTextrueErro()=Image/Planet/none"));
    EXPECT_EQ(spr.sprite, "Image/Planet/wq_01");
    EXPECT_EQ(spr.pivot, (engine::Vec2{0.11f, 0.5f}));

    // Paths may not leave the resource root, whoever wrote them.
    SpriteHelper::ChangeTextrue("../outside", spr);
    EXPECT_TRUE(log_.Contains("ChangeTextrueErro()=../outside"));

    auto& image = engine::GameObject::Create("img").AddComponent<engine::Image>();
    SpriteHelper::ChangeTextrue("Image/Planet/wq_01", image);
    EXPECT_EQ(image.texture()->width(), 40);
    SpriteHelper::ChangeTextrue("Image/Planet/gone", image);
    EXPECT_EQ(log_.Count("ChangeTextrueErro()=Image/Planet/gone"), 1u);
    EXPECT_EQ(image.texture()->width(), 40);
}

TEST_F(SpriteHelperTest, TextureCacheKeepsOnlyRealPictures) {
    auto& helper = Texture2DHelper::GetInstance();
    // The file exists under the requested path but holds no picture, so the lookup must fail and
    // leave no entry in datas.
    assets_.File("Level/NotAPicture.prefab.json", R"({"name": "x"})");
    EXPECT_EQ(helper.GetTextrue("Level/NotAPicture"), nullptr);
    EXPECT_TRUE(helper.datas.empty());

    // A picture added later is found: misses are not remembered.
    EXPECT_EQ(helper.GetTextrue("Image/late"), nullptr);
    assets_.Picture("Image/late");
    auto t = helper.GetTextrue("Image/late");
    ASSERT_NE(t, nullptr);
    // The same pointer comes back, so the second call is answered from datas instead of loading
    // the picture again.
    EXPECT_EQ(helper.GetTextrue("Image/late"), t);
    EXPECT_EQ(helper.datas.size(), 1u);
    helper.ClearData();
    EXPECT_TRUE(helper.datas.empty());
}

TEST_F(SpriteHelperTest, AtlasSpritesFallBackToTheFirstFrameAndMissingAtlasesAreNotRetried) {
    assets_.Picture("Atlas/Num/n1_red");
    assets_.Picture("Atlas/Num/n2_0");
    EXPECT_EQ(SpriteHelper::GetAtlasSprite("Num", "n1", "_red"), "Atlas/Num/n1_red");
    // There is no n2_red, so the lookup tries the name with _0 instead. n3 has neither form and
    // gives no value.
    EXPECT_EQ(SpriteHelper::GetAtlasSprite("Num", "n2", "_red"), "Atlas/Num/n2_0");
    EXPECT_EQ(SpriteHelper::GetAtlasSprite("Num", "n3", ""), std::nullopt);
    EXPECT_EQ(SpriteHelper::GetAtlasSprite("", "n1", ""), std::nullopt);

    // This first lookup has to come before the picture is written, because it is what marks the
    // atlas as missing.
    EXPECT_EQ(SpriteHelper::GetAtlasSprite("Late", "a", ""), std::nullopt);
    assets_.Picture("Atlas/Late/a");
    EXPECT_EQ(SpriteHelper::GetAtlasSprite("Late", "a", ""), std::nullopt);  // the failure is remembered
    // The remembered failure is still reported: two calls, two log lines.
    EXPECT_EQ(log_.Count("atlasName Erreo=Late"), 2u);

    auto& spr = engine::GameObject::Create("s").AddComponent<engine::SpriteRenderer>();
    SpriteHelper::SetByAtlas("Num", "n1", spr, "_red");
    EXPECT_EQ(spr.sprite, "Atlas/Num/n1_red");
    SpriteHelper::SetByAtlas("Num", "n9", spr);
    EXPECT_EQ(spr.sprite, "");  // no sprite clears it
}
