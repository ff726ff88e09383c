#pragma once
// The component registry: each component type registers its serialised fields once. The same table
// loads templates (typed values parsed from JSON ahead of time), copies components field by field,
// and dumps objects for debugging.
//
//   SHARDFALL_COMPONENT(SpriteRenderer) {
//       type.Field("color", &SpriteRenderer::color).Field("sortingOrder", &SpriteRenderer::sortingOrder);
//   }
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, Enum, ObjectRef, ComponentRef, List };
const char* FieldKindName(FieldKind k);

// A reference inside a template: a "/" path of names from the template's root ("" is the root).
struct ObjectPath {
    std::string path;
    bool operator==(const ObjectPath&) const = default;
};

struct FieldValue;
using FieldList = std::vector<FieldValue>;
struct FieldValue {
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, ObjectPath, FieldList> v;
};

struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::shared_ptr<const FieldType> element;              // List
    std::vector<std::string> enumNames;                    // Enum: index = value
    std::string componentType;                             // ComponentRef: registered name, "" = any
    std::function<Component*(GameObject&)> findComponent;  // ComponentRef
};

// Resolves ObjectPath references while an object is being built.
class RefResolver {
  public:
    virtual ~RefResolver() = default;
    virtual GameObject* Resolve(const ObjectPath& path) const = 0;
};

struct FieldInfo {
    std::string name;
    FieldType type;
    std::function<void(Component&, const FieldValue&, const RefResolver*)> set;
    std::function<FieldValue(const Component&)> get;  // references read back as object names
    std::function<void(const Component& from, Component& to)> copy;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::uint32_t slot = 0;  // the type's slot (see Object::typeSlot)
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    const TypeInfo* base = nullptr;  // fields of a registered base type are inherited
    const FieldInfo* FindField(std::string_view field) const;
    std::vector<const FieldInfo*> AllFields() const;
    // The base's fields first, then this type's; nothing allocated (runs for every copied component).
    template <class F>
    void ForEachField(F&& f) const {
        if (base) base->ForEachField(f);
        for (const FieldInfo& field : fields) f(field);
    }
};

// Parses JSON into a typed value of `type`; on failure returns nullopt and sets `error`.
std::optional<FieldValue> ParseFieldValue(const FieldType& type, const nlohmann::json& j, std::string& error);
nlohmann::json FieldValueToJson(const FieldValue& v);

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class M>
FieldType TypeOf();
template <class M>
void Assign(M& member, const FieldValue& v, const RefResolver* r);
template <class M>
FieldValue Read(const M& member);
}  // namespace detail

class ComponentRegistry {
  public:
    static ComponentRegistry& Instance();
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The registered type of a component (of its dynamic type), by its type slot.
    const TypeInfo* Find(const Component& c) const;
    std::unique_ptr<Component> Make(std::string_view name) const;
    // Copies every registered field (of the most derived registered type) from one component to another.
    static void CopyFields(const Component& from, Component& to);
    // Adds to `to` a copy of each component of `from` but its Transform, in order: the registered
    // fields and the enabled switch. `leaveOut` skips some; `onCopy` sees each copy as it is made.
    // Gives back the components that could not be copied (their type is not registered).
    static std::vector<const Component*> CopyComponents(
        const GameObject& from, GameObject& to, const std::function<bool(const Component&)>& leaveOut = {},
        const std::function<void(const Component& from, Component& copy)>& onCopy = {});
    // A JSON view of an object and its subtree, for debugging.
    static nlohmann::json Dump(const GameObject& o);
    std::vector<std::string> Names() const;

    TypeInfo& Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> make);
    void SetBase(TypeInfo& derived, std::type_index base);

  private:
    const TypeInfo* BySlot(std::uint32_t slot) const;

    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    // By type slot (see Object::typeSlot): looked up for every component a piece copies or a log
    // line names, so an index, not a compare of type names.
    std::vector<TypeInfo*> bySlot_;
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = detail::TypeOf<M>();
        f.set = [member](Component& c, const FieldValue& v, const RefResolver* r) {
            detail::Assign(static_cast<T&>(c).*member, v, r);
        };
        f.get = [member](const Component& c) { return detail::Read(static_cast<const T&>(c).*member); };
        f.copy = [member](const Component& from, Component& to) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // An enum stored as its index, written in JSON as a name or a number.
    template <class E>
    TypeBuilder& Enum(std::string name, E T::*member, std::vector<std::string> names) {
        static_assert(std::is_enum_v<E>);
        FieldInfo f;
        f.name = std::move(name);
        f.type.kind = FieldKind::Enum;
        f.type.enumNames = std::move(names);
        f.set = [member](Component& c, const FieldValue& v, const RefResolver*) {
            if (auto* i = std::get_if<int>(&v.v)) static_cast<T&>(c).*member = static_cast<E>(*i);
        };
        f.get = [member](const Component& c) {
            return FieldValue{static_cast<int>(static_cast<const T&>(c).*member)};
        };
        f.copy = [member](const Component& from, Component& to) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // Inherit the fields of a registered base component type.
    template <class B>
    TypeBuilder& Base() {
        ComponentRegistry::Instance().SetBase(info_, typeid(B));
        return *this;
    }

  private:
    TypeInfo& info_;
};

