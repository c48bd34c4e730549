// The ring of the last captured frames: filled by the capture path without
// copying, at most one frame kept per spacing plus each thread's newest,
// each thread's last frame valid for its reading, and a snapshot a copy of
// the newest frames in capture order.
#include "surface/frame_ring.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

#include "surface/game_surface.h"

namespace zrv {
namespace {

// A frame whose every pixel holds `n`.
void Paint(ScreenImage& out, std::uint32_t n) {
    out.Reset(8, 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.SetPixel(x, y, n);
}

TEST(FrameRing, KeepsTheNewestFramesInCaptureOrder) {
    FrameRing ring(3, 500);
    EXPECT_TRUE(ring.Snapshot().empty());
    for (std::uint32_t n = 1; n <= 5; ++n) {
        const ScreenImage& frame = ring.Capture(n * 1000, [&](ScreenImage& out) { Paint(out, n); });
        EXPECT_EQ(frame.Pixel(7, 3), n);
    }
    const std::vector<ScreenImage> frames = ring.Snapshot();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].Pixel(0, 0), 3u);
    EXPECT_EQ(frames[1].Pixel(0, 0), 4u);
    EXPECT_EQ(frames[2].Pixel(0, 0), 5u);
    EXPECT_EQ(ring.Recorded(), 5u);
}

// Captures 10 ms apart: one frame per 500 ms is kept, and the newest
// capture always comes last.
TEST(FrameRing, KeepsOneFramePerSpacingAndTheNewest) {
    FrameRing ring(4, 500);
    for (std::uint32_t n = 0; n < 200; ++n) ring.Capture(n * 10, [&](ScreenImage& out) { Paint(out, n); });
    const std::vector<ScreenImage> frames = ring.Snapshot();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].Pixel(0, 0), 50u);  // kept at 500 ms
    EXPECT_EQ(frames[1].Pixel(0, 0), 100u);
    EXPECT_EQ(frames[2].Pixel(0, 0), 150u);
    EXPECT_EQ(frames[3].Pixel(0, 0), 199u);  // the newest, not kept
    EXPECT_EQ(ring.Recorded(), 200u);
}

// Kept frames are packed; a snapshot gives every byte back as captured,
// whatever the picture: plain, all different, short and long runs, a size
// that is not whole pixels, a version.
TEST(FrameRing, KeptFramesComeBackByteForByte) {
    struct Case {
        const char* what;
        std::function<void(ScreenImage&)> paint;
    };
    const std::vector<Case> cases = {
        {"plain", [](ScreenImage& out) { Paint(out, 0x123456); }},
        {"every pixel different",
         [](ScreenImage& out) {
             out.Reset(16, 9);
             for (int y = 0; y < out.height; ++y)
                 for (int x = 0; x < out.width; ++x) out.SetPixel(x, y, static_cast<Colorref>(y * 16 + x));
         }},
        {"runs of 1 to 6 pixels",
         [](ScreenImage& out) {
             out.Reset(40, 3);
             const int n = out.width * out.height;
             int i = 0;
             Colorref c = 1;
             for (int len = 1; i < n; ++c, len = len % 6 + 1)
                 for (int k = 0; k < len && i < n; ++k, ++i) out.SetPixel(i % out.width, i / out.width, c);
         }},
        {"runs of 1 to 40 pixels, ending anywhere in a row",
         [](ScreenImage& out) {
             out.Reset(97, 13);
             const int n = out.width * out.height;
             int i = 0;
             Colorref c = 1;
             for (int len = 1; i < n; ++c, len = len % 40 + 1)
                 for (int k = 0; k < len && i < n; ++k, ++i) out.SetPixel(i % out.width, i / out.width, c % 3);
         }},
        {"rows like the row above, padded rows, a last row cut short",
         [](ScreenImage& out) {
             out.width = 7;
             out.height = 10;
             out.stride = 32;
             out.pixels.assign(static_cast<std::size_t>(out.stride) * 9 + 22, 0);
             const int pattern[10] = {1, 1, 1, 2, 2, 2, 2, 2, 3, 3};  // the row each row looks like
             for (std::size_t i = 0; i < out.pixels.size(); ++i) {
                 const std::size_t y = i / 32, x = i % 32;
                 out.pixels[i] = static_cast<std::uint8_t>(pattern[y] * 40 + (x / 4 % 3 == 0 ? x : 0));
             }
         }},
        {"rows of three-byte pixels",
         [](ScreenImage& out) {
             out.width = 5;
             out.height = 3;
             out.bytesPerPixel = 3;
             out.stride = 15;
             out.pixels.assign(45, 0);
             for (std::size_t i = 0; i < out.pixels.size(); ++i)
                 out.pixels[i] = static_cast<std::uint8_t>(i < 20 ? 7 : i * 5);
             out.version = 77;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameRing ring(2, 0);  // every capture kept
        ScreenImage expected;
        c.paint(expected);
        ring.Capture(0, [&](ScreenImage& out) { c.paint(out); });
        const std::vector<ScreenImage> frames = ring.Snapshot();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].pixels, expected.pixels);
        EXPECT_EQ(frames[0].width, expected.width);
        EXPECT_EQ(frames[0].height, expected.height);
        EXPECT_EQ(frames[0].bytesPerPixel, expected.bytesPerPixel);
        EXPECT_EQ(frames[0].stride, expected.stride);
        EXPECT_EQ(frames[0].version, expected.version);
    }
}

