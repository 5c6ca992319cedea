#include "game/content/KnifeData.h"

#include <algorithm>
#include <array>
#include <utility>

#include <toml++/toml.h>

#include "game/content/ContentFile.h"
#include "game/content/PictureName.h"
#include "game/content/TomlFields.h"
#include "game/services/CharacterManager.h"

namespace VarnelGames {
namespace {

constexpr std::array<std::string_view, 1> RootKeys{"knife"};
constexpr std::array<std::string_view, 4> KnifeKeys{"name", "picture", "price", "free"};

// Everything else the game keeps in the preference store. A knife's bought flag is stored under
// its name in capitals, so a knife named like one of these (in any case) would be "bought" by
// the value kept there, or would overwrite it when bought.
constexpr std::array<std::string_view, 9> GameKeys{
    "STATE_SAVED_POINT",              // the save point of the run controller
    "BOSS_SAVED_STATE",               // the next boss
    "HIGHESTSTATE",                   // the stage record
    "VARNEL_COINS",                   // the coin balance
    "VARNELGAMES_DAILY_REWARD_TIME",  // the daily gift
    "MutePreference",                 // the sound switches
    "MusicPreference",
    CharacterManager::Selected_Character_Key,
    "GameOverKnifeAds",  // the game-over panel's Skip count
};

bool SameKey(std::string_view name, std::string_view key) {
    return CharacterManager::BoughtKey(name) == CharacterManager::BoughtKey(key);
}

void CheckName(TomlFields& fields, const toml::table& table, std::string_view at, const std::string& name) {
    if (name.size() > KnifeData::kMostNameBytes) {
        fields.ReportAt(table, at, "name",
                        "the name is " + std::to_string(name.size()) + " bytes long, more than the " +
                            std::to_string(KnifeData::kMostNameBytes) + " allowed; shorten it");
        return;
    }
    const auto bad = std::find_if(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte >= 0x7f;
    });
    if (bad != name.end()) {
        static constexpr char hex[] = "0123456789abcdef";
        const auto byte = static_cast<unsigned char>(*bad);
        fields.ReportAt(table, at, "name",
                        std::string("the name holds byte 0x") + hex[byte >> 4] + hex[byte & 0xf] +
                            "; use plain letters, digits, spaces and punctuation");
        return;
    }
    for (std::string_view key : GameKeys) {
        if (SameKey(name, key)) {
            fields.ReportAt(table, at, "name",
                            "\"" + name + "\" is, in capitals, the name of something else the game keeps " +
                                "on the device; the bought flag would mix with it, so give the knife " +
                                "another name");
            return;
        }
    }
}

KnifeRecord ReadKnife(TomlFields& fields, const toml::table& table, std::string_view at) {
    fields.RejectUnknownKeys(table, at, KnifeKeys, "a [[knife]] record");
    KnifeRecord k;
    k.name = fields.ReadText(table, at, "name", "give the knife a name, like \"Hunter\"");
    k.picture =
        fields.ReadText(table, at, "picture",
                        "name the knife's picture, an SVG in assets/art/ without .svg, like \"knife_2\"");
    k.price = fields.ReadInt(table, at, "price");
    k.free = fields.ReadFlag(table, at, "free");
    const toml::node* picture = table.get("picture");
    k.pictureLine = picture ? picture->source().begin.line : table.source().begin.line;

    CheckName(fields, table, at, k.name);
    if (std::string problem = PictureName::Problem(k.picture, "knife_2"); !problem.empty()) {
        fields.ReportAt(table, at, "picture", std::move(problem));
    }
    fields.CheckAtLeast(table, at, "price", k.price, 0, "a price is a number of coins, 0 or more");
    // Appended piece by piece: g++ 12 at -O2 sees bounds trouble in a chain of + (a known false
    // alarm of that release) that it does not see here.
    std::string tooDear = "no player saves up that many coins; use ";
    tooDear += std::to_string(KnifeData::kHighestPrice);
    tooDear += " or less";
    fields.CheckAtMost(table, at, "price", k.price, KnifeData::kHighestPrice, tooDear);
    return k;
}

KnifeData ReadKnives(TomlFields& fields, const toml::table& root) {
    fields.RejectUnknownKeys(root, "", RootKeys, "the knives file");
    KnifeData data;
    const std::vector<const toml::table*> tables = fields.Records(root, "knife");
    for (std::size_t i = 0; i < tables.size(); ++i) {
        data.knives.push_back(ReadKnife(fields, *tables[i], TomlFields::Indexed("knife", i)));
    }
    if (tables.empty()) {
        fields.ReportAt(root, "", "knife", "no [[knife]] record; the shop needs at least one knife");
    } else if (tables.size() > KnifeData::kMostKnives) {
        fields.Report(tables[KnifeData::kMostKnives]->source(),
                      TomlFields::Indexed("knife", KnifeData::kMostKnives),
                      "more than the " + std::to_string(KnifeData::kMostKnives) +
                          " knives the shop shows; remove some");
    } else if (!data.knives.front().free) {
        // A fresh install plays the first knife before anything is bought.
        fields.ReportAt(*tables.front(), "knife[0]", "free",
                        "the first knife is the one every player starts with, so it must be free; "
                        "set free = true");
    }
    return data;
}

}  // namespace

std::variant<KnifeData, ContentError> KnifeData::Parse(std::string_view text, const std::string& file) {
    return ContentFile::Parse<KnifeData>(text, file, ReadKnives);
}

std::variant<KnifeData, ContentError> KnifeData::Load(const std::filesystem::path& file) {
    return ContentFile::Load<KnifeData>(file, {"knives", "assets/data/knives.toml"});
}

}  // namespace VarnelGames
