// Saves what a window shows on the screen as a compressed PNG file, so that
// test runs leave pictures of the windows in the build tree.
#pragma once

#include <windows.h>

#include <string>

#include "png/png_file.h"
#include "surface/screen_image.h"

namespace zrv::test {

// Copies the window's screen area and writes it to `path`.
inline bool SaveWindowPng(HWND hwnd, const std::string& path) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(mem, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    ScreenImage frame;
    frame.Reset(w, h);
    const int rows = GetDIBits(mem, bitmap, 0, static_cast<UINT>(h), frame.pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return rows == h && WritePngFile(path, frame);
}

}  // namespace zrv::test
