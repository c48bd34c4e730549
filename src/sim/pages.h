// The one way a family of game screens is written: a list of pages, each
// saying what it shows (marks, painted fields), where it answers clicks (the
// click targets, each with the rule that allows it, its effect on the
// family's state and the page shown next) and whether it is a game window.
//
//     PageFamily<LevyState> levy("levy", {
//         Page<LevyState>{kCityPage, false,
//             {Mark<LevyState>{{30, 140, 120, 150}, 0x4CEF20, [](auto& s) { return s.levyOffered; }}},
//             {},
//             {Target<LevyState>{{120, 144}, nullptr, nullptr, "levy-window"}}},
//         ...
//     });
//
// The shared part lives here once: the window's panel, mark and close point,
// the lock, standing alone on a surface (a task test drives one family),
// event counting, the one click tolerance (the engine's jitter of one pixel
// right and down) and the game's timing: what a click causes (a page, a
// changed number) shows only some hundreds of milliseconds later, so a task
// that does not wait reads the old screen, and a click on the page that is
// still coming lands on nothing.
//
// A click that hits no target of the page shown, hits one whose rule does
// not allow it, or comes while the page is still changing, is a stray click.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "recognition/screen_records.h"
#include "sim/sim_game.h"
#include "sim/sim_surface.h"
#include "surface/clock.h"
#include "surface/mouse.h"
#include "surface/screen_image.h"

