/*
 * Turns the JSON text of a template or scene into a TemplateDescription, or into one error naming
 * the file and the place in it. Parser first builds the object tree, pulling in nested templates
 * through the caller's loader, then numbers the finished tree in pre-order and rewrites each
 * reference from a written path to an index such as "#3". Nested templates arrive with their
 * references already numbered, so those are only shifted by the position where the template lands.
 * Errors travel as a thrown ContentError, which ParseTemplate catches and turns into text.
 */
#include "resources/TemplateParser.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <map>
#include <set>
#include <typeinfo>

#include "engine/core/Transform.hpp"
#include "engine/resources/JsonText.hpp"

namespace engine::detail {

using nlohmann::json;

namespace {

// A content error found while parsing: where in the file, and what.
struct ContentError {
    // A JSON pointer such as "/children/0/pos". Empty for the document root, or when the message
    // already carries its place.
    std::string pointer;
    std::string message;
};

// Appends a key by the JSON pointer rules, where "~" becomes "~0" and "/" becomes "~1", so a key
// "a/b" under "/components/0" gives "/components/0/a~1b" and cannot be mistaken for two levels.
std::string Child(const std::string& pointer, std::string_view key) {
    std::string out = pointer + "/";
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string Child(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

[[noreturn]] void Fail(std::string pointer, std::string message) {
    throw ContentError{std::move(pointer), std::move(message)};
}

// Keeps a quoted value to 60 bytes at most, 57 of text and three dots, so that a large array or
// object does not flood the error.
std::string Shown(const json& j) {
    std::string s = j.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// Looks through lists of any depth, since a list of references needs resolving and shifting just
// as a single one does.
bool HoldsReference(const FieldType& t) {
    if (t.kind == FieldKind::ObjectRef || t.kind == FieldKind::ComponentRef) return true;
    return t.kind == FieldKind::List && t.element && HoldsReference(*t.element);
}

std::string LastSegment(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The resolved form of a reference: 5 becomes "#5". ParseRefIndex reads it back.
std::string RefIndex(std::size_t index) {
    std::string s = std::to_string(index);
    s.insert(s.begin(), '#');
    return s;
}

// Expects the "#n" form and skips its first character without checking it, so the string must not
// be empty. Text with no digits there gives 0.
std::size_t ParseRefIndex(const std::string& s) {
    std::size_t v = 0;
    std::from_chars(s.data() + 1, s.data() + s.size(), v);
    return v;
}

// Only for values that are already resolved: a path still written as names has no number to shift.
// Null references hold no ObjectPath and stay as they are.
void ShiftValue(FieldValue& v, std::size_t offset) {
    if (auto* p = std::get_if<ObjectPath>(&v.v)) {
        if (!p->path.empty()) p->path = RefIndex(ParseRefIndex(p->path) + offset);
    } else if (auto* list = std::get_if<FieldList>(&v.v)) {
        for (auto& e : *list) ShiftValue(e, offset);
    }
}

// A nested template's references count from its own root; once it sits inside another
// hierarchy they count from that hierarchy's root.
void ShiftReferences(ObjectDescription& o, std::size_t offset) {
    for (auto& c : o.components)
        for (auto& f : c.fields)
            if (f.holdsReference) ShiftValue(f.value, offset);
    for (auto& ch : o.children) ShiftReferences(ch, offset);
}

// Counts the object itself and everything below it, so a leaf gives 1.
std::size_t CountObjects(const ObjectDescription& o) {
    std::size_t n = 1;
    for (auto& ch : o.children) n += CountObjects(ch);
    return n;
}

// Walks from the type through its bases, so a derived component satisfies a reference to its base
// type. Names are compared in the form typeid gives, not the registered one.
bool TypeChainHas(const TypeInfo* t, std::string_view typeName) {
    for (; t; t = t->base)
        if (typeName == t->type.name()) return true;
    return false;
}

bool IsRegisteredType(std::string_view typeName) {
    auto& registry = ComponentRegistry::Instance();
    for (auto& n : registry.Names())
        if (const TypeInfo* t = registry.Find(n); t && typeName == t->type.name()) return true;
    return false;
}

// Leads from a typeid name, whose form depends on the compiler, back to the TypeInfo whose
// registered name can be shown in an error. Null when no registered type matches.
const TypeInfo* RegisteredTypeByTypeName(std::string_view typeName) {
    auto& registry = ComponentRegistry::Instance();
    for (auto& n : registry.Names())
        if (const TypeInfo* t = registry.Find(n); t && typeName == t->type.name()) return t;
    return nullptr;
}

// Parses one file and is then spent, since `next_` and `index_` are not reset. While parsing,
// `next_` foretells the pre-order index that Index later assigns to the same object; the two must
// agree, or the shifted references of nested templates would point at the wrong objects.
class Parser {
  public:
    Parser(std::string file, bool isScene, const NestedLoader& loadNested)
        : file_(std::move(file)), isScene_(isScene), loadNested_(loadNested) {}

    // Works in three steps whose order matters: build the whole tree, number it, then resolve
    // references. A reference may name an object that comes later in the file, so none can be
    // resolved while parsing.
    void ParseRoot(const json& j, const std::string& defaultName, ObjectDescription& out) {
        if (isScene_) {
            if (!j.is_array()) Fail("", "a scene is a list of root objects, got " + Shown(j));
            out.name = defaultName;
            next_ = 1;  // the holder itself is index 0 and is never built
            for (std::size_t i = 0; i < j.size(); ++i)
                out.children.push_back(ParseObject(j[i], Child("", i), "GameObject"));
        } else {
            out = ParseObject(j, "", defaultName);
            // A file whose root is another template is still named after its own file.
            if (j.contains("template") && !j.contains("name")) out.name = defaultName;
        }
        // Index keys objects by address, so it has to wait until the tree sits in `out` and no
        // child list will grow or move again.
        Index(out);
        ResolveReferences(out, out);
    }

  private:
    ObjectDescription ParseObject(const json& j, const std::string& ptr, const std::string& defaultName) {
        if (!j.is_object()) Fail(ptr, "expected an object, got " + Shown(j));
        if (j.contains("template")) return ParseNested(j, ptr);
        static const std::set<std::string, std::less<>> keys = {
            "name", "active", "layer", "tag", "pos", "rot", "scale", "components", "children"};
        // Unknown keys are errors, so a misspelt "postion" is reported instead of leaving the
        // default in place unnoticed.
        for (auto& [k, v] : j.items())
            if (!keys.count(k)) Fail(Child(ptr, k), "unknown key \"" + k + "\"");
        ObjectDescription o;
        o.name = defaultName;
        // The object takes its number before its children are parsed, which makes the numbering
        // pre-order. Nested templates do not get here; ParseNested advances the counter for them.
        ++next_;
        ParseCommon(j, ptr, o);
        if (auto it = j.find("components"); it != j.end()) {
            std::string p = Child(ptr, "components");
            if (!it->is_array()) Fail(p, "expected a list of components, got " + Shown(*it));
            for (std::size_t i = 0; i < it->size(); ++i)
                o.components.push_back(ParseComponent((*it)[i], Child(p, i)));
        }
        if (auto it = j.find("children"); it != j.end()) {
            std::string p = Child(ptr, "children");
            if (!it->is_array()) Fail(p, "expected a list of objects, got " + Shown(*it));
            for (std::size_t i = 0; i < it->size(); ++i)
                o.children.push_back(ParseObject((*it)[i], Child(p, i), "GameObject"));
        }
        return o;
    }

    // Starts from a copy of the nested template's root and lays this file's settings over it:
    // common keys, then overrides of existing components, then added ones. The caller has already
    // checked that "template" is present.
    ObjectDescription ParseNested(const json& j, const std::string& ptr) {
        static const std::set<std::string, std::less<>> keys = {
            "template", "name", "active", "layer",      "tag",
            "pos",      "rot",  "scale",  "components", "addComponents"};
        for (auto& [k, v] : j.items()) {
            if (k == "children")
                Fail(Child(ptr, k), "a nested template cannot add children; add them in its own file");
            if (!keys.count(k)) Fail(Child(ptr, k), "unknown key \"" + k + "\"");
        }
        const json& t = j["template"];
        std::string tp = Child(ptr, "template");
        if (!t.is_string()) Fail(tp, "expected a template path, got " + Shown(t));
        std::string error;
        auto nested = loadNested_(t.get<std::string>(), error);
        if (!nested) Fail(tp, "cannot load \"" + t.get<std::string>() + "\": " + error);

        // A copy, so shifting and overriding leave the loaded description unchanged for its other
        // users.
        ObjectDescription o = nested->root;
        // Must come before the overrides and added components are parsed, because their references
        // are still written paths. With `next_` at 4, the template's own "#0" becomes "#4" and its
        // "#2" becomes "#6".
        ShiftReferences(o, next_);
        // Skips the numbers of all objects in the nested template, its root included, so the next
        // sibling is numbered after them.
        next_ += nested->objectCount;
        ParseCommon(j, ptr, o);
        if (auto it = j.find("components"); it != j.end()) {
            std::string p = Child(ptr, "components");
            if (!it->is_array()) Fail(p, "expected a list of component overrides, got " + Shown(*it));
            for (std::size_t i = 0; i < it->size(); ++i)
                ApplyOverride((*it)[i], Child(p, i), t.get<std::string>(), o);
        }
        if (auto it = j.find("addComponents"); it != j.end()) {
            std::string p = Child(ptr, "addComponents");
            if (!it->is_array()) Fail(p, "expected a list of components, got " + Shown(*it));
            // Added after the overrides have run, so an override can only reach components that
            // came with the nested template.
            for (std::size_t i = 0; i < it->size(); ++i)
                o.components.push_back(ParseComponent((*it)[i], Child(p, i)));
        }
        return o;
    }

    // A missing key leaves the value already in `o`, which is a default for a plain object and the
    // template's own value for a nested one.
    void ParseCommon(const json& j, const std::string& ptr, ObjectDescription& o) {
        if (auto it = j.find("name"); it != j.end()) o.name = String(*it, Child(ptr, "name"));
        if (auto it = j.find("tag"); it != j.end()) o.tag = String(*it, Child(ptr, "tag"));
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) Fail(Child(ptr, "active"), "expected a boolean, got " + Shown(*it));
            o.active = it->get<bool>();
        }
        if (auto it = j.find("layer"); it != j.end()) {
            int layer = -1;
            // The integer test is needed because JsonToInt alone would also accept 3.0. The range
            // is checked after conversion, so a number too big for int fails here too.
            if (!it->is_number_integer() || !JsonToInt(*it, layer) || layer < 0 || layer > 31)
                Fail(Child(ptr, "layer"), "expected a layer from 0 to 31, got " + Shown(*it));
            o.layer = layer;
        }
        if (auto it = j.find("rot"); it != j.end()) {
            if (!JsonToFloat(*it, o.rot))
                Fail(Child(ptr, "rot"), "expected a number within float range, got " + Shown(*it));
        }
        // [x, y] keeps the z already there: 0 for position, 1 for scale, or the nested template's.
        if (auto it = j.find("pos"); it != j.end()) o.pos = Vector(*it, Child(ptr, "pos"), o.pos);
        if (auto it = j.find("scale"); it != j.end()) o.scale = Vector(*it, Child(ptr, "scale"), o.scale);
    }

    static std::string String(const json& j, const std::string& ptr) {
        if (!j.is_string()) Fail(ptr, "expected a string, got " + Shown(j));
        return j.get<std::string>();
    }

    // With a current z of 2, [4, 5] gives {4, 5, 2}, while [4, 5, 6] replaces all three. Types are
    // checked in a first pass and ranges in a second, so each kind of mistake has its own message.
    static Vec3 Vector(const json& j, const std::string& ptr, Vec3 current) {
        float v[3] = {0, 0, current.z};
        bool ok = j.is_array() && (j.size() == 2 || j.size() == 3);
        for (std::size_t i = 0; ok && i < j.size(); ++i) ok = j[i].is_number();
        if (!ok) Fail(ptr, "expected [x, y] or [x, y, z], got " + Shown(j));
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!JsonToFloat(j[i], v[i])) Fail(ptr, "expected numbers within float range, got " + Shown(j));
        return {v[0], v[1], v[2]};
    }

    // Shared by new components and overrides, so both need a "type" the registry knows. Does not
    // return on failure.
    static const TypeInfo& ComponentType(const json& j, const std::string& ptr) {
        if (!j.is_object()) Fail(ptr, "expected a component {\"type\": ...}, got " + Shown(j));
        auto it = j.find("type");
        if (it == j.end()) Fail(ptr, "a component needs a \"type\"");
        if (!it->is_string()) Fail(Child(ptr, "type"), "expected a component type name, got " + Shown(*it));
        const TypeInfo* t = ComponentRegistry::Instance().Find(it->get<std::string>());
        if (!t) Fail(Child(ptr, "type"), "unknown component type \"" + it->get<std::string>() + "\"");
        return *t;
    }

    ComponentDescription ParseComponent(const json& j, const std::string& ptr) {
        ComponentDescription c;
        c.type = &ComponentType(j, ptr);
        ParseFields(j, ptr, c);
        return c;
    }

    // Matches the exact type, not a base or derived one. When the template has two components of
    // the same type, the second cannot be overridden from here.
    void ApplyOverride(const json& j, const std::string& ptr, const std::string& nestedPath,
                       ObjectDescription& o) {
        const TypeInfo& type = ComponentType(j, ptr);
        ComponentDescription* target = nullptr;
        for (auto& c : o.components)
            if (c.type == &type) {
                target = &c;  // the first of its type
                break;
            }
        if (!target)
            Fail(Child(ptr, "type"), "\"" + nestedPath + "\" has no " + type.name +
                                         " component to override (extra components go in \"addComponents\")");
        ParseFields(j, ptr, *target);
    }

    // Adds settings to whatever `c` already holds. For a new component that is nothing; for an
    // override it is the nested template's settings, and fields not mentioned keep their values.
    void ParseFields(const json& j, const std::string& ptr, ComponentDescription& c) {
        for (auto& [key, value] : j.items()) {
            if (key == "type") continue;
            std::string p = Child(ptr, key);
            const FieldInfo* field = c.type->FindField(key);
            // A field the component itself declares as "enabled" takes precedence; only without
            // one does the key switch the component on or off.
            if (!field && key == "enabled") {
                if (!value.is_boolean()) Fail(p, "expected a boolean, got " + Shown(value));
                c.enabled = value.get<bool>();
                continue;
            }
            if (!field) {
                std::string known;
                // Lists the known fields in the message, so a misspelt name can be corrected
                // without opening the component's source.
                for (const FieldInfo* f : c.type->AllFields()) known += (known.empty() ? "" : ", ") + f->name;
                Fail(p, "unknown field \"" + key + "\" of " + c.type->name +
                            (known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
            }
            std::string error;
            auto parsed = ParseFieldValue(field->type, value, error);
            if (!parsed) Fail(p, error);
            FieldSetting s;
            s.field = field;
            s.value = std::move(*parsed);
            s.holdsReference = HoldsReference(field->type);
            // Values without references are finished already. The others wait for
            // ResolveReferences, once the whole tree exists.
            s.resolved = !s.holdsReference;
            // Stored with the file name in front, since the setting may later be copied into
            // another file's tree. The error code below cuts that prefix off by length, so the
            // "file: " form must stay in step with it.
            s.place = file_ + ": " + p;
            bool replaced = false;
            for (auto& existing : c.fields)
                if (existing.field == field) {
                    // Replaces the whole setting, the `resolved` flag included, so an overridden
                    // reference is looked up again from this file's root rather than the nested
                    // template's.
                    existing = s;
                    replaced = true;
                }
            if (!replaced) c.fields.push_back(std::move(s));
        }
    }

    void Index(const ObjectDescription& o) {
        // The map's size before insertion is the number of objects visited so far, so the root
        // gets 0, its first child 1, and that child's own children come before its siblings.
        const std::size_t i = index_.size();
        index_[&o] = i;
        for (auto& ch : o.children) Index(ch);
    }

    void ResolveReferences(const ObjectDescription& root, ObjectDescription& o) {
        for (auto& c : o.components)
            for (auto& f : c.fields)
                if (!f.resolved) {
                    ResolveValue(root, f.field->type, f.value, f.place);
                    f.resolved = true;
                }
        for (auto& ch : o.children) ResolveReferences(root, ch);
    }

    // Replaces a written path by its index, going into lists element by element and adding the
    // element's position to the place used in errors. `root` stays the top of the whole tree, so
    // paths are not relative to the object that holds them.
    void ResolveValue(const ObjectDescription& root, const FieldType& type, FieldValue& v,
                      const std::string& place) {
        if (auto* list = std::get_if<FieldList>(&v.v)) {
            for (std::size_t i = 0; i < list->size(); ++i)
                ResolveValue(root, *type.element, (*list)[i], place + "/" + std::to_string(i));
            return;
        }
        auto* ref = std::get_if<ObjectPath>(&v.v);
        if (!ref) return;  // null: an empty reference
        const ObjectDescription* target = Find(root, ref->path, place);
        if (type.kind == FieldKind::ComponentRef && !HasComponent(*target, type.componentType)) {
            const TypeInfo* wanted = RegisteredTypeByTypeName(type.componentType);
            // The pointer is left empty because the place is part of the message. Only settings
            // written in this file reach this point, so the prefix being cut is this file's name.
            throw ContentError{"", place.substr(file_.size() + 2) + ": \"" + ref->path + "\" has no " +
                                       (wanted ? wanted->name : std::string("matching")) + " component"};
        }
        ref->path = RefIndex(index_.at(target));
    }

    // Follows child names down from the root. Empty parts and "." are skipped, so "body//gun" and
    // "body/./gun" both reach "gun" under "body". Never returns null, since each failure throws.
    const ObjectDescription* Find(const ObjectDescription& root, const std::string& path,
                                  const std::string& place) {
        const ObjectDescription* cur = &root;
        std::string_view rest = path;
        const char* where = isScene_ ? "this scene" : "this template";
        auto fail = [&](std::string message) {
            throw ContentError{"", place.substr(file_.size() + 2) + ": " + message};
        };
        while (!rest.empty()) {
            std::size_t slash = rest.find('/');
            std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            if (part == "..") fail("reference \"" + path + "\" leaves " + where);
            const ObjectDescription* next = nullptr;
            for (auto& ch : cur->children)
                if (ch.name == part) {
                    next = &ch;
                    break;
                }
            if (!next) fail("no object \"" + path + "\" in " + where);
            cur = next;
        }
        // An empty path or "." ends on the root. In a template that is a real object with index 0,
        // but in a scene it is the holder, which no reference can point to.
        if (isScene_ && cur == &root) fail("a scene reference must name an object, got \"" + path + "\"");
        return cur;
    }

    // Checked here when the wanted type is known to the registry; otherwise when building.
    static bool HasComponent(const ObjectDescription& o, const std::string& typeName) {
        // Transform is let through without a search of the component list.
        if (typeName == typeid(Transform).name() || !IsRegisteredType(typeName)) return true;
        for (auto& c : o.components)
            if (TypeChainHas(c.type, typeName)) return true;
        return false;
    }

    // `loadNested_` is a reference, so the caller's loader must outlive the parser.
    std::string file_;
    bool isScene_;
    const NestedLoader& loadNested_;
    std::size_t next_ = 0;  // pre-order index of the next object
    std::map<const ObjectDescription*, std::size_t> index_;
};

}  // namespace

// Returns null and sets `error` on failure; a half-filled description is never handed out. Errors
// start with the file, then the pointer if there is one, as in "a.prefab.json: /layer: expected a
// layer from 0 to 31, got 40".
std::unique_ptr<TemplateDescription> ParseTemplate(std::string_view text, const std::string& path,
                                                   const std::string& file, bool isScene,
                                                   const NestedLoader& loadNested, std::string& error) {
    json j;
    if (std::string why; !ParseJson(text, j, why)) {
        error = file + ": " + why;
        return nullptr;
    }
    auto d = std::make_unique<TemplateDescription>();
    d->path = path;
    d->file = file;
    d->isScene = isScene;
    try {
        // The last part of the path is the default name, so "enemies/boss" yields a root called
        // "boss" unless the file names it.
        Parser(file, isScene, loadNested).ParseRoot(j, LastSegment(path), d->root);
    } catch (const ContentError& e) {
        error = file + ": " + (e.pointer.empty() ? "" : e.pointer + ": ") + e.message;
        return nullptr;
    } catch (const json::exception& e) {
        error = file + ": " + e.what();  // a number out of range for its field, say
        return nullptr;
    }
    // The scene's holder is not counted: a scene with two childless roots gives 3 - 1 = 2. For a
    // template the root counts, and ParseNested relies on this number to keep its numbering right.
    d->objectCount = CountObjects(d->root) - (isScene ? 1 : 0);
    return d;
}

}  // namespace engine::detail
