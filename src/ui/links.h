// Opening the links of the tool bar.
#pragma once

#include <string_view>

namespace zrv::ui {

// True for an http:// or https:// address (scheme in any letter case) with
// something after the scheme and no control characters. Only such addresses
// are handed to the shell: the address comes from a file anyone can edit and
// the shell's "open" would run a program or open a path as readily.
bool IsWebAddress(std::string_view address);

}  // namespace zrv::ui
