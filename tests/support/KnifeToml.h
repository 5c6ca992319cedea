#pragma once
#include <string>

// One [[knife]] record of a knives file, its fields in the order the shipped file writes them.
inline std::string KnifeToml(const std::string& name, const std::string& picture, int price, bool free) {
    return "[[knife]]\nname = \"" + name + "\"\npicture = \"" + picture +
           "\"\nprice = " + std::to_string(price) + "\nfree = " + (free ? "true" : "false") + "\n";
}
