/*
 * Checks how a rectangle of pixels becomes a signature: for each column, the number of pixels that
 * pass a colour or brightness test, written in decimal from left to right. The early tests call
 * the counting functions on hand-made images and pin the colour tolerance, the brightness
 * threshold, the edges and unusable images. A randomised test then compares the counts with a
 * simple loop. The last group goes through GameSurface, where a reading also captures the screen
 * and calls the hook.
 */
#include "recognition/signature.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>

#include "recognition_fixture.h"

namespace zrv {
namespace {

using testing::ImageWith;

// A Colorref keeps red in its lowest byte, so this is full red and green without blue, a component
// sum of 510.
constexpr Colorref kYellow = 0x00FFFF;
constexpr Colorref kWhite = 0xFFFFFF;

// One pixel against one target: the signature is "1" when the pixel passes and "0" when it does
// not.
struct ColourCase {
    const char* name;
    Colorref pixel;
    Colorref target;
    const char* expected;  // signature of the one-pixel rectangle
};

// Besides the limits of 10 and 11, the cases near 0 and 255 catch arithmetic that wraps: target 5
// must accept pixel 0, although 5 - 10 is below the byte range.
TEST(ColourTest, ToleranceIsTenInclusivePerComponent) {
    const ColourCase cases[] = {
        {"red +10", MakeColorref(110, 50, 50), MakeColorref(100, 50, 50), "1"},
        {"red +11", MakeColorref(111, 50, 50), MakeColorref(100, 50, 50), "0"},
        {"green -10", MakeColorref(50, 90, 50), MakeColorref(50, 100, 50), "1"},
        {"green -11", MakeColorref(50, 89, 50), MakeColorref(50, 100, 50), "0"},
        {"blue +10", MakeColorref(50, 50, 110), MakeColorref(50, 50, 100), "1"},
        {"blue -11", MakeColorref(50, 50, 89), MakeColorref(50, 50, 100), "0"},
        {"white target, 245", MakeColorref(245, 255, 255), kWhite, "1"},
        {"white target, 244", MakeColorref(255, 244, 255), kWhite, "0"},
        {"black target, 10", MakeColorref(0, 0, 10), 0, "1"},
        {"black target, 11", MakeColorref(11, 0, 0), 0, "0"},
        {"near-black target 5, pixel 0", 0, MakeColorref(5, 5, 5), "1"},
        {"near-white target 250, pixel 255", kWhite, MakeColorref(250, 250, 250), "1"},
        {"each component 10 off", MakeColorref(90, 110, 90), MakeColorref(100, 100, 100), "1"},
        {"ignored byte does not count", MakeColorref(100, 100, 100), MakeColorref(100, 100, 100), "1"},
    };
    for (const auto& c : cases) {
        ScreenImage image;
        image.Reset(4, 4);
        image.SetPixel(1, 2, c.pixel);
        image.At(1, 2)[3] = 0xAB;  // the fourth byte of a pixel is never looked at
        EXPECT_EQ(ColourSignatureOf(image, 1, 2, 1, 1, c.target), c.expected) << c.name;
    }
}

// Every target value against every pixel value, in each component, with
// junk in the ignored byte.
TEST(ColourTest, EveryComponentValueAgainstEveryTarget) {
    for (int channel = 0; channel < 3; ++channel) {
        // The two other components are 77 in both pixel and target, so only the chosen channel can
        // decide the result.
        auto with = [&](int v) {
            int c[3] = {77, 77, 77};
            c[channel] = v;
            return MakeColorref(static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                                static_cast<std::uint8_t>(c[2]));
        };
        ScreenImage image;
        // With a single row, the count of column v is simply the verdict on pixel value v.
        image.Reset(256, 1);
        for (int v = 0; v < 256; ++v) {
            image.SetPixel(v, 0, with(v));
            // 37 is odd, so the cast to a byte gives each junk value once over the 256 pixels; v =
            // 7 gives 259, stored as 3.
            image.At(v, 0)[3] = static_cast<std::uint8_t>(v * 37);
        }
        for (int target = 0; target < 256; ++target) {
            const auto counts = ColourColumnCounts(image, 0, 0, 256, 1, with(target));
            for (int v = 0; v < 256; ++v)
                ASSERT_EQ(counts[v], std::abs(v - target) <= 10 ? 1 : 0)
                    << "channel " << channel << " target " << target << " pixel " << v;
        }
    }
}

// The sum of the three components must exceed the threshold: 200 + 200 + 100 = 500 fails at 500,
// one more passes. White sums to 765, so nothing passes at 765, while -1 lets even black through.
TEST(ColourTest, BrightnessIsStrictlyAboveTheThreshold) {
    const struct {
        Colorref pixel;
        int threshold;
        const char* expected;
    } cases[] = {
        {MakeColorref(200, 200, 100), 500, "0"},
        {MakeColorref(200, 200, 101), 500, "1"},
        {MakeColorref(255, 255, 255), 764, "1"},
        {MakeColorref(255, 255, 255), 765, "0"},
        {0, -1, "1"},
        {0, 0, "0"},
    };
    for (const auto& c : cases) {
        ScreenImage image;
        image.Reset(2, 2);
        image.SetPixel(0, 0, c.pixel);
        EXPECT_EQ(BrightnessSignatureOf(image, 0, 0, 1, 1, c.threshold), c.expected)
            << std::hex << c.pixel << " > " << std::dec << c.threshold;
    }
}

// Counts are joined without a delimiter: 0, 12, 3 gives "0123", the same text as four columns of
// 0, 1, 2, 3. In the last case rows 6 and 7 are read from glyphs painted from row 5 down, so a
// column of 6 keeps 2 pixels and a column of 2 keeps 1.
TEST(SignatureTest, CountsPerColumnLeftToRight) {
    struct Case {
        const char* name;
        ScreenImage image;
        int x, y, w, h;
        Colorref colour;
        const char* expected;
    };
    const Case cases[] = {
        {"a zero of the small font", ImageWith(40, 30, 10, 5, "62226", kYellow), 10, 5, 5, 9, kYellow, "62226"},
        {"blank columns around it", ImageWith(40, 30, 10, 5, "62226", kYellow), 9, 5, 8, 9, kYellow, "06222600"},
        {"a column of 12 gives two characters", ImageWith(40, 30, 3, 0, std::vector<int>{0, 12, 3}, kYellow), 3, 0, 3,
         15, kYellow, "0123"},
        {"another colour passes nothing", ImageWith(40, 30, 10, 5, "62226", kYellow), 10, 5, 5, 9, kWhite, "00000"},
        {"rows outside the rectangle do not count", ImageWith(40, 30, 10, 5, "62226", kYellow), 10, 6, 5, 2, kYellow,
         "21112"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColourSignatureOf(c.image, c.x, c.y, c.w, c.h, c.colour), c.expected) << c.name;
}

// A rectangle is never cut down to the image, so the signature still describes each requested
// column. From x = 17 in a 20-wide image, five columns give three real ones and two black ones.
TEST(SignatureTest, PixelsOutsideTheImageReadAsBlackAndColumnsStayAligned) {
    // An all-white image makes the black target count just the pixels that lie outside it.
    ScreenImage white;
    white.Reset(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) white.SetPixel(x, y, kWhite);
    // Only column 1 is white in the last two rows.
    ScreenImage column;
    column.Reset(20, 10);
    column.SetPixel(1, 8, kWhite);
    column.SetPixel(1, 9, kWhite);

    const struct {
        const char* name;
        const ScreenImage* image;
        int x, y, w, h;
        Colorref colour;
        const char* expected;
    } cases[] = {
        {"past the right edge, white", &white, 17, 0, 5, 4, kWhite, "44400"},
        {"past the right edge, black", &white, 17, 0, 5, 4, 0, "00044"},
        {"past the bottom edge, white", &white, 0, 8, 3, 4, kWhite, "222"},
        {"past the bottom edge, black", &white, 0, 8, 3, 4, 0, "222"},
        // Each count still describes its own column (2 white pixels in column 1).
        {"past the bottom edge, one column", &column, 0, 8, 3, 4, kWhite, "020"},
        {"past both edges", &white, 18, 8, 4, 4, 0, "2244"},
        {"wholly outside", &white, 30, 30, 2, 3, 0, "33"},
        {"negative origin", &white, -2, -1, 3, 2, kWhite, "001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColourSignatureOf(*c.image, c.x, c.y, c.w, c.h, c.colour), c.expected) << c.name;
}

// Each copy breaks one condition for walking the pixel buffer: a row of 8 four-byte pixels needs
// 32 bytes but the stride says 8, the pixel size is 3, or the buffer is one byte short. The fourth
// image is default-constructed. All of them must read as wholly black, so white counts 0 and black
// counts the full height of 4.
TEST(SignatureTest, ImagesThatCannotBeWalkedHoldNoPixels) {
    ScreenImage good = ImageWith(8, 4, 0, 0, "1234", kWhite);
    ScreenImage narrowStride = good;
    narrowStride.stride = 8;
    ScreenImage threeBytes = good;
    threeBytes.bytesPerPixel = 3;
    ScreenImage truncated = good;
    truncated.pixels.resize(truncated.pixels.size() - 1);
    ScreenImage empty;
    for (const ScreenImage* image : {&narrowStride, &threeBytes, &truncated, &empty}) {
        EXPECT_EQ(ColourSignatureOf(*image, 0, 0, 4, 4, kWhite), "0000");
        EXPECT_EQ(ColourSignatureOf(*image, 0, 0, 4, 4, 0), "4444");
    }
    // The unchanged image still reads normally, so the zeros above come from the altered fields.
    EXPECT_EQ(ColourSignatureOf(good, 0, 0, 4, 4, kWhite), "1234");
}

// A width or height of zero or less gives no characters at all, unlike a rectangle outside the
// image, which still gives one count per column.
TEST(SignatureTest, NoAreaGivesTheEmptySignature) {
    const ScreenImage image = ImageWith(10, 10, 0, 0, "55555", kWhite);
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {0, 0}, {-3, 5}, {5, -1}}) {
        EXPECT_EQ(ColourSignatureOf(image, 0, 0, w, h, kWhite), "") << w << "x" << h;
        EXPECT_EQ(BrightnessSignatureOf(image, 0, 0, w, h, 100), "") << w << "x" << h;
    }
}

// The four numbers are left, top, right and bottom, the last two exclusive: 1, 0, 4, 3 covers
// three columns of three rows.
TEST(SignatureTest, FetchColumnMajorWalksColumnsThenRowsWithBlackOutside) {
    ScreenImage image;
    image.Reset(3, 2);
    // Each value encodes its place, column + 1 in the high digit and row + 1 in the low one, so
    // pixel (1, 0) is 0x21 and a swapped walk would show.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) image.SetPixel(x, y, static_cast<Colorref>(0x10 * (x + 1) + y + 1));
    // Old contents must be replaced, not appended to, and an empty area must leave the vector
    // empty.
    std::vector<Colorref> out{7, 7, 7};
    FetchColumnMajor(image, 1, 0, 4, 3, out);
    EXPECT_EQ(out, (std::vector<Colorref>{0x21, 0x22, 0, 0x31, 0x32, 0, 0, 0, 0}));
    FetchColumnMajor(image, 2, 0, 2, 2, out);
    EXPECT_TRUE(out.empty());
}

// The vectorised counts against the plain definition, on random pictures
// that sit close to the target (hostile data) and rectangles that stray
// past the image.
TEST(SignatureTest, AgreesWithThePlainDefinition) {
    // The seed is fixed, so a failing round can be run again by its number.
    std::mt19937 rng(42);
    auto plainPixel = [](const ScreenImage& im, int x, int y) { return im.Contains(x, y) ? im.Pixel(x, y) : 0u; };
    for (int round = 0; round < 300; ++round) {
        // Red is forced to 255 and green to 0 in about a quarter of the rounds, so the tolerance
        // often meets both ends of the byte range.
        const Colorref target =
            MakeColorref(rng() % 4 == 0 ? 255 : rng() % 256, rng() % 4 == 0 ? 0 : rng() % 256, rng() % 256);
        ScreenImage image;
        image.Reset(1 + static_cast<int>(rng() % 70), 1 + static_cast<int>(rng() % 20));
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // Offsets run from -20 to 20, and 21 of those 41 are within the tolerance. Each
                // component thus passes about half the time, giving a mix of hits and near misses
                // that uniformly random pixels would rarely produce.
                auto near = [&](int c) {
                    return static_cast<std::uint8_t>(std::clamp<int>(c + static_cast<int>(rng() % 41) - 20, 0, 255));
                };
                image.SetPixel(x, y, MakeColorref(near(RedOf(target)), near(GreenOf(target)), near(BlueOf(target))));
                image.At(x, y)[3] = static_cast<std::uint8_t>(rng());
            }
        // The origin ranges over -5 to 74 and -3 to 21, while images are at most 70 x 20, so
        // rectangles can cross an edge or miss the image altogether.
        const int x = static_cast<int>(rng() % 80) - 5, y = static_cast<int>(rng() % 25) - 3;
        const int w = 1 + static_cast<int>(rng() % 40), h = 1 + static_cast<int>(rng() % 14);
        // From -10 to 789, which goes past both ends of the possible sums 0 to 765: below 0
        // everything passes, from 765 up nothing does.
        const int threshold = static_cast<int>(rng() % 800) - 10;
        std::vector<int> colour(w), bright(w);
        for (int i = 0; i < w; ++i)
            for (int j = 0; j < h; ++j) {
                // Outside pixels come back as 0 and still take part: they count as bright under a
                // negative threshold, and as a colour match when no target component exceeds 10.
                const Colorref p = plainPixel(image, x + i, y + j);
                colour[i] += std::abs(RedOf(p) - RedOf(target)) <= 10 && std::abs(GreenOf(p) - GreenOf(target)) <= 10 &&
                             std::abs(BlueOf(p) - BlueOf(target)) <= 10;
                // The addition binds tighter than the comparison, so this adds 1 or 0 for the
                // whole sum.
                bright[i] += RedOf(p) + GreenOf(p) + BlueOf(p) > threshold;
            }
        ASSERT_EQ(ColourColumnCounts(image, x, y, w, h, target), colour) << "round " << round;
        ASSERT_EQ(BrightnessColumnCounts(image, x, y, w, h, threshold), bright) << "round " << round;
    }
}

struct ReaderTest : ::testing::Test, testing::SurfaceFixture {};

TEST_F(ReaderTest, EachReadingCapturesOnceAndHandsTheImageToTheHook) {
    sim.PaintColumns(100, 50, testing::CountsOf("62226"), kYellow);
    const auto before = sim.CaptureCount();
    // The rectangle is one column wider than the glyph on each side, hence the outer zeros.
    EXPECT_EQ(ReadColourSignature(surface, 99, 50, 7, 9, kYellow), "0622260");
    // Yellow's sum of 510 is above 400, so brightness finds the same shape.
    EXPECT_EQ(ReadBrightnessSignature(surface, 100, 50, 5, 9, 400), "62226");
    EXPECT_EQ(sim.CaptureCount(), before + 2);
    EXPECT_EQ(hookCalls, 2);
    // The hook is given an image of the full surface width, not the small rectangle being read.
    EXPECT_EQ(lastHookWidth, sim::SimSurface::kWidth);
}

// The empty result must not be a shortcut, because the hook has to run for these readings too.
TEST_F(ReaderTest, EmptyRectangleStillCapturesAndChecks) {
    EXPECT_EQ(ReadColourSignature(surface, 10, 10, 0, 9, kYellow), "");
    EXPECT_EQ(ReadBrightnessSignature(surface, 10, 10, 5, 0, 200), "");
    EXPECT_EQ(hookCalls, 2);
}

// An exception from the hook does not reach the caller. A reading of 5 x 5 pixels that succeeds
// has at least five characters, so "" can be told apart from a blank area.
TEST_F(ReaderTest, AFailureReadsAsTheEmptySignature) {
    surface.readingHook = [](const ScreenImage&) { throw std::runtime_error("dialog check failed"); };
    EXPECT_EQ(ReadColourSignature(surface, 0, 0, 5, 5, 0), "");
    EXPECT_EQ(ReadBrightnessSignature(surface, 0, 0, 5, 5, -1), "");
}

TEST_F(ReaderTest, MissingWindowReadsZeroCounts) {
    // Yellow fills the area first, so zeros can only come from the lost window and not from a
    // black screen.
    sim.Fill(0, 0, 50, 50, kYellow);
    sim.LoseRenderWindow();
    EXPECT_EQ(ReadColourSignature(surface, 0, 0, 4, 9, kYellow), "0000");
}

}  // namespace
}  // namespace zrv
