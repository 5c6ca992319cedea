/*
 * Turns the text of the stages file into StageData and checks it on the way. ReadStages reads the
 * save points, then the normal and boss records one by one, and afterwards runs the checks that
 * compare records with each other. Problems go to the shared TomlFields while reading carries on,
 * so one pass can find several. The cross-record checks rely on the lists of configs and of source
 * tables matching index for index, because that is how a report finds its place in the file.
 * FindNormal later looks up the record for a stage in the finished data.
 */
#include "game/content/StageData.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <utility>

#include <toml++/toml.h>

#include "game/content/ContentFile.h"
#include "game/content/PictureName.h"
#include "game/content/TomlFields.h"

namespace VarnelGames {
namespace {

// Besides the player's knives, a target has room for sixteen things around its rim.
constexpr int64_t MaxObjects = 16;
// The highest record ends here: MaxState is excluded, so this means "every stage after".
constexpr int64_t LastStage = std::numeric_limits<int32_t>::max();
// With perfect throws the rim is full after about fifteen knives: each knife stuck in the wood
// takes a slice of the rim that the next one must miss. A stage that hands out more could
// never be won.
constexpr int32_t MaxKnives = 15;

// A key missing from these lists is rejected as unknown, even if the code below reads it.
constexpr std::array<std::string_view, 3> RootKeys{"saved_states", "normal", "boss"};
// Adding a key means raising the count too: one entry too many does not compile, while one too few
// leaves an empty name in the list.
constexpr std::array<std::string_view, 16> NormalKeys{
    "MinState",
    "MaxState",
    "MinKnifeNumber",
    "MaxKnifeNumber",
    "MinTargetRotatingSpeed",
    "MaxTargetRotatingSpeed",
    "CoinFrequency",
    "minCoinNumber",
    "maxCoinNumber",
    "StaticKnifeFrequency",
    "minStaticKnifeNumber",
    "maxStaticKnifeNumber",
    "ObstacleFrequency",
    "minObstacleNumber",
    "maxObstacleNumber",
    "LerpTypes",
};
constexpr std::array<std::string_view, 10> BossKeys{
    "BossSprite",       "BossName",   "FinishedState",     "KnifeNumber",    "MinRotatingSpeed",
    "MaxRotatingSpeed", "CoinNumber", "StaticKnifeNumber", "ObstacleNumber", "LerpTypes",
};

// A curve is written by name, or by its number: LerpType's value.
constexpr TomlFields::Choices Curves{LerpTypeNames, "easing curve", "curves",
                                     "a curve name like \"EaseInOutQuad\""};

// Returns the curves that could be read, in file order. The result may be shorter than the list,
// or empty.
std::vector<LerpType> ReadCurves(TomlFields& fields, const toml::table& table, std::string_view at) {
    const std::string field = TomlFields::Path(at, "LerpTypes");
    const toml::array* list = fields.RequireList(table, at, "LerpTypes", "[\"Liner\"]",
                                                 "a list of curve names like [\"Liner\", \"EaseInOutQuad\"]");
    if (!list) {
        return {};
    }
    if (list->empty()) {
        fields.Report(list->source(), field, "no easing curve; list at least one, like [\"Liner\"]");
    }
    std::vector<LerpType> curves;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // An entry that gives no curve is left out and the loop goes on. The index passed is the
        // place in the file, which can differ from the place in `curves`.
        if (const auto curve = fields.ReadChoice(*list->get(i), TomlFields::Indexed(field, i), Curves)) {
            curves.push_back(static_cast<LerpType>(*curve));
        }
    }
    return curves;
}

// Tests the lower end of a speed range; callers follow it with CheckOrdered, which ties the upper
// end to it.
void CheckSpeed(TomlFields& fields, const toml::table& table, std::string_view at, std::string_view key,
                int32_t speed) {
    fields.CheckAtLeast(table, at, key, speed, 1,
                        "the target must always turn, so use a speed above 0 degrees per second");
}

// Zero is allowed and means none. A negative count could also offset a large one in CheckObjects:
// -5 and 20 would pass as 15.
void CheckCount(TomlFields& fields, const toml::table& table, std::string_view at, std::string_view key,
                int32_t count) {
    fields.CheckAtLeast(table, at, key, count, 0, "a count cannot be negative");
}

// One line of the sum made by CheckObjects. `most` has 64 bits so that three 32-bit counts add up
// without overflow. The views do not own their text; the callers pass literals.
struct ObjectCount {
    std::string_view key;  // named when this count is the one that goes past the limit
    int64_t most;
    std::string_view what;
};

// Adds the worst case of the three kinds and makes at most one report, placed at the key that
// takes the running total past the limit. Coins 6, stuck knives 8 and obstacles 4 run 6, 14, 18,
// so the obstacles' key is named. A total of exactly 16 passes.
void CheckObjects(TomlFields& fields, const toml::table& table, std::string_view at,
                  const std::array<ObjectCount, 3>& counts) {
    int64_t total = 0;
    std::string_view culprit;
    std::string sum;
    std::string keys;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const ObjectCount& count = counts[i];
        total += count.most;
        // Only the first key to cross the limit is kept, but the loop runs on because the message
        // needs the full total and all the keys.
        if (total > MaxObjects && culprit.empty()) {
            culprit = count.key;
        }
        sum += (i == 0 ? "" : " + ") + std::string(count.what) + " " + std::to_string(count.most);
        // Joins the names as "a, b or c": nothing before the first, " or " before the last, a
        // comma otherwise.
        keys += (i == 0 ? "" : i + 1 == counts.size() ? " or " : ", ") + std::string(count.key);
    }
    if (!culprit.empty()) {
        fields.ReportAt(table, at, culprit,
                        "up to " + std::to_string(total) + " objects can be placed (" + sum +
                            "), more than the " + std::to_string(MaxObjects) + " a target holds; lower " +
                            keys);
    }
}

