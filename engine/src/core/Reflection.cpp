/*
 * Describes component types by name, slot and field list, so that components can be built, copied
 * and dumped without the caller knowing their C++ types. The registry owns the TypeInfo objects by
 * name and also indexes them by type slot, which turns a lookup from a live component into an
 * array access. ParseFieldValue checks JSON against a field type and yields a FieldValue;
 * FieldValueToJson goes the other way and serves Dump. Types have to be registered before they are
 * used here: an unknown one gives null, a component left uncopied, or a "?" in the dump.
 */
#include "engine/core/Reflection.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/resources/JsonText.hpp"

namespace engine {

using nlohmann::json;

const char* FieldKindName(FieldKind k) {
    switch (k) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "vector2";
        case FieldKind::Vec3:
            return "vector3";
        case FieldKind::Color:
            return "colour";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::ComponentRef:
            return "component reference";
        case FieldKind::List:
            return "list";
    }
    // Reached only when the value is none of the listed kinds.
    return "?";
}

// Searches the type itself and then its bases, so a derived field hides a base field of the same
// name. Gives null when no type in the chain has it.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    ForEachField([&](const FieldInfo& f) { out.push_back(&f); });
    return out;
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry r;
    return r;
}

// The TypeInfo sits on the heap, so the returned reference and the pointer in the slot table stay
// good when the containers grow.
TypeInfo& ComponentRegistry::Add(std::string name, std::type_index type,
                                 std::function<std::unique_ptr<Component>()> make) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    info->make = std::move(make);
    TypeInfo& ref = *info;
    ref.slot = detail::TypeSlotOf(type);
    SlotEntry(bySlot_, ref.slot) = &ref;
    byName_[name] = std::move(info);
    return ref;
}

// The base must already be registered. Otherwise Find gives null and field searches on the derived
// type end at its own fields.
void ComponentRegistry::SetBase(TypeInfo& derived, std::type_index base) {
    derived.base = Find(base);
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* ComponentRegistry::Find(std::type_index type) const {
    return BySlot(detail::TypeSlotOf(type));
}

const TypeInfo* ComponentRegistry::Find(const Component& c) const {
    return BySlot(c.typeSlot());
}

// The bounds check matters because TypeSlotOf also numbers types that were never registered, so a
// slot can lie past the end of the table.
const TypeInfo* ComponentRegistry::BySlot(std::uint32_t slot) const {
    return slot < bySlot_.size() ? bySlot_[slot] : nullptr;
}

std::unique_ptr<Component> ComponentRegistry::Make(std::string_view name) const {
    const TypeInfo* t = Find(name);
    return t ? t->make() : nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : byName_) out.push_back(n);
    return out;
}

// Works only between components of the same dynamic type. On a mismatch or an unregistered type,
// the target keeps its values.
void ComponentRegistry::CopyFields(const Component& from, Component& to) {
    const TypeInfo* t = Instance().Find(from);
    if (!t || typeid(from) != typeid(to)) return;
    t->ForEachField([&](const FieldInfo& f) { f.copy(from, to); });
}

// Returns the components that could not be made on the target, because their type is unregistered
// or its maker gave nothing. Those passed over on purpose, the Transform and whatever leaveOut
// accepts, are not in the result.
std::vector<const Component*> ComponentRegistry::CopyComponents(
    const GameObject& from, GameObject& to, const std::function<bool(const Component&)>& leaveOut,
    const std::function<void(const Component& from, Component& copy)>& onCopy) {
    std::vector<const Component*> notCopied;
    for (const auto& c : from.components()) {
        if (c.get() == &from.transform() || (leaveOut && leaveOut(*c))) continue;
        const TypeInfo* info = Instance().Find(*c);
        Component* copy = info ? to.AddComponent(*info) : nullptr;
        if (!copy) {
            notCopied.push_back(c.get());
            continue;
        }
        // Made from the same TypeInfo, so the types match and the fields are the ones to copy.
        info->ForEachField([&](const FieldInfo& f) { f.copy(*c, *copy); });
        // Fields are copied before the enabled state is set and before onCopy runs, so both act on
        // a filled component.
        copy->SetEnabled(c->enabled());
        if (onCopy) onCopy(*c, *copy);
    }
    return notCopied;
}

