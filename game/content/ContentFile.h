#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <toml++/toml.h>

#include "game/content/ContentError.h"
#include "game/content/TomlFields.h"

namespace VarnelGames {

// The steps every hand-written TOML content file goes through before its own checks: read from
// disk, parsed, and its reader's first problem turned into an error that names the file. Nothing
// throws; a file that cannot be had is reported at line 0, field "file".
class ContentFile {
public:
    // A kind of content file, as its messages speak of it.
    struct Kind {
        std::string_view name;       // as in "the knives .toml file"
        std::string_view usualPath;  // where the game reads it, as in "assets/data/knives.toml"
    };

    // The whole text of file, or why it cannot be read: missing, not a file, or unreadable.
    static std::variant<std::string, ContentError> Read(const std::filesystem::path& file, const Kind& kind);

    // Parses text (from file, which names the source in errors) and hands the document to read,
    // which fills a Data and notes problems in the TomlFields it is given. The syntax error or
    // the first problem noted is returned instead of the Data.
    template <typename Data, typename Reader>
    static std::variant<Data, ContentError> Parse(std::string_view text, const std::string& file,
                                                  Reader&& read) {
        std::variant<toml::table, ContentError> root = TomlFields::Parse(text, file);
        if (auto* error = std::get_if<ContentError>(&root)) {
            return std::move(*error);
        }
        TomlFields fields;
        Data data = std::forward<Reader>(read)(fields, std::get<toml::table>(root));
        if (std::optional<ContentError> problem = fields.TakeProblem()) {
            problem->File = file;
            return *std::move(problem);
        }
        return data;
    }

    // Reads file and hands its text to Data::Parse, naming the file as given.
    template <typename Data>
    static std::variant<Data, ContentError> Load(const std::filesystem::path& file, const Kind& kind) {
        std::variant<std::string, ContentError> text = Read(file, kind);
        if (auto* error = std::get_if<ContentError>(&text)) {
            return std::move(*error);
        }
        return Data::Parse(std::get<std::string>(text), file.string());
    }
};

}  // namespace VarnelGames
