// A fresh working directory per test, removed afterwards.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "settings/ini_store.h"
#include "settings/text_codec.h"

namespace zrv::test {

// Gives a test its own folder under the system's temporary path and, on destruction, drops
// IniStore's cache along with it so nothing remembered outlives the files. Contents go in and out
// as raw bytes, which Utf16File can prepare.
class TempDir {
public:
    TempDir() {
        // The counter separates folders within one process, the random number those of different
        // processes.
        static std::atomic<int> counter{0};
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("zrv-settings-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code, remove_all does not throw on a failed removal, which would end the
        // program from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        IniStore::ClearCache();
    }
    const std::filesystem::path& Path() const { return path_; }

    void WriteBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string ReadBytes(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
};

// UTF-16LE bytes with a BOM for UTF-8 text.
inline std::string Utf16File(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (char16_t u : Utf8ToUtf16(utf8)) {
        // Low byte first: 0x4E2D is written as 2D 4E.
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

}  // namespace zrv::test
