/*
 * Prepares one scene, on workers when there is a pool, and feeds the results into the engine's
 * caches in slices. The constructor starts Parse, which loads the scene with the templates it
 * reaches and then starts one decode per picture. These tasks share State, guarded by its mutex,
 * and outlive no load because pending counts them. Step returns 0 until the parse is published,
 * merges the descriptions once, then adopts and uploads decoded pictures within its budget. Finish
 * belongs after Step has returned 1.
 */
#include "resources/BackgroundSceneLoad.hpp"

#include <chrono>
#include <map>
#include <set>

#include "engine/core/Engine.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/Resources.hpp"
#include "resources/TemplateCache.hpp"
#include "resources/TemplateParser.hpp"
#include "resources/WorkerPool.hpp"

namespace engine::detail {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kTemplateExtension = ".prefab.json";
constexpr std::string_view kSceneExtension = ".scene.json";

// The template files of one load, parsed off the main thread with their own cache, the way the
// main cache would load them (the same keys, the same errors).
class LocalTemplates {
  public:
    // Returns null with error set on failure. Failed loads are stored too, so asking again gives
    // the same error without reading the file again. The key prefix keeps a scene and a template
    // with the same path apart.
    std::shared_ptr<const TemplateDescription> Load(std::string_view path, bool isScene, std::string& error) {
        const std::string key = (isScene ? "s:" : "t:") + std::string(path);
        if (auto it = entries_.find(key); it != entries_.end()) {
            error = it->second.error;
            return it->second.description;
        }
        const std::string_view extension = isScene ? kSceneExtension : kTemplateExtension;
        const std::string file = (isScene ? "scenes/" : "") + std::string(path) + std::string(extension);
        // An entry is stored only once its parse is done, so a template that includes itself
        // misses the cache and is caught here. If a includes b and b includes a, the chain reads
        // "a -> b -> a"; substr(2) drops the key prefix.
        for (const std::string& l : loading_)
            if (l == key) {
                std::string chain;
                for (const std::string& c : loading_) chain += c.substr(2) + " -> ";
                error = file + ": the template includes itself (" + chain + std::string(path) + ")";
                return nullptr;
            }
        Entry entry;
        entry.isScene = isScene;
        entry.path = std::string(path);
        std::string readError;
        auto text = Resources::ReadFile(isScene ? "scenes/" + std::string(path) : std::string(path),
                                        extension, readError);
        if (!text) {
            entry.error = readError;
        } else {
            loading_.push_back(key);
            // ParseTemplate calls back into Load for nested templates, which is why the key goes
            // on loading_ before the parse and comes off after it.
            NestedLoader nested = [this](std::string_view p, std::string& e) { return Load(p, false, e); };
            std::string parseError;
            entry.description = ParseTemplate(*text, std::string(path), file, isScene, nested, parseError);
            loading_.pop_back();
            entry.error = std::move(parseError);
        }
        error = entry.error;
        auto description = entry.description;
        // Nested loads have finished by now, so a template comes before whatever includes it.
        order_.push_back(key);
        entries_[key] = std::move(entry);
        return description;
    }

    struct Entry {
        std::string path;
        bool isScene = false;
        std::shared_ptr<const TemplateDescription> description;
        std::string error;
    };
    const Entry& at(const std::string& key) const { return entries_.at(key); }
    const std::vector<std::string>& order() const { return order_; }

  private:
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::string> order_;  // keys in load order
    std::vector<std::string> loading_;
};

// Sets file only on success. The error_code overload turns a file system failure into a plain
// false instead of an exception.
bool IsFile(std::string_view resourcePath, std::string_view extension, fs::path& file) {
    std::string error;
    auto f = Resources::Check(resourcePath, extension, error);
    std::error_code ec;
    if (!f || !fs::is_regular_file(*f, ec)) return false;
    file = *f;
    return true;
}

void CollectStrings(const FieldValue& v, std::vector<std::string>& out) {
    if (const auto* s = std::get_if<std::string>(&v.v)) {
        if (!s->empty()) out.push_back(*s);
    } else if (const auto* list = std::get_if<FieldList>(&v.v)) {
        for (const FieldValue& e : *list) CollectStrings(e, out);
    }
}

// Fields that hold references are skipped, since their strings are not taken as resource paths.
// Duplicates stay in; Parse drops them.
void CollectStrings(const ObjectDescription& o, std::vector<std::string>& out) {
    for (const ComponentDescription& c : o.components)
        for (const FieldSetting& f : c.fields)
            if (!f.holdsReference) CollectStrings(f.value, out);
    for (const ObjectDescription& ch : o.children) CollectStrings(ch, out);
}

}  // namespace

