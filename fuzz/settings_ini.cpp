// Any bytes as a settings file: parse, read, edit and serialise without a
// crash, and a rewritten file reads back the value just written.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/bot_settings.h"
#include "settings/ini_store.h"
#include "settings/settings_loader.h"
#include "settings/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zrv::IniDocument doc = zrv::IniDocument::Parse(bytes, zrv::DefaultAnsiCodec());
    auto shared = std::make_shared<const zrv::IniDocument>(doc);
    zrv::IniSnapshot snapshot(shared);

    // Reads with names taken from the input itself.
    const std::size_t cut = size / 3;
    const std::string section(bytes.substr(0, cut));
    const std::string key(bytes.substr(cut, cut));
    (void)snapshot.ReadString(section, key);
    (void)snapshot.ReadNumber("其它", "买价");
    (void)snapshot.ReadDecimal("其它", "买价");
    zrv::BotSettings settings{};
    zrv::SettingsLoader::Fill(snapshot, settings);

    // An edit and a round trip through the file form.
    if (!section.empty() && !key.empty()) doc.Set(section, key, "fuzz");
    doc.Set("其它", "买粮", "1");
    const std::string written = doc.SerializeUtf16();
    const zrv::IniDocument again = zrv::IniDocument::Parse(written, zrv::DefaultAnsiCodec());
    std::string value;
    if (!again.Find("其它", "买粮", &value) || value != "1") std::abort();
    if (again.Lines().size() != doc.Lines().size()) std::abort();
    return 0;
}