// The most a half-open range can draw: its upper end is excluded unless both ends are equal.
int64_t MostDrawn(int32_t min, int32_t max) { return min >= max ? min : int64_t{max} - 1; }

// Reads all the fields first, because many of the checks below compare two of them. A config is
// returned even when something was reported, which keeps the caller's lists in step.
NormalStateConfig ReadNormal(TomlFields& fields, const toml::table& table, std::string_view at) {
    fields.RejectUnknownKeys(table, at, NormalKeys, "a [[normal]] record");
    NormalStateConfig c;
    c.MinState = fields.ReadInt(table, at, "MinState");
    c.MaxState = fields.ReadInt(table, at, "MaxState");
    c.MinKnifeNumber = fields.ReadInt(table, at, "MinKnifeNumber");
    c.MaxKnifeNumber = fields.ReadInt(table, at, "MaxKnifeNumber");
    c.MinTargetRotatingSpeed = fields.ReadInt(table, at, "MinTargetRotatingSpeed");
    c.MaxTargetRotatingSpeed = fields.ReadInt(table, at, "MaxTargetRotatingSpeed");
    c.CoinFrequency = fields.ReadChance(table, at, "CoinFrequency");
    c.minCoinNumber = fields.ReadInt(table, at, "minCoinNumber");
    c.maxCoinNumber = fields.ReadInt(table, at, "maxCoinNumber");
    c.StaticKnifeFrequency = fields.ReadChance(table, at, "StaticKnifeFrequency");
    c.minStaticKnifeNumber = fields.ReadInt(table, at, "minStaticKnifeNumber");
    c.maxStaticKnifeNumber = fields.ReadInt(table, at, "maxStaticKnifeNumber");
    c.ObstacleFrequency = fields.ReadChance(table, at, "ObstacleFrequency");
    c.minObstacleNumber = fields.ReadInt(table, at, "minObstacleNumber");
    c.maxObstacleNumber = fields.ReadInt(table, at, "maxObstacleNumber");
    c.LerpTypes = ReadCurves(fields, table, at);

    // The range is half-open: 5 to 6 covers stage 5 alone, and 5 to 5 covers nothing.
    if (c.MinState >= c.MaxState) {
        fields.ReportAt(table, at, "MinState",
                        "MinState " + std::to_string(c.MinState) + " is not below MaxState " +
                            std::to_string(c.MaxState) +
                            ", so the record covers no stage (MaxState is excluded); raise MaxState");
    }
    fields.CheckAtLeast(table, at, "MinKnifeNumber", c.MinKnifeNumber, 1,
                        "a stage could hand out no knife, so use at least 1");
    fields.CheckOrdered(table, at, "MinKnifeNumber", c.MinKnifeNumber, "MaxKnifeNumber", c.MaxKnifeNumber);
    const std::string rimFull = "more than the " + std::to_string(MaxKnives) +
                                " knives that fit around the rim, so the stage could not be won; ";
    // When the minimum alone is too high, lowering the maximum cannot help, so the report goes to
    // the minimum and the other branch is skipped.
    if (c.MinKnifeNumber > MaxKnives) {
        fields.ReportAt(table, at, "MinKnifeNumber",
                        "MinKnifeNumber " + std::to_string(c.MinKnifeNumber) + " is " + rimFull + "use " +
                            std::to_string(MaxKnives) + " or less");
    } else if (const int64_t most = MostDrawn(c.MinKnifeNumber, c.MaxKnifeNumber); most > MaxKnives) {
        // Judged by the highest number that can be drawn, not by MaxKnifeNumber itself. A range of
        // 10 to 16 draws 15 at most and passes; 10 to 17 can draw 16 and is reported. That is why
        // the advice is MaxKnives + 1.
        fields.ReportAt(table, at, "MaxKnifeNumber",
                        "up to " + std::to_string(most) +
                            " knives can be handed out (MaxKnifeNumber is excluded), " + rimFull +
                            "lower MaxKnifeNumber to " + std::to_string(MaxKnives + 1) + " or less");
    }
    CheckSpeed(fields, table, at, "MinTargetRotatingSpeed", c.MinTargetRotatingSpeed);
    fields.CheckOrdered(table, at, "MinTargetRotatingSpeed", c.MinTargetRotatingSpeed,
                        "MaxTargetRotatingSpeed", c.MaxTargetRotatingSpeed);
    CheckCount(fields, table, at, "minCoinNumber", c.minCoinNumber);
    fields.CheckOrdered(table, at, "minCoinNumber", c.minCoinNumber, "maxCoinNumber", c.maxCoinNumber);
    CheckCount(fields, table, at, "minStaticKnifeNumber", c.minStaticKnifeNumber);
    fields.CheckOrdered(table, at, "minStaticKnifeNumber", c.minStaticKnifeNumber, "maxStaticKnifeNumber",
                        c.maxStaticKnifeNumber);
    CheckCount(fields, table, at, "minObstacleNumber", c.minObstacleNumber);
    fields.CheckOrdered(table, at, "minObstacleNumber", c.minObstacleNumber, "maxObstacleNumber",
                        c.maxObstacleNumber);
    // The upper ends are excluded here too: coins from 1 to 4 count as 3, while 2 to 2 counts as
    // 2. The frequencies play no part, so a kind with a small chance still counts in full, as all
    // three can fall on the same stage.
    CheckObjects(
        fields, table, at,
        {{{"maxCoinNumber", MostDrawn(c.minCoinNumber, c.maxCoinNumber), "coins"},
          {"maxStaticKnifeNumber", MostDrawn(c.minStaticKnifeNumber, c.maxStaticKnifeNumber), "stuck knives"},
          {"maxObstacleNumber", MostDrawn(c.minObstacleNumber, c.maxObstacleNumber), "obstacles"}}});
    return c;
}

