// The simulated game: a small, consistent model of the game behind the
// render window. It paints frames into a SimSurface (as the Flash movie
// would) and reacts to the clicks the engine sends.
//
// The model is a stack of screens over the city view. Each family of screens
// lives in its own src/sim/screen_<family>.cpp and registers itself through
// one line of screens.cpp; a family adds screens (AddScreen), places on the
// city view that open them and entries of the building popups (a family of
// pages, pages.h, declares them).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "sim/sim_surface.h"
#include "surface/clock.h"
#include "surface/screen_image.h"

namespace zrv::sim {

class SimGame;

// ---- painting helpers (all clip to the image) ----
void FillRect(ScreenImage& img, int left, int top, int right, int bottom, Colorref c);
// Column counts painted from the top of the column down, one column each.
void PaintCounts(ScreenImage& img, int left, int top, const std::vector<int>& counts, Colorref c);
// A recorded signature ("62226..."): each character is one column's count.
void PaintSignature(ScreenImage& img, int left, int top, std::string_view signature, Colorref c);
// A number as the number readers see it (one blank column in front).
void PaintNumber(ScreenImage& img, int left, int top, int value, Colorref c);
// Text in the game's small digit font (digits, '-' pair separator, '.').
void PaintText(ScreenImage& img, int left, int top, std::string_view text, Colorref c);
// Exactly `count` pixels of `c` spread over the area, row by row.
void PaintPixelCount(ScreenImage& img, int left, int top, int right, int bottom, int count, Colorref c);
// Darkens the whole image (a modal window dims the city behind it).
void DimImage(ScreenImage& img);
// Three colours of the pattern search (given as 0x00RRGGBB): c0 at (x, y),
// c1 right of it, c2 below it.
void PaintTriple(ScreenImage& img, int x, int y, std::uint32_t c0, std::uint32_t c1, std::uint32_t c2);

// True when a click at (x, y) hits the point p (the engine's jitter moves a
// click by at most one pixel right and down).
bool Hits(int x, int y, int px, int py);

// Colours of the game's artwork.
inline constexpr Colorref kBackground = 0x203018;   // city ground
inline constexpr Colorref kWindowPanel = 0x182838;  // game windows
inline constexpr Colorref kWindowMarkColour = 0x3C4318;
inline constexpr Colorref kResourceColour = 0xDAF3F3;
inline constexpr Colorref kLevelColour = 0x00FFFF;
inline constexpr Colorref kLabelColour = 0xFFFFFF;
inline constexpr Colorref kPopupCloseColour = 0x79C8DC;
inline constexpr Colorref kConfirmTextColour = 0xB0FFFF;
inline constexpr Colorref kDialogColour = 0xCFE7E9;

// The shared state of the player's game. Families keep their own state in
// their screen objects; what several of them touch is here.
struct GameState {
    int level = 62;
    long long silver = 1600000;  // enough to wash equipment (above 1 000 000)
    long long grain = 120000;
    long long gold = 500;
    std::array<int, 19> buildingLevels{};
    bool disconnected = false;
    bool sidePanelOpen = false;
    bool workTab = false;       // the side panel's work tab is chosen
    bool overlayShown = false;  // an announcement over the city
    bool cornerPanelShown = false;
    bool confirmShown = false;   // a standard confirmation popup
    bool toolbarNotice = false;  // the toolbar icon is showing
    std::int64_t nowUnix = 0;    // game time of the last tick
    LocalTime now;
};

// What a family adds to the game.
class SimScreen {
public:
    virtual ~SimScreen() = default;
    virtual std::string_view Name() const = 0;
    // Paints the screen over the (dimmed) city while it is open.
    virtual void Paint(const SimGame& game, const GameState& state, ScreenImage& img) const = 0;
    // A click while this screen is the top one; true when it was handled.
    virtual bool Click(SimGame& game, GameState& state, int x, int y) = 0;
    // Paints what the family shows on the city view itself (a mark, an icon
    // of the top bar), every frame, whether or not the screen is open.
    virtual void PaintOnCity(const SimGame&, const GameState&, ScreenImage&) const {}
    // Called when the screen opens (after it is on the stack).
    virtual void Opened(SimGame&, GameState&) {}
    // Game time moved on (every capture); true when the picture changed.
    virtual bool Tick(SimGame&, GameState&) { return false; }
    // The game day changed (midnight): daily counters refill.
    virtual void NewDay(SimGame&, GameState&) {}
    // A game window (shows the window mark and closes by its close point),
    // as opposed to a small popup.
    virtual bool IsWindow() const { return true; }

