/*
 * Reads typed values out of parsed TOML tables and turns what is wrong with them into one message
 * with a field path and a position. Keyed values are fetched through Require, and problems in a
 * parsed table end in Report, which keeps the first. A failed read returns a plain fallback such
 * as 0 or empty text, so the caller can carry on: a later complaint caused by that fallback is
 * dropped. TakeProblem hands over the kept problem; syntax errors come straight from Parse
 * instead.
 */
#include "game/content/TomlFields.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

namespace VarnelGames {
namespace {

std::string Str(std::string_view text) { return std::string(text); }

// %g keeps up to six significant digits and drops trailing zeros, so 1.5 reads "1.5" and not
// "1.500000" as std::to_string would give.
std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string TypeName(toml::node_type type) {
    switch (type) {
        case toml::node_type::table:
            return "a table";
        case toml::node_type::array:
            return "a list";
        case toml::node_type::string:
            return "text";
        case toml::node_type::integer:
            return "a whole number";
        case toml::node_type::floating_point:
            return "a decimal number";
        case toml::node_type::boolean:
            return "true/false";
        default:
            return "a date or time";
    }
}

// Where a key's value stands, or the table's own header when the key is missing.
const toml::source_region& Where(const toml::table& table, std::string_view key) {
    const toml::node* node = table.get(key);
    return node ? node->source() : table.source();
}

// Unlike Report, this fills in the file name, and it uses a fixed field name because text that
// fails to parse has no table to name a key in.
ContentError SyntaxError(const toml::parse_error& error, const std::string& file) {
    const toml::source_position& at = error.source().begin;
    return ContentError{
        file, at.line, at.column, "syntax",
        Str(error.description()) + " (column " + std::to_string(at.column) + "); fix the TOML there"};
}

// Letter case does not count: a key typed with the wrong case is still the closest guess.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // One row of the edit-distance table is enough: row[j] is the cost of turning the first i
    // letters of a into the first j of b. It starts as 0, 1, 2 and so on, the cost of inserting j
    // letters.
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value at j - 1, which the inner loop has overwritten by the
        // time it is needed. For "Max" against "Mix", M and x copy the diagonal and only a/i adds
        // 1, so the result is 1.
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

}  // namespace

// With exceptions on, the TOML library throws its parse error; without them it returns a result
// that must be tested before its table is taken. Callers see the same variant either way.
std::variant<toml::table, ContentError> TomlFields::Parse(std::string_view text, const std::string& file) {
#if TOML_EXCEPTIONS
    try {
        return toml::parse(text, std::string_view{file});
    } catch (const toml::parse_error& error) {
        return SyntaxError(error, file);
    }
#else
    toml::parse_result parsed = toml::parse(text, std::string_view{file});
    if (!parsed) {
        return SyntaxError(parsed.error(), file);
    }
    return std::move(parsed).table();
#endif
}

void TomlFields::Report(const toml::source_region& at, std::string field, std::string message) {
    // Until TakeProblem empties the slot, only the first call has an effect, so the order of the
    // checks decides which message is shown. The file name stays empty in the stored error.
    if (!first) {
        first = ContentError{{}, at.begin.line, at.begin.column, std::move(field), std::move(message)};
    }
}

void TomlFields::ReportAt(const toml::table& table, std::string_view at, std::string_view key,
                          std::string message) {
    Report(Where(table, key), Path(at, key), std::move(message));
}

// A misspelt required key is both unknown here and missing in Require. Whichever check runs first
// supplies the message, and only this one can suggest the right spelling.
void TomlFields::RejectUnknownKeys(const toml::table& table, std::string_view at,
                                   std::span<const std::string_view> known, std::string_view what) {
    const toml::key* unknown = nullptr;
    for (auto&& [key, node] : table) {
        const bool isKnown = std::find(known.begin(), known.end(), key.str()) != known.end();
        const auto& here = key.source().begin;
        if (!isKnown &&
            (!unknown || std::pair(here.line, here.column) <
                             std::pair(unknown->source().begin.line, unknown->source().begin.column))) {
            unknown = &key;
        }
    }
    if (!unknown) {
        return;
    }
    const std::string_view guess = Closest(unknown->str(), known);
    Report(unknown->source(), Path(at, unknown->str()),
           "unknown key in " + Str(what) +
               (guess.empty() ? "; the keys are " + Listed(known)
                              : "; did you mean " + Str(guess) + "? (keys are case-sensitive)"));
}

// A null result means the problem is already reported, so callers just return their fallback. The
// example goes into the message as it stands, as in "add MinState = <whole number>".
const toml::node* TomlFields::Require(const toml::table& table, std::string_view at, std::string_view key,
                                      std::string_view example) {
    const toml::node* node = table.get(key);
    if (!node) {
        Report(table.source(), Path(at, key),
               "missing from this table; every field is required, so add " + Str(key) + " = " + Str(example));
    }
    return node;
}

// Null covers both a missing key and a value of another type, each already reported, so one null
// test is enough. An empty list passes.
const toml::array* TomlFields::RequireList(const toml::table& table, std::string_view at,
                                           std::string_view key, std::string_view example,
                                           std::string_view expected) {
    const toml::node* node = Require(table, at, key, example);
    if (!node) {
        return nullptr;
    }
    const toml::array* list = node->as_array();
    if (!list) {
        WrongType(*node, Path(at, key), expected);
    }
    return list;
}

void TomlFields::WrongType(const toml::node& node, std::string field, std::string_view expected) {
    Report(node.source(), std::move(field), "expected " + Str(expected) + ", found " + TypeName(node.type()));
}

int32_t TomlFields::ReadInt(const toml::table& table, std::string_view at, std::string_view key) {
    const toml::node* node = Require(table, at, key, "<whole number>");
    if (!node) {
        return 0;
    }
    const auto* value = node->as_integer();
    if (!value) {
        WrongType(*node, Path(at, key), "a whole number");
        return 0;
    }
    const int64_t number = value->get();
    // TOML integers are 64-bit here, so the range is tested before the cast: 2147483648 is
    // reported instead of silently becoming another number.
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
        Report(node->source(), Path(at, key),
               std::to_string(number) + " is out of range; use -2147483648 to 2147483647");
        return 0;
    }
    return static_cast<int32_t>(number);
}