BackgroundSceneLoad::BackgroundSceneLoad(std::string scene, Finisher finish, WorkerPool* pool)
    : scene_(std::move(scene)),
      finish_(std::move(finish)),
      pool_(pool),
      root_(Resources::Root()),
      state_(std::make_shared<State>()) {
    // Pictures nothing will draw are not decoded (decided here, on the thread that owns the engine).
    state_->decodePixels = Texture2D::DecodeForCurrentDevice() == Texture2D::Decode::Now;
    // The task copies what it needs and never touches this object, only the shared state. The pool
    // pointer is used again to queue the decodes, so the pool must outlive this load.
    Run(state_, pool_, [state = state_, scene = scene_, pool] { Parse(state, scene, pool); });
}

BackgroundSceneLoad::~BackgroundSceneLoad() {
    // Workers only touch the shared state, but they read files under the resource root: wait for
    // them so that nothing outlives the load that asked for it.
    state_->cancel = true;
    // Tasks still queued skip their work once cancel is set but still lower pending, so the wait
    // ends.
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [this] { return state_->pending == 0; });
}

void BackgroundSceneLoad::Run(const std::shared_ptr<State>& state, WorkerPool* pool,
                              std::function<void()> task) {
    // Without a pool the task runs before Run returns and pending stays 0. The caller must not
    // hold the mutex, because tasks lock it themselves.
    if (!pool) {
        task();
        return;
    }
    {
        std::lock_guard lock(state->mutex);
        // Counted before Submit, so a fast worker cannot lower pending first. Parse queues its
        // decodes while its own count is still held, so pending cannot touch 0 between the two
        // stages.
        ++state->pending;
    }
    pool->Submit([state, task = std::move(task)] {
        if (!state->cancel) task();
        std::lock_guard lock(state->mutex);
        if (--state->pending == 0) state->idle.notify_all();
    });
}

void BackgroundSceneLoad::Parse(const std::shared_ptr<State>& shared, const std::string& scene,
                                WorkerPool* pool) {
    State& state = *shared;
    LocalTemplates local;
    std::string error;
    local.Load(scene, true, error);
    // Templates and pictures that fields name by resource path (panels opened later, cells,
    // sprites) come along, so making them later reads nothing from disk.
    std::set<std::string> seen;
    std::vector<std::pair<std::string, fs::path>> pictures;
    // Load appends to order() during this loop, so the size is read anew on each pass and
    // templates found through fields are scanned as well. With two entries at the start, a field
    // naming a new template makes a third, visited at index 2.
    for (std::size_t i = 0; i < local.order().size() && !state.cancel; ++i) {
        const auto& entry = local.at(local.order()[i]);
        if (!entry.description) continue;
        std::vector<std::string> strings;
        CollectStrings(entry.description->root, strings);
        for (const std::string& s : strings) {
            // One set serves the whole load, so a string repeated across templates costs one check
            // on disk.
            if (!seen.insert(s).second) continue;
            fs::path file;
            if (IsFile(s, kTemplateExtension, file)) {
                // The message is dropped here because the entry keeps it, and it travels on with
                // the descriptions.
                std::string e;
                local.Load(s, false, e);
            } else if (IsFile(s, ".png", file)) {
                pictures.emplace_back(s, file);
            }
        }
    }
    {
        std::lock_guard lock(state.mutex);
        for (const std::string& key : local.order()) {
            const auto& e = local.at(key);
            state.descriptions.push_back({e.path, e.isScene, e.description, e.error});
        }
        // Sized once here; each decode fills its own slot.
        state.pictures.resize(pictures.size());
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            state.pictures[i].path = pictures[i].first;
            state.pictures[i].file = pictures[i].second;
        }
        // Set under the same lock as the lists, so Step sees either nothing or the complete parse.
        state.parsed = true;
    }
    // Decoding starts at once, while the main thread has yet to see the parse.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        Run(shared, pool, [shared, file = pictures[i].second.string(), i] {
            auto texture = Texture2D::FromPng(
                file, shared->decodePixels ? Texture2D::Decode::Now : Texture2D::Decode::WhenRead);
            // The decode itself runs unlocked, so pictures decode side by side and Step is not
            // held up. A null texture is still marked decoded, otherwise Step would wait for it
            // forever.
            std::lock_guard lock(shared->mutex);
            shared->pictures[i].texture = std::move(texture);
            shared->pictures[i].decoded = true;
        });
}

