/*
 * Gives each sprite name a small id and reads a sprite's world size from its SVG. Names and ids
 * sit in one shared table, where an id is the name's index in the list and 0 is the empty name.
 */
#include "engine/render/Sprite.h"

#include <unordered_map>
#include <vector>

#include "render/SvgInfo.h"

namespace engine {

namespace {
std::filesystem::path& Folder() {
    static std::filesystem::path folder = "assets/art";
    return folder;
}
struct Names {
    std::unordered_map<std::string, uint32_t> ids{{"", 0}};
    std::vector<std::string> names{""};
};
Names& Table() {
    static Names table;
    return table;
}
}  // namespace

uint32_t Sprite::Intern(const std::string& name) {
    Names& t = Table();
    // emplace leaves a known name with its old id; a new one gets the list's length, so the first
    // non-empty name is 1.
    auto [it, added] = t.ids.emplace(name, static_cast<uint32_t>(t.names.size()));
    if (added) t.names.push_back(name);
    return it->second;
}

const std::string& Sprite::NameOf(uint32_t id) {
    const Names& t = Table();
    return id < t.names.size() ? t.names[id] : t.names[0];
}

Sprite Sprite::FromSvg(std::string name, float pixelsPerUnit) {
    Sprite sprite(std::move(name), {1.0f, 1.0f});
    // Without a scale above 0 or a readable size the sprite stays 1 x 1; 200 x 100 pixels at 100
    // per unit become 2 x 1.
    if (pixelsPerUnit <= 0.0f) return sprite;
    if (auto text = SvgInfo::ReadFile(sprite.Path())) {
        if (auto size = SvgInfo::NaturalSize(*text)) sprite.size_ = *size / pixelsPerUnit;
    }
    return sprite;
}

void Sprite::SetArtFolder(std::filesystem::path folder) { Folder() = std::move(folder); }

const std::filesystem::path& Sprite::ArtFolder() { return Folder(); }

std::filesystem::path Sprite::PathOf(const std::string& name) { return Folder() / (name + ".svg"); }

}  // namespace engine