    // ---- what a family of pages (pages.h) adds ----
    // A click on the city view (no screen open): true when it was the
    // family's, taken or refused.
    virtual bool ClickOnCity(SimGame&, GameState&, int, int) { return false; }
    // The family's popup of a city building.
    virtual bool HasBuildingPopup(int) const { return false; }
    virtual void PaintBuildingPopup(int, const GameState&, ScreenImage&) const {}
    virtual bool ClickBuildingPopup(SimGame&, GameState&, int, int, int) { return false; }
    // How long the popup of the building takes to show after the building's
    // click (0: at once); until then the city takes the clicks.
    virtual std::uint32_t BuildingPopupDelayMs(int, std::mt19937&) const { return 0; }
    // A click on the close point of the window this screen shows: true when
    // the screen closes the window itself (it takes a moment); false lets
    // the game remove it at once.
    virtual bool Close(SimGame&, GameState&) { return false; }
    // Game time in milliseconds moved on: what a click caused may show now;
    // true when the picture changed.
    virtual bool Settle(SimGame&, GameState&, std::uint64_t) { return false; }
    // The pointer came to rest at (x, y) while this screen is the top one
    // (every mouse move, a click's own moves included): true when the
    // picture changed.
    virtual bool Hover(SimGame&, GameState&, int, int) { return false; }
    // A key message while this screen is the top one: true when the picture
    // changed.
    virtual bool Key(SimGame&, GameState&, const KeyMessage&) { return false; }
};

// A game window's panel, mark and close button.
void PaintWindowChrome(ScreenImage& img);

struct GameEvent {
    std::int64_t unixTime;
    std::string text;
};

// A click that landed on nothing the page shows, or on something not
// allowed there.
struct StrayClick {
    std::int64_t unixTime;
    int x;
    int y;
    std::string where;  // the page: a screen's name, "building-popup" or "city"
};

class SimGame {
public:
    SimGame(SimSurface& surface, Clock& clock, std::uint32_t seed = 1);
    SimGame(const SimGame&) = delete;
    SimGame& operator=(const SimGame&) = delete;
    ~SimGame();

    // ---- registration (before the game runs) ----
    SimScreen& AddScreen(std::unique_ptr<SimScreen> screen);
    SimScreen* FindScreen(std::string_view name) const;
    template <class T>
    T* Screen(std::string_view name) const {
        return dynamic_cast<T*>(FindScreen(name));
    }

    // ---- used by screens (under the game lock) ----
    void Open(GameState& state, std::string_view name);
    void CloseTop();
    void CloseAll();
    // A family's page opened or closed (pages.h).
    void Push(SimScreen& screen);
    void Remove(SimScreen& screen);
    // A click a family refused.
    void RecordStray(int x, int y, std::string where);
    bool IsOpen(std::string_view name) const;
    std::string TopName() const;
    void Emit(std::string text);  // a game event the runner prints
    std::mt19937& Rng() { return rng_; }
    // Any change of the state or of the screens: the next frame is repainted.
    void Changed() { ++version_; }
    // The version of the game's picture (changes with every Changed).
    std::uint64_t Version() const;
    SimSurface& Surface() { return surface_; }
    int OpenBuildingRow() const { return popupRow_; }

    // ---- the outside world ----
    // The server drops the connection: the disconnection dialog shows and
    // the movie stops reacting.
    void InjectDisconnect();
    // The page loses the movie: the render window disappears.
    void InjectLoseWindow();
    // The page is reloaded: a new render window with a fresh movie.
    void Reload();
    // The page was reloaded by someone else (the browser) and the surface
    // already has its new render window: the movie starts afresh.
    void Reloaded();
    bool Disconnected() const;

    // Runs `edit` on the state under the lock (tests and the runner).
    void Edit(const std::function<void(GameState&)>& edit);
    GameState State() const;
    // Events since the last call.
    std::vector<GameEvent> TakeEvents();
    void SetEventSink(std::function<void(const GameEvent&)> sink);
    std::uint64_t Reloads() const;
    // Every click that hit nothing, in order.
    std::vector<StrayClick> StrayClicks() const;

    // Installs the painter and the mouse handlers on the surface.
    void Attach();
    // What the click handler does with a completed click (for wrappers).
    void HandleClick(const Click& click);
    // What the move handler does with a mouse move: the top screen sees
    // where the pointer rests.
    void HandleMove(const Click& at);
    void HandleKey(const KeyMessage& key);

private:
    // Repaints when the game changed; returns the version the image shows.
    std::uint64_t PaintFrame(ScreenImage& img);
    void TickLocked();
    // Under a game window, the ground its panel covers is left as it is.
    void PaintCity(ScreenImage& img, bool underWindow) const;
    void PaintBuildingPopup(ScreenImage& img) const;
    void PaintFaults(ScreenImage& img) const;
    bool ClickCity(int x, int y);
    bool ClickBuildingPopup(int x, int y);
    bool ClickGlobal(int x, int y);

    SimSurface& surface_;
    Clock& clock_;
    mutable std::recursive_mutex mutex_;
    GameState state_;
    std::vector<std::unique_ptr<SimScreen>> screens_;
    std::vector<SimScreen*> stack_;
    int popupRow_ = -1;  // the building whose popup is open
    // The building whose popup is coming, and when it shows.
    int comingRow_ = -1;
    std::uint64_t comingDueMs_ = 0;
    std::mt19937 rng_;
    std::uint64_t version_ = 1;
    std::uint64_t paintedVersion_ = 0;
    std::int64_t lastTickUnix_ = 0;
    std::uint64_t nowMs_ = 0;
    std::uint32_t lastTickMs_ = 0;
    int lastDay_ = -1;
    std::vector<GameEvent> events_;
    std::vector<StrayClick> strays_;
    std::function<void(const GameEvent&)> sink_;
    std::uint64_t reloads_ = 0;
    bool attached_ = false;
};

// Every family's screens (screens.cpp: one line per family).
void RegisterGameScreens(SimGame& game);

}  // namespace zrv::sim
