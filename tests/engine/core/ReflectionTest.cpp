/*
 * Turns JSON text into typed field values, then copies, adds and looks up components through their
 * registered type information. The parsing tests call ParseFieldValue with a hand-built FieldType
 * and need no engine. The rest run on a fixture derived from EngineTest, where they create
 * GameObjects, fill them with small component classes and compare what arrives on another object.
 * Whether a class is registered, and which of its fields are, decides what a copy carries, so the
 * registrations belong to the expected results. WokenMore is also found by its registered name in
 * a later test.
 */
#include <gtest/gtest.h>

#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using nlohmann::json;

namespace {
struct Case {
    FieldKind kind;
    const char* text;
    bool ok;
};
}  // namespace

TEST(ParseFieldValue, AcceptsTheRightKindsAndRefusesTheRest) {
    // Int goes by value, not spelling: "3.0" is whole and passes, "3.5" does not. 5000000000 is
    // above 2147483647 and must be refused rather than wrapped, while -2147483648 is the lowest
    // 32-bit value and still fits. Vec3 takes two numbers, but Vec2 refuses one.
    const Case cases[] = {
        {FieldKind::Int, "3", true},
        {FieldKind::Int, "3.0", true},
        {FieldKind::Int, "3.5", false},
        {FieldKind::Int, "1e20", false},
        {FieldKind::Int, "5000000000", false},
        {FieldKind::Int, "-2147483648", true},
        {FieldKind::Int, "\"3\"", false},
        {FieldKind::Float, "2", true},
        {FieldKind::Float, "true", false},
        {FieldKind::Bool, "1", false},
        {FieldKind::Vec2, "[1, 2]", true},
        {FieldKind::Vec2, "{\"x\": 1, \"y\": 2}", true},
        {FieldKind::Vec2, "[1]", false},
        {FieldKind::Vec3, "[1, 2]", true},
        {FieldKind::Color, "\"#ff000080\"", true},
        {FieldKind::Color, "\"#ff00\"", false},
        {FieldKind::Color, "[1, 0, 0]", true},
        {FieldKind::ObjectRef, "null", true},
        {FieldKind::ObjectRef, "4", false},
    };
    for (const Case& c : cases) {
        FieldType t;
        t.kind = c.kind;
        // A fresh string for each case, so a message left by an earlier refusal cannot satisfy the
        // non-empty check below.
        std::string error;
        auto v = ParseFieldValue(t, json::parse(c.text), error);
        EXPECT_EQ(v.has_value(), c.ok) << FieldKindName(c.kind) << " " << c.text << " " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(ParseFieldValue, ListErrorsNameTheElement) {
    FieldType t;
    t.kind = FieldKind::List;
    auto element = std::make_shared<FieldType>();
    element->kind = FieldKind::Float;
    // A list type describes its items through this shared element type, so each item here is
    // parsed as a Float.
    t.element = element;
    std::string error;
    EXPECT_FALSE(ParseFieldValue(t, json::parse("[1, 2, \"x\"]"), error));
    // rfind with position 0 can match only at the start, which makes this a prefix check. Indices
    // count from zero: "x" is the third item, hence [2].
    EXPECT_EQ(error.rfind("[2]: ", 0), 0u) << error;
}

namespace {
class Tagged final : public Component {
  public:
    int value = 0;
    // Left out of the registration below, so a copy keeps the default 0 even when the source holds
    // 9.
    int notAField = 0;
};
SHARDFALL_COMPONENT(Tagged) {
    type.Field("value", &Tagged::value);
}
// Has no registration, so CopyComponents cannot copy it and hands its pointer back in the returned
// list.
class Unlisted final : public Component {};
class CopyComponentsTest : public EngineTest {};
}  // namespace

TEST_F(CopyComponentsTest, CopiesRegisteredFieldsAndSwitchesInOrderAndNamesWhatItCannot) {
    GameObject& from = GameObject::Create("from");
    auto& first = from.AddComponent<Tagged>();
    first.value = 3;
    first.notAField = 9;
    first.SetEnabled(false);
    const auto& unlisted = from.AddComponent<Unlisted>();
    from.AddComponent<Tagged>().value = 4;
    from.AddComponent<Tagged>().value = 5;

    GameObject& to = GameObject::Create("to");
    std::vector<int> seen;
    // The first callback picks components to leave out; the second runs for each copy made. The
    // Tagged holding 4 is left out by choice, so it appears neither in seen nor in notCopied,
    // which reports just the component that could not be copied.
    const auto notCopied = ComponentRegistry::CopyComponents(
        from, to,
        [](const Component& c) {
            // The filter may be handed a component of another type, so the cast is checked; a null
            // result means "do not skip".
            const auto* t = dynamic_cast<const Tagged*>(&c);
            return t && t->value == 4;
        },
        [&](const Component& source, Component& copy) {
            // The copy is already attached to its new owner when the callback runs.
            EXPECT_EQ(&copy.gameObject(), &to);
            // The unchecked cast holds because Tagged is the one type copied here. The source's
            // Transform must not reach this callback, as seen == {3, 5} confirms.
            seen.push_back(static_cast<const Tagged&>(source).value);
        });
    EXPECT_EQ(notCopied, (std::vector<const Component*>{&unlisted}));
    EXPECT_EQ(seen, (std::vector<int>{3, 5}));
    const auto copies = to.GetComponents<Tagged>();
    // Fatal on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->value, 3);
    EXPECT_EQ(copies[0]->notAField, 0) << "only registered fields travel";
    EXPECT_FALSE(copies[0]->enabled());
    EXPECT_EQ(copies[1]->value, 5);
    EXPECT_TRUE(copies[1]->enabled());
    EXPECT_EQ(to.components().size(), 3u) << "its own Transform and the two copies";
}

namespace {
class Woken : public Component {
  public:
    int base = 0;
    // Not registered, so a copy starts from 0 and the count shows its own Awake calls, not those
    // of its source.
    int awakes = 0;
    void Awake() override { ++awakes; }
};
SHARDFALL_COMPONENT(Woken) {
    type.Field("base", &Woken::base);
}
class WokenMore final : public Woken {
  public:
    int more = 0;
};
SHARDFALL_COMPONENT(WokenMore) {
    // Base<Woken>() is what brings "base" along when a WokenMore is copied; Field then adds the
    // derived class's own member.
    type.Base<Woken>().Field("more", &WokenMore::more);
}
}  // namespace

TEST_F(CopyComponentsTest, CopiesInheritedFieldsAndWakesCopiesAsAddedOnes) {
    GameObject& from = GameObject::Create("from");
    auto& source = from.AddComponent<WokenMore>();
    source.base = 7;
    source.more = 8;
    GameObject& to = GameObject::Create("to");
    EXPECT_TRUE(ComponentRegistry::CopyComponents(from, to).empty());
    auto* copy = to.GetComponent<WokenMore>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->base, 7) << "the registered base's fields travel too";
    EXPECT_EQ(copy->more, 8);
    EXPECT_EQ(copy->awakes, 1);
    EXPECT_EQ(copy->TypeName(), "WokenMore");
}

namespace {
class Plain final : public Component {};
class Other final : public Component {};
}  // namespace

TEST_F(CopyComponentsTest, AddingByTypeInfoMakesTheTypeOrSaysWhyNot) {
    GameObject& o = GameObject::Create("o");
    const TypeInfo* info = ComponentRegistry::Instance().Find("WokenMore");
    ASSERT_NE(info, nullptr);
    Component* made = o.AddComponent(*info);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(typeid(*made), typeid(WokenMore));
    EXPECT_EQ(static_cast<WokenMore*>(made)->awakes, 1);

    // A maker that makes another type than its entry names: the component is what was made.
    TypeInfo makesPlain = *info;
    // The copied entry keeps WokenMore's name and other data while its maker returns a Plain.
    // Lookups must follow the object really made, so As<WokenMore> and As<Woken> both give null.
    makesPlain.make = [] { return std::make_unique<Plain>(); };
    Component* plain = o.AddComponent(makesPlain);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(GameObject::As<Plain>(plain), plain);
    EXPECT_EQ(GameObject::As<WokenMore>(plain), nullptr);
    EXPECT_EQ(GameObject::As<Woken>(plain), nullptr);

    // With no maker set, AddComponent returns null, leaves the component list at its former size
    // and logs the entry's name.
    TypeInfo makesNothing;
    makesNothing.name = "MakesNothing";
    const std::size_t before = o.components().size();
    EXPECT_EQ(o.AddComponent(makesNothing), nullptr);
    EXPECT_EQ(o.components().size(), before);
    EXPECT_TRUE(log_.Contains("MakesNothing")) << "an error names the type";
}

// Base-type lookups keep their answer per component type: each type must get its own answer, the
// same on every later lookup, through GetComponent and through handles alike.
TEST_F(CopyComponentsTest, BaseTypeLookupsAnswerPerComponentType) {
    GameObject& o = GameObject::Create("o");
    auto& plain = o.AddComponent<Plain>();
    auto& woken = o.AddComponent<Woken>();
    auto& more = o.AddComponent<WokenMore>();
    o.AddComponent<Other>();
    auto& other = *o.GetComponent<Other>();
    // The second pass repeats every lookup once answers have been kept, so a kept answer that
    // differs from the first one shows up.
    for (int pass = 0; pass < 2; ++pass) {
        // A lookup by base type also returns derived components, in the order they were added.
        EXPECT_EQ(o.GetComponents<Woken>(), (std::vector<Woken*>{&woken, &more}));
        EXPECT_EQ(GameObject::As<Woken>(&plain), nullptr);
        EXPECT_EQ(Ref<Woken>(&more).get(), &more);
        EXPECT_EQ(Ref<Component>(&plain).get(), &plain);
        EXPECT_EQ(Ref<Object>(&o).get(), &o);
        // Exact types, registered or not, told apart from each other and from their bases.
        EXPECT_EQ(GameObject::As<Other>(&plain), nullptr);
        EXPECT_EQ(GameObject::As<Plain>(&plain), &plain);
        EXPECT_EQ(GameObject::As<WokenMore>(&woken), nullptr);
        EXPECT_EQ(Ref<Other>(&other).get(), &other);
        EXPECT_EQ(Ref<Transform>(&o.transform()).get(), &o.transform());
        // The registry finds a component's type by its slot as it does by its type_info.
        for (auto& c : o.components())
            EXPECT_EQ(ComponentRegistry::Instance().Find(*c),
                      ComponentRegistry::Instance().Find(std::type_index(typeid(*c))));
    }
    // Taken while the target is alive, and read again after Destroy and a full frame.
    Ref<Woken> gone(&woken);
    Destroy(&o);
    engine().Frame();
    EXPECT_EQ(gone.get(), nullptr) << "a handle still reads empty once its target is freed";
}
