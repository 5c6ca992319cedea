// Feeds arbitrary text to the content loader, as a stages file and as a knives file, through the
// readers the game itself loads them with. A file it refuses is refused in one line that names
// the file, the line and the field; a file it takes keeps every promise of the loader, so that
// play never meets a stage it cannot build or a knife it cannot show.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/content/ContentError.h"
#include "game/content/GameContent.h"
#include "game/content/KnifeData.h"
#include "game/content/PictureName.h"
#include "game/content/StageData.h"
#include "game/playfield/LerpType.h"
#include "game/services/CharacterManager.h"

namespace {

using namespace VarnelGames;

// Doubles as an open end: a record whose MaxState is this value needs no record after it.
constexpr int32_t kLastStage = std::numeric_limits<int32_t>::max();
constexpr int64_t kMostObjects = 16;
constexpr int32_t kMostKnives = 15;

// The abort is what the fuzzer notices: it ends the run as a crash and keeps the input that led
// here. Nothing after a call runs, so later checks can rely on earlier ones.
[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "content loader: %s\n", what.c_str());
    std::abort();
}

// The message is put together only when the promise is broken: most inputs keep them all.
void Expect(bool kept, std::string_view who, std::string_view promise) {
    if (!kept) Broken("took a file that breaks its promise: " + std::string(who) + std::string(promise));
}

// The most a half-open range draws: its upper end is excluded unless both ends are equal.
int64_t MostDrawn(int32_t min, int32_t max) { return min >= max ? min : int64_t{max} - 1; }

// Empty text counts as blank too, since all_of holds over no characters. Bytes 9 to 13 are tab to
// carriage return.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); });
}

void ExpectCurves(const std::vector<LerpType>& curves, const std::string& who) {
    Expect(!curves.empty(), who, " has an easing curve");
    for (const LerpType curve : curves) {
        const auto n = static_cast<int32_t>(curve);
        // The sign is tested before the cast, which would turn a negative number into a huge
        // index.
        Expect(n >= 0 && static_cast<size_t>(n) < LerpTypeNames.size(), who, "'s curves are known ones");
    }
}

void ExpectChance(float chance, const std::string& who, std::string_view field) {
    // Written as a negated range so that NaN fails: both comparisons are false for it, while a
    // test for being below 0 or above 1 would let it through.
    if (!(chance >= 0.0f && chance <= 1.0f))
        Broken(who + std::string(field) + " is not a chance from 0 to 1");
}

void ExpectNormal(const NormalStateConfig& c, const std::string& who) {
    // MaxState is the first stage after the record, so equal ends would cover nothing: 1 to 5
    // covers stages 1 to 4.
    Expect(c.MinState < c.MaxState, who, " covers a stage");
    Expect(c.MinKnifeNumber >= 1 && c.MinKnifeNumber <= c.MaxKnifeNumber, who, " hands out a knife");
    // A range of 3 to 16 passes, as its highest draw is 15; 16 to 16 draws 16 and fails.
    Expect(MostDrawn(c.MinKnifeNumber, c.MaxKnifeNumber) <= kMostKnives, who, "'s knives fit the rim");
    Expect(c.MinTargetRotatingSpeed >= 1 && c.MinTargetRotatingSpeed <= c.MaxTargetRotatingSpeed, who,
           "'s target always turns");
    Expect(c.minCoinNumber >= 0 && c.minCoinNumber <= c.maxCoinNumber, who, "'s coin range");
    Expect(c.minStaticKnifeNumber >= 0 && c.minStaticKnifeNumber <= c.maxStaticKnifeNumber, who,
           "'s stuck-knife range");
    Expect(c.minObstacleNumber >= 0 && c.minObstacleNumber <= c.maxObstacleNumber, who, "'s obstacle range");
    // The limit is on the highest draws together, not on the upper ends: 0 to 6 coins, 0 to 6
    // stuck knives and 0 to 7 obstacles give 5 + 5 + 6 = 16 and pass. The sum is in 64 bits, so
    // huge ends cannot wrap round to a small total.
    Expect(MostDrawn(c.minCoinNumber, c.maxCoinNumber) +
                   MostDrawn(c.minStaticKnifeNumber, c.maxStaticKnifeNumber) +
                   MostDrawn(c.minObstacleNumber, c.maxObstacleNumber) <=
               kMostObjects,
           who, " places at most 16 objects");
    ExpectChance(c.CoinFrequency, who, ".CoinFrequency");
    ExpectChance(c.StaticKnifeFrequency, who, ".StaticKnifeFrequency");
    ExpectChance(c.ObstacleFrequency, who, ".ObstacleFrequency");
    ExpectCurves(c.LerpTypes, who);
}

