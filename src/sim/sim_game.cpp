/*
 * Plays a game client on a SimSurface: it paints frames from one GameState and turns clicks,
 * pointer moves and keys into changes of it. Attach hooks the painter and the handlers to the
 * surface; they run under one recursive mutex and bring time forward with TickLocked before they
 * act. A click goes to the open dialogs and global buttons first, then to the top of the screen
 * stack, else to the building popup, else to the city. Changed() marks the picture as stale, and
 * PaintFrame skips its work while the version it painted last still holds. screens_ owns the
 * screens, while stack_ holds bare pointers to the open ones.
 */
#include "sim/sim_game.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "recognition/numbers.h"

namespace zrv::sim {

// ---- painting helpers ----

void FillRect(ScreenImage& img, int left, int top, int right, int bottom, Colorref c) {
    // right and bottom are exclusive, and the rectangle is cut to the image: left -5 and right 10
    // paint columns 0 to 9. A rectangle that is reversed or wholly outside ends with x0 >= x1 or
    // y0 >= y1 and returns before a pixel address is formed.
    const int x0 = std::max(left, 0), x1 = std::min(right, img.width);
    const int y0 = std::max(top, 0), y1 = std::min(bottom, img.height);
    if (x0 >= x1 || y0 >= y1) return;
    // One row pixel by pixel, the others copied from it.
    const std::uint8_t pixel[4] = {BlueOf(c), GreenOf(c), RedOf(c), 0};
    std::uint8_t* first = img.At(x0, y0);
    for (int x = x0; x < x1; ++x) std::memcpy(first + static_cast<std::size_t>(x - x0) * 4, pixel, 4);
    const std::size_t rowBytes = static_cast<std::size_t>(x1 - x0) * 4;
    for (int y = y0 + 1; y < y1; ++y) std::memcpy(img.At(x0, y), first, rowBytes);
}

// Column i gets a run of counts[i] pixels hanging down from top, so the picture carries nothing
// but a count per column. Counts {2, 0, 3} at left 10 give two pixels in column 10, none in 11 and
// three in 12. Pixels outside the image are skipped one by one.
void PaintCounts(ScreenImage& img, int left, int top, const std::vector<int>& counts, Colorref c) {
    for (std::size_t i = 0; i < counts.size(); ++i)
        for (int k = 0; k < counts[i]; ++k) {
            const int x = left + static_cast<int>(i);
            if (img.Contains(x, top + k)) img.SetPixel(x, top + k, c);
        }
}

// The digits start one column right of left, so column left itself stays untouched.
void PaintNumber(ScreenImage& img, int left, int top, int value, Colorref c) {
    PaintCounts(img, left + 1, top, NumberColumns(value), c);
}

// Takes one character per column and reads it as that column's pixel count, 0 to 9. Anything but a
// digit leaves its column empty but still takes up the place: "30a2" gives 3, 0, 0, 2.
void PaintSignature(ScreenImage& img, int left, int top, std::string_view signature, Colorref c) {
    std::vector<int> counts;
    counts.reserve(signature.size());
    for (char ch : signature) counts.push_back(ch >= '0' && ch <= '9' ? ch - '0' : 0);
    PaintCounts(img, left, top, counts, c);
}

void PaintText(ScreenImage& img, int left, int top, std::string_view text, Colorref c) {
    PaintCounts(img, left, top, GlyphColumns(text), c);
}

// Fills row by row from the top left and stops when count is used up or the area is full. A count
// of 60 in an area 28 wide gives two full rows and 4 pixels in the third. Positions outside the
// image use up count too, so a clipped area shows fewer pixels.
void PaintPixelCount(ScreenImage& img, int left, int top, int right, int bottom, int count, Colorref c) {
    for (int y = top; y < bottom && count > 0; ++y)
        for (int x = left; x < right && count > 0; ++x, --count)
            if (img.Contains(x, y)) img.SetPixel(x, y, c);
}

namespace {

// Each colour byte v of `count` pixels from p becomes v * 3 / 4, that is
// v less v / 4 rounded up; the fourth byte of each pixel stays.
void DimPixels(std::uint8_t* p, std::size_t count) {
    // Shared by both loops: the vector loop stops when fewer than four pixels remain and the plain
    // loop goes on from there. Without SSE2 the plain loop does the whole row, so the two must
    // give the same bytes.
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes a step: two rounded-up halvings give the quarter, which
    // is taken off the three colour bytes of each pixel.
    const __m128i zero = _mm_setzero_si128();
    // Zero over each pixel's fourth byte, so the subtraction takes nothing from it.
    const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= count; i += 4) {
        std::uint8_t* at = p + i * 4;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // _mm_avg_epu8 with zero is (v + 1) / 2. For v = 7 the two steps give 4 and then 2, and 7
        // - 2 = 5, which is 7 * 3 / 4 rounded down.
        const __m128i quarter = _mm_avg_epu8(_mm_avg_epu8(v, zero), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_sub_epi8(v, _mm_and_si128(quarter, colourBytes)));
    }
#endif
    // With v = 4a + r, v * 3 / 4 is 3a plus 1 for r >= 2 plus 1 more for
    // r == 3, four bytes at once.
    for (; i < count; ++i) {
        std::uint32_t w;
        std::memcpy(&w, p + i * 4, 4);
        // The masks drop the bits that the shifts bring in from the neighbouring byte. For a byte
        // of 7, a is 1, r is 3 and half is 1.
        const std::uint32_t a = (w >> 2) & 0x3F3F3F3Fu, r = w & 0x03030303u, half = (r >> 1) & 0x01010101u;
        // For 7 this is 1 + 2 + 1 + 1 = 5. The largest byte, 255, gives 63 + 126 + 1 + 1 = 191, so
        // no sum carries into the next byte.
        const std::uint32_t dimmed = a + (a << 1) + half + (half & r);
        // The sum dimmed the fourth byte as well; it is put back from the word as read.
        w = (dimmed & 0x00FFFFFFu) | (w & 0xFF000000u);
        std::memcpy(p + i * 4, &w, 4);
    }
}

// Dims the image except the rectangle [left, right) x [top, bottom), which
// the caller paints over anyway.
void DimImageAround(ScreenImage& img, int left, int top, int right, int bottom) {
    // The second clamp starts at x0, so 0 <= x0 <= x1 <= width holds even for a reversed
    // rectangle, which becomes empty. The rows work the same way.
    const int x0 = std::clamp(left, 0, img.width), x1 = std::clamp(right, x0, img.width);
    const int y0 = std::clamp(top, 0, img.height), y1 = std::clamp(bottom, y0, img.height);
    const std::size_t width = static_cast<std::size_t>(img.width);
    for (int y = 0; y < img.height; ++y) {
        std::uint8_t* row = img.At(0, y);
        // Rows above or below the rectangle, and all rows when it has no width, are dimmed in one
        // piece. Other rows are dimmed left of x0 and from x1 on.
        if (y < y0 || y >= y1 || x0 == x1) {
            DimPixels(row, width);
        } else {
            DimPixels(row, static_cast<std::size_t>(x0));
            DimPixels(img.At(x1, y), width - static_cast<std::size_t>(x1));
        }
    }
}

}  // namespace

