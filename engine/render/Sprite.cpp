#include "engine/render/Sprite.h"

#include "engine/render/SvgInfo.h"

namespace engine {

namespace {
std::filesystem::path& Folder() {
    static std::filesystem::path folder = "assets/art";
    return folder;
}
}  // namespace

Sprite Sprite::FromSvg(std::string name, float pixelsPerUnit) {
    Sprite sprite(std::move(name), {1.0f, 1.0f});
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
