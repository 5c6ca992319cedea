#include "game/content/StageData.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <limits>
#include <numeric>
#include <span>
#include <system_error>
#include <utility>

namespace VarnelGames {
namespace {

// Besides the player's knives, a target has room for sixteen things around its rim.
constexpr int64_t MaxObjects = 16;
// The highest record ends here: MaxState is excluded, so this means "every stage after".
constexpr int64_t LastStage = std::numeric_limits<int32_t>::max();

constexpr std::array<std::string_view, 3> RootKeys{"saved_states", "normal", "boss"};
constexpr std::array<std::string_view, 16> NormalKeys{
    "MinState",          "MaxState",          "MinKnifeNumber",       "MaxKnifeNumber",
    "MinTargetRotatingSpeed", "MaxTargetRotatingSpeed", "CoinFrequency", "minCoinNumber",
    "maxCoinNumber",     "StaticKnifeFrequency", "minStaticKnifeNumber", "maxStaticKnifeNumber",
    "ObstacleFrequency", "minObstacleNumber", "maxObstacleNumber",    "LerpTypes",
};
constexpr std::array<std::string_view, 10> BossKeys{
    "BossSprite",       "BossName",         "FinishedState", "KnifeNumber",    "MinRotatingSpeed",
    "MaxRotatingSpeed", "CoinNumber",       "StaticKnifeNumber", "ObstacleNumber", "LerpTypes",
};

// The first problem found; later ones are often echoes of it, so they are dropped.
using Problem = std::optional<ContentError>;

void Report(Problem& problem, const toml::source_region& at, std::string field, std::string message) {
    if (!problem) {
        problem = ContentError{{}, at.begin.line, at.begin.column, std::move(field), std::move(message)};
    }
}

std::string Path(std::string_view record, std::string_view key) {
    return record.empty() ? std::string(key) : std::string(record) + "." + std::string(key);
}

std::string Indexed(std::string_view list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

std::string Str(std::string_view text) {
    return std::string(text);
}

std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string TypeName(toml::node_type type) {
    switch (type) {
    case toml::node_type::table: return "a table";
    case toml::node_type::array: return "a list";
    case toml::node_type::string: return "text";
    case toml::node_type::integer: return "a whole number";
    case toml::node_type::floating_point: return "a decimal number";
    case toml::node_type::boolean: return "true/false";
    default: return "a date or time";
    }
}

// Where a key's value stands, or the table's own header when the key is missing.
const toml::source_region& Where(const toml::table& table, std::string_view key) {
    const toml::node* node = table.get(key);
    return node ? node->source() : table.source();
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            const std::size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}

// A known name that a typo was probably meant to be, or empty when none is close.
std::string_view Closest(std::string_view word, std::span<const std::string_view> names) {
    std::string_view best;
    std::size_t bestDistance = 3;
    for (std::string_view name : names) {
        const std::size_t distance = EditDistance(word, name);
        if (distance < bestDistance) {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}

std::string Listed(std::span<const std::string_view> names) {
    std::string text;
    for (std::string_view name : names) {
        text += (text.empty() ? "" : ", ") + Str(name);
    }
    return text;
}

void RejectUnknownKeys(Problem& problem, const toml::table& table, std::string_view at,
                       std::span<const std::string_view> known, std::string_view what) {
    const toml::key* first = nullptr;
    for (auto&& [key, node] : table) {
        const bool isKnown = std::find(known.begin(), known.end(), key.str()) != known.end();
        const auto& here = key.source().begin;
        if (!isKnown && (!first || std::pair(here.line, here.column) <
                                       std::pair(first->source().begin.line, first->source().begin.column))) {
            first = &key;
        }
    }
    if (!first) {
        return;
    }
    const std::string_view guess = Closest(first->str(), known);
    Report(problem, first->source(), Path(at, first->str()),
           "unknown key in " + Str(what) +
               (guess.empty() ? "; the keys are " + Listed(known)
                              : "; did you mean " + Str(guess) + "? (keys are case-sensitive)"));
}

const toml::node* Require(Problem& problem, const toml::table& table, std::string_view at,
                          std::string_view key, std::string_view example) {
    const toml::node* node = table.get(key);
    if (!node) {
        Report(problem, table.source(), Path(at, key),
               "missing from this table; every field is required, so add " + Str(key) + " = " + Str(example));
    }
    return node;
}

void WrongType(Problem& problem, const toml::node& node, std::string field, std::string_view expected) {
    Report(problem, node.source(), std::move(field),
           "expected " + Str(expected) + ", found " + TypeName(node.type()));
}

int32_t ReadInt(Problem& problem, const toml::table& table, std::string_view at, std::string_view key) {
    const toml::node* node = Require(problem, table, at, key, "<whole number>");
    if (!node) {
        return 0;
    }
    const auto* value = node->as_integer();
    if (!value) {
        WrongType(problem, *node, Path(at, key), "a whole number");
        return 0;
    }
    const int64_t number = value->get();
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
        Report(problem, node->source(), Path(at, key),
               std::to_string(number) + " is out of range; use -2147483648 to 2147483647");
        return 0;
    }
    return static_cast<int32_t>(number);
}

// Every decimal field is a chance: 0 never, 1 always.
float ReadChance(Problem& problem, const toml::table& table, std::string_view at, std::string_view key) {
    const toml::node* node = Require(problem, table, at, key, "<chance from 0 to 1>");
    if (!node) {
        return 0.0f;
    }
    double chance = 0.0;
    if (const auto* decimal = node->as_floating_point()) {
        chance = decimal->get();
    } else if (const auto* whole = node->as_integer()) {
        chance = static_cast<double>(whole->get());
    } else {
        WrongType(problem, *node, Path(at, key), "a chance from 0 to 1");
        return 0.0f;
    }
    if (!(chance >= 0.0 && chance <= 1.0)) {
        Report(problem, node->source(), Path(at, key),
               Str(key) + " is " + Decimal(chance) + " but is a chance; use a value from 0 to 1");
    }
    return static_cast<float>(chance);
}

std::string ReadText(Problem& problem, const toml::table& table, std::string_view at, std::string_view key,
                     std::string_view hint) {
    const toml::node* node = Require(problem, table, at, key, "\"...\"");
    if (!node) {
        return {};
    }
    const auto* value = node->as_string();
    if (!value) {
        WrongType(problem, *node, Path(at, key), "text in quotes");
        return {};
    }
    const std::string& text = value->get();
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); })) {
        Report(problem, node->source(), Path(at, key), "is empty; " + Str(hint));
    }
    return text;
}

