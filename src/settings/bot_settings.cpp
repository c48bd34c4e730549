/*
 * Builds the one settings record on first call and returns it by reference.
 */
#include "settings/bot_settings.h"

namespace zrv {

BotSettings& Settings() {
    static BotSettings settings{};
    return settings;
}

}  // namespace zrv