// An empty rectangle leaves nothing out, so the whole image is dimmed.
void DimImage(ScreenImage& img) {
    DimImageAround(img, 0, 0, 0, 0);
}

// Paints a small corner shape: c0 at (x, y), c1 to its right and c2 below it. The colours come as
// 0x00RRGGBB, so toRef takes them apart and rebuilds them as the Colorref that SetPixel wants.
void PaintTriple(ScreenImage& img, int x, int y, std::uint32_t c0, std::uint32_t c1, std::uint32_t c2) {
    auto toRef = [](std::uint32_t rgb) {
        return MakeColorref(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                            static_cast<std::uint8_t>(rgb));
    };
    if (img.Contains(x, y)) img.SetPixel(x, y, toRef(c0));
    if (img.Contains(x + 1, y)) img.SetPixel(x + 1, y, toRef(c1));
    if (img.Contains(x, y + 1)) img.SetPixel(x, y + 1, toRef(c2));
}

// A target is a square of two by two pixels with (px, py) at its top left: a button at (937, 537)
// takes x 937 or 938 and y 537 or 538. The painted shape of a button is larger than what it reacts
// to.
bool Hits(int x, int y, int px, int py) {
    return x >= px && x <= px + 1 && y >= py && y <= py + 1;
}

// ---- the city view ----