std::optional<LerpType> ReadCurve(Problem& problem, const toml::node& item, std::string field) {
    constexpr auto count = static_cast<int64_t>(LerpTypeNames.size());
    if (const auto* name = item.as_string()) {
        const auto found = std::find(LerpTypeNames.begin(), LerpTypeNames.end(), name->get());
        if (found != LerpTypeNames.end()) {
            return static_cast<LerpType>(found - LerpTypeNames.begin());
        }
        const std::string_view guess = Closest(name->get(), LerpTypeNames);
        Report(problem, item.source(), std::move(field),
               "unknown easing curve \"" + name->get() + "\"; " +
                   (guess.empty() ? "use one of " + Listed(LerpTypeNames) : "did you mean " + Str(guess) + "?"));
    } else if (const auto* number = item.as_integer()) {
        if (number->get() >= 0 && number->get() < count) {
            return static_cast<LerpType>(number->get());
        }
        Report(problem, item.source(), std::move(field),
               "unknown easing curve number " + std::to_string(number->get()) +
                   "; curves are numbered 0 (Liner) to 12 (EaseInOutQuint)");
    } else {
        WrongType(problem, item, std::move(field), "a curve name like \"EaseInOutQuad\"");
    }
    return std::nullopt;
}

std::vector<LerpType> ReadCurves(Problem& problem, const toml::table& table, std::string_view at) {
    const std::string field = Path(at, "LerpTypes");
    const toml::node* node = Require(problem, table, at, "LerpTypes", "[\"Liner\"]");
    if (!node) {
        return {};
    }
    const toml::array* list = node->as_array();
    if (!list) {
        WrongType(problem, *node, field, "a list of curve names like [\"Liner\", \"EaseInOutQuad\"]");
        return {};
    }
    if (list->empty()) {
        Report(problem, node->source(), field, "no easing curve; list at least one, like [\"Liner\"]");
    }
    std::vector<LerpType> curves;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (const auto curve = ReadCurve(problem, *list->get(i), Indexed(field, i))) {
            curves.push_back(*curve);
        }
    }
    return curves;
}

