/*
 * Answers the engine's setting queries from the shared record in the context, which
 * LoadRuntimeSettings fills from the current profile. Getters and loader take the same mutex, so a
 * query waits for a running load to finish. The auto-login query and the clearing of the timed
 * keys go to the profile instead.
 */
#include "engine/settings_access.h"

#include <mutex>
#include <string>
#include <vector>

#include "settings/settings_loader.h"
#include "settings/settings_schema.h"

namespace zrv {

namespace {

// One field of the record, read under its lock (0 when there is none).
template <class Field>
std::int32_t Read(const EngineContext& ctx, Field BotSettings::*field) {
    std::lock_guard<std::mutex> lock(ctx.settingsMutex);
    return ctx.settings ? ctx.settings->*field : 0;
}

}  // namespace

// Without a record this gives 0, not the negative value that means never reload.
int ReconnectDelaySeconds(const EngineContext& ctx) {
    return Read(ctx, &BotSettings::reconnectDelaySeconds);
}
// Only exactly 1 counts as on; 2 or -1 reads as off.
bool CityBattleEnabled(const EngineContext& ctx) {
    return Read(ctx, &BotSettings::cityBattleOn) == 1;
}
bool ArenaFirstOn(const EngineContext& ctx) {
    return Read(ctx, &BotSettings::arenaFirst) == 1;
}
bool TimedExitOn(const EngineContext& ctx) {
    return Read(ctx, &BotSettings::timedExit) == 1;
}
bool TimedShutdownOn(const EngineContext& ctx) {
    return Read(ctx, &BotSettings::timedShutdown) == 1;
}
void LoadRuntimeSettings(EngineContext& ctx) {
    if (!ctx.store || !ctx.settings || !ctx.profiles) return;
    const std::string file = ctx.profiles->ProfileFile();
    std::vector<std::string> refused;
    {
        std::lock_guard<std::mutex> lock(ctx.settingsMutex);
        SettingsLoader(*ctx.store, *ctx.settings).Load(file);
        // Copied under the lock so the notices below run without it and cannot hold up the
        // getters.
        refused = ctx.settings->refusedSettings;
    }
    // The run goes on; the player learns what was refused.
    if (ctx.desktop)
        for (const std::string& text : refused) ctx.desktop->ShowTrayNotice(text);
}
// Leaves the loaded record alone, so TimedExitOn does not change through this call.
void ClearTimedExitKeys(EngineContext& ctx) {
    if (!ctx.store || !ctx.profiles) return;
    const std::string file = ctx.profiles->ProfilePath();
    ctx.store->WriteString(file, ini::timed::kSection, ini::timed::kExit, "0");
    ctx.store->WriteString(file, ini::timed::kSection, ini::timed::kShutdown, "0");
}
bool AutoLoginOn(EngineContext& ctx) {
    return ctx.profiles && ctx.profiles->ReadAccount().autoLogin;
}

}  // namespace zrv