namespace zrv::sim {

// The page of a family that is the city view itself: what the family shows
// there (a mark in the left menu, say) and the places that open its windows.
inline constexpr std::string_view kCityPage = "city";

// The delay, in milliseconds, between a click and what it causes showing.
struct AppearDelay {
    std::uint32_t minMs = 200;
    std::uint32_t maxMs = 500;
};

// What a click's effect may touch besides the family's own state.
class Act {
public:
    Act(GameState& game, std::mt19937& rng, std::string next, std::function<void(std::string)> emit)
        : game(game), rng(rng), next(std::move(next)), emit_(std::move(emit)) {}
    GameState& game;       // the player's shared state: silver, level, ...
    std::mt19937& rng;     // the game's seeded chance
    std::string next;      // the page shown after the click (the target's, unless changed)
    bool instant = false;  // shows at once (a popup closing reveals what was behind it)
    // The page redraws (an animation, a list reloading): until what the
    // click caused shows, the page takes no click, even on the same page.
    bool redraw = false;
    // What the click causes shows after this delay instead of the family's.
    std::optional<AppearDelay> delay;
    // Another screen of the game takes over the same game window (a tab
    // that another family draws): the family's window closes and the named
    // screen opens and gets the click.
    std::string handOff;
    // A game event; the family also counts it.
    void Emit(std::string text) const { emit_(std::move(text)); }
    // A further change `ms` after the click (a panel that finishes loading
    // later): it applies while the family still shows the page the click
    // led to, and is dropped once the family shows another page. S is the
    // family's state type.
    template <class S>
    void Later(std::uint32_t ms, std::function<void(S&)> change) {
        later_.push_back(
            {ms, std::type_index(typeid(S)), [change = std::move(change)](void* s) { change(*static_cast<S*>(s)); }});
    }
    struct LaterChange {
        std::uint32_t ms;
        std::type_index type;
        std::function<void(void*)> change;
    };
    const std::vector<LaterChange>& LaterChanges() const { return later_; }
    // The same, for a change written as any callable on the state.
    template <class S, class F>
    void After(std::uint32_t ms, F change) {
        Later<S>(ms, std::function<void(S&)>(std::move(change)));
    }

private:
    std::function<void(std::string)> emit_;
    std::vector<LaterChange> later_;
};

// A filled area in one colour, shown while `when` holds (always when null).
template <class S>
struct Mark {
    Area area;
    Colorref colour = 0;
    std::function<bool(const S&)> when = nullptr;
};

// Something painted from the state: a number, a text, a signature, a triple.
template <class S>
struct Field {
    std::function<void(const S&, const GameState&, ScreenImage&)> paint;
};

// A click target: the point the game's button answers at.
template <class S>
struct Target {
    ScreenPoint at;
    // The game's rule: a click while it does not hold is stray and does
    // nothing (null: always allowed).
    std::function<bool(const S&, const GameState&)> allowed{};
    // What the click does to the state (null: nothing).
    std::function<void(S&, Act&)> effect{};
    // The page shown next: empty stays on this page, kCityPage closes the
    // family's windows.
    std::string next = {};
    // The button is there only while this holds (null: always); otherwise
    // the click is not the family's (another family's button may answer at
    // the same point).
    std::function<bool(const S&, const GameState&)> shown{};
    // How long what the click causes takes to show, when the game takes
    // longer than usual (a meeting held, a delegation run).
    std::optional<AppearDelay> delay = std::nullopt;
    // The button does not answer while what an earlier click caused is still
    // coming (the game greys it until the server has answered).
    bool waits = false;
};

template <class S>
struct Page {
    std::string name;
    // A game window: it shows the window panel and mark and closes at the
    // close point. Otherwise a popup (or the city page), which paints only
    // its own marks and fields.
    bool window = true;
    std::vector<Mark<S>> marks;
    std::vector<Field<S>> fields;
    std::vector<Target<S>> targets;
    // The page is the popup of this city building (0 ... 18): clicking the
    // building opens it, over the city, with its targets as the popup's
    // entries. -1: not a building popup.
    int building = -1;
    // Targets that come and go with the state shown (things that move over
    // the page), judged after the fixed ones (null: none).
    std::function<std::vector<Target<S>>(const S&)> moving = nullptr;
    // The page moves on by itself to this one once it has shown for the
    // delay (an animation playing out); empty: it stays. While it is about
    // to move on, a click on it lands on nothing.
    std::string then = {};
    AppearDelay thenDelay = {};
};

// ---- fields ----

template <class S, class F>
Field<S> NumberField(int x, int y, Colorref colour, F value) {
    return {[x, y, colour, value](const S& s, const GameState&, ScreenImage& img) {
        const long long v = value(s);
        if (v >= 0) PaintNumber(img, x, y, static_cast<int>(v), colour);
    }};
}
template <class S, class F>
Field<S> TextField(int x, int y, Colorref colour, F text) {
    return {[x, y, colour, text](const S& s, const GameState&, ScreenImage& img) {
        PaintText(img, x, y, text(s), colour);
    }};
}
template <class S, class F>
Field<S> SignatureField(int x, int y, Colorref colour, F signature) {
    return {[x, y, colour, signature](const S& s, const GameState&, ScreenImage& img) {
        PaintSignature(img, x, y, signature(s), colour);
    }};
}
// Column counts (a text the game draws in its own glyphs).
template <class S, class F>
Field<S> CountsField(int x, int y, Colorref colour, F counts) {
    return {[x, y, colour, counts](const S& s, const GameState&, ScreenImage& img) {
        PaintCounts(img, x, y, counts(s), colour);
    }};
}
template <class S>
Field<S> TripleField(ScreenPoint at, ColourTriple colours, std::function<bool(const S&)> when = nullptr) {
    return {[at, colours, when](const S& s, const GameState&, ScreenImage& img) {
        if (!when || when(s)) PaintTriple(img, at.x, at.y, colours.c0, colours.c1, colours.c2);
    }};
}
template <class S>
Field<S> PaintField(std::function<void(const S&, const GameState&, ScreenImage&)> paint) {
    return {std::move(paint)};
}

// The side panel's two tabs at `work` and `standard`: each swaps the bottom
// menu's buttons (the menu redraws) while the panel is open. `S` counts the
// clicks in workTabClicks and defaultTabClicks.
template <class S>
std::vector<Target<S>> SidePanelTabs(ScreenPoint work, ScreenPoint standard) {
    auto panelOpen = [](const S&, const GameState& game) { return game.sidePanelOpen; };
    auto tab = [](bool toWork) {
        return [toWork](S& s, Act& act) {
            act.game.workTab = toWork;
            ++(toWork ? s.workTabClicks : s.defaultTabClicks);
            act.redraw = true;
        };
    };
    return {{work, panelOpen, tab(true)}, {standard, panelOpen, tab(false)}};
}

// A family's own copy of the game's standard popup (its text, its confirm
// button), shown as a page of the family so that a click beside the button
// is judged like any other. The confirm button goes back to the city at once.
template <class S>
Page<S> StandardPopupPage(std::string name, Area text, Colorref textColour, ScreenPoint confirm) {
    return {
        std::move(name),
        false,
        {},
        {PaintField<S>([text, textColour](const S&, const GameState&, ScreenImage& img) {
            FillRect(img, 430, 300, 570, 390, 0x303848);
            PaintPixelCount(img, text.left, text.top, text.right, text.bottom, 60, textColour);
        })},
        {Target<S>{.at = confirm, .effect = [](S&, Act& act) { act.instant = true; }, .next = std::string(kCityPage)}}};
}

// ---- the family ----

using SurfaceClick = Click;  // SimScreen::Click names a member

template <class S>
class PageFamily final : public SimScreen {
public:
    using State = S;
    using Hook = std::function<bool(S&, Act&)>;

