// Screenshots of the game: the render window paints itself into a memory
// bitmap, which is written as a BMP and put on the clipboard.
#pragma once

#include <windows.h>

#include <string>

namespace zrv::ui {

// Writes `bitmap` as a BMP at the display's depth. False when the file
// cannot be created or the pixels cannot be read.
bool WriteBitmapFile(HBITMAP bitmap, const std::wstring& path);

// Paints `render` into a bitmap, writes `path` and hands the bitmap to the
// clipboard opened for `clipboardOwner`. Returns 1 when the file was
// written, 0 otherwise.
int TakeScreenshot(HWND render, HWND clipboardOwner, const std::wstring& path);

}  // namespace zrv::ui
