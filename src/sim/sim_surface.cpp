/*
 * Models a browser's window tree, one frame image and logs of the input sent, all in memory, so
 * that code which finds, captures and clicks a window can run against it. The handle in render_
 * marks the one window that shows pictures and passes input on. A capture runs the installed
 * painter on the shared frame and copies it out when the caller's buffer does not already hold
 * that picture version. One non-recursive mutex guards this state: methods release it before
 * calling another method that locks, painters run while it is held, and input handlers run after
 * it is released.
 */
#include "sim/sim_surface.h"

#include <algorithm>
#include <atomic>

#include "surface/game_surface.h"

namespace zrv::sim {

namespace {
// Picture versions are unique in the process, so images captured from
// different surfaces never look alike.
std::uint64_t NextPictureVersion() {
    // Relaxed order is enough because callers need distinct numbers and nothing else is published
    // through the counter. The first number handed out is 1.
    static std::atomic<std::uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

// Each window is the first child of the one before it, from browser_ down to render_;
// ReloadRenderWindow walks that same chain.
SimSurface::SimSurface(int width, int height) {
    frame_.Reset(width, height);
    frameVersion_ = NextPictureVersion();
    main_ = WindowHandle{nextHandle_++};
    nodes_[main_.value] = Node{};
    browser_ = AddWindow(main_, "Shell Embedding", 1000);
    const WindowHandle doc = AddWindow(browser_, "Shell DocObject View");
    const WindowHandle ie = AddWindow(doc, "Internet Explorer_Server");
    render_ = AddWindow(ie, kRenderWindowClass);
}

// Children keep their order of creation, which FirstChild and NextSibling expose. With an unknown
// parent the window still gets a node, but no child list leads to it.
WindowHandle SimSurface::AddWindow(WindowHandle parent, const std::string& className, int controlId) {
    std::lock_guard<std::mutex> lock(mutex_);
    const WindowHandle w{nextHandle_++};
    nodes_[w.value] = Node{parent, className, controlId, {}};
    auto it = nodes_.find(parent.value);
    if (it != nodes_.end()) it->second.children.push_back(w);
    return w;
}

void SimSurface::AddTopLevel(WindowHandle window, const std::string& title) {
    std::lock_guard<std::mutex> lock(mutex_);
    topLevel_.emplace_back(title, window);
}

// Takes the whole subtree out, using an explicit stack instead of recursion. An unknown handle
// changes nothing.
void SimSurface::RemoveWindow(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = nodes_.find(window.value);
    if (it == nodes_.end()) return;
    auto parent = nodes_.find(it->second.parent.value);
    if (parent != nodes_.end()) {
        auto& c = parent->second.children;
        c.erase(std::remove(c.begin(), c.end(), window), c.end());
    }
    // Copied before the erase, which destroys the node and its child list with it.
    std::vector<WindowHandle> stack = it->second.children;
    nodes_.erase(it);
    while (!stack.empty()) {
        const WindowHandle w = stack.back();
        stack.pop_back();
        auto n = nodes_.find(w.value);
        if (n == nodes_.end()) continue;
        stack.insert(stack.end(), n->second.children.begin(), n->second.children.end());
        nodes_.erase(n);
    }
    topLevel_.erase(
        std::remove_if(topLevel_.begin(), topLevel_.end(), [&](const auto& t) { return t.second == window; }),
        topLevel_.end());
}

// Locks in separate steps because LoseRenderWindow and AddWindow take the mutex themselves; in
// between, Render() returns a null handle. The browser window and its first-child chain must still
// exist, as front() needs a non-empty list.
WindowHandle SimSurface::ReloadRenderWindow() {
    LoseRenderWindow();
    WindowHandle ie;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const Node& browser = nodes_[browser_.value];
        const Node& doc = nodes_[browser.children.front().value];
        ie = doc.children.front();
    }
    const WindowHandle w = AddWindow(ie, kRenderWindowClass);
    std::lock_guard<std::mutex> lock(mutex_);
    render_ = w;
    return w;
}

void SimSurface::LoseRenderWindow() {
    WindowHandle old;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        old = render_;
        // Cleared before the window leaves the tree, so a capture or message arriving in between
        // already finds it gone. A second call sees a null handle and does nothing.
        render_ = {};
    }
    if (old) RemoveWindow(old);
}

WindowHandle SimSurface::Render() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return render_;
}

