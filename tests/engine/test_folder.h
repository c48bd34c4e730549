// A fresh folder per test for the settings files, removed afterwards.
#pragma once

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace zrv::testing {

class TestFolder {
public:
    TestFolder() {
        // GoogleTest returns null here when no test is running, so create this object inside a
        // test or its fixture.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The clock count keeps a repeated run of the same test out of an older folder.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() / ("zrv-engine-" + std::string(info->test_suite_name()) + "-" +
                                                          info->name() + "-" + std::to_string(stamp));
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace zrv::testing