namespace {

// The click point is the top left of the square that Hits accepts; the label point places the
// level text and has no part in clicks.
struct BuildingPlace {
    int clickX, clickY, labelX, labelY;
};
// The index is the building's row number. It also picks the entry in buildingLevels and is what
// popupRow_, comingRow_ and the screens' popup calls carry, so reordering the table would hand
// popups to other buildings. Row 7, at (912, 338), is the one screen_volunteers.cpp calls
// kBarracksRow.
constexpr std::array<BuildingPlace, 19> kBuildings{{
    {520, 85, 523, 65},   {639, 97, 613, 113},  {756, 130, 786, 150}, {880, 219, 866, 241}, {403, 114, 425, 119},
    {520, 150, 511, 157}, {776, 265, 788, 292}, {912, 338, 900, 353}, {269, 241, 293, 261}, {382, 266, 396, 297},
    {518, 280, 506, 324}, {673, 389, 643, 410}, {780, 460, 754, 472}, {190, 214, 128, 246}, {175, 272, 154, 291},
    {244, 304, 218, 325}, {310, 340, 300, 367}, {580, 470, 550, 473}, {675, 494, 665, 522},
}};

constexpr int kCityButtonX = 937, kCityButtonY = 537;
// Used for the click alone: PaintCity draws the toggle's square with its own numbers, 2 to 17 by
// 552 to 567, so moving the toggle means changing both.
constexpr int kSidePanelToggleX = 9, kSidePanelToggleY = 559;
// The result popup in screen_volunteers.cpp closes at the same point.
constexpr int kPopupCloseX = 683, kPopupCloseY = 198;
constexpr int kOverlayX = 758, kOverlayY = 231;
constexpr int kCornerX = 932, kCornerY = 75;
constexpr int kConfirmX = 502, kConfirmY = 361;
constexpr int kToolbarIconX = 820, kToolbarIconY = 60;
constexpr int kCloseX = 802, kCloseY = 120;
// The panel of a game window.
constexpr int kWindowPanelLeft = 200, kWindowPanelTop = 100, kWindowPanelRight = 812, kWindowPanelBottom = 530;
// The harvest button of the city's left menu.
constexpr int kHarvestX = 106, kHarvestY = 208;
// The top-right toolbar's icon (0x00RRGGBB).
constexpr std::uint32_t kToolbarC0 = 0x9AF3EE, kToolbarC1 = 0x1DC4A6, kToolbarC2 = 0x1F9D7F;
// TickLocked turns this into 2820 seconds and lights the icon at multiples of that in Unix time,
// not at a delay after the last reading.
constexpr int kToolbarNoticeMinutes = 47;

// Keeps the number within 0 to 9999999, so its text is one to seven digits long and has no minus
// sign.
std::string Clamp7(long long v) {
    if (v < 0) v = 0;
    if (v > 9999999) v = 9999999;
    return std::to_string(v);
}

}  // namespace

// The levels repeat as 40, 47 and 54, because k * 7 modulo 21 takes just the values 0, 7 and 14.
SimGame::SimGame(SimSurface& surface, Clock& clock, std::uint32_t seed) : surface_(surface), clock_(clock), rng_(seed) {
    for (int k = 0; k < 19; ++k) state_.buildingLevels[static_cast<std::size_t>(k)] = 40 + (k * 7) % 21;
    // The clock is read here so that the first tick has something to compare with; otherwise it
    // could take the start for a new day.
    state_.nowUnix = clock_.UnixSeconds();
    state_.now = clock_.Now();
    lastTickUnix_ = state_.nowUnix;
    lastDay_ = state_.now.day;
    lastTickMs_ = clock_.TickCount();
}

// The handlers hold a bare this pointer and must be gone before the object is. A game that was
// never attached leaves the surface's handlers alone.
SimGame::~SimGame() {
    if (attached_) {
        surface_.SetPainter(nullptr);
        surface_.SetClickHandler(nullptr);
        surface_.SetMoveHandler(nullptr);
        surface_.SetKeyHandler(nullptr);
    }
}