void CheckPictureName(TomlFields& fields, const toml::table& table, std::string_view at,
                      const std::string& name) {
    // An empty answer means the name is usable; otherwise the answer is itself the text of the
    // report.
    if (std::string problem = PictureName::Problem(name, "boss_cheese"); !problem.empty()) {
        fields.ReportAt(table, at, "BossSprite", std::move(problem));
    }
}

// A boss has fixed numbers of knives and objects, so they are held against the limits directly.
// Its speed is still a range and is checked like that of a normal record.
BossStateConfig ReadBoss(TomlFields& fields, const toml::table& table, std::string_view at) {
    fields.RejectUnknownKeys(table, at, BossKeys, "a [[boss]] record");
    BossStateConfig b;
    b.BossSprite =
        fields.ReadText(table, at, "BossSprite",
                        "name the boss picture, an SVG in assets/art/ without .svg, like \"boss_cheese\"");
    b.BossName = fields.ReadText(table, at, "BossName", "give the boss the name the player sees");
    b.FinishedState = fields.ReadInt(table, at, "FinishedState");
    b.KnifeNumber = fields.ReadInt(table, at, "KnifeNumber");
    b.MinRotatingSpeed = fields.ReadInt(table, at, "MinRotatingSpeed");
    b.MaxRotatingSpeed = fields.ReadInt(table, at, "MaxRotatingSpeed");
    b.CoinNumber = fields.ReadInt(table, at, "CoinNumber");
    b.StaticKnifeNumber = fields.ReadInt(table, at, "StaticKnifeNumber");
    b.ObstacleNumber = fields.ReadInt(table, at, "ObstacleNumber");
    b.LerpTypes = ReadCurves(fields, table, at);

    CheckPictureName(fields, table, at, b.BossSprite);
    fields.CheckAtLeast(table, at, "FinishedState", b.FinishedState, 1,
                        "a boss comes after a normal stage, so use 1 or more");
    // The highest value allowed is 2147483646, one below LastStage, so the cast back to 32 bits
    // loses nothing.
    fields.CheckAtMost(table, at, "FinishedState", b.FinishedState, static_cast<int32_t>(LastStage - 1),
                       "a boss comes after a normal stage and the last one is " +
                           std::to_string(LastStage - 1) + " (MaxState " + std::to_string(LastStage) +
                           " is excluded), so no player could reach this boss; use " +
                           std::to_string(LastStage - 1) + " or less");
    fields.CheckAtLeast(table, at, "KnifeNumber", b.KnifeNumber, 1, "the player needs at least 1 knife");
    fields.CheckAtMost(table, at, "KnifeNumber", b.KnifeNumber, MaxKnives,
                       "no more than " + std::to_string(MaxKnives) +
                           " knives fit around the rim, so the boss could not be beaten; use " +
                           std::to_string(MaxKnives) + " or less");
    CheckSpeed(fields, table, at, "MinRotatingSpeed", b.MinRotatingSpeed);
    fields.CheckOrdered(table, at, "MinRotatingSpeed", b.MinRotatingSpeed, "MaxRotatingSpeed",
                        b.MaxRotatingSpeed);
    CheckCount(fields, table, at, "CoinNumber", b.CoinNumber);
    CheckCount(fields, table, at, "StaticKnifeNumber", b.StaticKnifeNumber);
    CheckCount(fields, table, at, "ObstacleNumber", b.ObstacleNumber);
    // These counts are exact, so they go in without MostDrawn: 16 coins with nothing else still
    // pass.
    CheckObjects(fields, table, at,
                 {{{"CoinNumber", b.CoinNumber, "coins"},
                   {"StaticKnifeNumber", b.StaticKnifeNumber, "stuck knives"},
                   {"ObstacleNumber", b.ObstacleNumber, "obstacles"}}});
    return b;
}

