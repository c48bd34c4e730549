// The recognition primitives on a 1000 x 600 BGRX frame, each beside the
// equivalent OpenCV operation (and a memcpy of the frame for the full-frame
// counts). Benchmarks are named <primitive>/<screen>/<ours|opencv|memcpy>;
// tools/run-bench.sh turns the medians into ratio lines.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "recognition/colour_search.h"
#include "recognition/signature.h"
#include "screens.h"

namespace {

using namespace zrv;
using namespace zrv::bench;

// A limit on the sum of the three colour channels, which can reach 765.
constexpr int kThreshold = 500;

// Wraps the frame's pixels without copying them, so the image must outlive the view. cv::Mat takes
// only a non-const pointer, hence the cast; the view must therefore never be written to. Passing
// the stride keeps rows aligned even if they are padded.
cv::Mat View(const ScreenImage& im) {
    return cv::Mat(im.height, im.width, CV_8UC4, const_cast<std::uint8_t*>(im.pixels.data()),
                   static_cast<std::size_t>(im.stride));
}

// Lower bound for inRange, 10 below each channel in the blue, green, red order of the pixels.
// Clamping keeps the bound within a byte: a channel of 5 gives 0. The fourth value is 0 here and
// 255 in High, so the unused fourth byte never decides a match.
cv::Scalar Low(Colorref c) {
    return cv::Scalar(std::max(0, BlueOf(c) - 10), std::max(0, GreenOf(c) - 10), std::max(0, RedOf(c) - 10), 0);
}
cv::Scalar High(Colorref c) {
    return cv::Scalar(std::min(255, BlueOf(c) + 10), std::min(255, GreenOf(c) + 10), std::min(255, RedOf(c) + 10), 255);
}
// Takes blue from the lowest byte: 0x112233 gives blue 0x33, green 0x22 and red 0x11. Callers pass
// x as 0 for the lower and 255 for the upper bound, which makes the colours exact and ignores the
// fourth byte.
cv::Scalar Exact(std::uint32_t rgb, int x) {
    return cv::Scalar(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, x);
}

// Lays the zones out in rows of six, 118 pixels apart across and 115 down. Zone 7 is the second in
// the second row: x = 215 + 118 = 333, y = 90 + 115 = 205.
GoldZoneTable MapZones() {
    GoldZoneTable zones{};
    for (int i = 0; i < kGoldZoneCount; ++i) zones[i] = {215 + (i % 6) * 118, 90 + (i / 6) * 115, 0};
    return zones;
}

// Each hostile frame is made for the colour or triple that its benchmark looks for, so one cannot
// stand in for another.
struct Screens {
    ScreenImage typical = TypicalScreen();
    ScreenImage hostileText = HostileScreen(kText);
    ScreenImage hostileBright = HostileScreen(MakeColorref(170, 170, 160));  // sums around 500
    ScreenImage hostileGold = HostileScreen(kGoldColour);
    ScreenImage hostileTriple = HostileTripleScreen();
};
// The registered benchmarks hold references to these images and run only later. A static object,
// built on the first call, stays alive until the program ends and keeps those references valid.
const Screens& S() {
    static const Screens s;
    return s;
}

using Fn = std::function<void(benchmark::State&)>;
// Only registers; the function runs when main starts the benchmarks. Whatever fn captures by
// reference must still exist then.
void Add(const std::string& name, Fn fn) {
    benchmark::RegisterBenchmark(name.c_str(), [fn](benchmark::State& st) { fn(st); })->Unit(benchmark::kNanosecond);
}

// ---- column signatures ----
void ColourSignature(const std::string& screen, const ScreenImage& im, cv::Rect r) {
    const std::string p = "colour_signature/" + screen + "/" + std::to_string(r.width) + "x" + std::to_string(r.height);
    Add(p + "/ours", [&im, r](benchmark::State& st) {
        for (auto _ : st) benchmark::DoNotOptimize(ColourSignatureOf(im, r.x, r.y, r.width, r.height, kText));
    });
    Add(p + "/opencv", [&im, r](benchmark::State& st) {
        // Declared outside the timed loop so that OpenCV can reuse the buffers instead of
        // allocating them in every iteration.
        cv::Mat mask, cols;
        const cv::Mat frame = View(im);
        for (auto _ : st) {
            cv::inRange(frame(r), Low(kText), High(kText), mask);
            // Dimension 0 folds all rows into one, leaving a sum per column. A matching mask pixel
            // is 255, so three matches in a column give 765, not 3. The sums need 32 bits: 600
            // matching rows make 153000.
            cv::reduce(mask, cols, 0, cv::REDUCE_SUM, CV_32S);
            benchmark::DoNotOptimize(cols.data);
        }
    });
}

// OpenCV: one weighted-sum pass to an 8-bit brightness, then a compare and a
// column reduce. The weighted sum is OpenCV's grey conversion, its fastest
// one (its weights are the luma weights, not our equal ones, so the counts
// differ a little; the work is the same). The exact equal-weight sum through
// cv::transform takes a generic floating-point path, about ten times slower
// here, which would flatter ours.
void OpenCvBrightnessColumns(const cv::Mat& area, cv::Mat& grey, cv::Mat& mask, cv::Mat& cols) {
    cv::cvtColor(area, grey, cv::COLOR_BGRA2GRAY);
    // Integer division makes the limit 166. For a grey pixel this agrees with the sum: 167 in each
    // channel adds up to 501, above 500, while 166 gives only 498.
    cv::compare(grey, kThreshold / 3, mask, cv::CMP_GT);
    cv::reduce(mask, cols, 0, cv::REDUCE_SUM, CV_32S);
}

void BrightnessSignature(const std::string& screen, const ScreenImage& im, cv::Rect r) {
    const std::string p =
        "brightness_signature/" + screen + "/" + std::to_string(r.width) + "x" + std::to_string(r.height);
    Add(p + "/ours", [&im, r](benchmark::State& st) {
        for (auto _ : st) benchmark::DoNotOptimize(BrightnessSignatureOf(im, r.x, r.y, r.width, r.height, kThreshold));
    });
    Add(p + "/opencv", [&im, r](benchmark::State& st) {
        cv::Mat grey, mask, cols;
        const cv::Mat frame = View(im);
        for (auto _ : st) {
            OpenCvBrightnessColumns(frame(r), grey, mask, cols);
            benchmark::DoNotOptimize(cols.data);
        }
    });
}

// ---- colour counts ----
void CountColour(const std::string& screen, const ScreenImage& im, Colorref colour, cv::Rect r, bool withMemcpy) {
    // withMemcpy also marks the rectangle as the full frame, which is why it changes the name;
    // pass it only with a rectangle that covers the whole image.
    const std::string p =
        "count_colour_pixels/" + screen + "/" +
        (withMemcpy ? std::string("frame") : std::to_string(r.width) + "x" + std::to_string(r.height));
    Add(p + "/ours", [&im, colour, r](benchmark::State& st) {
        // The count takes the left, top, right and bottom edges, not a width and height as the
        // signatures do.
        for (auto _ : st) benchmark::DoNotOptimize(CountColourIn(im, r.x, r.y, r.x + r.width, r.y + r.height, colour));
    });
    Add(p + "/opencv", [&im, colour, r](benchmark::State& st) {
        cv::Mat mask;
        const cv::Mat frame = View(im);
        for (auto _ : st) {
            cv::inRange(frame(r), Low(colour), High(colour), mask);
            benchmark::DoNotOptimize(cv::countNonZero(mask));
        }
    });
    if (withMemcpy)
        Add(p + "/memcpy", [&im](benchmark::State& st) {
            std::vector<std::uint8_t> copy(im.pixels.size());
            for (auto _ : st) {
                std::memcpy(copy.data(), im.pixels.data(), im.pixels.size());
                benchmark::DoNotOptimize(copy.data());
                // Makes the compiler assume that the copied bytes are read, so it cannot drop the
                // memcpy as dead work.
                benchmark::ClobberMemory();
            }
        });
}

// ---- triple search ----
// OpenCV: one exact mask per colour over the area and one pixel around it,
// the two tests as ANDs of shifted masks, then the matching points.
void OpenCvTriples(const cv::Mat& frame, cv::Rect area, std::vector<cv::Point>& points) {
    // The tests look one pixel left, right and down, so the masks grow by that much, clipped to
    // the frame. The area must keep a pixel's distance from those three frame edges; otherwise the
    // shifted rectangles below would leave the masks and OpenCV would throw.
    const cv::Rect grown =
        (cv::Rect(area.x - 1, area.y, area.width + 2, area.height + 1)) & cv::Rect(0, 0, frame.cols, frame.rows);
    cv::Mat m0, m1, m2, a, b;
    cv::inRange(frame(grown), Exact(kIcon.c0, 0), Exact(kIcon.c0, 255), m0);
    cv::inRange(frame(grown), Exact(kIcon.c1, 0), Exact(kIcon.c1, 255), m1);
    cv::inRange(frame(grown), Exact(kIcon.c2, 0), Exact(kIcon.c2, 255), m2);
    // The area's position inside the grown masks. For an area at (1, 1) the grown one starts at
    // (0, 1), so ox is 1 and oy is 0.
    const int ox = area.x - grown.x, oy = area.y - grown.y;
    const cv::Rect core(ox, oy, area.width, area.height);
    // Shifting the rectangle to the right lines each pixel up with its right neighbour. A match is
    // thus c0 with c1 on either side of it and c2 directly below.
    cv::bitwise_and(m0(core), m1(core + cv::Point(1, 0)), a);
    cv::bitwise_and(m0(core), m1(core - cv::Point(1, 0)), b);
    cv::bitwise_or(a, b, a);
    cv::bitwise_and(a, m2(core + cv::Point(0, 1)), a);
    // The points count from the area's corner, not the frame's, and come row by row.
    cv::findNonZero(a, points);
}

void Triples(const std::string& screen, const ScreenImage& im) {
    const cv::Rect area(kTripleLeft, kTripleTop, kTripleRight - kTripleLeft, kTripleBottom - kTripleTop);
    Add("find_all_colour_triples/" + screen + "/ours", [&im](benchmark::State& st) {
        std::vector<TriplePoint> points;
        for (auto _ : st) {
            FindAllColourTriplesIn(im, kIcon, kTripleLeft, kTripleTop, kTripleRight, kTripleBottom, points);
            benchmark::DoNotOptimize(points.data());
        }
    });
    Add("find_all_colour_triples/" + screen + "/opencv", [&im, area](benchmark::State& st) {
        std::vector<cv::Point> points;
        const cv::Mat frame = View(im);
        for (auto _ : st) {
            OpenCvTriples(frame, area, points);
            // Brings the row-wise points into column order, left to right and then top to bottom.
            // The sort is timed as part of the baseline.
            std::sort(points.begin(), points.end(),
                      [](const cv::Point& p, const cv::Point& q) { return p.x != q.x ? p.x < q.x : p.y < q.y; });
            benchmark::DoNotOptimize(points.data());
        }
    });
    // The margin of one pixel leaves room for the shifted masks in OpenCvTriples.
    const cv::Rect toolbar(1, 1, kW - 2, kH - 2);
    // Ours stops at the first column holding a match; the OpenCV baseline
    // builds every mask over the whole area first. The label goes on the
    // ratio line.
    Add("find_colour_triple/" + screen + "/ours", [&im, toolbar](benchmark::State& st) {
        st.SetLabel("ours stops early");
        for (auto _ : st)
            benchmark::DoNotOptimize(
                FindColourTripleIn(im, kIcon, toolbar.x, toolbar.y, toolbar.br().x, toolbar.br().y));
    });
    Add("find_colour_triple/" + screen + "/opencv", [&im, toolbar](benchmark::State& st) {
        std::vector<cv::Point> points;
        const cv::Mat frame = View(im);
        for (auto _ : st) {
            OpenCvTriples(frame, toolbar, points);
            // Picks the leftmost match and, within that column, the lowest one: of (5,10), (5,20)
            // and (7,1) it keeps (5,20). A negative x means that nothing was found.
            cv::Point best(-1, -1);
            for (const auto& p : points)
                if (best.x < 0 || p.x < best.x || (p.x == best.x && p.y > best.y)) best = p;
            benchmark::DoNotOptimize(best);
        }
    });
}

// ---- gold zones ----
void Gold(const std::string& screen, const ScreenImage& im) {
    Add("rank_gold_zones/" + screen + "/ours", [&im](benchmark::State& st) {
        for (auto _ : st) {
            // Made anew each time, since counting and ordering change the table; otherwise later
            // iterations would start from an already ordered one. The OpenCV form pays the same
            // cost.
            GoldZoneTable zones = MapZones();
            CountGoldZones(im, zones);
            OrderGoldZones(zones);
            benchmark::DoNotOptimize(zones.data());
        }
    });
    Add("rank_gold_zones/" + screen + "/opencv", [&im](benchmark::State& st) {
        const cv::Mat frame = View(im);
        const cv::Rect area(kGoldLeft, kGoldTop, kGoldRight - kGoldLeft, kGoldBottom - kGoldTop);
        cv::Mat mask;
        for (auto _ : st) {
            GoldZoneTable zones = MapZones();
            for (GoldZone& z : zones) {
                // The + 1 takes in the zone's far edges, and the intersection cuts off what lies
                // outside the gold area.
                const cv::Rect r = cv::Rect(z.x, z.y, kGoldZoneWidth + 1, kGoldZoneHeight + 1) & area;
                cv::inRange(frame(r), Low(kGoldColour), High(kGoldColour), mask);
                z.count = cv::countNonZero(mask);
            }
            OrderGoldZones(zones);
            benchmark::DoNotOptimize(zones.data());
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(1);  // ours runs on one thread too
    // Builds all the frames now, before any timing starts.
    const Screens& s = S();
    const cv::Rect text(120, 40, 106, 16), wide(0, 0, kW, kH);
    ColourSignature("typical", s.typical, text);
    ColourSignature("hostile", s.hostileText, text);
    ColourSignature("hostile", s.hostileText, wide);
    BrightnessSignature("typical", s.typical, text);
    BrightnessSignature("hostile", s.hostileBright, text);
    BrightnessSignature("hostile", s.hostileBright, wide);
    CountColour("typical", s.typical, kText, wide, true);
    CountColour("hostile", s.hostileText, kText, wide, true);
    CountColour("typical", s.typical, kText, cv::Rect(480, 520, 60, 24), false);
    CountColour("hostile", s.hostileText, kText, cv::Rect(480, 520, 60, 24), false);
    Triples("typical", s.typical);
    Triples("hostile", s.hostileTriple);
    Gold("typical", s.typical);
    Gold("hostile", s.hostileGold);

    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv, so an argument still left is a mistake and
    // ends the program before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
