// The fixed tables of the game: the digit glyphs, the campaign stages and
// their recorded titles, the stage map's mode button and the names of the
// main loop's steps. Names are UTF-8.
#pragma once

#include <cstddef>
#include <string_view>

#include "recognition/signature_table.h"

namespace zrv {

// The small digit font, each glyph five single-digit column counts: 0 ... 9,
// then the separator of a "current-maximum" pair. Compared by substring.
inline constexpr std::string_view kDigitGlyphs[] = {
    "62226", "02810", "43333", "22335", "13282", "53334", "63343", "21631", "53335", "34336", "13231",
};
inline constexpr int kPairSeparatorGlyph = 10;
inline constexpr int kGlyphWidth = 5;
inline constexpr SignatureTable DigitGlyphs{kDigitGlyphs};

// Campaign stages 0 ... 54.
inline constexpr std::string_view kStageNames[] = {
    "黄巾势力-曲阳之战",
    "黄巾势力-广宗之战",
    "董卓势力-虎牢关之战",
    "董卓势力-长安之战",
    "江东势力-吴郡之战",
    "袁术势力-荥阳之战",
    "袁术势力-淮南之战",
    "公孙瓒势力-界桥之战",
    "张鲁势力-汉中之战",
    "刘表势力-荆州之战",
    "刘璋势力-永安之战",
    "刘璋势力-成都之战",
    "马腾势力-西凉之战",
    "马腾势力-天水之战",
    "袁绍势力-乌巢之战",
    "袁绍势力-官渡之战",
    "吕布势力-徐州之战",
    "孟获势力-蛮夷之战",
    "韩玄势力-荆南之战",
    "司马懿势力-许昌之战",
    "边塞势力-西羌征伐战",
    "边塞势力-四夷征伐战",
    "左慈势力-天柱山之变",
    "张角势力-地公重生",
    "张角势力-天公再现",
    "董卓势力-太师乱世",
    "南斗北斗-星斗乾坤",
    "司马懿势力-冢虎奇谋",
    "司马懿势力-暗渡陈仓",
    "何进势力-汉未群雄",
    "丁原势力-汉未群雄",
    "乾坤石阵",
    "木兽之阵",
    "吕布势力-白门飞将",
    "吕布势力-猛将无双",
    "余毒势力-成王败寇",
    "羊祜势力-街亭之战",
    "钟会势力-剑阁之战",
    "公孙渊势力-辽东之战",
    "公孙渊势力-襄平之战",
    "文鸯势力-狄道之战",
    "诸葛诞势力-东兴之战",
    "山越势力-丹阳之战",
    "王基势力-昶阳之战",
    "寿春之战",
    "牛头山之战",
    "乐安之战",
    "城阳之战",
    "上黨之战",
    "吴国赤壁",
    "吴国夷陵",
    "蜀国赤壁",
    "蜀国樊城",
    "魏国赤壁",
    "魏国定军山",
};

inline constexpr SignatureTable StageNames{kStageNames};
inline constexpr int kStageCount = 55;

// Choice i of the custom dungeon is stage 11 + i; each name is also a key of
// the settings section of that task.
inline constexpr int kCustomDungeonFirstStage = 11;
inline constexpr int kCustomDungeonChoiceCount = 35;
inline constexpr SignatureTable CustomDungeonChoices =
    StageNames.Sub(kCustomDungeonFirstStage, kCustomDungeonChoiceCount);

// The stage titles as the stage list shows them, read in four variants (the
// same titles in other colours), tried in order, compared trimmed. Entries
// are recorded from the game with the signature readers; those not recorded
// yet stay empty and match nothing. Variants 3 and 4 have no titles for
// stages 49 ... 54.
inline constexpr int kStageTitleVariants = 4;
inline constexpr std::string_view kStageTitleSignatures[kStageTitleVariants][kStageCount] = {
    {
        // variant 1
        "00000000023875857832007111111227003594347445201222362228101111100933113311339011246011333110022234433211062737"
        "32937300000000000",
    },
    {},  // variant 2
    {},  // variant 3 (49 ... 54 empty)
    {},  // variant 4 (49 ... 54 empty)
};
inline constexpr SignatureTable StageTitleSignatures[kStageTitleVariants] = {
    SignatureTable{kStageTitleSignatures[0]},
    SignatureTable{kStageTitleSignatures[1]},
    SignatureTable{kStageTitleSignatures[2]},
    SignatureTable{kStageTitleSignatures[3]},
};

// The two states of the stage map's mode button, compared trimmed.
inline constexpr std::string_view kStageMapModeSignatures[] = {
    "0023727454551001127444722110000000",
    "0000237293554560011226446221100000",
};
inline constexpr SignatureTable StageMapModeSignatures{kStageMapModeSignatures};

// The task each main-loop step runs, as shown to the player (steps 0 ... 37).
inline constexpr std::string_view kTaskNames[] = {
    "初始辅助检测...",
    "续矿",
    "占资源",
    "掠夺战",
    "武将训练",
    "建筑",
    "内政事件",
    "征收",
    "收粮",
    "强化提示",
    "打猎",
    "副本事件",
    "开发",
    "掠夺矿资源",
    "刷塔",
    "砸罐",
    "签到",
    "水军建筑",
    "水军训练",
    "贸易",
    "军团战",
    "客串海盗",
    "自动加速",
    "自定义副本",
    "武魂助手",
    "蹲资源",
    "商旅",
    "寻访",
    "城池争夺战",
    "征收军团资源",
    "领取封赏",
    "出售商品",
    "攻击紫名",
    "军团科技",
    "古城探秘",
    "游历",
    "无",
    "无",
};

inline constexpr SignatureTable TaskNames{kTaskNames};

}  // namespace zrv
