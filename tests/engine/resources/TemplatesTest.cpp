/*
 * Builds objects from prefab and scene JSON and checks the result: hierarchy, fields, nested
 * overrides, references, Awake timing, caching and error lines. Tests either read the stored good
 * files or write their own with Scratch, which also moves the resource root and empties the
 * template cache. Two probe components record what they saw during Awake, so the tests can tell
 * afterwards what had been set by then. The root, the cache and the probe counter outlive a single
 * test, so the fixture resets them around each one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"
#include "engine/resources/ContentCheck.hpp"
#include "engine/resources/JsonSceneLoader.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

enum class MoveMode { Slow, Fast };

// Not registered: references to it can only be checked on the built objects.
struct TplDriver : Component {};

// Has a field of each kind the JSON tests use: number, text, enum, object and component
// references, and a list of references. Deriving from TplDriver lets a TplMover satisfy the driver
// reference.
struct TplMover : TplDriver {
    float speed = 0;
    std::string label;
    Ref<GameObject> target;
    Ref<TplMover> peer;
    MoveMode mode = MoveMode::Slow;
    std::vector<Ref<GameObject>> path;
    Ref<TplDriver> driver;
    Ref<Transform> anchor;
    // Stays at -1 until Awake runs, so a test can tell "never awake" from "awake with speed 0".
    float awakeSpeed = -1;
    bool awakeHadTarget = false;
    void Awake() override {
        awakeSpeed = speed;
        awakeHadTarget = static_cast<bool>(target);
    }
};
// The order of the fields shows in the unknown field error, which lists them as "speed, label,
// target,", and the enum names are listed in the order Slow, Fast. Reordering them here changes
// the expected messages below.
SHARDFALL_COMPONENT(TplMover) {
    type.Field("speed", &TplMover::speed)
        .Field("label", &TplMover::label)
        .Field("target", &TplMover::target)
        .Field("peer", &TplMover::peer)
        .Enum("mode", &TplMover::mode, {"Slow", "Fast"})
        .Field("path", &TplMover::path)
        .Field("driver", &TplMover::driver)
        .Field("anchor", &TplMover::anchor);
}

// A plain global, since it counts Awake calls over all probes in the scene; the fixture sets it
// back to 0 for each test.
int g_probeAwakes = 0;
struct TplProbe : Component {
    bool parentTargetSet = false;
    // Looks up at the parent's mover during its own Awake. The flag becomes true only if the
    // parent's target reference was already filled in at that moment; a missing parent or mover
    // leaves it false.
    void Awake() override {
        ++g_probeAwakes;
        Transform* p = transform().parent();
        auto* m = p ? p->gameObject().GetComponent<TplMover>() : nullptr;
        parentTargetSet = m && m->target;
    }
};
SHARDFALL_COMPONENT(TplProbe) {}

const fs::path kGood = fs::path(SHARDFALL_TEST_DATA) / "resources" / "good";

// Points the resource root somewhere for one test and puts it back after.
class TemplateTest : public EngineTest {
  protected:
    TemplateTest() {
        g_probeAwakes = 0;
        Resources::SetRoot(kGood);
    }
    // The cache is emptied along with the root change, so no description read from this test's
    // files reaches the next test.
    ~TemplateTest() override {
        Resources::SetRoot(previous_);
        Templates::ClearCache();
    }
    // A fresh folder of files for this test, used as the resource root.
    fs::path Scratch(const std::map<std::string, std::string>& files) {
        // Naming the folder after the running test keeps tests apart. Two Scratch calls in one
        // test share the folder, and the second wipes what the first wrote.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fs::path dir = fs::path(SHARDFALL_TEST_OUT) / "resources" / info->name();
        fs::remove_all(dir);
        for (auto& [name, text] : files) {
            fs::create_directories((dir / name).parent_path());
            std::ofstream(dir / name) << text;
        }
        // With an empty file map the loop creates nothing, so the folder is made here; the
        // "missing template" cases need a root that exists but holds no files.
        fs::create_directories(dir);
        Resources::SetRoot(dir);
        // The error cases reuse the name "Bad" for different files in the same folder, so a
        // description left in the cache could answer for an older file.
        Templates::ClearCache();
        return dir;
    }
    // Copies every captured line without filtering, so a stray line of any kind also breaks the
    // tests that count errors.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& l : log_.lines()) out.push_back(l);
        return out;
    }

  private:
    fs::path previous_ = Resources::Root();
};

// Takes a path such as "Left/Tooth", not just a direct child's name. It throws when nothing is
// found, which ends the test as a failure instead of letting it go on with a null pointer.
GameObject& ChildNamed(GameObject& o, std::string_view name) {
    Transform* t = o.transform().Find(name);
    if (!t) throw std::runtime_error("no child " + std::string(name));
    return t->gameObject();
}

}  // namespace

TEST_F(TemplateTest, BuildsHierarchyFieldsAndTransforms) {
    GameObject* m = Templates::Instantiate("Level/Machine");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name(), "Machine");
    EXPECT_EQ(m->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(m->transform().localRotation(), 45);
    EXPECT_EQ(m->transform().localScale(), Vec3(2, 3, 1));  // [x, y] keeps a scale's z at 1
    ASSERT_EQ(m->children().size(), 3u);
    EXPECT_EQ(m->children()[0]->name(), "Left");
    EXPECT_EQ(m->children()[1]->name(), "Right");
    EXPECT_EQ(m->children()[2]->name(), "Plain");

    auto* mover = m->GetComponent<TplMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->speed, 1.5f);
    EXPECT_EQ(mover->label, "root");
    EXPECT_EQ(mover->mode, MoveMode::Fast);
    EXPECT_EQ(mover->target.get(), m);  // "" is the root
    // A component reference is written as an object path too; the field's type decides which
    // component of "Left" is taken.
    EXPECT_EQ(mover->peer.get(), ChildNamed(*m, "Left").GetComponent<TplMover>());
    ASSERT_EQ(mover->path.size(), 2u);
    EXPECT_EQ(mover->path[0].get(), &ChildNamed(*m, "Left"));
    // The path reaches through the nested template "Right" to an object that comes from the nested
    // file.
    EXPECT_EQ(mover->path[1].get(), &ChildNamed(*m, "Right/Tooth"));
}

TEST_F(TemplateTest, RootTakesFileNameUnlessTheJsonNamesIt) {
    GameObject* gear = Templates::Instantiate("Parts/Gear");
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->name(), "Gear");
    EXPECT_EQ(gear->layer(), 3);
    EXPECT_EQ(gear->tag(), "Gear");
    EXPECT_EQ(ChildNamed(*gear, "Tooth").transform().localPosition(), Vec3(0, 1, 0));

    GameObject* big = Templates::Instantiate("Parts/BigGear");  // its root is Gear with overrides
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->name(), "BigGear");
    EXPECT_EQ(big->transform().localScale(), Vec3(2, 2, 1));
    // The root object is itself a nested template here, so "Tooth" must be found below BigGear,
    // the object that took Gear's place.
    EXPECT_EQ(big->GetComponent<TplMover>()->target.get(), &ChildNamed(*big, "Tooth"));
}

TEST_F(TemplateTest, NestedTemplatesTakeOverridesAndKeepTheirOwnReferences) {
    GameObject* m = Templates::Instantiate("Level/Machine");
    ASSERT_NE(m, nullptr);
    GameObject& left = ChildNamed(*m, "Left");
    GameObject& right = ChildNamed(*m, "Right");

    // Overrides: name, position, one field; the rest comes from the nested file.
    EXPECT_EQ(left.transform().localPosition(), Vec3(-1, 0, 0));
    EXPECT_EQ(left.layer(), 3);
    // The override belongs to one copy: Left's 7 must not show up in Right, which has 2.
    EXPECT_FLOAT_EQ(left.GetComponent<TplMover>()->speed, 7);
    EXPECT_FLOAT_EQ(right.GetComponent<TplMover>()->speed, 2);
    EXPECT_FALSE(right.activeSelf());

    // "Tooth" in the nested file means that copy's own Tooth.
    EXPECT_EQ(left.GetComponent<TplMover>()->target.get(), &ChildNamed(left, "Tooth"));
    EXPECT_EQ(right.GetComponent<TplMover>()->target.get(), &ChildNamed(right, "Tooth"));
    // A reference written in an override counts from the file it is written in.
    EXPECT_EQ(left.GetComponent<TplMover>()->peer.get(), right.GetComponent<TplMover>());

    // addComponents appends; the added probe starts disabled.
    auto probes = right.GetComponents<TplProbe>();
    // One probe exactly: the appended component is there and was not added twice. The check also
    // guards the index below.
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_FALSE(probes[0]->enabled());
}

TEST_F(TemplateTest, AwakeRunsOnceTheWholeHierarchyIsBuiltAndResolved) {
    GameObject* m = Templates::Instantiate("Level/Machine");
    ASSERT_NE(m, nullptr);
    auto* mover = m->GetComponent<TplMover>();
    EXPECT_FLOAT_EQ(mover->awakeSpeed, 1.5f);
    EXPECT_TRUE(mover->awakeHadTarget);
    // Tooth's probe reads Left's mover, so this proves that references were set on other objects
    // too before the first Awake, not just on the object being woken.
    EXPECT_TRUE(ChildNamed(*m, "Left/Tooth").GetComponent<TplProbe>()->parentTargetSet);
    // Only Left's probe is awake: everything under the inactive Right waits.
    EXPECT_EQ(g_probeAwakes, 1);
    // Still the starting value -1, so the mover's Awake has not run, although its speed field is
    // already 2.
    EXPECT_EQ(ChildNamed(*m, "Right").GetComponent<TplMover>()->awakeSpeed, -1);
}

TEST_F(TemplateTest, MakesCopiesUnderAParentFromOneCachedDescription) {
    GameObject& holder = GameObject::Create("Holder");
    holder.transform().SetLocalPosition({10, 0, 0});
    const TemplateDescription* d = Templates::Load("Parts/Gear");
    ASSERT_NE(d, nullptr);
    // The same pointer means the second Load did not build a new description.
    EXPECT_EQ(Templates::Load("Parts/Gear"), d);
    // Gear and its child Tooth make two.
    EXPECT_EQ(d->objectCount, 2u);

    GameObject* a = Templates::Instantiate("Parts/Gear", &holder.transform());
    GameObject* b = Templates::Instantiate("Parts/Gear", &holder.transform());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->parent(), &holder);
    // Both copies come from one description, so the references must be resolved per copy; a target
    // kept in the description would be shared by a and b.
    EXPECT_NE(a->GetComponent<TplMover>()->target.get(), b->GetComponent<TplMover>()->target.get());
    EXPECT_EQ(a->GetComponent<TplMover>()->target.get(), &ChildNamed(*a, "Tooth"));
    // Tooth's own x is 0 and the holder stands at 10, so a world x of 10 shows that the copy
    // really hangs under the holder.
    EXPECT_FLOAT_EQ(ChildNamed(*a, "Tooth").transform().position().x, 10);
}

TEST_F(TemplateTest, CacheHoldsUntilCleared) {
    fs::path dir = Scratch({{"T.prefab.json", R"({"components": [{"type": "TplMover", "speed": 1}]})"}});
    ASSERT_NE(Templates::Instantiate("T"), nullptr);
    // The temporary stream closes at the end of this statement, so the new text is on disk before
    // the next Instantiate. The file now says 9, but the cached description still gives 1 until
    // ClearCache.
    std::ofstream(dir / "T.prefab.json") << R"({"components": [{"type": "TplMover", "speed": 9}]})";
    EXPECT_FLOAT_EQ(Templates::Instantiate("T")->GetComponent<TplMover>()->speed, 1);
    Templates::ClearCache();
    EXPECT_FLOAT_EQ(Templates::Instantiate("T")->GetComponent<TplMover>()->speed, 9);
}

// Each case writes its files, instantiates one template and expects three things: a null result, a
// single log line with the given start, and an empty scene. A problem in a nested file is still
// one line, with the outer file's place in front of the inner message.
TEST_F(TemplateTest, BadContentGivesOneErrorLineNamingFileAndPlace) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        std::string instantiate;
        std::string error;  // the start of the one error line
    };
    // The number cases sit just past a limit. 1e39 fits a double but not a float, whose largest
    // value is about 3.4e38, while 1e400 does not even fit a double and fails in the parser.
    // 4294967297 is 2^32 + 1, so cutting it to 32 bits would give 1, which is a valid layer and
    // also the value of MoveMode::Fast; the range must be checked before narrowing.
    const std::vector<Case> cases = {
        {"malformed JSON",
         {{"Bad.prefab.json", "{\"name\": \"x\",\n"}},
         "Bad",
         "Bad.prefab.json: malformed JSON: parse error at line 2"},
        {"not an object",
         {{"Bad.prefab.json", "[1]"}},
         "Bad",
         "Bad.prefab.json: expected an object, got [1]"},
        {"unknown key",
         {{"Bad.prefab.json", R"({"nmae": "x"})"}},
         "Bad",
         "Bad.prefab.json: /nmae: unknown key \"nmae\""},
        {"unknown component type",
         {{"Bad.prefab.json", R"({"children": [{}, {}, {"components": [{"type": "Nope"}]}]})"}},
         "Bad",
         "Bad.prefab.json: /children/2/components/0/type: unknown component type \"Nope\""},
        {"unknown field",
         {{"Bad.prefab.json", R"({"components": [{"type": "TplMover", "sped": 1}]})"}},
         "Bad",
         "Bad.prefab.json: /components/0/sped: unknown field \"sped\" of TplMover (fields: speed, label, "
         "target,"},
        {"wrong kind",
         {{"Level/Level1.prefab.json",
           R"({"children": [{}, {}, {"components": [{"type": "TplMover", "speed": "x"}]}]})"}},
         "Level/Level1",
         "Level/Level1.prefab.json: /children/2/components/0/speed: expected a number, got \"x\""},
        {"wrong kind in a list",
         {{"Bad.prefab.json", R"({"components": [{"type": "TplMover", "path": ["", 3]}]})"}},
         "Bad",
         "Bad.prefab.json: /components/0/path: [1]: expected a reference path, got 3"},
        {"unknown enum name",
         {{"Bad.prefab.json", R"({"components": [{"type": "TplMover", "mode": "Warp"}]})"}},
         "Bad",
         "Bad.prefab.json: /components/0/mode: unknown value \"Warp\" (one of: Slow, Fast)"},
        {"layer out of range",
         {{"Bad.prefab.json", R"({"layer": 32})"}},
         "Bad",
         "Bad.prefab.json: /layer: expected a layer from 0 to 31, got 32"},
        {"bad position",
         {{"Bad.prefab.json", R"({"pos": [1]})"}},
         "Bad",
         "Bad.prefab.json: /pos: expected [x, y] or [x, y, z], got [1]"},
        {"reference to no object",
         {{"Bad.prefab.json", R"({"components": [{"type": "TplMover", "target": "Missing/One"}]})"}},
         "Bad",
         "Bad.prefab.json: /components/0/target: no object \"Missing/One\" in this template"},
        {"reference in a list to no object",
         {{"Bad.prefab.json", R"({"components": [{"type": "TplMover", "path": ["", "Gone"]}]})"}},
         "Bad",
         "Bad.prefab.json: /components/0/path/1: no object \"Gone\" in this template"},
        {"reference out of the template",
         {{"Bad.prefab.json", R"({"components": [{"type": "TplMover", "target": "../Other"}]})"}},
         "Bad",
         "Bad.prefab.json: /components/0/target: reference \"../Other\" leaves this template"},
        {"component reference to an object without it",
         {{"Bad.prefab.json",
           R"({"components": [{"type": "TplMover", "peer": "Kid"}], "children": [{"name": "Kid"}]})"}},
         "Bad",
         "Bad.prefab.json: /components/0/peer: \"Kid\" has no TplMover component"},
        {"missing nested template",
         {{"Bad.prefab.json", R"({"children": [{"template": "Gone"}]})"}},
         "Bad",
         "Bad.prefab.json: /children/0/template: cannot load \"Gone\": no resource \"Gone.prefab.json\""},
        {"nested template outside the root",
         {{"Bad.prefab.json", R"({"children": [{"template": "../Outside"}]})"}},
         "Bad",
         "Bad.prefab.json: /children/0/template: cannot load \"../Outside\": resource path "
         "\"../Outside.prefab.json\" contains \"..\""},
        {"template that includes itself",
         {{"Bad.prefab.json", R"({"children": [{"template": "Loop"}]})"},
          {"Loop.prefab.json", R"({"children": [{"template": "Bad"}]})"}},
         "Bad",
         "Bad.prefab.json: /children/0/template: cannot load \"Loop\": Loop.prefab.json: "
         "/children/0/template: "
         "cannot load \"Bad\": Bad.prefab.json: the template includes itself (Bad -> Loop -> Bad)"},
        {"override of a component the nested template lacks",
         {{"Bad.prefab.json",
           R"({"children": [{"template": "Plain", "components": [{"type": "TplMover"}]}]})"},
          {"Plain.prefab.json", "{}"}},
         "Bad",
         "Bad.prefab.json: /children/0/components/0/type: \"Plain\" has no TplMover component to override"},
        {"children under a nested template",
         {{"Bad.prefab.json", R"({"children": [{"template": "Plain", "children": []}]})"},
          {"Plain.prefab.json", "{}"}},
         "Bad",
         "Bad.prefab.json: /children/0/children: a nested template cannot add children"},
        {"number beyond double range",
         {{"Bad.prefab.json", R"({"rot": 1e400})"}},
         "Bad",
         "Bad.prefab.json: malformed JSON: number overflow parsing '1e400'"},
        {"rotation beyond float range",
         {{"Bad.prefab.json", R"({"rot": 1e39})"}},
         "Bad",
         "Bad.prefab.json: /rot: expected a number within float range, got 1e+39"},
        {"position beyond float range",
         {{"Bad.prefab.json", R"({"pos": [1e39, 0]})"}},
         "Bad",
         "Bad.prefab.json: /pos: expected numbers within float range"},
        {"float field beyond float range",
         {{"Bad.prefab.json", R"({"components": [{"type": "TplMover", "speed": -1e39}]})"}},
         "Bad",
         "Bad.prefab.json: /components/0/speed: expected a number within float range"},
        {"enum value that would wrap to a valid one",
         {{"Bad.prefab.json", R"({"components": [{"type": "TplMover", "mode": 4294967297}]})"}},
         "Bad",
         "Bad.prefab.json: /components/0/mode: expected a known enum value"},
        {"layer that would wrap to a valid one",
         {{"Bad.prefab.json", R"({"layer": 4294967297})"}},
         "Bad",
         "Bad.prefab.json: /layer: expected a layer from 0 to 31"},
        {"children nested far too deep",
         {{"Bad.prefab.json",
           [] {
               // Each turn opens an object and an array, so the text nests about 24000 levels
               // deep, far beyond the limit of 128. The text is well formed, so depth is the only
               // ground for refusing it.
               std::string s;
               for (int i = 0; i < 12000; ++i) s += R"({"children": [)";
               s += "{}";
               for (int i = 0; i < 12000; ++i) s += "]}";
               return s;
           }()}},
         "Bad",
         "Bad.prefab.json: malformed JSON: nested deeper than 128 levels"},
        {"templates nested through too many files",
         [] {
             // A chain of 41 files: N0 includes N1, and so on up to N40, which is empty. No file
             // is wrong by itself and there is no loop, so only the depth of the chain can make
             // the load fail.
             std::map<std::string, std::string> files;
             for (int i = 0; i < 40; ++i)
                 files[std::string("N").append(std::to_string(i)).append(".prefab.json")] =
                     std::string(R"({"children": [{"template": "N)")
                         .append(std::to_string(i + 1))
                         .append(R"("}]})");
             files["N40.prefab.json"] = "{}";
             return files;
         }(),
         "N0", "N0.prefab.json: /children/0/template: cannot load \"N1\""},
        {"missing template", {}, "Nope", "no resource \"Nope.prefab.json\""},
        {"path with ..", {}, "../Outside", "resource path \"../Outside.prefab.json\" contains \"..\""},
        {"absolute path", {}, "/etc/passwd", "resource path \"/etc/passwd.prefab.json\" is absolute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch(c.files);
        // Each case starts with an empty log, so the count below covers this Instantiate alone.
        log_.Clear();
        EXPECT_EQ(Templates::Instantiate(c.instantiate), nullptr);
        auto lines = Errors();
        // Stops the test here if the count is off, since lines[0] would not exist for an empty
        // log; the message prints what was logged instead.
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        // Compares only the start, because some messages go on with details the case leaves out,
        // such as the rest of the field list.
        EXPECT_EQ(lines[0].substr(0, c.error.size()), c.error);
        // A failed template must leave no partly built object behind in the scene.
        EXPECT_TRUE(engine().activeScene().roots().empty());
    }
}

TEST_F(TemplateTest, ReferencesToTypesTheRegistryDoesNotKnowAreCheckedOnTheBuiltObjects) {
    // The type of driver is not registered, so the JSON alone cannot show whether "Kid" fits the
    // field. That is why Bad still builds, unlike the "peer" case above, where the missing
    // TplMover is found early and the result is null.
    Scratch({{"T.prefab.json", R"({"components": [{"type": "TplMover", "driver": "", "anchor": "Kid"}],
                                   "children": [{"name": "Kid"}]})"},
             {"Bad.prefab.json", R"({"components": [{"type": "TplMover", "driver": "Kid"}],
                                     "children": [{"name": "Kid"}]})"}});
    GameObject* t = Templates::Instantiate("T");
    ASSERT_NE(t, nullptr);
    // The empty path is the root, and its TplMover counts as a TplDriver by inheritance.
    EXPECT_EQ(t->GetComponent<TplMover>()->driver.get(), t->GetComponent<TplMover>());
    EXPECT_EQ(t->GetComponent<TplMover>()->anchor.get(), &ChildNamed(*t, "Kid").transform());
    EXPECT_TRUE(Errors().empty());

    GameObject* bad = Templates::Instantiate("Bad");
    ASSERT_NE(bad, nullptr);  // built, with the reference left empty
    EXPECT_FALSE(bad->GetComponent<TplMover>()->driver);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{
                  "Bad.prefab.json: /components/0/driver: \"Kid\" has no component of the field's type"});
}

TEST_F(TemplateTest, SceneLoaderBuildsRootsWithReferencesAcrossThem) {
    // Must come before LoadScene, which relies on the installed loader to find and read the scene
    // file.
    InstallSceneLoader();
    ASSERT_TRUE(SceneManager::LoadScene("Start"));
    Scene& s = engine().activeScene();
    EXPECT_EQ(s.name(), "Start");
    ASSERT_EQ(s.roots().size(), 3u);
    GameObject& m1 = *s.roots()[1];
    EXPECT_EQ(m1.name(), "M1");
    auto* watcher = s.roots()[2]->GetComponent<TplMover>();
    ASSERT_NE(watcher, nullptr);
    // The watcher is the third root and its target lies inside the second, so paths in a scene
    // start from the scene's list of roots, not from the object that holds the reference.
    EXPECT_EQ(watcher->target.get(), &ChildNamed(m1, "Left/Tooth"));
    EXPECT_EQ(watcher->peer.get(), m1.GetComponent<TplMover>());
    // The nested template's own references still point into its copy.
    EXPECT_EQ(m1.GetComponent<TplMover>()->peer.get(), ChildNamed(m1, "Left").GetComponent<TplMover>());
    // Awake waits for references between roots as well, not only for those inside one template.
    EXPECT_TRUE(watcher->awakeHadTarget);
}

TEST_F(TemplateTest, SceneThatDoesNotLoadLeavesTheActiveSceneAndLogsOnce) {
    // Valid JSON of the wrong shape: an object where a scene needs a list, so the failure comes
    // from the scene check and not from the parser.
    Scratch({{"scenes/Broken.scene.json", R"({"name": "not a list"})"}});
    InstallSceneLoader();
    // Serves as the mark of the old scene: if a failed load had already replaced or cleared it,
    // the root count below would not be 1.
    GameObject::Create("Keep");
    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    EXPECT_FALSE(SceneManager::LoadScene("../Broken"));
    EXPECT_EQ(engine().activeScene().roots().size(), 1u);
    auto lines = Errors();
    // Two failed loads, one line each, in the order of the calls.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr("scenes/Broken.scene.json: a scene is a list of root objects"));
    EXPECT_THAT(lines[1], HasSubstr("contains \"..\""));
}

TEST_F(TemplateTest, ContentCheckOfTheRepoAssetsIsClean) {
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // messages themselves.
    EXPECT_EQ(ContentCheck::Run(SHARDFALL_SOURCE_ASSETS), std::vector<std::string>{});
    EXPECT_EQ(ContentCheck::Run(kGood, false), std::vector<std::string>{});
}

TEST_F(TemplateTest, ContentCheckReportsEveryBrokenFileAndRestoresTheRoot) {
    fs::path dir = Scratch({
        {"Fine.prefab.json", "{}"},
        {"A/Broken.prefab.json", "{"},
        {"B/Typo.prefab.json", R"({"components": [{"type": "Nope"}]})"},
        {"scenes/Bad.scene.json", R"([{"template": "Gone"}])"},
        {"Level/Stray.scene.json", "[]"},
        {"Ads/Broken.webm", "not a clip"},
    });
    // Scratch has moved the root to the broken folder, so it is set to something else first.
    // Otherwise the last check could not tell a restored root from one that Run left on the folder
    // it checked.
    Resources::SetRoot(kGood);
    auto errors = ContentCheck::Run(dir, false);
    // Six files and five errors: Fine.prefab.json is the good one, and one broken file does not
    // stop the check of the others. The indexes below also fix the order, with the clip after all
    // JSON files even though "Ads" sorts before "B".
    ASSERT_EQ(errors.size(), 5u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr("A/Broken.prefab.json: malformed JSON"));
    EXPECT_THAT(errors[1], HasSubstr("B/Typo.prefab.json: /components/0/type: unknown component type"));
    // An empty list is a valid scene, so the folder it lies in is the only thing wrong with it.
    EXPECT_THAT(errors[2], HasSubstr("Level/Stray.scene.json: scenes live in scenes/"));
    EXPECT_THAT(errors[3], HasSubstr("scenes/Bad.scene.json: /0/template: cannot load \"Gone\""));
    EXPECT_THAT(errors[4], HasSubstr("Ads/Broken.webm: the clip cannot be read"));
    EXPECT_EQ(Resources::Root(), kGood);
}
