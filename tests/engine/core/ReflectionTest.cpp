#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.hpp"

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
    t.element = element;
    std::string error;
    EXPECT_FALSE(ParseFieldValue(t, json::parse("[1, 2, \"x\"]"), error));
    EXPECT_EQ(error.rfind("[2]: ", 0), 0u) << error;
}