// Takes the mutex itself, so Step must have released it. Failed entries are adopted with their
// errors, under the root recorded at construction.
void BackgroundSceneLoad::Merge() {
    std::lock_guard lock(state_->mutex);
    templateCount_ = state_->descriptions.size();
    for (Parsed& p : state_->descriptions)
        AdoptCached(p.path, p.isScene, std::move(p.description), std::move(p.error), root_);
    state_->descriptions.clear();
    pictureCount_ = state_->pictures.size();
    merged_ = true;
}

float BackgroundSceneLoad::Step(double budgetSeconds) {
    const auto start = Clock::now();
    if (!merged_) {
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->parsed) return 0;
        }
        Merge();
    }
    RenderDevice* device = nullptr;
    if (auto* e = Engine::Current())
        if (auto* rs = e->GetSystem<RenderSystem>()) device = &rs->device();
    std::size_t total = 0, decoded = 0;
    for (bool first = true;; first = false) {
        // The first pass ignores the budget, so even a budget of 0 moves the load on. Time is
        // checked only between pictures, so one large upload can overrun it.
        if (!first && std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds) break;
        std::shared_ptr<Texture2D> texture;
        std::string path;
        {
            std::lock_guard lock(state_->mutex);
            total = state_->pictures.size();
            // Counted afresh on each pass, since workers may finish decodes in between; the loop
            // therefore runs to the end even after next is found.
            decoded = 0;
            Picture* next = nullptr;
            for (Picture& p : state_->pictures) {
                decoded += p.decoded;
                if (!next && p.decoded && !p.uploaded) next = &p;
            }
            if (!next) break;
            // Claimed and moved out under the lock, so that adopting and uploading can run without
            // blocking the workers.
            next->uploaded = true;
            texture = std::move(next->texture);
            path = next->path;
        }
        // Counted before the checks below, so skipped pictures also bring the load closer to 1.
        ++uploaded_;
        // An unreadable picture is left to the texture cache, which reports it when it is used; one
        // the game loaded meanwhile stays as it is.
        if (!texture || Texture2D::IsCached(path)) continue;
        auto cached = Texture2D::Adopt(path, std::move(texture));
        // Without a render system the picture is cached but not uploaded.
        if (device) device->Upload(*cached);
    }
    // A scene without pictures gets here with 0 >= 0 and is done in the Step that merges it.
    if (uploaded_ >= total) return 1;
    // Parsing, each decode and each upload count one step each.
    const double steps = 1.0 + 2.0 * static_cast<double>(total);
    // With 4 pictures, 3 decoded and 1 uploaded, this gives (1 + 3 + 1) / 9, about 0.56.
    return static_cast<float>((1.0 + static_cast<double>(decoded) + static_cast<double>(uploaded_)) / steps);
}

// Neither waits nor merges; finish_ relies on the caches that Step has filled.
std::unique_ptr<PreparedScene> BackgroundSceneLoad::Finish(std::string& error) {
    return finish_(error);
}

}  // namespace engine::detail
