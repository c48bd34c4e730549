/*
 * Turns the key texts of a profile into virtual key codes and puts defaults in place of missing
 * texts; registering the keys is left to the caller.
 */
#include "ui/hotkeys.h"

namespace zrv::ui {

int KeyNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    int n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        if (n > 1000) return 0;  // far outside any key; no overflow
    }
    return n;
}

std::optional<unsigned> FunctionKeyFor(std::string_view text) {
    const int n = KeyNumber(text);
    if (n < 2 || n > 11) return std::nullopt;
    // F1 has virtual key 112, so text "8" gives 111 + 8 = 119, which is F8.
    return static_cast<unsigned>(111 + n);
}

HotKeyTexts HotKeysFromProfile(std::string_view showText, std::string_view hideText, bool ctrl) {
    HotKeyTexts t;
    t.show = showText == "0" || showText.empty() ? std::string(kDefaultShowKey) : std::string(showText);
    t.hide = hideText == "0" || hideText.empty() ? std::string(kDefaultHideKey) : std::string(hideText);
    t.ctrl = ctrl;
    return t;
}

}  // namespace zrv::ui