void CheckOrdered(Problem& problem, const toml::table& table, std::string_view at, std::string_view minKey,
                  int32_t min, std::string_view maxKey, int32_t max) {
    if (min > max) {
        Report(problem, Where(table, minKey), Path(at, minKey),
               Str(minKey) + " " + std::to_string(min) + " is above " + Str(maxKey) + " " + std::to_string(max) +
                   "; lower " + Str(minKey) + " or raise " + Str(maxKey));
    }
}

void CheckAtLeast(Problem& problem, const toml::table& table, std::string_view at, std::string_view key,
                  int32_t value, int32_t least, std::string_view why) {
    if (value < least) {
        Report(problem, Where(table, key), Path(at, key),
               Str(key) + " is " + std::to_string(value) + "; " + Str(why));
    }
}

void CheckSpeed(Problem& problem, const toml::table& table, std::string_view at, std::string_view key,
                int32_t speed) {
    CheckAtLeast(problem, table, at, key, speed, 1,
                 "the target must always turn, so use a speed above 0 degrees per second");
}

void CheckCount(Problem& problem, const toml::table& table, std::string_view at, std::string_view key,
                int32_t count) {
    CheckAtLeast(problem, table, at, key, count, 0, "a count cannot be negative");
}

struct ObjectCount {
    std::string_view key; // named when this count is the one that goes past the limit
    int64_t most;
    std::string_view what;
};

void CheckObjects(Problem& problem, const toml::table& table, std::string_view at,
                  const std::array<ObjectCount, 3>& counts) {
    int64_t total = 0;
    std::string_view culprit;
    std::string sum;
    std::string keys;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const ObjectCount& count = counts[i];
        total += count.most;
        if (total > MaxObjects && culprit.empty()) {
            culprit = count.key;
        }
        sum += (i == 0 ? "" : " + ") + Str(count.what) + " " + std::to_string(count.most);
        keys += (i == 0 ? "" : i + 1 == counts.size() ? " or " : ", ") + Str(count.key);
    }
    if (!culprit.empty()) {
        Report(problem, Where(table, culprit), Path(at, culprit),
               "up to " + std::to_string(total) + " objects can be placed (" + sum + "), more than the " +
                   std::to_string(MaxObjects) + " a target holds; lower " + keys);
    }
}

// The most a half-open range can draw: its upper end is excluded unless both ends are equal.
int64_t MostDrawn(int32_t min, int32_t max) {
    return min >= max ? min : int64_t{max} - 1;
}