// Captures of one picture (one version) kept one after the other, then a
// new picture: every kept frame is there, in order.
TEST(FrameRing, RepeatedPictureIsKeptEachTime) {
    FrameRing ring(4, 100);
    for (std::uint32_t n = 0; n < 6; ++n) {
        ring.Capture(n * 100, [&](ScreenImage& out) {
            Paint(out, n < 4 ? 5 : n);
            out.version = n < 4 ? 1 : 10 + n;
        });
    }
    const std::vector<ScreenImage> frames = ring.Snapshot();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].Pixel(0, 0), 5u);
    EXPECT_EQ(frames[1].Pixel(0, 0), 5u);
    EXPECT_EQ(frames[2].Pixel(7, 3), 4u);
    EXPECT_EQ(frames[3].Pixel(7, 3), 5u);
}

// A thread's frame is not reused while it reads it, however many frames
// the other threads capture meanwhile; a thread that ends leaves its newest
// frame behind.
TEST(FrameRing, AThreadsLastFrameStaysValidUntilItCapturesAgain) {
    FrameRing ring(3, 0);
    const ScreenImage& mine = ring.Capture(0, [](ScreenImage& out) { Paint(out, 7); });
    std::thread other([&] {
        for (std::uint32_t n = 100; n < 150; ++n) ring.Capture(n, [&](ScreenImage& out) { Paint(out, n); });
    });
    other.join();
    EXPECT_EQ(mine.Pixel(3, 2), 7u);
    const std::vector<ScreenImage> frames = ring.Snapshot();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].Pixel(0, 0), 149u);
    FrameRing spaced(3, 1000);
    ring.Capture(0, [](ScreenImage& out) { Paint(out, 1); });
    std::thread ends([&] {
        spaced.Capture(5, [](ScreenImage& out) { Paint(out, 2); });
        ReleaseThreadFrame();
    });
    ends.join();
    spaced.Capture(10, [](ScreenImage& out) { Paint(out, 3); });
    const std::vector<ScreenImage> left = spaced.Snapshot();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].Pixel(0, 0), 2u);
    EXPECT_EQ(left[1].Pixel(0, 0), 3u);
}

// Threads capturing side by side while snapshots are taken: every snapshot
// frame is whole (one value throughout), and threads that end give their
// buffers back. Run under ThreadSanitizer too.
TEST(FrameRing, ConcurrentCapturesAndSnapshots) {
    auto ring = std::make_unique<FrameRing>(10, 20);
    std::atomic<bool> stop{false};
    std::atomic<std::uint32_t> tick{0};
    std::vector<std::thread> threads;
    for (std::uint32_t t = 1; t <= 3; ++t) {
        threads.emplace_back([&, t] {
            for (std::uint32_t n = 0; n < 300; ++n) {
                const ScreenImage& f =
                    ring->Capture(tick.fetch_add(7), [&](ScreenImage& out) { Paint(out, t * 1000 + n); });
                EXPECT_EQ(f.Pixel(5, 1), t * 1000 + n);
            }
            ReleaseThreadFrame();
        });
    }
    std::thread reader([&] {
        while (!stop.load()) {
            for (const ScreenImage& f : ring->Snapshot()) EXPECT_EQ(f.Pixel(0, 0), f.Pixel(7, 3));
        }
    });
    for (auto& t : threads) t.join();
    stop.store(true);
    reader.join();
    EXPECT_EQ(ring->Recorded(), 900u);
    // The ring goes before this thread's own last frame would be given back.
    ring->Capture(0, [](ScreenImage& out) { Paint(out, 1); });
    ring.reset();
    FrameRing next(1);
    EXPECT_EQ(next.Capture(0, [](ScreenImage& out) { Paint(out, 2); }).Pixel(0, 0), 2u);
}

// The capture path records every reading's frame when the surface has a ring.
TEST(FrameRing, CaptureFrameRecordsIntoTheSurfacesRing) {
    struct Backend final : SurfaceBackend {
        std::uint32_t next = 40;
        WindowHandle FirstChild(WindowHandle) override { return {}; }
        WindowHandle NextSibling(WindowHandle) override { return {}; }
        WindowHandle Parent(WindowHandle) override { return {}; }
        std::string ClassName(WindowHandle, int) override { return {}; }
        int ControlId(WindowHandle) override { return 0; }
        WindowHandle FindTopLevelWindow(const std::string&) override { return {}; }
        void SendCommand(WindowHandle, int) override {}
        void CaptureClient(WindowHandle, ScreenImage& out) override { Paint(out, next++); }
        void SendMouse(WindowHandle, MouseEvent, std::uint32_t) override {}
        void SendKey(WindowHandle, KeyEvent, std::uint32_t, std::uint32_t) override {}
        int DisplayBitsPerPixel() override { return 32; }
    } backend;
    ManualClock clock;
    FrameRing ring(10);
    GameSurface surface;
    surface.backend = &backend;
    surface.clock = &clock;
    const ScreenImage& plain = CaptureFrame(surface);
    EXPECT_EQ(plain.Pixel(0, 0), 40u);
    EXPECT_EQ(ring.Recorded(), 0u);
    surface.frames = &ring;
    EXPECT_EQ(CaptureFrame(surface).Pixel(0, 0), 41u);
    EXPECT_EQ(CaptureFrame(surface).Pixel(0, 0), 42u);
    const std::vector<ScreenImage> frames = ring.Snapshot();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Pixel(1, 1), 41u);
    EXPECT_EQ(frames[1].Pixel(1, 1), 42u);
}

}  // namespace
}  // namespace zrv
