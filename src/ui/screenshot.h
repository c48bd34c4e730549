// Screenshots of the game: the render window paints itself into a memory
// bitmap, which is written as a BMP and put on the clipboard.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zrv::ui {

// Writes `bitmap` as a BMP at the display's depth. False when the file
// cannot be created or the pixels cannot be read.
bool WriteBitmapFile(HBITMAP bitmap, const std::wstring& path);

// Paints `render` into a bitmap, writes it to the first of `paths` that can
// take the file and hands the bitmap to the clipboard opened for
// `clipboardOwner`. Returns the path written; empty when no file was.
std::wstring TakeScreenshot(HWND render, HWND clipboardOwner, const std::vector<std::wstring>& paths);

}  // namespace zrv::ui