NormalStateConfig ReadNormal(Problem& problem, const toml::table& table, std::string_view at) {
    RejectUnknownKeys(problem, table, at, NormalKeys, "a [[normal]] record");
    NormalStateConfig c;
    c.MinState = ReadInt(problem, table, at, "MinState");
    c.MaxState = ReadInt(problem, table, at, "MaxState");
    c.MinKnifeNumber = ReadInt(problem, table, at, "MinKnifeNumber");
    c.MaxKnifeNumber = ReadInt(problem, table, at, "MaxKnifeNumber");
    c.MinTargetRotatingSpeed = ReadInt(problem, table, at, "MinTargetRotatingSpeed");
    c.MaxTargetRotatingSpeed = ReadInt(problem, table, at, "MaxTargetRotatingSpeed");
    c.CoinFrequency = ReadChance(problem, table, at, "CoinFrequency");
    c.minCoinNumber = ReadInt(problem, table, at, "minCoinNumber");
    c.maxCoinNumber = ReadInt(problem, table, at, "maxCoinNumber");
    c.StaticKnifeFrequency = ReadChance(problem, table, at, "StaticKnifeFrequency");
    c.minStaticKnifeNumber = ReadInt(problem, table, at, "minStaticKnifeNumber");
    c.maxStaticKnifeNumber = ReadInt(problem, table, at, "maxStaticKnifeNumber");
    c.ObstacleFrequency = ReadChance(problem, table, at, "ObstacleFrequency");
    c.minObstacleNumber = ReadInt(problem, table, at, "minObstacleNumber");
    c.maxObstacleNumber = ReadInt(problem, table, at, "maxObstacleNumber");
    c.LerpTypes = ReadCurves(problem, table, at);

    if (c.MinState >= c.MaxState) {
        Report(problem, Where(table, "MinState"), Path(at, "MinState"),
               "MinState " + std::to_string(c.MinState) + " is not below MaxState " + std::to_string(c.MaxState) +
                   ", so the record covers no stage (MaxState is excluded); raise MaxState");
    }
    CheckAtLeast(problem, table, at, "MinKnifeNumber", c.MinKnifeNumber, 1,
                 "a stage could hand out no knife, so use at least 1");
    CheckOrdered(problem, table, at, "MinKnifeNumber", c.MinKnifeNumber, "MaxKnifeNumber", c.MaxKnifeNumber);
    CheckSpeed(problem, table, at, "MinTargetRotatingSpeed", c.MinTargetRotatingSpeed);
    CheckOrdered(problem, table, at, "MinTargetRotatingSpeed", c.MinTargetRotatingSpeed, "MaxTargetRotatingSpeed",
                 c.MaxTargetRotatingSpeed);
    CheckCount(problem, table, at, "minCoinNumber", c.minCoinNumber);
    CheckOrdered(problem, table, at, "minCoinNumber", c.minCoinNumber, "maxCoinNumber", c.maxCoinNumber);
    CheckCount(problem, table, at, "minStaticKnifeNumber", c.minStaticKnifeNumber);
    CheckOrdered(problem, table, at, "minStaticKnifeNumber", c.minStaticKnifeNumber, "maxStaticKnifeNumber",
                 c.maxStaticKnifeNumber);
    CheckCount(problem, table, at, "minObstacleNumber", c.minObstacleNumber);
    CheckOrdered(problem, table, at, "minObstacleNumber", c.minObstacleNumber, "maxObstacleNumber",
                 c.maxObstacleNumber);
    CheckObjects(problem, table, at,
                 {{{"maxCoinNumber", MostDrawn(c.minCoinNumber, c.maxCoinNumber), "coins"},
                   {"maxStaticKnifeNumber", MostDrawn(c.minStaticKnifeNumber, c.maxStaticKnifeNumber),
                    "stuck knives"},
                   {"maxObstacleNumber", MostDrawn(c.minObstacleNumber, c.maxObstacleNumber), "obstacles"}}});
    return c;
}

BossStateConfig ReadBoss(Problem& problem, const toml::table& table, std::string_view at) {
    RejectUnknownKeys(problem, table, at, BossKeys, "a [[boss]] record");
    BossStateConfig b;
    b.BossSprite = ReadText(problem, table, at, "BossSprite",
                            "name the boss picture, an SVG in assets/art/ without .svg, like \"boss_cheese\"");
    b.BossName = ReadText(problem, table, at, "BossName", "give the boss the name the player sees");
    b.FinishedState = ReadInt(problem, table, at, "FinishedState");
    b.KnifeNumber = ReadInt(problem, table, at, "KnifeNumber");
    b.MinRotatingSpeed = ReadInt(problem, table, at, "MinRotatingSpeed");
    b.MaxRotatingSpeed = ReadInt(problem, table, at, "MaxRotatingSpeed");
    b.CoinNumber = ReadInt(problem, table, at, "CoinNumber");
    b.StaticKnifeNumber = ReadInt(problem, table, at, "StaticKnifeNumber");
    b.ObstacleNumber = ReadInt(problem, table, at, "ObstacleNumber");
    b.LerpTypes = ReadCurves(problem, table, at);

    CheckAtLeast(problem, table, at, "FinishedState", b.FinishedState, 1,
                 "a boss comes after a normal stage, so use 1 or more");
    CheckAtLeast(problem, table, at, "KnifeNumber", b.KnifeNumber, 1, "the player needs at least 1 knife");
    CheckSpeed(problem, table, at, "MinRotatingSpeed", b.MinRotatingSpeed);
    CheckOrdered(problem, table, at, "MinRotatingSpeed", b.MinRotatingSpeed, "MaxRotatingSpeed", b.MaxRotatingSpeed);
    CheckCount(problem, table, at, "CoinNumber", b.CoinNumber);
    CheckCount(problem, table, at, "StaticKnifeNumber", b.StaticKnifeNumber);
    CheckCount(problem, table, at, "ObstacleNumber", b.ObstacleNumber);
    CheckObjects(problem, table, at,
                 {{{"CoinNumber", b.CoinNumber, "coins"},
                   {"StaticKnifeNumber", b.StaticKnifeNumber, "stuck knives"},
                   {"ObstacleNumber", b.ObstacleNumber, "obstacles"}}});
    return b;
}