// Takes ownership. The returned reference stays good when the vector grows, since just the
// unique_ptrs move and not the screens.
SimScreen& SimGame::AddScreen(std::unique_ptr<SimScreen> screen) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    screens_.push_back(std::move(screen));
    return *screens_.back();
}

// Gives null for an unknown name, and the screen added first when two share one.
SimScreen* SimGame::FindScreen(std::string_view name) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (const auto& s : screens_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

// An unknown name changes nothing. A popup on show or still on its way is dropped, or it would
// turn up beneath the new screen. Opened runs after the push, so the screen already finds itself
// on the stack. The caller must hold mutex_, as the handlers do; FindScreen locks it again, which
// the recursive mutex allows.
void SimGame::Open(GameState& state, std::string_view name) {
    SimScreen* s = FindScreen(name);
    if (s == nullptr) return;
    popupRow_ = -1;
    comingRow_ = -1;
    stack_.push_back(s);
    s->Opened(*this, state);
    Changed();
}

// Like Open, but for a screen already at hand and without calling its Opened.
void SimGame::Push(SimScreen& screen) {
    popupRow_ = -1;
    comingRow_ = -1;
    stack_.push_back(&screen);
    Changed();
}

// Takes the screen out wherever it lies in the stack, and every entry of it if it was pushed
// twice. The object lives on in screens_.
void SimGame::Remove(SimScreen& screen) {
    stack_.erase(std::remove(stack_.begin(), stack_.end(), &screen), stack_.end());
    Changed();
}

// Lets a stray be noted from elsewhere. HandleClick adds its own entry when a click was not
// handled, so a screen that calls this and then returns false yields two.
void SimGame::RecordStray(int x, int y, std::string where) {
    strays_.push_back({state_.nowUnix, x, y, std::move(where)});
}

// Pops without asking the screen's own Close; HandleClick does that first for the window button.
// An empty stack is fine.
void SimGame::CloseTop() {
    if (!stack_.empty()) stack_.pop_back();
    Changed();
}

void SimGame::CloseAll() {
    stack_.clear();
    popupRow_ = -1;
    comingRow_ = -1;
    Changed();
}

bool SimGame::IsOpen(std::string_view name) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (const SimScreen* s : stack_)
        if (s->Name() == name) return true;
    return false;
}

// A popup still waiting for its delay counts as the city, and the dialogs that ClickGlobal handles
// are not reported here.
std::string SimGame::TopName() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!stack_.empty()) return std::string(stack_.back()->Name());
    if (popupRow_ >= 0) return "building-popup";
    return "city";
}

// The sink gets the event before it is stored, so it misses nothing when the list is cut. The
// 2001st stored event drops the oldest 1000 and leaves 1001. Callers inside the class hold mutex_,
// so the sink runs under it too.
void SimGame::Emit(std::string text) {
    GameEvent e{state_.nowUnix, std::move(text)};
    if (sink_) sink_(e);
    events_.push_back(std::move(e));
    // Nobody may be taking them: keep the recent ones.
    if (events_.size() > 2000) events_.erase(events_.begin(), events_.begin() + 1000);
}

// A second call while disconnected does nothing, so the event is sent once per break. Clicks,
// moves and keys have no effect until Reloaded clears the flag.
void SimGame::InjectDisconnect() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (state_.disconnected) return;
    state_.disconnected = true;
    Emit("disconnected");
    Changed();
}

void SimGame::InjectLoseWindow() {
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        Emit("game window lost");
    }
    // The surface lock is taken outside the game lock (the painter takes
    // them the other way round).
    surface_.LoseRenderWindow();
}

// The surface is called before the game lock is taken, for the lock order explained in
// InjectLoseWindow.
void SimGame::Reload() {
    surface_.ReloadRenderWindow();
    Reloaded();
}