json ComponentRegistry::Dump(const GameObject& o) {
    json j;
    j["name"] = o.name();
    j["active"] = o.activeSelf();
    j["layer"] = o.layer();
    Vec3 p = o.transform().localPosition();
    Vec3 s = o.transform().localScale();
    j["pos"] = {p.x, p.y, p.z};
    j["rot"] = o.transform().localRotation();
    j["scale"] = {s.x, s.y, s.z};
    json comps = json::array();
    for (auto& c : o.components()) {
        // The Transform is already written above as pos, rot and scale.
        if (c.get() == &o.transform()) continue;
        const TypeInfo* t = Instance().Find(*c);
        json jc;
        jc["type"] = t ? t->name : std::string("?");
        if (t)
            for (const FieldInfo* f : t->AllFields()) jc[f->name] = FieldValueToJson(f->get(*c));
        comps.push_back(std::move(jc));
    }
    j["components"] = std::move(comps);
    json children = json::array();
    for (auto& ch : o.children()) children.push_back(Dump(*ch));
    j["children"] = std::move(children);
    return j;
}

namespace {
// Reads n numbers from an array of exactly that length, or from an object by the keys x, y, z, w.
// With n = 3 a missing z counts as 0, so {"x": 1, "y": 2} gives 1, 2, 0. On failure out may be
// partly written.
bool Numbers(const json& j, std::size_t n, float* out) {
    if (j.is_array()) {
        if (j.size() != n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!JsonToFloat(j[i], out[i])) return false;
        }
        return true;
    }
    if (j.is_object()) {
        static const char* keys[] = {"x", "y", "z", "w"};
        for (std::size_t i = 0; i < n; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) {
                if (i == 2 && n == 3) {
                    out[i] = 0;
                    continue;
                }
                return false;
            }
            if (!JsonToFloat(*it, out[i])) return false;
        }
        // Refuses an object with more keys than numbers wanted: x, y, z and w together fail for n
        // = 3.
        return j.size() <= n;
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Gives the value, or nullopt with the reason in error; on success error is left untouched. Values
// are not converted from text: the string "1" is refused for an Int.
std::optional<FieldValue> ParseFieldValue(const FieldType& type, const json& j, std::string& error) {
    // Returns nullopt itself, so a case can set the message and leave in one statement.
    auto expected = [&](const char* what) {
        error = std::string("expected ") + what + ", got " + j.dump();
        return std::nullopt;
    };
    switch (type.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return expected("a boolean");
            return FieldValue{j.get<bool>()};
        case FieldKind::Int: {
            // Whole numbers only, and only those an int holds (1e20 must not wrap).
            int v = 0;
            if (!j.is_number()) return expected("an integer");
            if (!JsonToInt(j, v)) return expected("an integer from -2147483648 to 2147483647");
            return FieldValue{v};
        }
        case FieldKind::Float: {
            float f = 0;
            if (!j.is_number()) return expected("a number");
            if (!JsonToFloat(j, f)) return expected("a number within float range");
            return FieldValue{f};
        }
        case FieldKind::String:
            if (!j.is_string()) return expected("a string");
            return FieldValue{j.get<std::string>()};
        case FieldKind::Vec2: {
            float v[2];
            if (!Numbers(j, 2, v)) return expected("a vector [x, y]");
            return FieldValue{Vec2{v[0], v[1]}};
        }
        case FieldKind::Vec3: {
            float v[3] = {0, 0, 0};
            // A two-number array leaves z at its initial 0, so [4, 5] becomes (4, 5, 0).
            // Three-number arrays and objects go through the second call.
            if (!(j.is_array() && j.size() == 2 && Numbers(j, 2, v)) && !Numbers(j, 3, v))
                return expected("a vector [x, y, z]");
            return FieldValue{Vec3{v[0], v[1], v[2]}};
        }
        case FieldKind::Color: {
            if (j.is_string()) {
                std::string s = j.get<std::string>();
                if (!s.empty() && s[0] == '#') s.erase(0, 1);
                if (s.size() != 6 && s.size() != 8) return expected("a colour \"#RRGGBB[AA]\"");
                float c[4] = {1, 1, 1, 1};
                // Each pair of digits is one channel, scaled from 0..255 to 0..1: "#FF8000" gives
                // 1, 128/255 (about 0.5) and 0. With six digits the loop runs three times and
                // alpha keeps its 1.
                for (std::size_t i = 0; i < s.size() / 2; ++i) {
                    int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
                    if (hi < 0 || lo < 0) return expected("a colour \"#RRGGBB[AA]\"");
                    c[i] = (hi * 16 + lo) / 255.0f;
                }
                return FieldValue{Color{c[0], c[1], c[2], c[3]}};
            }
            float c[4] = {1, 1, 1, 1};
            // Three numbers mean an opaque colour: [0, 0.5, 1] gets alpha 1.
            if (j.is_array() && j.size() == 3 && Numbers(j, 3, c))
                return FieldValue{Color{c[0], c[1], c[2], 1}};
            if (j.is_array() && Numbers(j, 4, c)) return FieldValue{Color{c[0], c[1], c[2], c[3]}};
            if (j.is_object()) {
                float c4[4] = {1, 1, 1, 1};
                const char* names[] = {"r", "g", "b", "a"};
                // Channels left out keep 1, so {"r": 0} becomes (0, 1, 1, 1). A channel that is
                // present but doesn't convert to a float is an error.
                for (int i = 0; i < 4; ++i)
                    if (auto it = j.find(names[i]); it != j.end() && !JsonToFloat(*it, c4[i]))
                        return expected("a colour [r, g, b, a]");
                return FieldValue{Color{c4[0], c4[1], c4[2], c4[3]}};
            }
            return expected("a colour [r, g, b, a]");
        }
        case FieldKind::Enum: {
            // A whole number is taken as an index into enumNames: with three names, 0 to 2 pass
            // and 3 is refused.
            if (j.is_number_integer()) {
                int v = -1;
                if (!JsonToInt(j, v) || v < 0 || v >= static_cast<int>(type.enumNames.size()))
                    return expected("a known enum value");
                return FieldValue{v};
            }
            if (j.is_string()) {
                // Names must match exactly, including case. The position is what gets stored, so
                // the second name gives 1.
                for (std::size_t i = 0; i < type.enumNames.size(); ++i)
                    if (type.enumNames[i] == j.get<std::string>()) return FieldValue{static_cast<int>(i)};
                std::string names;
                for (auto& n : type.enumNames) names += (names.empty() ? "" : ", ") + n;
                error = "unknown value " + j.dump() + " (one of: " + names + ")";
                return std::nullopt;
            }
            return expected("an enum name");
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            // Null is a valid reference to nothing. It yields the empty FieldValue, which
            // FieldValueToJson writes as null again.
            if (j.is_null()) return FieldValue{};
            if (!j.is_string()) return expected("a reference path");
            // Only the path is kept. Whether anything exists at that path is not checked here.
            return FieldValue{ObjectPath{j.get<std::string>()}};
        case FieldKind::List: {
            if (!j.is_array()) return expected("a list");
            FieldList out;
            out.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                std::string inner;
                // One bad element rejects the whole list. Its index goes in front of the inner
                // message, and nested lists stack them, as in "[1]: [0]: expected a number". A
                // list type must have its element type set.
                auto e = ParseFieldValue(*type.element, j[i], inner);
                if (!e) {
                    error = "[" + std::to_string(i) + "]: " + inner;
                    return std::nullopt;
                }
                out.push_back(std::move(*e));
            }
            return FieldValue{std::move(out)};
        }
    }
    error = "unsupported field kind";
    return std::nullopt;
}

// Picks the JSON form from the type held. Vectors and colours become plain number arrays, which
// ParseFieldValue accepts. An enum value as parsed above is an int, so it is written as its index,
// not its name.
json FieldValueToJson(const FieldValue& v) {
    return std::visit(
        [](const auto& x) -> json {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<X, Vec2>)
                return {x.x, x.y};
            else if constexpr (std::is_same_v<X, Vec3>)
                return {x.x, x.y, x.z};
            else if constexpr (std::is_same_v<X, Color>)
                return {x.r, x.g, x.b, x.a};
            else if constexpr (std::is_same_v<X, ObjectPath>)
                return x.path;
            else if constexpr (std::is_same_v<X, FieldList>) {
                json a = json::array();
                for (auto& e : x) a.push_back(FieldValueToJson(e));
                return a;
            } else
                return x;
        },
        v.v);
}

}  // namespace engine
