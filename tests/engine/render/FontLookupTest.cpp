/*
 * Runs FontLookup::Find against made-up installations and compares the font files it chooses. Each
 * case gets its own folder holding a program folder, an installed font folder and a fontconfig
 * configuration limited to chosen fonts. FontconfigFile points the process at that configuration
 * and has to be alive while Find runs. The fonts are copies of the files in kDejaVu.
 */
#include "engine/render/FontLookup.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../platform/PlatformTestFolder.h"

using engine::FontChoice;
using engine::FontLookup;
namespace fs = std::filesystem;

namespace {

const fs::path kDejaVu = WHIRLWOOD_DEJAVU_FOLDER;

// fontconfig reads the configuration FONTCONFIG_FILE names while this lives.
class FontconfigFile {
public:
    explicit FontconfigFile(const fs::path& file) {
        // The value is copied into a string because setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("FONTCONFIG_FILE")) old_ = old;
        ::setenv("FONTCONFIG_FILE", file.c_str(), 1);
    }
    ~FontconfigFile() {
        if (old_) {
            ::setenv("FONTCONFIG_FILE", old_->c_str(), 1);
        } else {
            ::unsetenv("FONTCONFIG_FILE");
        }
    }
    // A copy would put the old value back when it died, while the first object still needed its
    // own.
    FontconfigFile(const FontconfigFile&) = delete;
    FontconfigFile& operator=(const FontconfigFile&) = delete;

private:
    // Empty when the variable was not set at all, so the destructor removes it rather than leaving
    // it set to an empty string.
    std::optional<std::string> old_;
};

// A configuration whose only fonts are the files in `folder` (none when it is empty).
fs::path WriteConfig(const fs::path& at, const std::vector<std::string>& files) {
    const fs::path folder = at / "fonts";
    fs::create_directories(folder);
    // copy_file throws when the target exists, so a folder can be configured only once and a file
    // may be listed only once.
    for (const std::string& file : files) fs::copy_file(kDejaVu / file, folder / file);
    const fs::path config = at / "fonts.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. The cache goes under the same folder, which keeps the user's own font
    // cache out of the test.
    std::ofstream(config)
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>"
        << "<dir>" << folder.string() << "</dir><cachedir>" << (at / "cache").string()
        << "</cachedir></fontconfig>\n";
    return config;
}

}  // namespace

// The fonts installed beside the program come first, whole and readable; then fontconfig's DejaVu
// Sans; then its best sans-serif face, standing in for its own bold when it has none.
TEST(FontLookup, TheInstalledFontsFirstThenFontconfigsDejaVuThenItsBestSansSerif) {
    const std::string regular = FontLookup::kRegularFile;
    const std::string bold = FontLookup::kBoldFile;
    const std::string serif = "DejaVuSerif.ttf";
    const std::string serifBold = "DejaVuSerif-Bold.ttf";
    // Damaged means a good regular file beside a bold file that holds plain text. That case
    // expects both faces from fontconfig, so one bad file rules out the installed pair.
    enum class Installed { None, Both, RegularOnly, Damaged };
    struct Case {
        const char* name;
        Installed installed;
        bool relativeProgram;
        std::vector<std::string> fontconfigHas;
        // Expected, as folder ("installed" or "fontconfig") and file; empty: nothing found.
        std::string from;
        std::string regular;
        std::string bold;
        bool boldIsRegular;
    };
    const Case cases[] = {
        {"installed beside the program wins",
         Installed::Both,
         false,
         {regular, bold},
         "installed",
         regular,
         bold,
         false},
        {"installed, with fontconfig knowing no font",
         Installed::Both,
         false,
         {},
         "installed",
         regular,
         bold,
         false},
        {"installed without its bold",
         Installed::RegularOnly,
         false,
         {regular, bold},
         "fontconfig",
         regular,
         bold,
         false},
        {"installed but damaged",
         Installed::Damaged,
         false,
         {regular, bold},
         "fontconfig",
         regular,
         bold,
         false},
        // A relative folder would be read against wherever the program was started.
        {"relative program folder",
         Installed::Both,
         true,
         {regular, bold},
         "fontconfig",
         regular,
         bold,
         false},
        {"fontconfig's DejaVu Sans before another family",
         Installed::None,
         false,
         {serif, serifBold, regular, bold},
         "fontconfig",
         regular,
         bold,
         false},
        {"no DejaVu Sans: the best sans-serif and its bold",
         Installed::None,
         false,
         {serif, serifBold},
         "fontconfig",
         serif,
         serifBold,
         false},
        {"no bold at all: the regular face for both",
         Installed::None,
         false,
         {serif},
         "fontconfig",
         serif,
         serif,
         true},
        {"no font anywhere", Installed::None, false, {}, "", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformTestFolder root;
        // From prefix/bin, "../share/whirlwood/fonts" leads to prefix/share/whirlwood/fonts. The
        // folder is made even for None, where it stays empty.
        const fs::path program = root / "prefix/bin";
        const fs::path installed = root / "prefix/share/whirlwood/fonts";
        fs::create_directories(program);
        fs::create_directories(installed);
        if (c.installed != Installed::None) fs::copy_file(kDejaVu / regular, installed / regular);
        if (c.installed == Installed::Both) fs::copy_file(kDejaVu / bold, installed / bold);
        if (c.installed == Installed::Damaged) std::ofstream(installed / bold) << "not a font";
        // Declared after root, so it is destroyed first and the environment is restored before
        // root goes, also when the loop continues or an ASSERT returns.
        FontconfigFile config(WriteConfig(root.Path(), c.fontconfigHas));

        std::string error;
        const auto found =
            FontLookup::Find({.programFolder = c.relativeProgram ? fs::path("prefix/bin") : program,
                              .installed = "../share/whirlwood/fonts"},
                             error);
        if (c.from.empty()) {
            EXPECT_FALSE(found);
            // The message must name the folder with the ".." already resolved, as installed is
            // spelled here.
            EXPECT_EQ(error, "no font to draw text with: no DejaVu Sans at " + installed.string() +
                                 ", and fontconfig has neither DejaVu Sans nor any sans-serif font");
            // There is no choice to look into, and dereferencing the empty optional below would be
            // undefined.
            continue;
        }
        ASSERT_TRUE(found) << error;
        // "fonts" has to match the folder name WriteConfig uses.
        const fs::path folder = c.from == "installed" ? installed : root / "fonts";
        // Paths compare by their text, so an unresolved ".." would not match even though it leads
        // to the same file. The extra parentheses keep the commas inside the braces from splitting
        // the macro's arguments.
        EXPECT_EQ(*found, (FontChoice{{folder / c.regular, 0}, {folder / c.bold, 0}, c.boldIsRegular}));
    }
}