float TomlFields::ReadChance(const toml::table& table, std::string_view at, std::string_view key) {
    const toml::node* node = Require(table, at, key, "<chance from 0 to 1>");
    if (!node) {
        return 0.0f;
    }
    double chance = 0.0;
    // Whole numbers are accepted too, so 0 and 1 need not be written 0.0 and 1.0.
    if (const auto* decimal = node->as_floating_point()) {
        chance = decimal->get();
    } else if (const auto* whole = node->as_integer()) {
        chance = static_cast<double>(whole->get());
    } else {
        WrongType(*node, Path(at, key), "a chance from 0 to 1");
        return 0.0f;
    }
    // The negated range test also refuses nan, which TOML allows and which fails both comparisons.
    // The bad value is still returned; only the stored problem marks it.
    if (!(chance >= 0.0 && chance <= 1.0)) {
        Report(node->source(), Path(at, key),
               Str(key) + " is " + Decimal(chance) + " but is a chance; use a value from 0 to 1");
    }
    return static_cast<float>(chance);
}

bool TomlFields::ReadFlag(const toml::table& table, std::string_view at, std::string_view key) {
    const toml::node* node = Require(table, at, key, "true");
    if (!node) {
        return false;
    }
    const auto* value = node->as_boolean();
    if (!value) {
        WrongType(*node, Path(at, key), "true or false");
        return false;
    }
    return value->get();
}

std::string TomlFields::ReadText(const toml::table& table, std::string_view at, std::string_view key,
                                 std::string_view hint) {
    const toml::node* node = Require(table, at, key, "\"...\"");
    if (!node) {
        return {};
    }
    const auto* value = node->as_string();
    if (!value) {
        WrongType(*node, Path(at, key), "text in quotes");
        return {};
    }
    const std::string& text = value->get();
    // all_of is true for an empty range, so "" is reported just like text of spaces only. The
    // unsigned char parameter matters because isspace is undefined for most negative values.
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); })) {
        Report(node->source(), Path(at, key), "is empty; " + Str(hint));
    }
    return text;
}

