#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <toml++/toml.h>

#include "game/content/ContentError.h"

namespace VarnelGames {

// Reads the fields of hand-written TOML tables and keeps the first problem found, worded for the
// person who edits the file. Later problems are often echoes of the first, so they are dropped;
// every read still returns a usable value (0, empty, null) so that checking can go on to the end.
// at names where a table sits as a field path: "" for the root, "normal[2]" for a record.
class TomlFields {
public:
    // A fixed list of names that a field picks one of, by name or by its number in the list.
    struct Choices {
        std::span<const std::string_view> names;
        std::string_view what;      // one of them, as in "unknown easing curve"
        std::string_view plural;    // as in "curves are numbered 0 (Liner) to 12 (EaseInOutQuint)"
        std::string_view expected;  // what to write instead of a value that is neither name nor number
    };

    // The document in text, or the syntax error that stops it; file names the source.
    static std::variant<toml::table, ContentError> Parse(std::string_view text, const std::string& file);

    // Notes a problem unless one is already noted. The file name is left for the caller to fill in.
    void Report(const toml::source_region& at, std::string field, std::string message);

    // The same, at key's value in table, or at the table's own header when the key is missing.
    void ReportAt(const toml::table& table, std::string_view at, std::string_view key, std::string message);

    // Reports the first key of table (in file order) that is not among known, with the known key
    // it was probably meant to be. what names the table in the message.
    void RejectUnknownKeys(const toml::table& table, std::string_view at,
                           std::span<const std::string_view> known, std::string_view what);

    // The value of key, or null once it is reported missing; example shows what to write.
    const toml::node* Require(const toml::table& table, std::string_view at, std::string_view key,
                              std::string_view example);

    // The list under key, or null once it is reported missing or not a list (expected says what fits).
    const toml::array* RequireList(const toml::table& table, std::string_view at, std::string_view key,
                                   std::string_view example, std::string_view expected);

    void WrongType(const toml::node& node, std::string field, std::string_view expected);

    // A required whole number that fits 32 bits.
    int32_t ReadInt(const toml::table& table, std::string_view at, std::string_view key);

    // A required chance: 0 never, 1 always. A whole number is taken as a decimal.
    float ReadChance(const toml::table& table, std::string_view at, std::string_view key);

    // A required true/false.
    bool ReadFlag(const toml::table& table, std::string_view at, std::string_view key);

    // Required text that is not blank; hint says what belongs there.
    std::string ReadText(const toml::table& table, std::string_view at, std::string_view key,
                         std::string_view hint);

    // The number of the name that item picks, or nothing once it is reported.
    std::optional<std::size_t> ReadChoice(const toml::node& item, std::string field, const Choices& choices);

    // The tables of [[key]]; a missing key gives none and is reported by the checks that need them.
    std::vector<const toml::table*> Records(const toml::table& root, std::string_view key);

    void CheckOrdered(const toml::table& table, std::string_view at, std::string_view minKey, int32_t min,
                      std::string_view maxKey, int32_t max);

    // why says what goes wrong below least and what to use instead.
    void CheckAtLeast(const toml::table& table, std::string_view at, std::string_view key, int32_t value,
                      int32_t least, std::string_view why);

    // why says what goes wrong above most and what to use instead.
    void CheckAtMost(const toml::table& table, std::string_view at, std::string_view key, int32_t value,
                     int32_t most, std::string_view why);

    // The first problem noted, if any, leaving none behind.
    std::optional<ContentError> TakeProblem();

    // "record.key", or the key alone at the root; the empty key is shown as "".
    static std::string Path(std::string_view record, std::string_view key);
    static std::string Indexed(std::string_view list, std::size_t index);

    // A known name that a typo was probably meant to be, or empty when none is close.
    static std::string_view Closest(std::string_view word, std::span<const std::string_view> names);

    // The names joined with ", ".
    static std::string Listed(std::span<const std::string_view> names);

private:
    std::optional<ContentError> first;
};

}  // namespace VarnelGames