std::vector<int32_t> ReadSavedStates(Problem& problem, const toml::table& root) {
    const toml::node* node = Require(problem, root, "", "saved_states", "[5, 10] (or [] for no save point)");
    if (!node) {
        return {};
    }
    const toml::array* list = node->as_array();
    if (!list) {
        WrongType(problem, *node, "saved_states", "a list of stage numbers like [5, 10]");
        return {};
    }
    std::vector<int32_t> states;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const toml::node& item = *list->get(i);
        const auto* stage = item.as_integer();
        if (!stage) {
            WrongType(problem, item, Indexed("saved_states", i), "a stage number");
        } else if (stage->get() < 1 || stage->get() > LastStage) {
            Report(problem, item.source(), Indexed("saved_states", i),
                   std::to_string(stage->get()) +
                       " is not a stage; a save point names the stage after which play resumes, 1 or more");
        } else {
            states.push_back(static_cast<int32_t>(stage->get()));
        }
    }
    return states;
}

// The tables of [[key]]; a missing key gives none and is reported by the checks that need them.
std::vector<const toml::table*> Records(Problem& problem, const toml::table& root, std::string_view key) {
    std::vector<const toml::table*> tables;
    const toml::node* node = root.get(key);
    if (!node) {
        return tables;
    }
    const toml::array* list = node->as_array();
    if (!list) {
        WrongType(problem, *node, Str(key), "records written as [[" + Str(key) + "]]");
        return tables;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const toml::node& item = *list->get(i);
        if (const toml::table* table = item.as_table()) {
            tables.push_back(table);
        } else {
            WrongType(problem, item, Indexed(key, i), "a record written as [[" + Str(key) + "]]");
        }
    }
    return tables;
}

// Every stage from 1 on must have a record, or play would one day reach a stage it cannot build.
void CheckCoverage(Problem& problem, const toml::table& root, const std::vector<NormalStateConfig>& normal,
                   const std::vector<const toml::table*>& tables) {
    if (normal.empty()) {
        Report(problem, Where(root, "normal"), "normal", "no [[normal]] record; add records covering stage 1 on");
        return;
    }
    std::vector<std::size_t> order(normal.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return normal[a].MinState < normal[b].MinState; });
    int64_t reach = 1; // every stage below this is covered
    for (std::size_t i : order) {
        if (normal[i].MinState > reach) {
            break;
        }
        reach = std::max<int64_t>(reach, normal[i].MaxState);
    }
    if (reach >= LastStage) {
        return;
    }
    const std::string stage = std::to_string(reach);
    const auto ending = std::find_if(normal.begin(), normal.end(),
                                     [&](const NormalStateConfig& c) { return c.MaxState == reach; });
    if (ending == normal.end()) {
        const std::size_t lowest = order.front();
        Report(problem, Where(*tables[lowest], "MinState"), Path(Indexed("normal", lowest), "MinState"),
               "stage 1 is not covered by any [[normal]] record; play starts at stage 1, so the lowest MinState "
               "must be 1 or less");
        return;
    }
    const auto index = static_cast<std::size_t>(ending - normal.begin());
    const bool gap = std::any_of(normal.begin(), normal.end(),
                                 [&](const NormalStateConfig& c) { return c.MinState > reach; });
    Report(problem, Where(*tables[index], "MaxState"), Path(Indexed("normal", index), "MaxState"),
           gap ? "stage " + stage + " is not covered by any [[normal]] record; raise this MaxState (it is excluded) "
                                    "or add a record with MinState = " + stage
               : "stages from " + stage + " on are not covered; the highest record must end at MaxState = " +
                     std::to_string(LastStage) + ", meaning every stage after");
}