// Resets what the page shows, not the player's progress: silver, grain, building levels and stored
// events stay as they were, and the screens are not told.
void SimGame::Reloaded() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ++reloads_;
    state_.disconnected = false;
    stack_.clear();
    popupRow_ = -1;
    comingRow_ = -1;
    // A fresh movie greets the player with an announcement and a reward.
    state_.overlayShown = true;
    // ClickGlobal looks at this dialog before the announcement, so after a reload it has to be
    // confirmed first and the announcement closed second.
    state_.confirmShown = true;
    state_.sidePanelOpen = false;
    Emit("page reloaded");
    Changed();
}

bool SimGame::Disconnected() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return state_.disconnected;
}

// The callback runs under the lock, so no frame or click sees a half-made change. It may call back
// into the game, as the mutex is recursive.
void SimGame::Edit(const std::function<void(GameState&)>& edit) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    edit(state_);
    Changed();
}

// Returns a copy, which later ticks and clicks do not alter.
GameState SimGame::State() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return state_;
}

// The swap leaves the list empty, so an event is handed out once. Those that Emit has already cut
// are not among them.
std::vector<GameEvent> SimGame::TakeEvents() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<GameEvent> out;
    out.swap(events_);
    return out;
}

void SimGame::SetEventSink(std::function<void(const GameEvent&)> sink) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    sink_ = std::move(sink);
}

std::uint64_t SimGame::Reloads() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return reloads_;
}

void SimGame::Attach() {
    attached_ = true;
    surface_.SetVersionedPainter([this](ScreenImage& img) { return PaintFrame(img); });
    surface_.SetClickHandler([this](const Click& c) { HandleClick(c); });
    surface_.SetMoveHandler([this](const Click& at) { HandleMove(at); });
    surface_.SetKeyHandler([this](const KeyMessage& key) { HandleKey(key); });
}

// The caller must hold mutex_. There is no timer here: time moves when a frame is painted or input
// arrives, so due things happen at the first such call after their moment.
void SimGame::TickLocked() {
    const std::uint32_t tick = clock_.TickCount();
    // Unsigned 32-bit subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to
    // 0x00000010 it adds 32 ms. nowMs_ therefore runs on without jumping back.
    nowMs_ += static_cast<std::uint32_t>(tick - lastTickMs_);
    lastTickMs_ = tick;
    if (comingRow_ >= 0 && nowMs_ >= comingDueMs_) {
        popupRow_ = comingRow_;
        comingRow_ = -1;
        Changed();
    }
    // Settle works in milliseconds and so comes before the early return below, which skips the
    // rest while the clock's second is unchanged.
    for (auto& s : screens_)
        if (s->Settle(*this, state_, nowMs_)) Changed();
    const std::int64_t now = clock_.UnixSeconds();
    // The second test catches an Edit that altered nowUnix: the tick then goes on and sets it back
    // to the clock's time.
    if (now == lastTickUnix_ && state_.nowUnix == now) return;
    const std::int64_t before = lastTickUnix_;
    lastTickUnix_ = now;
    state_.nowUnix = now;
    state_.now = clock_.Now();
    // An invalid time leaves lastDay_ alone, so the change of day is still noticed at the next
    // valid one.
    if (state_.now.valid && state_.now.day != lastDay_) {
        lastDay_ = state_.now.day;
        for (auto& s : screens_) s->NewDay(*this, state_);
        state_.cornerPanelShown = true;
        Changed();
    }
    // The toolbar icon lights up now and then with news.
    const std::int64_t period = kToolbarNoticeMinutes * 60;
    // Compares which period the two times fall in: going from second 2819 to 2820 moves from 0 to
    // 1 and lights the icon. A jump over several periods gives one notice, and an unread one is
    // not repeated.
    if (now / period != before / period && !state_.toolbarNotice) {
        state_.toolbarNotice = true;
        Changed();
    }
    for (auto& s : screens_)
        if (s->Tick(*this, state_)) Changed();
}

std::uint64_t SimGame::Version() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return version_;
}