// Unlike the list of curves, this one may be empty, which means no save point. Faulty items are
// reported and left out; the rest keep the order of the file, and repeats are not removed.
std::vector<int32_t> ReadSavedStates(TomlFields& fields, const toml::table& root) {
    const toml::array* list =
        fields.RequireList(root, "", "saved_states", "[5, 10] (or [] for no save point)",
                           "a list of stage numbers like [5, 10]");
    if (!list) {
        return {};
    }
    std::vector<int32_t> states;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const toml::node& item = *list->get(i);
        const auto* stage = item.as_integer();
        if (!stage) {
            // The range is tested on the 64-bit value, before the cast below, so a huge number is
            // reported instead of wrapping round to some other stage.
            fields.WrongType(item, TomlFields::Indexed("saved_states", i), "a stage number");
        } else if (stage->get() < 1 || stage->get() > LastStage) {
            fields.Report(
                item.source(), TomlFields::Indexed("saved_states", i),
                std::to_string(stage->get()) +
                    " is not a stage; a save point names the stage after which play resumes, 1 or more");
        } else {
            states.push_back(static_cast<int32_t>(stage->get()));
        }
    }
    return states;
}

// Every stage from 1 on must have a record, or play would one day reach a stage it cannot build.
void CheckCoverage(TomlFields& fields, const toml::table& root, const std::vector<NormalStateConfig>& normal,
                   const std::vector<const toml::table*>& tables) {
    // Leaving here also guarantees that `order.front()` below has an element.
    if (normal.empty()) {
        fields.ReportAt(root, "", "normal", "no [[normal]] record; add records covering stage 1 on");
        return;
    }
    // Indices are sorted instead of the records, so each one still leads to its table and to the
    // number shown in reports.
    std::vector<std::size_t> order(normal.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return normal[a].MinState < normal[b].MinState; });
    // Walks the records by rising MinState and pushes the covered end forward. With 1 to 10, 5 to
    // 20 and 30 to the end, reach goes 1, 10, 20 and the walk stops at 30, leaving stage 20 as the
    // first without a record.
    int64_t reach = 1;  // every stage below this is covered
    for (std::size_t i : order) {
        if (normal[i].MinState > reach) {
            break;
        }
        // The maximum matters when one record lies inside another: after 1 to 20, a record of 5 to
        // 10 must not pull reach back. Overlaps are accepted.
        reach = std::max<int64_t>(reach, normal[i].MaxState);
    }
    if (reach >= LastStage) {
        return;
    }
    const std::string stage = std::to_string(reach);
    // Reach is either its starting 1 or the MaxState of some record, so finding no match means
    // that no record moved it and stage 1 itself is open.
    const auto ending = std::find_if(normal.begin(), normal.end(),
                                     [&](const NormalStateConfig& c) { return c.MaxState == reach; });
    if (ending == normal.end()) {
        const std::size_t lowest = order.front();
        fields.ReportAt(*tables[lowest], TomlFields::Indexed("normal", lowest), "MinState",
                        "stage 1 is not covered by any [[normal]] record; play starts at stage 1, so the "
                        "lowest MinState must be 1 or less");
        return;
    }
    const auto index = static_cast<std::size_t>(ending - normal.begin());
    // A record that starts beyond reach means a hole between records; without one the coverage
    // simply ends too early. A single record of 1 to 50 gives the second message, for the stages
    // from 50 on.
    const bool gap = std::any_of(normal.begin(), normal.end(),
                                 [&](const NormalStateConfig& c) { return c.MinState > reach; });
    fields.ReportAt(
        *tables[index], TomlFields::Indexed("normal", index), "MaxState",
        gap ? "stage " + stage +
                  " is not covered by any [[normal]] record; raise this MaxState (it is excluded) "
                  "or add a record with MinState = " +
                  stage
            : "stages from " + stage + " on are not covered; the highest record must end at MaxState = " +
                  std::to_string(LastStage) + ", meaning every stage after");
}

