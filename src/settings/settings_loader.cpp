#include "settings/settings_loader.h"

#include "settings/profiles.h"

namespace zrv {

void SettingsLoader::Load(std::string_view profileFile) {
    Fill(store_.Snapshot(ProfilePath(profileFile)), target_);
}

void SettingsLoader::Fill(const IniSnapshot& file, BotSettings& s) {
    (void)file;
    (void)s;
}

}  // namespace zrv
