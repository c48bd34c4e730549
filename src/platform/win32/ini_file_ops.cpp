/*
 * Writes settings in two steps: WriteNewFlushed puts the bytes in a new file and forces them to
 * disk, and ReplaceIniFile then moves that file over the target. WindowsIniFileOps hands both,
 * with a pause, to the settings store. The flush has to succeed before the replace, or the target
 * could be exchanged for incomplete data.
 */
#include "platform/win32/ini_file_ops.h"

#include <windows.h>

#include <algorithm>

namespace zrv::win32 {

namespace {

bool WriteNewFlushed(const std::filesystem::path& path, std::string_view bytes) {
    // CREATE_NEW fails when the path already exists, so a leftover file is never overwritten here.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        ok = WriteFile(file, bytes.data() + done, chunk, &written, nullptr) != FALSE && written == chunk;
        done += written;
    }
    ok = ok && FlushFileBuffers(file) != FALSE;
    // CloseHandle stands before the && so that the handle is closed even when a write or flush has
    // failed.
    ok = CloseHandle(file) != FALSE && ok;
    return ok;
}

}  // namespace

IniReplaceResult ReplaceIniFile(const std::filesystem::path& temp, const std::filesystem::path& target) {
    // Checked first because MoveFileExW reports a read-only target as ERROR_ACCESS_DENIED, which
    // the switch below would class as busy and worth another try.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return IniReplaceResult::kFailed;
    if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return IniReplaceResult::kDone;
    switch (GetLastError()) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_ACCESS_DENIED:
        case ERROR_USER_MAPPED_FILE:
            return IniReplaceResult::kBusy;
        default:
            return IniReplaceResult::kFailed;
    }
}

IniFileOps WindowsIniFileOps(std::function<void(std::uint32_t ms)> pause) {
    IniFileOps ops;
    ops.writeNew = WriteNewFlushed;
    ops.replace = ReplaceIniFile;
    ops.pause = pause ? std::move(pause) : [](std::uint32_t ms) { Sleep(ms); };
    return ops;
}

}  // namespace zrv::win32
