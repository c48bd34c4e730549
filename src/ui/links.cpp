/*
 * Decides from the text alone whether an address counts as a web link, without parsing the host or
 * opening anything.
 */
#include "ui/links.h"

#include <cctype>
#include <string>

namespace zrv::ui {

bool IsWebAddress(std::string_view address) {
    std::string lower;
    for (char c : address.substr(0, 8)) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    std::size_t rest = 0;
    if (lower.rfind("https://", 0) == 0) {
        rest = 8;
    } else if (lower.rfind("http://", 0) == 0) {
        rest = 7;
    } else {
        return false;
    }
    if (address.size() <= rest) return false;
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == ' ' || c == '"') return false;
    }
    return true;
}

}  // namespace zrv::ui