// Requires strictly rising FinishedState values, so equal neighbours fail as well. For 5, 10, 8
// the report falls on boss[2] and quotes the 10 of boss[1].
void CheckBosses(TomlFields& fields, const toml::table& root, const std::vector<BossStateConfig>& bosses,
                 const std::vector<const toml::table*>& tables) {
    if (bosses.empty()) {
        fields.ReportAt(root, "", "boss", "no [[boss]] record; add at least one");
        return;
    }
    // The next boss is the first record, in file order, whose FinishedState is above the one
    // just beaten: a record not above the one before it would be skipped for ever. Comparing
    // neighbours is enough, and keeps a long list quick to check.
    for (std::size_t i = 1; i < bosses.size(); ++i) {
        const int32_t before = bosses[i - 1].FinishedState;
        if (bosses[i].FinishedState <= before) {
            fields.ReportAt(
                *tables[i], TomlFields::Indexed("boss", i), "FinishedState",
                "FinishedState " + std::to_string(bosses[i].FinishedState) + " is not above the " +
                    std::to_string(before) + " of boss[" + std::to_string(i - 1) + "] (line " +
                    std::to_string(tables[i - 1]->source().begin.line) +
                    "); bosses are met in the order written, so this one would never be fought; "
                    "order the [[boss]] records by rising FinishedState, each above the one before");
            // One report is enough to show that the order is wrong; later pairs are not looked at.
            return;
        }
    }
}

