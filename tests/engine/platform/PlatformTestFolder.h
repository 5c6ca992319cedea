/*
 * Gives a test a private directory under the system temp path, created on construction and deleted
 * on destruction. The name joins the running test, the process id and a process-wide counter, so
 * parallel runs and several folders in one test stay apart.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

// A fresh, empty folder of its own for one test, removed with everything in it afterwards.
class PlatformTestFolder {
public:
    PlatformTestFolder() {
        static std::atomic<int> counter{0};
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "whirlwood-";
        name += test != nullptr ? std::string(test->test_suite_name()) + "-" + test->name() : "test";
        for (char& c : name) {
            // Names of parameterised tests contain '/', which would turn the one folder into
            // nested ones.
            if (c == '/') c = '_';
        }
        name += '-';
        name += std::to_string(getpid());
        name += '-';
        name += std::to_string(counter++);
        path = std::filesystem::temp_directory_path() / name;
        // Process ids are reused, so an old run may have left this very name behind.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~PlatformTestFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    PlatformTestFolder(const PlatformTestFolder&) = delete;
    PlatformTestFolder& operator=(const PlatformTestFolder&) = delete;

    std::filesystem::path operator/(const std::string& child) const { return path / child; }
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};