// Only one kind of painter is installed at a time. The new picture version makes the next capture
// copy even if the last picture was already delivered.
void SimSurface::SetPainter(std::function<void(ScreenImage&)> painter) {
    std::lock_guard<std::mutex> lock(mutex_);
    painter_ = std::move(painter);
    versionedPainter_ = nullptr;
    frameVersion_ = NextPictureVersion();
}

void SimSurface::SetVersionedPainter(std::function<std::uint64_t(ScreenImage&)> painter) {
    std::lock_guard<std::mutex> lock(mutex_);
    versionedPainter_ = std::move(painter);
    painter_ = nullptr;
    painterVersion_ = 0;
    frameVersion_ = NextPictureVersion();
}

// The edit runs under the lock, so it must not call other methods of this surface. Each call
// counts as a new picture, even when no pixel changes.
void SimSurface::Paint(const std::function<void(ScreenImage&)>& edit) {
    std::lock_guard<std::mutex> lock(mutex_);
    edit(frame_);
    frameVersion_ = NextPictureVersion();
}

void SimSurface::Fill(int left, int top, int right, int bottom, Colorref c) {
    Paint([&](ScreenImage& f) {
        // Right and bottom are exclusive: left -5 and right 3 paint columns 0 to 2.
        for (int y = std::max(top, 0); y < std::min(bottom, f.height); ++y)
            for (int x = std::max(left, 0); x < std::min(right, f.width); ++x) f.SetPixel(x, y, c);
    });
}

void SimSurface::SetPixel(int x, int y, Colorref c) {
    Paint([&](ScreenImage& f) {
        if (f.Contains(x, y)) f.SetPixel(x, y, c);
    });
}

// Counts of 3, 0, 1 at left 10 paint three pixels down column 10, none in 11 and one in 12.
void SimSurface::PaintColumns(int left, int top, const std::vector<int>& counts, Colorref c) {
    Paint([&](ScreenImage& f) {
        for (std::size_t i = 0; i < counts.size(); ++i)
            for (int k = 0; k < counts[i]; ++k) {
                const int x = left + static_cast<int>(i);
                if (f.Contains(x, top + k)) f.SetPixel(x, top + k, c);
            }
    });
}

// Does not run the painter, so it shows the frame as last captured or edited.
ScreenImage SimSurface::Snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frame_;
}

void SimSurface::SetClickHandler(std::function<void(const Click&)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    clickHandler_ = std::move(handler);
}

void SimSurface::SetMoveHandler(std::function<void(const Click&)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    moveHandler_ = std::move(handler);
}

void SimSurface::SetKeyHandler(std::function<void(const KeyMessage&)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    keyHandler_ = std::move(handler);
}

std::vector<KeyMessage> SimSurface::Keys() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return keys_.Recent();
}

std::vector<MouseMessage> SimSurface::Messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_.Recent();
}

std::vector<Click> SimSurface::Clicks() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return clicks_.Recent();
}

std::uint64_t SimSurface::ClickCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return clicks_.Total();
}

std::uint64_t SimSurface::MessageCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_.Total();
}

void SimSurface::KeepWholeLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.SetLimit(0);
    keys_.SetLimit(0);
    clicks_.SetLimit(0);
    commands_.SetLimit(0);
}

void SimSurface::ClearLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.Clear();
    keys_.Clear();
    clicks_.Clear();
    commands_.Clear();
}

std::uint64_t SimSurface::CaptureCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return captures_;
}

std::vector<int> SimSurface::Commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_.Recent();
}

WindowHandle SimSurface::FirstChild(WindowHandle parent) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = nodes_.find(parent.value);
    if (it == nodes_.end() || it->second.children.empty()) return {};
    return it->second.children.front();
}

// Siblings are found through the parent's child list, so a window whose parent is not in the tree
// has none.
WindowHandle SimSurface::NextSibling(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = nodes_.find(window.value);
    if (it == nodes_.end()) return {};
    auto parent = nodes_.find(it->second.parent.value);
    if (parent == nodes_.end()) return {};
    const auto& c = parent->second.children;
    auto pos = std::find(c.begin(), c.end(), window);
    if (pos == c.end() || pos + 1 == c.end()) return {};
    return *(pos + 1);
}

std::string SimSurface::ClassName(WindowHandle window, int maxChars) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = nodes_.find(window.value);
    if (it == nodes_.end()) return {};
    // As with the Win32 call, maxChars includes the terminating null: 5 yields at most four
    // characters, and 0 or less an empty name.
    return it->second.className.substr(0, static_cast<std::size_t>(std::max(maxChars - 1, 0)));
}