// The table pointers lead into `root`, which must outlive this call's checks. Each table adds
// exactly one config, faulty or not, so index i means the same record in both lists.
StageData ReadStages(TomlFields& fields, const toml::table& root) {
    fields.RejectUnknownKeys(root, "", RootKeys, "the stages file");
    StageData data;
    data.savedStates = ReadSavedStates(fields, root);
    const std::vector<const toml::table*> normalTables = fields.Records(root, "normal");
    for (std::size_t i = 0; i < normalTables.size(); ++i) {
        data.normal.push_back(ReadNormal(fields, *normalTables[i], TomlFields::Indexed("normal", i)));
    }
    const std::vector<const toml::table*> bossTables = fields.Records(root, "boss");
    for (std::size_t i = 0; i < bossTables.size(); ++i) {
        data.bosses.push_back(ReadBoss(fields, *bossTables[i], TomlFields::Indexed("boss", i)));
        // One line number is stored per boss, in step with `bosses`. If the key is missing, the
        // line of the record stands in, so the lists stay equally long.
        const toml::node* sprite = bossTables[i]->get("BossSprite");
        data.bossSpriteLines.push_back(sprite ? sprite->source().begin.line
                                              : bossTables[i]->source().begin.line);
    }
    // These two need the complete lists, so they come after both loops.
    CheckCoverage(fields, root, data.normal, normalTables);
    CheckBosses(fields, root, data.bosses, bossTables);
    return data;
}

}  // namespace

// The result holds either the stages or an error, so callers must see which one it is before using
// it. ReadStages is handed over as the step that turns the parsed root table into data.
std::variant<StageData, ContentError> StageData::Parse(std::string_view text, const std::string& file) {
    return ContentFile::Parse<StageData>(text, file, ReadStages);
}

std::variant<StageData, ContentError> StageData::Load(const std::filesystem::path& file) {
    return ContentFile::Load<StageData>(file, {"stages", "assets/data/stages.toml"});
}

// Gives the index of the first record in file order that covers the stage, so the earlier record
// wins where two overlap: with 1 to 10 and 5 to 20, stage 7 gives 0 and stage 10 gives 1. A stage
// outside all the ranges, such as 0 when the lowest MinState is 1, gives nullopt, which callers
// must handle.
std::optional<std::size_t> StageData::FindNormal(int32_t stage) const {
    for (std::size_t i = 0; i < normal.size(); ++i) {
        if (normal[i].MinState <= stage && stage < normal[i].MaxState) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace VarnelGames