// An item may give its choice by exact name or by index in names; both yield the index. names must
// not be empty, since the message for a bad number reads its front and back.
std::optional<std::size_t> TomlFields::ReadChoice(const toml::node& item, std::string field,
                                                  const Choices& choices) {
    const std::span<const std::string_view> names = choices.names;
    if (const auto* name = item.as_string()) {
        const auto found = std::find(names.begin(), names.end(), name->get());
        if (found != names.end()) {
            return static_cast<std::size_t>(found - names.begin());
        }
        const std::string_view guess = Closest(name->get(), names);
        Report(item.source(), std::move(field),
               "unknown " + Str(choices.what) + " \"" + name->get() + "\"; " +
                   (guess.empty() ? "use one of " + Listed(names) : "did you mean " + Str(guess) + "?"));
    } else if (const auto* number = item.as_integer()) {
        const auto count = static_cast<int64_t>(names.size());
        // With three names, 0 to 2 pass and 3 is refused. Comparing as signed 64-bit keeps -1 from
        // turning into a huge index.
        if (number->get() >= 0 && number->get() < count) {
            return static_cast<std::size_t>(number->get());
        }
        Report(item.source(), std::move(field),
               "unknown " + Str(choices.what) + " number " + std::to_string(number->get()) + "; " +
                   Str(choices.plural) + " are numbered 0 (" + Str(names.front()) + ") to " +
                   std::to_string(count - 1) + " (" + Str(names.back()) + ")");
    } else {
        WrongType(item, std::move(field), choices.expected);
    }
    return std::nullopt;
}

// A missing key gives an empty list without a problem, so a caller that needs records must check
// for that itself. The pointers refer into root and must not outlive it.
std::vector<const toml::table*> TomlFields::Records(const toml::table& root, std::string_view key) {
    std::vector<const toml::table*> tables;
    const toml::node* node = root.get(key);
    if (!node) {
        return tables;
    }
    const toml::array* list = node->as_array();
    if (!list) {
        WrongType(*node, Str(key), "records written as [[" + Str(key) + "]]");
        return tables;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const toml::node& item = *list->get(i);
        if (const toml::table* table = item.as_table()) {
            tables.push_back(table);
        } else {
            WrongType(item, Indexed(key, i), "a record written as [[" + Str(key) + "]]");
        }
    }
    return tables;
}

void TomlFields::CheckOrdered(const toml::table& table, std::string_view at, std::string_view minKey,
                              int32_t min, std::string_view maxKey, int32_t max) {
    if (min > max) {
        ReportAt(table, at, minKey,
                 Str(minKey) + " " + std::to_string(min) + " is above " + Str(maxKey) + " " +
                     std::to_string(max) + "; lower " + Str(minKey) + " or raise " + Str(maxKey));
    }
}

void TomlFields::CheckAtLeast(const toml::table& table, std::string_view at, std::string_view key,
                              int32_t value, int32_t least, std::string_view why) {
    if (value < least) {
        ReportAt(table, at, key, Str(key) + " is " + std::to_string(value) + "; " + Str(why));
    }
}

void TomlFields::CheckAtMost(const toml::table& table, std::string_view at, std::string_view key,
                             int32_t value, int32_t most, std::string_view why) {
    if (value > most) {
        ReportAt(table, at, key, Str(key) + " is " + std::to_string(value) + "; " + Str(why));
    }
}

// Empties the slot as it returns it, so a second call gives nothing until another problem is
// reported.
std::optional<ContentError> TomlFields::TakeProblem() { return std::exchange(first, std::nullopt); }

// An empty record leaves the key alone; otherwise "normal[2]" and "MinState" give
// "normal[2].MinState".
std::string TomlFields::Path(std::string_view record, std::string_view key) {
    // TOML allows the empty key, written "": a message about it still names a field.
    const std::string name = key.empty() ? "\"\"" : std::string(key);
    return record.empty() ? name : std::string(record) + "." + name;
}

std::string TomlFields::Indexed(std::string_view list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

std::string_view TomlFields::Closest(std::string_view word, std::span<const std::string_view> names) {
    std::string_view best;
    // Starting at 3 lets only distances of 0 to 2 through; a word further off gets an empty
    // result, and callers list the names instead. "minstate" against "MinState" is 0. On a tie the
    // earlier name stays.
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

std::string TomlFields::Listed(std::span<const std::string_view> names) {
    std::string text;
    for (std::string_view name : names) {
        text += (text.empty() ? "" : ", ") + Str(name);
    }
    return text;
}

}  // namespace VarnelGames
