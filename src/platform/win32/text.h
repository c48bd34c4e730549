// Conversions between the UTF-8 strings of the portable core and the UTF-16
// strings of the Windows API.
#pragma once

#include <string>
#include <string_view>

namespace zrv::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace zrv::win32
