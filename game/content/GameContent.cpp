#include "game/content/GameContent.h"

#include <variant>

namespace VarnelGames {

std::filesystem::path GameContent::DefaultDataFolder() { return std::filesystem::path(WHIRLWOOD_ASSETS_DIR) / "data"; }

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
    return content;
}

}  // namespace VarnelGames
