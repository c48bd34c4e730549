/*
 * Reads and writes ini values in the forms the settings use and builds the numbered section and
 * key names. The on/off readers differ in strictness: one wants the exact text "1", one takes
 * anything but "0", one compares the parsed number. The flag and option writers put "1" or "0"
 * into an IniBatch, which suits all three. Names with a number go through Numbered, so that
 * readers and writers can build the same key.
 */
#include "settings/settings_schema.h"

#include <cstdio>

namespace zrv::ini {

namespace {

std::string Numbered(std::string_view prefix, int n, std::string_view suffix = {}) {
    std::string s(prefix);
    s += std::to_string(n);
    s += suffix;
    return s;
}

}  // namespace

bool ReadFlag(const IniSnapshot& f, Name section, Name key) {
    return f.ReadString(section, key) == "1";
}

bool ReadNonZero(const IniSnapshot& f, Name section, Name key) {
    return f.ReadString(section, key) != "0";
}

// 0 is on and -1 off, so compare the result with 0; as a plain condition it would be true for off.
std::int32_t ReadNegativeFlag(const IniSnapshot& f, Name section, Name key) {
    return ReadFlag(f, section, key) ? 0 : -1;
}

bool ReadNumberFlag(const IniSnapshot& f, Name section, Name key) {
    return f.ReadNumber(section, key) == 1;
}

std::int32_t ReadNumber(const IniSnapshot& f, Name section, Name key) {
    return f.ReadNumber(section, key);
}

float ReadDecimal(const IniSnapshot& f, Name section, Name key) {
    return f.ReadDecimal(section, key);
}

// The first option that is on wins and later ones are ignored. position is written only on
// success, so the caller's value serves as the default.
bool ReadOptionPosition(const IniSnapshot& f, Name section, std::span<const Name> options, std::int32_t& position) {
    for (std::size_t p = 0; p < options.size(); ++p) {
        if (ReadFlag(f, section, options[p])) {
            position = static_cast<std::int32_t>(p);
            return true;
        }
    }
    return false;
}

bool ReadOptionPositionByNumber(const IniSnapshot& f, Name section, std::span<const Name> options,
                                std::int32_t& position) {
    for (std::size_t p = 0; p < options.size(); ++p) {
        if (ReadNumberFlag(f, section, options[p])) {
            position = static_cast<std::int32_t>(p);
            return true;
        }
    }
    return false;
}

std::optional<Triple> ParseTriple(std::string_view text) {
    std::string_view parts[3];
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        // Stops "1|2|3|4" before a fourth part would be written past the end of parts.
        if (count == 3) return std::nullopt;
        parts[count++] = text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    // "1|2" and an empty text are refused here, with two parts and one.
    if (count != 3) return std::nullopt;
    return Triple{ParseIniNumber(parts[0]), ParseIniNumber(parts[1]), ParseIniNumber(parts[2])};
}

std::string FormatTriple(const Triple& t) {
    return std::to_string(t.x) + "|" + std::to_string(t.y) + "|" + std::to_string(t.count);
}

void WriteFlag(IniBatch& b, Name section, Name key, bool on) {
    b.Write(section, key, on ? "1" : "0");
}

void WriteNumber(IniBatch& b, Name section, Name key, std::int64_t value) {
    b.Write(section, key, std::to_string(value));
}

// A selection outside the list, such as -1, writes "0" for each option.
void WriteOptionGroup(IniBatch& b, Name section, std::span<const Name> options, int selection) {
    for (std::size_t p = 0; p < options.size(); ++p)
        b.Write(section, options[p], static_cast<int>(p) == selection ? "1" : "0");
}

void WriteMembership(IniBatch& b, Name section, std::span<const std::string> chosen,
                     std::span<const std::string> other) {
    // The "0" writes come first, so an item in both lists gets its "1" last.
    for (const auto& item : other) b.Write(section, item, "0");
    for (const auto& item : chosen) b.Write(section, item, "1");
}

std::string TrainingSection(int row) {
    return Numbered("训练", row);
}
std::string NavyTrainingSection(int row) {
    return Numbered("海军训练", row);
}
std::string LegionSlotSection(int slot) {
    return Numbered("军团", slot);
}
// The loader looks for this key in the common legion section, not in the slot's own.
std::string LegionGoldKey(int slot) {
    return Numbered("金币秒CD", slot);
}
std::string EliteKey(int n) {
    return Numbered("精英", n);
}
std::string FestivalKey(int n) {
    return Numbered("npc", n);
}
std::string FeatureKey(int n) {
    return Numbered("功能", n);
}

std::string config::ProfileLabelKey(int n) {
    return Numbered("配置", n);
}
std::string config::OperatorAddressKey(int n) {
    return Numbered("sp", n);
}
std::string config::OperatorNameKey(int n) {
    return Numbered("spn", n);
}

// Changes only the text shown: with a floor of 1, "0" gives nf.shown, while ReadNumber still
// returns 0 for that key.
std::string DialogNumberText(const IniSnapshot& f, Name section, Name key) {
    const std::string text = f.ReadString(section, key);
    for (const NumberFloor& nf : kNumberFloors) {
        if (nf.section == section && nf.key == key) {
            if (ParseIniNumber(text) < nf.floor) return std::string(nf.shown);
            break;
        }
    }
    return text;
}

}  // namespace zrv::ini