template <class T>
bool RegisterComponent(const char* name, void (*describe)(TypeBuilder<T>&)) {
    auto& info = ComponentRegistry::Instance().Add(name, typeid(T), [] { return std::make_unique<T>(); });
    TypeBuilder<T> b(info);
    describe(b);
    return true;
}

namespace detail {
template <class M>
FieldType TypeOf() {
    FieldType t;
    if constexpr (std::is_same_v<M, bool>)
        t.kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<M, int>)
        t.kind = FieldKind::Int;
    else if constexpr (std::is_floating_point_v<M>)
        t.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<M, std::string>)
        t.kind = FieldKind::String;
    else if constexpr (std::is_same_v<M, Vec2>)
        t.kind = FieldKind::Vec2;
    else if constexpr (std::is_same_v<M, Vec3>)
        t.kind = FieldKind::Vec3;
    else if constexpr (std::is_same_v<M, Color>)
        t.kind = FieldKind::Color;
    else if constexpr (std::is_same_v<M, Ref<GameObject>>)
        t.kind = FieldKind::ObjectRef;
    else if constexpr (IsRef<M>::value) {
        using C = typename IsRef<M>::Target;
        static_assert(std::is_base_of_v<Component, C>, "Ref fields hold objects or components");
        t.kind = FieldKind::ComponentRef;
        t.findComponent = [](GameObject& o) -> Component* { return o.GetComponent<C>(); };
        t.componentType = typeid(C).name();
    } else if constexpr (IsVector<M>::value) {
        t.kind = FieldKind::List;
        t.element = std::make_shared<FieldType>(TypeOf<typename M::value_type>());
    } else {
        static_assert(sizeof(M) == 0, "unsupported field type");
    }
    return t;
}

template <class M>
void Assign(M& m, const FieldValue& v, const RefResolver* r) {
    if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, int> || std::is_same_v<M, std::string> ||
                  std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> || std::is_same_v<M, Color>) {
        if (auto* p = std::get_if<M>(&v.v)) m = *p;
    } else if constexpr (std::is_floating_point_v<M>) {
        if (auto* p = std::get_if<float>(&v.v)) m = static_cast<M>(*p);
    } else if constexpr (std::is_same_v<M, Ref<GameObject>>) {
        auto* p = std::get_if<ObjectPath>(&v.v);
        m = (p && r) ? Ref<GameObject>(r->Resolve(*p)) : Ref<GameObject>();
    } else if constexpr (IsRef<M>::value) {
        using C = typename IsRef<M>::Target;
        auto* p = std::get_if<ObjectPath>(&v.v);
        GameObject* o = (p && r) ? r->Resolve(*p) : nullptr;
        m = o ? M(o->GetComponent<C>()) : M();
    } else if constexpr (IsVector<M>::value) {
        m.clear();
        if (auto* list = std::get_if<FieldList>(&v.v)) {
            m.reserve(list->size());
            for (auto& e : *list) {
                typename M::value_type x{};
                Assign(x, e, r);
                m.push_back(std::move(x));
            }
        }
    }
}

template <class M>
FieldValue Read(const M& m) {
    if constexpr (std::is_floating_point_v<M>)
        return FieldValue{static_cast<float>(m)};
    else if constexpr (IsRef<M>::value) {
        auto* t = m.get();
        return FieldValue{t ? ObjectPath{t->name()} : ObjectPath{}};
    } else if constexpr (IsVector<M>::value) {
        FieldList out;
        for (auto& e : m) out.push_back(Read(e));
        return FieldValue{std::move(out)};
    } else {
        return FieldValue{m};
    }
}
}  // namespace detail

}  // namespace engine

#define SHARDFALL_COMPONENT(T)                                         \
    static void ShardfallDescribe_##T(::engine::TypeBuilder<T>& type); \
    [[maybe_unused]] static const bool kShardfallRegistered_##T =      \
        ::engine::RegisterComponent<T>(#T, &ShardfallDescribe_##T);    \
    static void ShardfallDescribe_##T([[maybe_unused]] ::engine::TypeBuilder<T>& type)