    PageFamily(std::string name, std::vector<Page<S>> pages, S initial = {})
        : name_(std::move(name)), pages_(std::move(pages)), state_(std::move(initial)) {
        for (std::size_t i = 0; i < pages_.size(); ++i) index_[pages_[i].name] = i;
    }

    // Game time moved on (every second of game time) or a new game day
    // began: the hook may change the state; true when it did.
    void OnTick(Hook h) { tick_ = std::move(h); }
    // The same, second by second: the game's clock is seen at the captures,
    // which may be seconds apart while the player waits, so `second` runs
    // once for every second of game time gone since the last look (an hour
    // at most; one a look where the game has no clock), then `eachLook`
    // once. True when any of them changed the state.
    void OnEverySecond(Hook second, Hook eachLook = nullptr) {
        tick_ = [this, second = std::move(second), eachLook = std::move(eachLook)](S& s, Act& act) {
            std::int64_t seconds = 1;
            if (act.game.nowUnix > 0) {
                if (lastSecondUnix_ > 0)
                    seconds = std::clamp<std::int64_t>(act.game.nowUnix - lastSecondUnix_, 0, 3600);
                lastSecondUnix_ = act.game.nowUnix;
            }
            bool changed = false;
            for (std::int64_t i = 0; i < seconds; ++i) changed = second(s, act) || changed;
            if (eachLook) changed = eachLook(s, act) || changed;
            return changed;
        };
    }
    // The pointer came to rest at a point (a mouse move, a click's own
    // moves included) while the family shows one of its pages: the hook may
    // change the state, and what it asks for later (Act::After) shows as a
    // click's does; true when it changed anything.
    using HoverHook = std::function<bool(S&, Act&, ScreenPoint)>;
    void OnHover(HoverHook h) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        hover_ = std::move(h);
    }
    // A key message came to the game while the family shows one of its
    // pages: the hook may change the state; true when it changed anything.
    using KeyHook = std::function<bool(S&, Act&, const KeyMessage&)>;
    void OnKey(KeyHook h) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        key_ = std::move(h);
    }
    void OnNewDay(Hook h) { newDay_ = std::move(h); }
    // The page shown when the game opens the family through its stack (a
    // window another family hands over), and what opening it does. With
    // `loads`, the page fetches its content that long after it opens and
    // takes no click until then.
    void OpensAt(std::string page, Hook opened = nullptr, std::optional<AppearDelay> loads = std::nullopt) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        opensAt_ = std::move(page);
        opened_ = std::move(opened);
        opensLoading_ = loads;
    }

    // ---- the state, for the game's runner and the tests ----
    S Get() const {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return pending_ ? pending_->state : state_;
    }
    void Set(const S& s) {
        Edit([&s](S& st) { st = s; });
    }
    template <class F>
    void Edit(F&& edit) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        edit(state_);
        if (pending_) edit(pending_->state);
        edited_ = true;
    }
    // The page the player sees.
    std::string Shown() const {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (clock_ != nullptr) const_cast<PageFamily*>(this)->SettleAlone();
        return page_;
    }
    bool WindowOpen() const { return Shown() != kCityPage; }
    void SetDelay(AppearDelay d) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        delay_ = d;
    }
    // Standing alone: the city view takes this long to come back after the
    // city button (it reloads); until then the family's pages take no
    // click. Unset: at once.
    void SetCityReturn(AppearDelay d) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        cityReturn_ = d;
    }
    // The family's windows close this long after their close point is
    // clicked (the window fades out); until then the window takes no click,
    // and what an earlier click was still bringing is lost as with any
    // close. Unset: at once.
    void SetCloseDelay(AppearDelay d) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        closeDelay_ = d;
    }
    // The family's building popups show this long after the building's
    // click; until then the city takes the clicks. Unset: at once.
    void SetPopupDelay(AppearDelay d) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        popupDelay_ = d;
    }
    // Events of the family, oldest first (the last 500), and how many began
    // with `prefix` over the whole run.
    std::vector<std::string> Events() const {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return events_;
    }
    int Count(std::string_view prefix) const {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        int n = 0;
        for (const auto& [text, count] : counts_)
            if (std::string_view(text).substr(0, prefix.size()) == prefix) n += count;
        return n;
    }

    // ---- standing alone on a surface (a task test) ----
    // The family paints every frame on black and takes every click; the
    // clock times its pages. `game` is the shared state its effects see.
    void Attach(SimSurface& surface, Clock& clock) {
        {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            clock_ = &clock;
            lastTick_ = clock.TickCount();
        }
        surface.SetPainter([this](ScreenImage& f) {
            std::fill(f.pixels.begin(), f.pixels.end(), std::uint8_t{0});
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            SettleAlone();
            PaintPage(Current(kCityPage), aloneGame_, f);
            if (page_ != kCityPage) {
                if (CurrentPage().window) PaintWindowChrome(f);
                PaintPage(CurrentPage(), aloneGame_, f);
            }
            // The left side panel stays over every page, as in the game.
            if (aloneGame_.sidePanelOpen)
                FillRect(f, kSidePanelMark.left, kSidePanelMark.top, kSidePanelMark.right, kSidePanelMark.bottom,
                         kSidePanelMarkColour);
        });
        surface.SetClickHandler([this](const SurfaceClick& c) {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            SettleAlone();
            if (page_ != kCityPage && CurrentPage().window && Hits(c.x, c.y, kClosePointX, kClosePointY)) {
                if (closeDelay_) {
                    if (!BeginClose(aloneRng_)) aloneStrays_.push_back(c);
                    return;
                }
                page_ = std::string(kCityPage);
                pending_.reset();
                stages_.clear();
                return;
            }
            // The game's city and map buttons and the side panel's toggle
            // answer around every page.
            if (Hits(c.x, c.y, kCityButtonX, kCityButtonY)) {
                stages_.clear();
                if (cityReturn_) {
                    S shown = pending_ ? pending_->state : state_;
                    pending_.reset();
                    Schedule(std::move(shown), std::string(kCityPage), false, true, cityReturn_, aloneRng_);
                } else {
                    page_ = std::string(kCityPage);
                    pending_.reset();
                }
                return;
            }
            // The world map button is the family's own when its page
            // answers there (the world map's families).
            if (Hits(c.x, c.y, kWorldMapButtonX, kWorldMapButtonY) && !HitsAny(CurrentPage(), c.x, c.y, aloneGame_))
                return;
            if (Hits(c.x, c.y, kSidePanelToggleX, kSidePanelToggleY) && !HitsAny(CurrentPage(), c.x, c.y, aloneGame_)) {
                aloneGame_.sidePanelOpen = !aloneGame_.sidePanelOpen;
                return;
            }
            if (!Judge(c.x, c.y, aloneGame_, nullptr)) aloneStrays_.push_back(c);
        });
        surface.SetMoveHandler([this](const SurfaceClick& at) {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            SettleAlone();
            if (page_ != kCityPage) HoverAt(at.x, at.y, aloneGame_, nullptr);
        });
        surface.SetKeyHandler([this](const KeyMessage& key) {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            SettleAlone();
            if (page_ != kCityPage) KeyAt(key, aloneGame_, nullptr);
        });
    }
    GameState& AloneGame() { return aloneGame_; }
    std::vector<SurfaceClick> StrayClicks() const {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return aloneStrays_;
    }

    // ---- inside the game ----
    std::string_view Name() const override { return name_; }
    bool IsWindow() const override {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return page_ != kCityPage && CurrentPage().window;
    }
    void Paint(const SimGame&, const GameState& game, ScreenImage& img) const override {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (page_ != kCityPage) PaintPage(CurrentPage(), game, img);
    }
    void PaintOnCity(const SimGame&, const GameState& game, ScreenImage& img) const override {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        PaintPage(Current(kCityPage), game, img);
    }
    bool Click(SimGame& game, GameState& state, int x, int y) override {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return Judge(x, y, state, &game);
    }
    bool ClickOnCity(SimGame& game, GameState& state, int x, int y) override {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (page_ != kCityPage || !HitsAny(Current(kCityPage), x, y, state)) return false;
        if (!Judge(x, y, state, &game)) game.RecordStray(x, y, name_ + ":city");
        return true;
    }
    bool HasBuildingPopup(int row) const override { return BuildingPage(row) != nullptr; }
    std::uint32_t BuildingPopupDelayMs(int row, std::mt19937& rng) const override {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (!popupDelay_ || BuildingPage(row) == nullptr) return 0;
        return Draw(*popupDelay_, rng);
    }
    bool Close(SimGame& game, GameState&) override {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (!closeDelay_) return false;
        if (!BeginClose(game.Rng())) game.RecordStray(kClosePointX, kClosePointY, name_);
        return true;
    }
    void PaintBuildingPopup(int row, const GameState& game, ScreenImage& img) const override {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (const Page<S>* p = BuildingPage(row)) {
            for (const Target<S>& t : p->targets)
                FillRect(img, t.at.x - 8, t.at.y - 5, t.at.x + 9, t.at.y + 6, 0x406080);
            PaintPage(*p, game, img);
        }
    }
    bool ClickBuildingPopup(SimGame& game, GameState& state, int row, int x, int y) override {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        const Page<S>* p = BuildingPage(row);
        if (p == nullptr || !HitsAny(*p, x, y, state)) return false;
        const std::string shown = page_;
        page_ = p->name;  // the popup is the page shown while it is open
        if (!Judge(x, y, state, &game)) game.RecordStray(x, y, p->name);
        if (page_ == p->name) page_ = shown;
        return true;
    }
    bool Settle(SimGame& game, GameState&, std::uint64_t nowMs) override {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        nowMs_ = nowMs;
        bool changed = false;
        // The game closed the window (its city button, a reload). A reload
        // also takes with it whatever a click had still coming.
        const std::uint64_t reloads = game.Reloads();
        const bool reloaded = reloads != reloadsSeen_;
        reloadsSeen_ = reloads;
        if (reloaded && page_ == kCityPage && pending_) {
            pending_.reset();
            changed = true;
        }
        if (page_ != kCityPage && !BuildingPopupPage(page_) && !game.IsOpen(name_)) {
            page_ = std::string(kCityPage);
            pending_.reset();
            stages_.clear();
            changed = true;
        }
        while (pending_ && nowMs >= pending_->dueMs) {
            changed = Commit(&game) || changed;
        }
        changed = RunStages() || changed;
        if (edited_) {  // changed from outside the game
            edited_ = false;
            changed = true;
        }
        return changed;
    }
    void Opened(SimGame& game, GameState& state) override {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (opensAt_.empty()) return;
        page_ = opensAt_;
        pending_.reset();
        stages_.clear();
        RunHook(opened_, game, state);
        if (opensLoading_) Schedule(state_, page_, false, true, opensLoading_, game.Rng());
        game.Changed();
    }
    bool Hover(SimGame& game, GameState& state, int x, int y) override {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return page_ != kCityPage && HoverAt(x, y, state, &game);
    }
    bool Key(SimGame& game, GameState& state, const KeyMessage& key) override {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return page_ != kCityPage && KeyAt(key, state, &game);
    }
    bool Tick(SimGame& game, GameState& state) override { return RunHook(tick_, game, state); }
    void NewDay(SimGame& game, GameState& state) override {
        if (RunHook(newDay_, game, state)) game.Changed();
    }
    // The game's runner ticks a family standing alone.
    bool TickAlone() { return RunHookAlone(tick_); }
    bool NewDayAlone() { return RunHookAlone(newDay_); }

