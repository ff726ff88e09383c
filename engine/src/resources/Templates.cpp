#include "engine/resources/Templates.hpp"

#include <charconv>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/resources/Resources.hpp"
#include "resources/TemplateCache.hpp"
#include "resources/TemplateParser.hpp"

namespace engine {

namespace {

constexpr std::string_view kTemplateExtension = ".prefab.json";
constexpr std::string_view kSceneExtension = ".scene.json";

struct CacheEntry {
    std::shared_ptr<const TemplateDescription> description;
    std::string error;  // why it did not load (failures are cached too)
};

struct Cache {
    std::filesystem::path root;  // descriptions belong to the root they were read from
    std::map<std::string, CacheEntry, std::less<>> entries;
    std::vector<std::string> loading;  // the chain of files being loaded, to catch a template nesting itself
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

const StaticReset g_reset([] { Templates::ClearCache(); });

std::string Key(std::string_view path, bool isScene) {
    return (isScene ? "s:" : "t:") + std::string(path);
}

// Maps the "#n" references of a description to the objects built for it, in pre-order.
class BuiltObjects final : public RefResolver {
  public:
    GameObject* Resolve(const ObjectPath& p) const override {
        if (p.path.size() < 2 || p.path[0] != '#') return nullptr;
        std::size_t i = 0;
        std::from_chars(p.path.data() + 1, p.path.data() + p.path.size(), i);
        return i < objects.size() ? objects[i] : nullptr;
    }
    std::vector<GameObject*> objects;
    struct Pending {
        Component* component;
        const FieldSetting* setting;
    };
    std::vector<Pending> references;
};

GameObject& Build(const ObjectDescription& d, Transform* parent, BuiltObjects& built) {
    GameObject& o = GameObject::Create(d.name, parent);
    built.objects.push_back(&o);
    if (!d.active) o.SetActive(false);
    o.SetLayer(d.layer);
    o.SetTag(d.tag);
    Transform& t = o.transform();
    t.SetLocalPosition(d.pos);
    t.SetLocalRotation(d.rot);
    t.SetLocalScale(d.scale);
    for (const ComponentDescription& cd : d.components) {
        Component* c = o.AddComponent(cd.type->name);
        if (!c) continue;  // cannot happen for a checked description; AddComponent has logged
        if (!cd.enabled) c->SetEnabled(false);
        for (const FieldSetting& f : cd.fields) {
            if (f.holdsReference)
                built.references.push_back({c, &f});
            else
                f.field->set(*c, f.value, nullptr);
        }
    }
    for (const ObjectDescription& ch : d.children) Build(ch, &t, built);
    return o;
}

void ResolveReferences(const BuiltObjects& built) {
    for (auto& [c, f] : built.references) {
        f->field->set(*c, f->value, &built);
        // Only a component type the registry does not know can be missing here.
        if (f->field->type.kind == FieldKind::ComponentRef &&
            std::holds_alternative<ObjectPath>(f->value.v)) {
            FieldValue now = f->field->get(*c);
            auto* p = std::get_if<ObjectPath>(&now.v);
            GameObject* target = built.Resolve(std::get<ObjectPath>(f->value.v));
            if (target && (!p || p->path.empty()))
                log::Error("{}: \"{}\" has no component of the field's type", f->place, target->name());
        }
    }
}

}  // namespace

namespace detail {

std::shared_ptr<const TemplateDescription> LoadCached(std::string_view path, bool isScene,
                                                      std::string& error) {
    Cache& cache = TheCache();
    if (cache.root != Resources::Root()) {
        cache.entries.clear();
        cache.root = Resources::Root();
    }
    const std::string key = Key(path, isScene);
    if (auto it = cache.entries.find(key); it != cache.entries.end()) {
        error = it->second.error;
        return it->second.description;
    }
    const std::string_view extension = isScene ? kSceneExtension : kTemplateExtension;
    const std::string file = (isScene ? "scenes/" : "") + std::string(path) + std::string(extension);
    for (const std::string& loading : cache.loading)
        if (loading == key) {
            std::string chain;
            for (const std::string& l : cache.loading) chain += l.substr(2) + " -> ";
            error = file + ": the template includes itself (" + chain + std::string(path) + ")";
            return nullptr;  // not cached: the outer loads fail and are cached instead
        }

    // Each file nests at most 64 levels of objects; a chain of files must not add up to a hierarchy
    // deep enough to overflow the stack when it is built.
    constexpr std::size_t kMaxFileChain = 16;
    if (cache.loading.size() >= kMaxFileChain) {
        error = file + ": templates nest more than " + std::to_string(kMaxFileChain) + " files deep";
        return nullptr;  // not cached, like a loop
    }
    CacheEntry entry;
    std::string readError;
    auto text = Resources::ReadFile(isScene ? "scenes/" + std::string(path) : path, extension, readError);
    if (!text) {
        entry.error = readError;
    } else {
        cache.loading.push_back(key);
        NestedLoader nested = [](std::string_view p, std::string& e) { return LoadCached(p, false, e); };
        std::string parseError;
        entry.description = ParseTemplate(*text, std::string(path), file, isScene, nested, parseError);
        cache.loading.pop_back();
        entry.error = std::move(parseError);
    }
    error = entry.error;
    auto description = entry.description;
    TheCache().entries[key] = std::move(entry);
    return description;
}

void AdoptCached(std::string_view path, bool isScene, std::shared_ptr<const TemplateDescription> description,
                 std::string error, const std::filesystem::path& root) {
    Cache& cache = TheCache();
    if (root != Resources::Root()) return;
    if (cache.root != root) {
        cache.entries.clear();
        cache.root = root;
    }
    cache.entries.try_emplace(Key(path, isScene), CacheEntry{std::move(description), std::move(error)});
}

void BuildScene(const TemplateDescription& scene) {
    Engine& engine = Engine::Get();
    if (scene.root.children.empty()) return;
    BuiltObjects built;
    built.objects.push_back(nullptr);  // the holder
    std::vector<Ref<GameObject>> roots;
    AwakeSuspension building(engine);
    for (const ObjectDescription& r : scene.root.children) roots.emplace_back(&Build(r, nullptr, built));
    ResolveReferences(built);
    // Each root wakes as a whole, in scene order, one suspension each. No game code has run yet, so
    // the first root is still there.
    bool first = true;
    for (auto& r : roots) {
        GameObject* root = r.get();
        if (!root) continue;  // an earlier root's Awake loaded another scene
        if (first)
            building.Wake(*root);
        else
            AwakeSuspension(engine).Wake(*root);
        first = false;
    }
}

}  // namespace detail

const TemplateDescription* Templates::Load(std::string_view path, std::string* error) {
    std::string e;
    auto d = detail::LoadCached(path, false, e);
    if (!d) {
        if (error)
            *error = e;
        else
            log::Error("{}", e);
    }
    return d.get();
}

const TemplateDescription* Templates::LoadScene(std::string_view name, std::string* error) {
    std::string e;
    auto d = detail::LoadCached(name, true, e);
    if (!d) {
        if (error)
            *error = e;
        else
            log::Error("{}", e);
    }
    return d.get();
}

GameObject* Templates::Instantiate(std::string_view path, Transform* parent) {
    const TemplateDescription* d = Load(path);
    return d ? &Instantiate(*d, parent) : nullptr;
}

GameObject& Templates::Instantiate(const TemplateDescription& description, Transform* parent) {
    Engine& engine = Engine::Get();
    BuiltObjects built;
    built.objects.reserve(description.objectCount);
    AwakeSuspension building(engine);
    GameObject& root = Build(description.root, parent, built);
    ResolveReferences(built);
    building.Wake(root);
    return root;
}

bool Templates::Exists(std::string_view path) {
    return Resources::Exists(path, kTemplateExtension);
}

void Templates::ClearCache() {
    Cache& cache = TheCache();
    cache.entries.clear();
    cache.loading.clear();
}

}  // namespace engine