// While nothing has changed, img is left untouched and the same version is returned, which tells
// the caller that there is no new frame. The tick must come first, since it may itself change the
// picture.
std::uint64_t SimGame::PaintFrame(ScreenImage& img) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    TickLocked();
    if (paintedVersion_ == version_) return version_;
    paintedVersion_ = version_;
    // A game window's panel covers its part of the city: that part is not
    // filled or dimmed only to be painted over.
    const bool window = std::any_of(stack_.begin(), stack_.end(), [](const SimScreen* s) { return s->IsWindow(); });
    // The order matters from here on: the city and the screens' marks on it are painted before the
    // dimming, and what must stay bright after it.
    PaintCity(img, window);
    for (const auto& s : screens_) s->PaintOnCity(*this, state_, img);
    // Anything over the city (a window, a popup, an announcement) dims it,
    // so the resource bar no longer shows in its city colour.
    if (!stack_.empty() || popupRow_ >= 0 || state_.overlayShown || state_.confirmShown) {
        if (window) {
            DimImageAround(img, kWindowPanelLeft, kWindowPanelTop, kWindowPanelRight, kWindowPanelBottom);
        } else {
            DimImage(img);
        }
    }
    if (popupRow_ >= 0) PaintBuildingPopup(img);
    // Runs from the bottom of the stack to the top, so the screen opened last lies over the
    // others.
    for (const SimScreen* s : stack_) {
        if (s->IsWindow()) PaintWindowChrome(img);
        s->Paint(*this, state_, img);
    }
    PaintFaults(img);
    return version_;
}

// The panel must cover exactly the area that PaintCity leaves unfilled and DimImageAround leaves
// undimmed; all three use the same constants. The close button's square is 13 pixels wide around
// (802, 120).
void PaintWindowChrome(ScreenImage& img) {
    FillRect(img, kWindowPanelLeft, kWindowPanelTop, kWindowPanelRight, kWindowPanelBottom, kWindowPanel);
    FillRect(img, 450, 106, 453, 108, kWindowMarkColour);
    FillRect(img, kCloseX - 6, kCloseY - 6, kCloseX + 7, kCloseY + 7, 0x2020A0);
}

void SimGame::PaintCity(ScreenImage& img, bool underWindow) const {
    // The four strips leave out the panel's area, which keeps its old pixels until
    // PaintWindowChrome fills it.
    if (underWindow) {
        // The ground around the window's panel.
        FillRect(img, 0, 0, img.width, kWindowPanelTop, kBackground);
        FillRect(img, 0, kWindowPanelTop, kWindowPanelLeft, kWindowPanelBottom, kBackground);
        FillRect(img, kWindowPanelRight, kWindowPanelTop, img.width, kWindowPanelBottom, kBackground);
        FillRect(img, 0, kWindowPanelBottom, img.width, img.height, kBackground);
    } else {
        FillRect(img, 0, 0, img.width, img.height, kBackground);
    }
    // Top bar: badge, resources.
    FillRect(img, 0, 0, img.width, 34, 0x101010);
    FillRect(img, 46, 16, 55, 25, 0x71FF77);
    // Silver 1200 and grain 50 are drawn as the one text "1200-50".
    PaintText(img, 128, 15, Clamp7(state_.silver) + "-" + Clamp7(state_.grain), kResourceColour);
    // Player portrait and level.
    FillRect(img, 0, 40, 40, 100, 0x101010);
    PaintText(img, 7, 77, std::to_string(state_.level), kLevelColour);
    // The strip under the portrait stays empty: the levy screen paints its
    // green mark there while a levy is due, and the idle turn's reading of
    // that strip must not find the mark when none is.
    // Buildings with their level labels.
    for (std::size_t k = 0; k < kBuildings.size(); ++k) {
        const BuildingPlace& b = kBuildings[k];
        // A box of 21 by 15 pixels around the click point: for row 0, at (520, 85), it covers 510
        // to 530 by 78 to 92.
        FillRect(img, b.clickX - 10, b.clickY - 7, b.clickX + 11, b.clickY + 8, 0x2A5A8A);
        PaintText(img, b.labelX + 3, b.labelY + 8, std::to_string(state_.buildingLevels[k]), kLabelColour);
    }
    // Bottom menu, city and map buttons, side panel toggle.
    FillRect(img, 700, 545, 830, 566, 0x283848);
    FillRect(img, kCityButtonX - 12, kCityButtonY - 12, kCityButtonX + 13, kCityButtonY + 13, 0x3050A0);
    FillRect(img, 969, 475, 990, 496, 0x3050A0);
    FillRect(img, 2, 552, 17, 567, 0x283848);
    if (state_.toolbarNotice) PaintTriple(img, kToolbarIconX, kToolbarIconY, kToolbarC0, kToolbarC1, kToolbarC2);
}