void ExpectBoss(const BossStateConfig& b, const std::string& who) {
    // PictureName::Problem gives an empty text for a name it accepts.
    Expect(!Blank(b.BossSprite) && PictureName::Problem(b.BossSprite, "boss").empty(), who,
           " names a picture");
    Expect(!Blank(b.BossName), who, " has a name");
    // The upper bound leaves room for the number of the stage after it to fit in an int32_t.
    Expect(b.FinishedState >= 1 && b.FinishedState <= kLastStage - 1, who, " follows a normal stage");
    Expect(b.KnifeNumber >= 1 && b.KnifeNumber <= kMostKnives, who, "'s knives fit the rim");
    Expect(b.MinRotatingSpeed >= 1 && b.MinRotatingSpeed <= b.MaxRotatingSpeed, who,
           "'s target always turns");
    // Checked before the sum below, where a negative count could hide another that is too large.
    Expect(b.CoinNumber >= 0 && b.StaticKnifeNumber >= 0 && b.ObstacleNumber >= 0, who, "'s counts");
    // Widening the first count makes the whole addition 64-bit. Boss counts are fixed numbers, not
    // ranges, so they are added as they stand.
    Expect(int64_t{b.CoinNumber} + b.StaticKnifeNumber + b.ObstacleNumber <= kMostObjects, who,
           " places at most 16 objects");
    ExpectCurves(b.LerpTypes, who);
}

void ExpectStages(const StageData& data) {
    Expect(!data.normal.empty() && !data.bosses.empty(), "", "a normal record and a boss");
    for (size_t i = 0; i < data.normal.size(); ++i) {
        ExpectNormal(data.normal[i], "normal[" + std::to_string(i) + "]");
    }
    // Every stage from 1 on has a record: a gap in the cover would begin at stage 1 or at the
    // end of some record.
    Expect(data.FindNormal(1).has_value(), "", "stage 1 has a record");
    // With records 1 to 5 and 7 to kLastStage, stages 5 and 6 have none; looking up 5, the first
    // record's end, finds the gap without walking through the stages.
    for (const NormalStateConfig& c : data.normal) {
        Expect(c.MaxState == kLastStage || data.FindNormal(c.MaxState).has_value(), "",
               "the stage after a record's end has a record");
    }
    // Must hold before the loop, which reads both lists with the same index.
    Expect(data.bossSpriteLines.size() == data.bosses.size(), "", "a picture line for every boss");
    for (size_t i = 0; i < data.bosses.size(); ++i) {
        const std::string who = "boss[" + std::to_string(i) + "]";
        ExpectBoss(data.bosses[i], who);
        Expect(data.bossSpriteLines[i] >= 1, who, "'s picture line is a line");
        // Strictly rising, so two bosses after the same stage fail as well: 5, 10, 10 stops at the
        // third.
        Expect(i == 0 || data.bosses[i].FinishedState > data.bosses[i - 1].FinishedState, who,
               " comes after the boss before it, none skipped");
        Expect(data.FindNormal(data.bosses[i].FinishedState).has_value(), who, " can be reached");
    }
    // An empty list of save points passes.
    for (const int32_t stage : data.savedStates) Expect(stage >= 1, "", "save points are stages");
}

