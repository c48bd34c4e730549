// SettingsLoader: fills BotSettings from the current profile's settings file
// each time automation starts. Runs on the user-interface thread while no
// automation thread exists; never fails on content (a missing file or key
// reads "0", text that is not a number gives 0).
#pragma once

#include <string_view>

#include "settings/bot_settings.h"
#include "settings/ini_store.h"

namespace zrv {

class SettingsLoader {
public:
    SettingsLoader(const IniStore& store, BotSettings& target) : store_(store), target_(target) {}

    // Reads ".\" + profileFile (e.g. "setting1.ini") and fills the record.
    void Load(std::string_view profileFile);

    // The 33 loading steps over an already read file.
    static void Fill(const IniSnapshot& file, BotSettings& s);

private:
    const IniStore& store_;
    BotSettings& target_;
};

}  // namespace zrv