// Needs popupRow_ >= 0. The frame and close mark are common to the buildings; each screen is
// handed the row and adds its own part.
void SimGame::PaintBuildingPopup(ScreenImage& img) const {
    FillRect(img, 470, 185, 700, 340, 0x283040);
    FillRect(img, kPopupCloseX, kPopupCloseY, kPopupCloseX + 10, kPopupCloseY + 7, kPopupCloseColour);
    for (const auto& s : screens_) s->PaintBuildingPopup(popupRow_, state_, img);
}

void SimGame::PaintFaults(ScreenImage& img) const {
    // Panels that stay bright over an open window.
    if (state_.sidePanelOpen) {
        FillRect(img, 0, 380, 60, 540, 0x303030);
        FillRect(img, 4, 392, 15, 403, 0xDDFF93);
    }
    // The new day's corner panel belongs to the city view: a window over
    // the city hides it and takes its own clicks at the corner.
    if (state_.cornerPanelShown && stack_.empty())
        FillRect(img, kCornerX - 2, kCornerY - 2, kCornerX + 6, kCornerY + 4, 0x20214B);
    if (state_.overlayShown) {
        FillRect(img, 600, 220, 780, 300, 0x303848);
        FillRect(img, kOverlayX, kOverlayY, kOverlayX + 5, kOverlayY + 4, kPopupCloseColour);
    }
    if (state_.confirmShown) {
        FillRect(img, 430, 300, 570, 390, 0x303848);
        // The confirm button's text: well over 30 text pixels.
        PaintPixelCount(img, 488, 348, 516, 358, 60, kConfirmTextColour);
    }
    // Painted last because it overlaps the places of the announcement and the confirm dialog.
    if (state_.disconnected) {
        // The server's dialog: its text gives the band 839 pixels of the
        // dialog colour.
        FillRect(img, 370, 250, 632, 332, 0x404040);
        // Puts 200 pixels on every second line: 284, 286, 288 and 290 are full and 292 gets the
        // last 39. The image must reach at least column 599 and row 292.
        for (int i = 0; i < 839; ++i) img.SetPixel(400 + i % 200, 284 + (i / 200) * 2, kDialogColour);
    }
}

void SimGame::HandleClick(const Click& click) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Brings time up to date first, so a popup that has just come due is already there to take
    // this click.
    TickLocked();
    // Whatever the click did (a popup, a page, a counter) shows in the next
    // frame; a click is rare next to the readings, so every one repaints.
    struct Repaint {
        SimGame& game;
        // Runs on every way out, early returns included. It is declared after the lock and so
        // destroyed before it, which means Changed() still runs under the mutex.
        ~Repaint() { game.Changed(); }
    } repaint{*this};
    const int x = click.x, y = click.y;
    if (state_.disconnected) return;  // the movie no longer reacts
    if (ClickGlobal(x, y)) return;
    // Taken before the click is handled, since handling may open or close something and the stray
    // should name where the click landed.
    const std::string where = TopName();
    bool handled = false;
    if (!stack_.empty()) {
        SimScreen* top = stack_.back();
        if (top->IsWindow() && Hits(x, y, kCloseX, kCloseY)) {
            // A true result from Close means the screen has seen to its closing itself; otherwise
            // it is popped here.
            if (!top->Close(*this, state_)) CloseTop();
            return;
        }
        handled = top->Click(*this, state_, x, y);
        if (handled) Changed();
    } else if (popupRow_ >= 0) {
        handled = ClickBuildingPopup(x, y);
    } else {
        handled = ClickCity(x, y);
    }
    if (!handled) strays_.push_back({state_.nowUnix, x, y, where});
}

void SimGame::HandleMove(const Click& at) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Only a screen over the city reacts to the pointer.
    if (stack_.empty() || state_.disconnected) return;
    TickLocked();
    // The stack is tested again because the tick calls into the screens, which may have closed the
    // last one; back() on an empty vector is undefined.
    if (!stack_.empty() && stack_.back()->Hover(*this, state_, at.x, at.y)) Changed();
}

