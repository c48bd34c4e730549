/*
 * Puts one engine context through a table of states and compares the whole status line for each.
 * Every case sets all five inputs in the table, so none depends on the case before it.
 */
#include <gtest/gtest.h>

#include "engine/watchdog.h"
#include "sim/engine_rig.h"
#include "support/temp_folder.h"

namespace zrv {
namespace {

TEST(StatusLine, NamesTheCurrentAndNextEventAndTheCountdown) {
    testing::TempFolder folder;
    ManualClock clock;
    sim::EngineRig rig(clock, folder.Path());
    EngineContext& ctx = rig.ctx;
    struct Case {
        bool window;
        int step;
        int countdown;
        // Swaps the ASCII colon before the countdown for the full-width one.
        bool flip;
        bool arenaFirst;
        const char* text;
    };
    // The next event is normally that of the following step: 6 shows the one for 7. After step 35
    // and the special steps there is none, except that step 100 names the dungeon when arenaFirst
    // is set.
    const Case cases[] = {
        {true, 36, 120, false, false, "当前执行事件<无> 下个扫描事件<无> 下次扫描倒计时:120"},
        {true, 36, 120, true, false, "当前执行事件<无> 下个扫描事件<无> 下次扫描倒计时：120"},
        {true, 0, 120, false, false, "当前执行事件<初始辅助检测...> 下个扫描事件<续矿> 下次扫描倒计时:120"},
        {true, 6, 97, false, false, "当前执行事件<内政事件> 下个扫描事件<征收> 下次扫描倒计时:97"},
        {true, 35, 120, false, false, "当前执行事件<游历> 下个扫描事件<无> 下次扫描倒计时:120"},
        {true, 199, 3, false, false, "当前执行事件<无> 下个扫描事件<无> 下次扫描倒计时:3"},
        {true, 100, 120, false, false, "当前执行事件<擂台报名和挑战> 下个扫描事件<无> 下次扫描倒计时:120"},
        {true, 100, 120, false, true, "当前执行事件<擂台报名和挑战> 下个扫描事件<副本事件> 下次扫描倒计时:120"},
        {true, 101, 120, false, false, "当前执行事件<擂台助威> 下个扫描事件<无> 下次扫描倒计时:120"},
        {true, 102, 120, false, false, "当前执行事件<精英副本> 下个扫描事件<无> 下次扫描倒计时:120"},
        {true, 103, 120, false, false, "当前执行事件<抗击海盗> 下个扫描事件<无> 下次扫描倒计时:120"},
        {true, 104, 120, false, false, "当前执行事件<王位争夺战> 下个扫描事件<无> 下次扫描倒计时:120"},
        {false, 6, 120, false, false,
         "当前执行事件<游戏已经断开连接> 下个扫描事件<游戏已经断开连接> 下次扫描倒计时:120"},
        {true, 36, -1, false, false, "当前执行事件<无> 下个扫描事件<无> 下次扫描倒计时:-1"},
    };
    for (const Case& c : cases) {
        // With an empty handle both event names give way to the disconnected text, whatever the
        // step, while the countdown is still shown.
        ctx.surface.SetRenderWindow(c.window ? rig.game.Render() : WindowHandle{});
        ctx.step.store(c.step);
        ctx.state.scanCountdown.store(c.countdown);
        ctx.state.colonFlip.store(c.flip);
        rig.settings.arenaFirst = c.arenaFirst ? 1 : 0;
        EXPECT_EQ(StatusLineText(ctx), c.text);
    }
}

}  // namespace
}  // namespace zrv
