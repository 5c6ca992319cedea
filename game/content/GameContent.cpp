#include "game/content/GameContent.h"

#include <fstream>
#include <sstream>
#include <variant>

namespace VarnelGames {

std::filesystem::path GameContent::DefaultDataFolder() {
    return std::filesystem::path(WHIRLWOOD_ASSETS_DIR) / "data";
}

std::optional<GameContent> GameContent::Load(const std::filesystem::path& dataFolder, std::string& error) {
    GameContent content;
    content.dataFolder = dataFolder;
    content.artFolder = dataFolder.parent_path() / "art";
    auto stages = StageData::Load(dataFolder / "stages.toml");
    if (auto* e = std::get_if<ContentError>(&stages)) {
        error = e->Format();
        return std::nullopt;
    }
    content.stages = std::get<StageData>(std::move(stages));
    if (auto missing = content.MissingBossPicture(); !missing.empty()) {
        error = missing;
        return std::nullopt;
    }
    return content;
}

std::string GameContent::MissingBossPicture() const {
    for (size_t i = 0; i < stages.bosses.size(); ++i) {
        const auto& boss = stages.bosses[i];
        if (std::filesystem::exists(artFolder / (boss.BossSprite + ".svg"))) continue;
        // The records keep no line numbers once checked: find the line that names the picture.
        auto file = dataFolder / "stages.toml";
        std::ifstream in(file);
        std::string text;
        int number = 0;
        int at = 0;
        for (std::string l; std::getline(in, l);) {
            ++number;
            if (l.find("BossSprite") != std::string::npos &&
                l.find('"' + boss.BossSprite + '"') != std::string::npos) {
                at = number;
                break;
            }
        }
        return file.string() + ":" + std::to_string(at) + ": boss[" + std::to_string(i) +
               "].BossSprite: no picture '" + boss.BossSprite + ".svg' in " + artFolder.string() +
               "; add the SVG or name an existing one";
    }
    return "";
}

}  // namespace VarnelGames
