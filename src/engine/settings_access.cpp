#include "engine/settings_access.h"

namespace zrv {

// Until the settings record is available these read as a fresh profile.
int ReconnectDelaySeconds(const EngineContext&) {
    return 0;
}
bool CityBattleEnabled(const EngineContext&) {
    return false;
}
bool TimedExitOn(const EngineContext&) {
    return false;
}
bool TimedShutdownOn(const EngineContext&) {
    return false;
}
void ClearTimedExitKeys(EngineContext&) {}
bool AutoLoginOn(EngineContext&) {
    return false;
}

}  // namespace zrv