WindowHandle SimSurface::FindTopLevelWindow(const std::string& title) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Titles must match exactly; among duplicates the one added first wins.
    for (const auto& t : topLevel_)
        if (t.first == title) return t.second;
    return {};
}

int SimSurface::ControlId(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = nodes_.find(window.value);
    return it == nodes_.end() ? 0 : it->second.controlId;
}

WindowHandle SimSurface::Parent(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = nodes_.find(window.value);
    return it == nodes_.end() ? WindowHandle{} : it->second.parent;
}

void SimSurface::SendCommand(WindowHandle, int controlId) {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.Push(controlId);
}

void SimSurface::CaptureClient(WindowHandle window, ScreenImage& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++captures_;
    // The null test matters after a loss: render_ is null then, and a null window would otherwise
    // compare equal to it.
    if (!window || window != render_) {
        // A window that is gone paints nothing.
        out.Reset(frame_.width, frame_.height);
        // The buffer is now blank though its address and size may be unchanged. Without this, a
        // later capture of the same picture would be taken as delivered and leave it blank.
        delivered_.erase(&out);
        return;
    }
    if (painter_) {
        painter_(frame_);
        // A plain painter cannot say whether it changed anything, so every capture through it
        // counts as a new picture.
        frameVersion_ = NextPictureVersion();
    } else if (versionedPainter_) {
        const std::uint64_t v = versionedPainter_(frame_);
        // An unchanged painter version keeps frameVersion_, which is what lets the copy below be
        // skipped.
        if (v != painterVersion_) {
            painterVersion_ = v;
            frameVersion_ = NextPictureVersion();
        }
    }
    Delivered& d = delivered_[&out];
    // Address and size catch a buffer that was reallocated or resized since. The pixels themselves
    // are not compared, so callers must leave them unmodified between captures.
    if (d.version == frameVersion_ && d.data == out.pixels.data() && d.size == out.pixels.size() &&
        out.width == frame_.width && out.height == frame_.height && out.stride == frame_.stride) {
        out.version = frameVersion_;
        return;  // the buffer holds this picture already
    }
    out.width = frame_.width;
    out.height = frame_.height;
    out.bytesPerPixel = frame_.bytesPerPixel;
    out.stride = frame_.stride;
    out.pixels.assign(frame_.pixels.begin(), frame_.pixels.end());
    out.version = frameVersion_;
    ++copies_;
    // Buffers are few (one per capturing thread); forget them all should
    // callers pass fresh ones.
    if (delivered_.size() > 64) {
        // Forgetting costs only an extra copy per buffer at its next capture, this one included.
        delivered_.clear();
        return;
    }
    Delivered& again = delivered_[&out];
    // Recorded after the assign, which may have moved the pixels to new storage.
    again = {out.pixels.data(), out.pixels.size(), frameVersion_};
}

std::uint64_t SimSurface::FrameCopies() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return copies_;
}

// A click is a press followed by a release, placed where the release happened; a release without a
// press is only logged. Messages to other windows are logged too but go no further.
void SimSurface::SendMouse(WindowHandle window, MouseEvent kind, std::uint32_t lparam) {
    std::function<void(const Click&)> handler;
    Click click{PackedX(lparam), PackedY(lparam)};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.Push({window, kind, click.x, click.y});
        if (window != render_ || !window) return;
        if (kind == MouseEvent::Move) {
            handler = moveHandler_;
        } else if (kind == MouseEvent::LeftDown) {
            buttonDown_ = true;
        } else if (buttonDown_) {
            buttonDown_ = false;
            clicks_.Push(click);
            handler = clickHandler_;
        }
    }
    // The handler was copied under the lock and runs outside it, so it may call back into the
    // surface.
    if (handler) handler(click);
}

// Follows SendMouse, but each key message to the render window reaches the handler by itself, with
// no pairing.
void SimSurface::SendKey(WindowHandle window, KeyEvent kind, std::uint32_t virtualKey, std::uint32_t lparam) {
    std::function<void(const KeyMessage&)> handler;
    const KeyMessage key{window, kind, virtualKey, lparam};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        keys_.Push(key);
        if (window != render_ || !window) return;
        handler = keyHandler_;
    }
    if (handler) handler(key);
}

}  // namespace zrv::sim
