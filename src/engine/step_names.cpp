#include "engine/step_names.h"

#include <array>

namespace zrv {

namespace {
constexpr std::array<std::string_view, 38> kNames = {"初始辅助检测...",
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
                                                     "无"};
}  // namespace

std::string_view StepName(int step) {
    if (step < 0 || step >= static_cast<int>(kNames.size())) return "无";
    return kNames[static_cast<std::size_t>(step)];
}

}  // namespace zrv