private:
    struct Pending {
        std::uint64_t dueMs = 0;
        S state;
        std::string page;
        bool redraw = false;
    };
    struct Stage {
        std::uint64_t dueMs = 0;
        std::string page;
        std::function<void(void*)> change;
    };
    static constexpr int kClosePointX = 802, kClosePointY = 120;
    static constexpr int kSidePanelToggleX = 9, kSidePanelToggleY = 559;
    static constexpr Area kSidePanelMark{4, 392, 15, 403};
    static constexpr Colorref kSidePanelMarkColour = 0xDDFF93;
    static constexpr int kCityButtonX = 937, kCityButtonY = 537;
    static constexpr int kWorldMapButtonX = 979, kWorldMapButtonY = 485;

    const Page<S>* Find(std::string_view name) const {
        auto it = index_.find(std::string(name));
        return it == index_.end() ? nullptr : &pages_[it->second];
    }
    const Page<S>& Current(std::string_view name) const {
        static const Page<S> kEmpty{std::string(kCityPage), false, {}, {}, {}, -1};
        const Page<S>* p = Find(name);
        return p != nullptr ? *p : kEmpty;
    }
    const Page<S>& CurrentPage() const { return Current(page_); }
    const Page<S>* BuildingPage(int row) const {
        for (const Page<S>& p : pages_)
            if (p.building == row) return &p;
        return nullptr;
    }
    bool BuildingPopupPage(std::string_view name) const {
        const Page<S>* p = Find(name);
        return p != nullptr && p->building >= 0;
    }
    bool HitsAny(const Page<S>& p, int x, int y, const GameState& game) const {
        const S& base = pending_ ? pending_->state : state_;
        for (const Target<S>& t : p.targets)
            if (Hits(x, y, t.at.x, t.at.y) && (!t.shown || t.shown(base, game))) return true;
        if (p.moving)
            for (const Target<S>& t : p.moving(state_))
                if (Hits(x, y, t.at.x, t.at.y)) return true;
        return false;
    }

    void PaintPage(const Page<S>& p, const GameState& game, ScreenImage& img) const {
        for (const Mark<S>& m : p.marks)
            if (!m.when || m.when(state_))
                FillRect(img, m.area.left, m.area.top, m.area.right, m.area.bottom, m.colour);
        for (const Field<S>& f : p.fields) f.paint(state_, game, img);
    }

    // Judges a click on the page shown: true when a target took it.
    bool Judge(int x, int y, GameState& game, SimGame* inGame) {
        // A page still coming: the click lands on what is shown, and what is
        // shown is about to go.
        if (pending_ && (pending_->page != page_ || pending_->redraw)) return false;
        const Page<S>& p = CurrentPage();
        // The moving targets where the player sees them.
        std::vector<Target<S>> targets = p.targets;
        if (p.moving) {
            std::vector<Target<S>> moving = p.moving(state_);
            targets.insert(targets.end(), moving.begin(), moving.end());
        }
        for (const Target<S>& t : targets) {
            if (!Hits(x, y, t.at.x, t.at.y)) continue;
            S& base = pending_ ? pending_->state : state_;
            if (t.shown && !t.shown(base, game)) continue;
            if (t.waits && pending_) return false;
            if (t.allowed && !t.allowed(base, game)) return false;
            S after = base;
            std::mt19937& rng = inGame != nullptr ? inGame->Rng() : aloneRng_;
            Act act(game, rng, t.next.empty() ? page_ : t.next,
                    [this, inGame](std::string text) { Record(std::move(text), inGame); });
            if (t.effect) t.effect(after, act);
            if (!act.handOff.empty()) {
                HandOff(std::move(after), act.handOff, x, y, game, inGame);
                return true;
            }
            if (Find(act.next) == nullptr && act.next != kCityPage) act.next = page_;
            for (const Act::LaterChange& l : act.LaterChanges())
                if (l.type == std::type_index(typeid(S))) stages_.push_back({nowMs_ + l.ms, act.next, l.change});
            Schedule(std::move(after), act.next, act.instant, act.redraw, act.delay ? act.delay : t.delay, rng);
            if (act.instant) Commit(inGame);
            return true;
        }
        return false;
    }

    // The window goes to another screen of the game, which takes the click.
    void HandOff(S after, const std::string& screen, int x, int y, GameState& game, SimGame* inGame) {
        state_ = std::move(after);
        pending_.reset();
        stages_.clear();
        const bool wasOpen = page_ != kCityPage && !BuildingPopupPage(page_);
        page_ = std::string(kCityPage);
        if (inGame == nullptr) return;
        if (wasOpen) inGame->Remove(*this);
        inGame->Open(game, screen);
        if (SimScreen* other = inGame->FindScreen(screen); other != nullptr && other != this)
            other->Click(*inGame, game, x, y);
    }

    static std::uint32_t Draw(const AppearDelay& d, std::mt19937& rng) {
        const std::uint32_t span = d.maxMs > d.minMs ? d.maxMs - d.minMs : 0;
        return d.minMs + (span > 0 ? rng() % (span + 1) : 0);
    }

    // The close point of the window shown was clicked and the window closes
    // slowly: false when it is closing already (the click lands on nothing).
    bool BeginClose(std::mt19937& rng) {
        if (pending_ && pending_->page == kCityPage) return false;
        pending_.reset();
        stages_.clear();
        Schedule(state_, std::string(kCityPage), false, true, closeDelay_, rng);
        return true;
    }

    void Schedule(S after, std::string next, bool instant, bool redraw, std::optional<AppearDelay> delay,
                  std::mt19937& rng) {
        const AppearDelay d = delay.value_or(delay_);
        const std::uint32_t wait = instant ? 0 : Draw(d, rng);
        if (pending_ && pending_->page == next) {
            pending_->state = std::move(after);
            pending_->dueMs = nowMs_ + wait;
            pending_->redraw = pending_->redraw || redraw;
            return;
        }
        pending_ = Pending{nowMs_ + wait, std::move(after), std::move(next), redraw};
    }

    // Applies the further changes that are due; true when any did.
    bool RunStages() {
        bool changed = false;
        for (auto it = stages_.begin(); it != stages_.end();) {
            if (it->dueMs > nowMs_) {
                ++it;
                continue;
            }
            if (page_ == it->page || (pending_ && pending_->page == it->page)) {
                it->change(&state_);
                if (pending_) it->change(&pending_->state);
                changed = true;
            }
            it = stages_.erase(it);
        }
        return changed;
    }

    // Shows the pending change; true when anything changed.
    bool Commit(SimGame* inGame) {
        if (!pending_) return false;
        Pending p = std::move(*pending_);
        pending_.reset();
        state_ = std::move(p.state);
        const bool wasOpen = page_ != kCityPage && !BuildingPopupPage(page_);
        if (p.page != page_) std::erase_if(stages_, [&p](const Stage& st) { return st.page != p.page; });
        page_ = std::move(p.page);
        const bool nowOpen = page_ != kCityPage && !BuildingPopupPage(page_);
        if (inGame != nullptr) {
            if (nowOpen && !wasOpen) inGame->Push(*this);
            if (!nowOpen && wasOpen) inGame->Remove(*this);
        }
        const Page<S>& shown = CurrentPage();
        if (!shown.then.empty()) {
            std::mt19937& rng = inGame != nullptr ? inGame->Rng() : aloneRng_;
            const AppearDelay d = shown.thenDelay;
            const std::uint32_t span = d.maxMs > d.minMs ? d.maxMs - d.minMs : 0;
            pending_ = Pending{p.dueMs + d.minMs + (span > 0 ? rng() % (span + 1) : 0), state_, shown.then};
        }
        return true;
    }

    void SettleAlone() {
        const std::uint32_t t = clock_->TickCount();
        nowMs_ += static_cast<std::uint32_t>(t - lastTick_);
        lastTick_ = t;
        while (pending_ && nowMs_ >= pending_->dueMs) Commit(nullptr);
        RunStages();
    }

    // The pointer rests at (x, y): the state shown changes at once, and so
    // does a change still coming.
    bool HoverAt(int x, int y, GameState& game, SimGame* inGame) {
        if (!hover_) return false;
        std::mt19937& rng = inGame != nullptr ? inGame->Rng() : aloneRng_;
        Act act(game, rng, page_, [this, inGame](std::string text) { Record(std::move(text), inGame); });
        const bool changed = hover_(state_, act, ScreenPoint{x, y});
        if (pending_) {
            Act again(game, rng, page_, [](std::string) {});
            hover_(pending_->state, again, ScreenPoint{x, y});
        }
        for (const Act::LaterChange& l : act.LaterChanges())
            if (l.type == std::type_index(typeid(S))) stages_.push_back({nowMs_ + l.ms, page_, l.change});
        return changed;
    }

    // A key: the state shown changes at once, and so does a change still
    // coming.
    bool KeyAt(const KeyMessage& key, GameState& game, SimGame* inGame) {
        if (!key_) return false;
        std::mt19937& rng = inGame != nullptr ? inGame->Rng() : aloneRng_;
        Act act(game, rng, page_, [this, inGame](std::string text) { Record(std::move(text), inGame); });
        const bool changed = key_(state_, act, key);
        if (pending_) {
            Act again(game, rng, page_, [](std::string) {});
            key_(pending_->state, again, key);
        }
        return changed;
    }

    bool RunHook(const Hook& hook, SimGame& game, GameState& state) {
        if (!hook) return false;
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        Act act(state, game.Rng(), page_, [this, &game](std::string text) { Record(std::move(text), &game); });
        // A change still coming carries the hook's change with it.
        const bool changed = hook(pending_ ? pending_->state : state_, act);
        return changed;
    }
    bool RunHookAlone(const Hook& hook) {
        if (!hook) return false;
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        Act act(aloneGame_, aloneRng_, page_, [this](std::string text) { Record(std::move(text), nullptr); });
        const bool changed = hook(pending_ ? pending_->state : state_, act);
        return changed;
    }

    void Record(std::string text, SimGame* inGame) {
        ++counts_[text];
        events_.push_back(text);
        if (events_.size() > 500) events_.erase(events_.begin(), events_.begin() + 250);
        if (inGame != nullptr) inGame->Emit(std::move(text));
    }

    std::string name_;
    std::vector<Page<S>> pages_;
    std::map<std::string, std::size_t> index_;
    mutable std::recursive_mutex mutex_;
    S state_;
    std::string page_{kCityPage};
    std::optional<Pending> pending_;
    AppearDelay delay_;
    std::optional<AppearDelay> cityReturn_;
    std::optional<AppearDelay> closeDelay_;
    std::optional<AppearDelay> popupDelay_;
    std::vector<Stage> stages_;
    std::uint64_t nowMs_ = 0;
    std::uint64_t reloadsSeen_ = 0;
    std::int64_t lastSecondUnix_ = 0;  // the game second the tick hook last moved the state on to
    bool edited_ = false;
    Hook tick_;
    HoverHook hover_;
    KeyHook key_;
    std::string opensAt_;
    std::optional<AppearDelay> opensLoading_;
    Hook opened_;
    Hook newDay_;
    std::vector<std::string> events_;
    std::map<std::string, int> counts_;
    // Standing alone.
    Clock* clock_ = nullptr;
    std::uint32_t lastTick_ = 0;
    GameState aloneGame_;
    std::mt19937 aloneRng_{7};
    std::vector<SurfaceClick> aloneStrays_;
};

}  // namespace zrv::sim