void CheckBosses(Problem& problem, const toml::table& root, const std::vector<BossStateConfig>& bosses,
                 const std::vector<const toml::table*>& tables) {
    if (bosses.empty()) {
        Report(problem, Where(root, "boss"), "boss", "no [[boss]] record; add at least one");
        return;
    }
    for (std::size_t i = 0; i < bosses.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (bosses[j].FinishedState == bosses[i].FinishedState) {
                Report(problem, Where(*tables[i], "FinishedState"), Path(Indexed("boss", i), "FinishedState"),
                       "boss[" + std::to_string(j) + "] (line " + std::to_string(tables[j]->source().begin.line) +
                           ") already comes after stage " + std::to_string(bosses[i].FinishedState) +
                           ", so this one could never be fought; give it another FinishedState");
            }
        }
    }
}

StageData ReadStages(Problem& problem, const toml::table& root) {
    RejectUnknownKeys(problem, root, "", RootKeys, "the stages file");
    StageData data;
    data.savedStates = ReadSavedStates(problem, root);
    const std::vector<const toml::table*> normalTables = Records(problem, root, "normal");
    for (std::size_t i = 0; i < normalTables.size(); ++i) {
        data.normal.push_back(ReadNormal(problem, *normalTables[i], Indexed("normal", i)));
    }
    const std::vector<const toml::table*> bossTables = Records(problem, root, "boss");
    for (std::size_t i = 0; i < bossTables.size(); ++i) {
        data.bosses.push_back(ReadBoss(problem, *bossTables[i], Indexed("boss", i)));
    }
    CheckCoverage(problem, root, data.normal, normalTables);
    CheckBosses(problem, root, data.bosses, bossTables);
    return data;
}

ContentError SyntaxError(const toml::parse_error& error, const std::string& file) {
    const toml::source_position& at = error.source().begin;
    return ContentError{file, at.line, at.column, "syntax",
                        Str(error.description()) + " (column " + std::to_string(at.column) + "); fix the TOML there"};
}

ContentError FileError(const std::string& file, std::string message) {
    return ContentError{file, 0, 0, "file", std::move(message)};
}

} // namespace

std::variant<StageData, ContentError> StageData::Parse(std::string_view text, const std::string& file) {
    toml::table root;
#if TOML_EXCEPTIONS
    try {
        root = toml::parse(text, std::string_view{file});
    } catch (const toml::parse_error& error) {
        return SyntaxError(error, file);
    }
#else
    toml::parse_result parsed = toml::parse(text, std::string_view{file});
    if (!parsed) {
        return SyntaxError(parsed.error(), file);
    }
    root = std::move(parsed).table();
#endif
    Problem problem;
    StageData data = ReadStages(problem, root);
    if (problem) {
        problem->File = file;
        return *std::move(problem);
    }
    return data;
}

std::variant<StageData, ContentError> StageData::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
        return FileError(name, "not found; check the path (the game reads assets/data/stages.toml)");
    }
    if (!std::filesystem::is_regular_file(file, ignored)) {
        return FileError(name, "is not a file; point to the stages .toml file itself");
    }
    std::ifstream in(file, std::ios::binary);
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (!in.is_open() || in.bad()) {
        return FileError(name, "cannot be read; check that the game may read it");
    }
    return Parse(text, name);
}

std::optional<std::size_t> StageData::FindNormal(int32_t stage) const {
    for (std::size_t i = 0; i < normal.size(); ++i) {
        if (normal[i].MinState <= stage && stage < normal[i].MaxState) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace VarnelGames
