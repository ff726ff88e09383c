/*
 * Turns the JSON text of one atlas page into named regions and adds them to a TextureAtlasData,
 * which Find then searches by name. The picture is loaded first, since the regions are checked
 * against its size. Regions gather in a local list and reach `into` after the last check has
 * passed, so a failed parse leaves `into` as it was and gives false with `error` set. Calling
 * again with another file adds a further page to the same data.
 */
#include "engine/skeleton/TextureAtlas.hpp"

#include <nlohmann/json.hpp>

#include "JsonReader.hpp"
#include "engine/render/Texture.hpp"

namespace engine::skeleton {

const AtlasRegion* TextureAtlasData::Find(std::string_view region) const {
    auto it = regions.find(region);
    return it == regions.end() ? nullptr : &it->second;
}

bool ParseTextureAtlas(std::string_view text, std::string_view file, TextureAtlasData& into,
                       std::string& error) {
    Reader r(file);
    try {
        const nlohmann::json root = nlohmann::json::parse(text);
        r.Object(root);
        std::string image = r.String(root, "imagePath", "");
        // Five characters is the shortest name with something before ".png", and the length test
        // also keeps size() - 4 from wrapping below zero.
        if (image.size() < 5 || image.substr(image.size() - 4) != ".png") {
            Reader::Scope s(r, "imagePath");
            r.Fail("expected a .png picture beside the atlas");
        }
        const float scale = r.Number(root, "scale", 1);
        // Written as a negated test so that NaN fails too.
        if (!(scale > 0)) r.Fail("scale must be above 0");
        // The picture sits beside the atlas; resource paths cannot leave the root (Texture2D checks).
        std::string dir(file);
        // The slash stays on the folder: "ui/hero.json" with image "hero.png" loads "ui/hero", and
        // a file without a slash gives an empty folder.
        const auto slash = dir.rfind('/');
        dir = slash == std::string::npos ? "" : dir.substr(0, slash + 1);
        std::shared_ptr<Texture2D> page = Texture2D::Load(dir + image.substr(0, image.size() - 4));

        std::vector<AtlasRegion> regions;
        Reader::Scope s(r, "SubTexture");
        if (!root.contains("SubTexture")) r.Fail("missing");
        const auto& list = r.Array(root["SubTexture"]);
        for (std::size_t i = 0; i < list.size(); ++i) {
            Reader::Scope is(r, i);
            const auto& sj = r.Object(list[i]);
            AtlasRegion reg;
            reg.name = r.String(sj, "name", "");
            if (reg.name.empty()) r.Fail("region has no name");
            reg.x = int(r.Number(sj, "x", 0));
            reg.y = int(r.Number(sj, "y", 0));
            reg.width = int(r.Number(sj, "width", 0));
            reg.height = int(r.Number(sj, "height", 0));
            // Our atlas tool packs regions upright; a turned region would draw sideways.
            if (r.Bool(sj, "rotated", false)) r.Fail("rotated regions are not supported");
            const int w = reg.width, h = reg.height;
            if (reg.width <= 0 || reg.height <= 0 || reg.x < 0 || reg.y < 0) r.Fail("region has no area");
            // A stand-in page (missing picture) is 1x1; its regions then draw plain white.
            if (!Texture2D::IsStandIn(*page) && (reg.x + w > page->width() || reg.y + h > page->height()))
                r.Fail("region lies outside the " + std::to_string(page->width()) + "x" +
                       std::to_string(page->height()) + " page");
            // A plain pointer, kept valid by the shared_ptr that goes into `into.pages` below.
            reg.page = page.get();
            regions.push_back(std::move(reg));
        }
        // The first page sets the scale for the whole atlas; pages added later leave it alone.
        if (into.pages.empty()) into.scale = scale;
        into.pages.push_back(page);
        // A name already present is overwritten, so the last region of that name wins, within a
        // page and across pages.
        for (auto& reg : regions) into.regions[reg.name] = std::move(reg);
        return true;
    } catch (const DataError& e) {
        error = e.what();
    } catch (const nlohmann::json::exception& e) {
        error = std::string(file) + ": " + r.Where() + ": " + e.what();
    }
    return false;
}

}  // namespace engine::skeleton