void ExpectKnives(const KnifeData& data) {
    // Comes first because front() below needs at least one knife.
    Expect(!data.knives.empty() && data.knives.size() <= KnifeData::kMostKnives, "", "1 to 100 knives");
    Expect(data.knives.front().free, "", "the first knife is free");
    for (const KnifeRecord& k : data.knives) {
        Expect(!Blank(k.name) && k.name.size() <= KnifeData::kMostNameBytes, k.name, ": a short name");
        Expect(
            std::all_of(k.name.begin(), k.name.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; }),
            k.name, ": a name of printable ASCII");
        // Both sides go through BoughtKey, so a name fails whenever it leads to the same bought
        // key as one of these, whatever its spelling.
        for (const std::string_view key :
             {"HIGHESTSTATE", "VARNEL_COINS", "MutePreference", CharacterManager::Selected_Character_Key}) {
            Expect(CharacterManager::BoughtKey(k.name) != CharacterManager::BoughtKey(key), k.name,
                   ": a name that is no other key of the store");
        }
        Expect(!Blank(k.picture) && PictureName::Problem(k.picture, "knife").empty(), k.picture,
               ": a picture name");
        // A price of 0 is allowed here, whether or not the knife is marked free.
        Expect(k.price >= 0 && k.price <= KnifeData::kHighestPrice, k.name, ": a price a player can pay");
        Expect(k.pictureLine >= 1, k.name, ": a picture line is a line");
    }
}

// The error line names the file, a line of the text and a field, and stays one line.
void ExpectRefusal(const ContentError& error, const std::string& file, std::string_view text) {
    // One more than the newlines: empty text has one line, and text ending in a newline has an
    // empty last line where an error may still point.
    const auto lines = static_cast<uint32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (error.File != file) Broken("an error about another file: " + error.File);
    if (error.Line < 1 || error.Line > lines) Broken("an error at line " + std::to_string(error.Line));
    if (error.Field.empty() || error.Message.empty()) Broken("an error without field or message");
    const std::string line = error.Format();
    const std::string prefix = file + ":" + std::to_string(error.Line) + ": ";
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    if (line.rfind(prefix, 0) != 0) Broken("an error line that does not begin with file and line: " + line);
    // A newline is below 0x20, so this also proves that the message is a single line. Bytes from
    // 0x80 up are let through.
    if (std::any_of(line.begin(), line.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
        Broken("an error line with a control byte: " + line);
    }
}

// The art folder of the shipped assets: a picture check on taken records only looks there.
GameContent Shipped() {
    // The folder macro is joined to the text beside it, so the build must define it as a string
    // literal.
    GameContent content;
    content.dataFolder = WHIRLWOOD_ASSETS_DIR "/data";
    content.artFolder = WHIRLWOOD_ASSETS_DIR "/art";
    return content;
}

// A missing picture is no failure, as made-up names seldom match a file; only the form of the
// report is tested. Empty text means that there was nothing to report.
void ExpectPictureLine(const std::string& missing, std::string_view field) {
    if (missing.empty()) return;
    if (missing.find(std::string(": ") + std::string(field)) == std::string::npos) {
        Broken("a missing picture reported without its field: " + missing);
    }
    if (missing.find('\n') != std::string::npos) Broken("a missing picture reported on two lines");
}

}  // namespace

// The fuzzer calls this many times in one process. Each input goes through both parsers, whatever
// the first makes of it, and each result must be either a well-formed refusal or data that keeps
// the promises above.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A view of the fuzzer's own bytes, which need not end in a zero; the length alone bounds it.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const GameContent shipped = Shipped();

    auto stages = StageData::Parse(text, "stages.toml");
    if (const auto* error = std::get_if<ContentError>(&stages)) {
        ExpectRefusal(*error, "stages.toml", text);
    } else {
        // A copy for this input, so that its stages do not linger in the shared content and affect
        // later runs.
        GameContent content = shipped;
        // Moves the parsed data out of the variant, which is not read again.
        content.stages = std::get<StageData>(std::move(stages));
        ExpectStages(content.stages);
        ExpectPictureLine(content.BossPictureProblem(), "boss[");
    }

    auto knives = KnifeData::Parse(text, "knives.toml");
    if (const auto* error = std::get_if<ContentError>(&knives)) {
        ExpectRefusal(*error, "knives.toml", text);
    } else {
        GameContent content = shipped;
        content.knives = std::get<KnifeData>(std::move(knives));
        ExpectKnives(content.knives);
        // Runs after the promises are checked, so the picture lookup only sees names that already
        // passed.
        ExpectPictureLine(content.KnifePictureProblem(), "knife[");
    }
    return 0;
}
