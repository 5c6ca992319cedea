#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

// A test with a fresh, empty folder of its own under the test runner's temporary folder, named
// after the test and removed with everything in it when the test ends.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("whirlwood_" + std::string(test->name()) + "_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Writes text, byte for byte, to the file name in the folder, and gives its path.
    std::filesystem::path WriteFile(const std::string& name, std::string_view text) {
        const std::filesystem::path file = folder / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::filesystem::path folder;
};
