/*
 * Captures a window into a bitmap, saves it and offers it to the clipboard. TakeScreenshot paints
 * the bitmap and tries the paths in turn through WriteBitmapFile; the clipboard step runs even
 * when no path could be written. The bitmap has one owner at the end: the clipboard if it accepted
 * the handle, otherwise this code, which deletes it.
 */
#include "ui/screenshot.h"

#include <cstring>
#include <vector>

#include "ui/bmp_writer.h"

namespace zrv::ui {

bool WriteBitmapFile(HBITMAP bitmap, const std::wstring& path) {
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return false;
    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    // Depth is bits per plane times planes, so 32 bits on 1 plane gives 32.
    const int displayBits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    const BmpLayout layout = ChooseBmpLayout(displayBits, bm.bmWidth, bm.bmHeight);
    const std::vector<std::uint8_t> headers = BmpHeaders(layout);

    // Info header, colour table and pixels in one block, as GetDIBits fills it.
    std::vector<std::uint8_t> block(40u + static_cast<std::size_t>(layout.colourTableBytes) + layout.imageBytes, 0);
    // `headers` starts with the 14-byte file header; skipping it leaves the 40-byte info header
    // that GetDIBits needs at the front of the block.
    std::memcpy(block.data(), headers.data() + 14, 40);
    HPALETTE palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    HPALETTE previous = palette ? SelectPalette(screen, palette, FALSE) : nullptr;
    RealizePalette(screen);
    const int lines =
        GetDIBits(screen, bitmap, 0, static_cast<UINT>(layout.height), block.data() + 40 + layout.colourTableBytes,
                  reinterpret_cast<BITMAPINFO*>(block.data()), DIB_RGB_COLORS);
    if (previous) SelectPalette(screen, previous, TRUE);
    ReleaseDC(nullptr, screen);
    // GetDIBits returns the number of lines it copied; a short count stops here, before any
    // existing file is touched.
    if (lines != layout.height) return false;

    // CREATE_ALWAYS empties an existing file, so it is opened only once all pixels are in memory.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, headers.data(), 14, &written, nullptr) && written == 14;
    ok = ok && WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) &&
         written == block.size();
    CloseHandle(file);
    if (!ok) DeleteFileW(path.c_str());  // never leave a torn picture behind
    return ok;
}

std::wstring TakeScreenshot(HWND render, HWND clipboardOwner, const std::vector<std::wstring>& paths) {
    RECT client{};
    if (render) GetClientRect(render, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;

    HDC screen = GetDC(nullptr);
    if (!screen) return {};
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(screen, width, height) : nullptr;
    if (!bitmap) {
        if (memory) DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return {};
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    // SendMessageW returns after the window has handled the message, so the painting is finished
    // before the bitmap is used.
    if (render) SendMessageW(render, WM_PAINT, reinterpret_cast<WPARAM>(memory), 0);
    // GetDIBits requires a bitmap that is not selected into a device context, so it is taken out
    // before the files are written.
    SelectObject(memory, old);

    std::wstring written;
    for (const std::wstring& path : paths) {
        if (WriteBitmapFile(bitmap, path)) {
            written = path;
            break;
        }
    }

    bool handedOver = false;
    if (OpenClipboard(clipboardOwner)) {
        EmptyClipboard();
        handedOver = SetClipboardData(CF_BITMAP, bitmap) != nullptr;
        CloseClipboard();
    }
    if (!handedOver) DeleteObject(bitmap);  // the clipboard owns it otherwise
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return written;
}

}  // namespace zrv::ui
