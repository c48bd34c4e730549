// An in-memory game surface: a small window tree holding one render window,
// a frame that tests and the simulated game paint, and a log of the mouse
// messages the engine sent.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sim/bounded_log.h"
#include "surface/backend.h"
#include "surface/screen_image.h"

namespace zrv::sim {

struct MouseMessage {
    WindowHandle window;
    MouseEvent kind;
    int x;
    int y;
};

// A key message as the render window received it.
struct KeyMessage {
    WindowHandle window;
    KeyEvent kind;
    std::uint32_t virtualKey;
    std::uint32_t lparam;
};

// A click as the game sees it: a left button released at (x, y).
struct Click {
    int x;
    int y;
};

class SimSurface : public SurfaceBackend {
public:
    // The client size of the game's render window.
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 600;

    SimSurface(int width = kWidth, int height = kHeight);

    // ---- window tree ----
    WindowHandle MainWindow() const { return main_; }
    // Adds a child window of `parent` (appended after its siblings).
    WindowHandle AddWindow(WindowHandle parent, const std::string& className, int controlId = 0);
    void AddTopLevel(WindowHandle window, const std::string& title);
    void RemoveWindow(WindowHandle window);
    // Replaces the render window with a new one (a page reload): returns it.
    WindowHandle ReloadRenderWindow();
    // Removes the render window (a lost movie).
    void LoseRenderWindow();
    WindowHandle Render() const;

    // ---- the frame (locked; the painter runs under the lock) ----
    // Called before each capture to draw the current frame.
    void SetPainter(std::function<void(ScreenImage&)> painter);
    // A painter that knows what it shows: it returns the version of the
    // picture the frame holds after the call, so a capture into a buffer
    // that already holds that picture copies nothing.
    void SetVersionedPainter(std::function<std::uint64_t(ScreenImage&)> painter);
    void Paint(const std::function<void(ScreenImage&)>& edit);  // edit the standing frame
    void Fill(int left, int top, int right, int bottom, Colorref c);
    void SetPixel(int x, int y, Colorref c);
    // Paints a column signature: in column left+i, count[i] pixels of `c`
    // from `top` downwards.
    void PaintColumns(int left, int top, const std::vector<int>& counts, Colorref c);
    ScreenImage Snapshot() const;

    // ---- mouse ----
    // Called with every completed click (after the button-up), under no lock.
    void SetClickHandler(std::function<void(const Click&)> handler);
    // Called with every mouse move to the render window (where the pointer
    // now rests), under no lock.
    void SetMoveHandler(std::function<void(const Click&)> handler);
    // Called with every key message to the render window, under no lock.
    void SetKeyHandler(std::function<void(const KeyMessage&)> handler);
    // The recent key messages (to any window).
    std::vector<KeyMessage> Keys() const;
    // The recent mouse messages, clicks and commands (every one after
    // KeepWholeLog); the counts cover the whole run.
    std::vector<MouseMessage> Messages() const;
    std::vector<Click> Clicks() const;
    std::uint64_t ClickCount() const;
    std::uint64_t MessageCount() const;
    void ClearLog();
    void KeepWholeLog();

    std::uint64_t CaptureCount() const;
    // Captures that copied the frame (the others found it in their buffer).
    std::uint64_t FrameCopies() const;
    void SetDisplayBits(int bits) { displayBits_ = bits; }
    std::vector<int> Commands() const;  // control ids pressed by SendCommand

    // ---- SurfaceBackend ----
    WindowHandle FirstChild(WindowHandle parent) override;
    WindowHandle NextSibling(WindowHandle window) override;
    std::string ClassName(WindowHandle window, int maxChars) override;
    WindowHandle FindTopLevelWindow(const std::string& title) override;
    int ControlId(WindowHandle window) override;
    WindowHandle Parent(WindowHandle window) override;
    void SendCommand(WindowHandle target, int controlId) override;
    void CaptureClient(WindowHandle window, ScreenImage& out) override;
    void SendMouse(WindowHandle window, MouseEvent kind, std::uint32_t lparam) override;
    void SendKey(WindowHandle window, KeyEvent kind, std::uint32_t virtualKey, std::uint32_t lparam) override;
    int DisplayBitsPerPixel() override { return displayBits_; }

private:
    struct Node {
        WindowHandle parent;
        std::string className;
        int controlId = 0;
        std::vector<WindowHandle> children;
    };
    mutable std::mutex mutex_;
    std::map<std::uintptr_t, Node> nodes_;
    std::vector<std::pair<std::string, WindowHandle>> topLevel_;
    std::uintptr_t nextHandle_ = 0x100;
    WindowHandle main_;
    WindowHandle browser_;
    WindowHandle render_;
    ScreenImage frame_;
    std::function<void(ScreenImage&)> painter_;
    std::function<std::uint64_t(ScreenImage&)> versionedPainter_;
    // The picture in the frame: bumped by every edit and every new version
    // the painter reports (an unversioned painter always counts as new).
    std::uint64_t frameVersion_ = 0;
    std::uint64_t painterVersion_ = 0;
    // What each capture buffer last received from us.
    struct Delivered {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        std::uint64_t version = 0;
    };
    std::map<const ScreenImage*, Delivered> delivered_;
    std::uint64_t copies_ = 0;
    std::function<void(const Click&)> clickHandler_;
    std::function<void(const Click&)> moveHandler_;
    std::function<void(const KeyMessage&)> keyHandler_;
    BoundedLog<KeyMessage> keys_;
    BoundedLog<MouseMessage> messages_;
    BoundedLog<Click> clicks_;
    BoundedLog<int> commands_;
    std::uint64_t captures_ = 0;
    bool buttonDown_ = false;
    int displayBits_ = 32;
};

}  // namespace zrv::sim
