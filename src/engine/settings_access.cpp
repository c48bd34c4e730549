#include "engine/settings_access.h"

#include "settings/settings_schema.h"

namespace zrv {

int ReconnectDelaySeconds(const EngineContext& ctx) {
    return ctx.settings ? ctx.settings->reconnectDelaySeconds : 0;
}
bool CityBattleEnabled(const EngineContext& ctx) {
    return ctx.settings && ctx.settings->cityBattleOn == 1;
}
bool TimedExitOn(const EngineContext& ctx) {
    return ctx.settings && ctx.settings->timedExit == 1;
}
bool TimedShutdownOn(const EngineContext& ctx) {
    return ctx.settings && ctx.settings->timedShutdown == 1;
}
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
