// Screen records as plain numbers, for tables that compare each record of a
// task with the literal values of its screen.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tasks/toolkit.h"

namespace zrv::testing {

using Values = std::vector<long long>;

struct Record {
    std::string name;
    Values actual;
    Values expected;
};

inline Values P(ScreenPoint p) {
    return {p.x, p.y};
}
// left, top, right, bottom, colour.
inline Values Probe(const ColourProbe& p) {
    return {p.left, p.top, p.right, p.bottom, static_cast<long long>(p.colour)};
}
// The point, then its probe.
inline Values Probed(const ProbedPoint& p) {
    Values v = P(p.point);
    const Values probe = Probe(p.probe);
    v.insert(v.end(), probe.begin(), probe.end());
    return v;
}
// x, y, w, h, colour, threshold.
inline Values Rect(const ReadingRect& r) {
    return {r.x, r.y, r.w, r.h, static_cast<long long>(r.colour), r.threshold};
}
inline Values AreaOf(const Area& a) {
    return {a.left, a.top, a.right, a.bottom};
}
inline Values Triple(const ColourTriple& t) {
    return {static_cast<long long>(t.c0), static_cast<long long>(t.c1), static_cast<long long>(t.c2)};
}
// c0, c1, c2, then the area searched (right and bottom exclusive).
inline Values Pattern(const TriplePattern& p) {
    Values v = Triple(p.colours);
    const Values a = AreaOf(p.area);
    v.insert(v.end(), a.begin(), a.end());
    return v;
}

inline void Check(const std::vector<Record>& table) {
    for (const Record& r : table) EXPECT_EQ(r.actual, r.expected) << r.name;
}

}  // namespace zrv::testing
