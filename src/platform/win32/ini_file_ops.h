// How the settings store writes files on Windows: the temporary file is
// flushed to the disk before it replaces the real one (a power cut must not
// leave an empty settings file), and a replace refused because another
// program holds the file is told apart from one that cannot succeed.
#pragma once

#include <cstdint>
#include <functional>

#include "settings/ini_store.h"

namespace zrv::win32 {

// The system's calls; `pause` waits between tries of a busy replace (Sleep
// when empty; tests pass their own).
IniFileOps WindowsIniFileOps(std::function<void(std::uint32_t ms)> pause = nullptr);

// One replace: MoveFileEx with write-through over the target. A read-only
// target is refused for good; sharing, lock and access errors are busy.
IniReplaceResult ReplaceIniFile(const std::filesystem::path& temp, const std::filesystem::path& target);

}  // namespace zrv::win32