void SimGame::HandleKey(const KeyMessage& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Keys go to the screen on top; the city view takes none.
    if (stack_.empty() || state_.disconnected) return;
    TickLocked();
    // Tested again after the tick for the same reason as in HandleMove.
    if (!stack_.empty() && stack_.back()->Key(*this, state_, key)) Changed();
}

std::vector<StrayClick> SimGame::StrayClicks() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return strays_;
}

// True ends the click in HandleClick, with no stray recorded. While a dialog is up, a click beside
// its button is swallowed this way and reaches nothing below.
bool SimGame::ClickGlobal(int x, int y) {
    if (state_.confirmShown) {
        if (Hits(x, y, kConfirmX, kConfirmY)) {
            state_.confirmShown = false;
            state_.silver += 1000;
            Emit("reward claimed");
            Changed();
        }
        return true;  // modal
    }
    if (state_.overlayShown) {
        if (Hits(x, y, kOverlayX, kOverlayY)) {
            state_.overlayShown = false;
            Changed();
        }
        return true;  // modal
    }
    // Tied to an empty stack just as in PaintFaults, so the panel takes clicks only while it is
    // visible.
    if (state_.cornerPanelShown && stack_.empty() && Hits(x, y, kCornerX, kCornerY)) {
        state_.cornerPanelShown = false;
        Changed();
        return true;
    }
    if (Hits(x, y, kSidePanelToggleX, kSidePanelToggleY)) {
        state_.sidePanelOpen = !state_.sidePanelOpen;
        Changed();
        return true;
    }
    if (Hits(x, y, kCityButtonX, kCityButtonY)) {
        // Works over an open window too. With nothing open the click still counts as handled.
        if (!stack_.empty() || popupRow_ >= 0) CloseAll();
        return true;
    }
    return false;
}

bool SimGame::ClickBuildingPopup(int x, int y) {
    if (Hits(x, y, kPopupCloseX, kPopupCloseY)) {
        popupRow_ = -1;
        Changed();
        return true;
    }
    // The first screen that takes the click ends the search and the popup goes away. If none does,
    // the popup stays and the click becomes a stray.
    for (const auto& s : screens_)
        if (s->ClickBuildingPopup(*this, state_, popupRow_, x, y)) {
            popupRow_ = -1;
            Changed();
            return true;
        }
    return false;
}

bool SimGame::ClickCity(int x, int y) {
    if (Hits(x, y, kHarvestX, kHarvestY)) {
        Emit("harvest: collected");
        Changed();
        return true;
    }
    if (state_.toolbarNotice && Hits(x, y, kToolbarIconX, kToolbarIconY)) {
        state_.toolbarNotice = false;
        Emit("toolbar: news read");
        Changed();
        return true;
    }
    // Screens come before the buildings, so a mark that a screen puts over a building's click
    // point wins.
    for (const auto& s : screens_)
        if (s->ClickOnCity(*this, state_, x, y)) {
            Changed();
            return true;
        }
    for (std::size_t k = 0; k < kBuildings.size(); ++k)
        if (Hits(x, y, kBuildings[k].clickX, kBuildings[k].clickY)) {
            bool popup = false;
            std::uint32_t delay = 0;
            for (const auto& s : screens_)
                if (s->HasBuildingPopup(static_cast<int>(k))) {
                    popup = true;
                    // When several screens share a building, the longest wait counts: 0 and 300 ms
                    // give 300.
                    delay = std::max(delay, s->BuildingPopupDelayMs(static_cast<int>(k), rng_));
                }
            // With a delay the row is just noted, and TickLocked shows the popup once nowMs_
            // reaches the due time. Clicking another delayed building before then replaces the one
            // on its way.
            if (popup && delay > 0) {
                comingRow_ = static_cast<int>(k);
                comingDueMs_ = nowMs_ + delay;
            } else if (popup) {
                popupRow_ = static_cast<int>(k);
                Changed();
            }
            // A building without a popup still takes the click, so it is not recorded as a stray.
            return true;
        }
    return false;
}

}  // namespace zrv::sim
