// The show and hide hot keys (F2 ... F11, optionally with Ctrl) and the Home
// screenshot key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zrv::ui {

inline constexpr int kShowHotKeyId = 100000;
inline constexpr int kHideHotKeyId = 100001;
inline constexpr int kScreenshotHotKeyId = 1002;
inline constexpr unsigned kScreenshotVirtualKey = 36;  // Home
inline constexpr const char* kDefaultShowKey = "8";
inline constexpr const char* kDefaultHideKey = "7";

// The number a key text names: leading blanks, then leading decimal digits;
// anything else is 0.
int KeyNumber(std::string_view text);
// Virtual key of function key F<n> for a key text naming 2 ... 11; nullopt
// for any other number.
std::optional<unsigned> FunctionKeyFor(std::string_view text);

// The show and hide key texts as read from a profile ("0", the missing value,
// means the default).
struct HotKeyTexts {
    std::string show = kDefaultShowKey;
    std::string hide = kDefaultHideKey;
    bool ctrl = false;
};
HotKeyTexts HotKeysFromProfile(std::string_view showText, std::string_view hideText, bool ctrl);

}  // namespace zrv::ui
