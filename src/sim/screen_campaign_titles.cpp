// The game's stage-title font: every character of a title is a glyph of a
// few columns, its shape drawn from the character itself; the cleared-stage
// variant is a heavier, wider cut of the same glyphs.
#include <cstdint>
#include <string>

#include "recognition/tables.h"
#include "settings/text_codec.h"
#include "sim/screen_campaign.h"

namespace zrv::sim {

namespace {

std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

void AppendGlyph(std::vector<int>& out, char16_t c, int variant) {
    if (!out.empty()) out.push_back(0);  // the gap between glyphs
    if (c == u'-') {
        out.insert(out.end(), {1, 1, 1, 1});
        return;
    }
    const int width = variant == 1 ? 9 : 10;
    const int lowest = variant == 1 ? 2 : 3;
    for (int k = 0; k < width; ++k) {
        const std::uint32_t h = Mix(static_cast<std::uint32_t>(c) * 131u + static_cast<std::uint32_t>(k) * 7919u +
                                    static_cast<std::uint32_t>(variant) * 104729u);
        out.push_back(lowest + static_cast<int>(h % 12u));
    }
}

}  // namespace

std::vector<int> StageTitleColumns(int stage, int variant) {
    std::vector<int> out;
    if (stage < 0 || stage >= kCampaignStages || variant < 1 || variant > kCampaignTitleVariants) return out;
    for (char16_t c : Utf8ToUtf16(kStageNames[stage])) AppendGlyph(out, c, variant);
    return out;
}

void PaintStageTitle(ScreenImage& frame, int x, int y, int w, int stage, int variant, Colorref colour) {
    const std::vector<int> columns = StageTitleColumns(stage, variant);
    const int left = x + (w - static_cast<int>(columns.size())) / 2;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int cx = left + static_cast<int>(i);
        for (int k = 0; k < columns[i]; ++k)
            if (frame.Contains(cx, y + 2 + k)) frame.SetPixel(cx, y + 2 + k, colour);
    }
}

}  // namespace zrv::sim
