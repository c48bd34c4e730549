// The last frames the readings captured, kept for an error report.
//
// The capture path fills it at little cost: a reading captures into a
// buffer its thread keeps and reuses (warm in the cache, and a backend that
// knows the buffer already holds the picture copies nothing), and at most
// one capture per `spacingMs` is kept, packed as runs of equal pixels (a
// game picture of large plain areas packs to a small part of its size). A
// capture whose picture is the one kept last (the same nonzero version)
// shares that packed copy. A report takes the kept frames and packs each
// thread's newest frame, so the frames of a report reach back over
// several seconds rather than over the last hundred milliseconds of a tight
// reading loop, and the newest frame is always the last one captured. A
// thread that ends leaves its newest frame in the ring.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "surface/screen_image.h"

namespace zrv {

class FrameRing {
public:
    static constexpr std::size_t kDefaultCapacity = 10;
    static constexpr std::uint32_t kDefaultSpacingMs = 500;

    explicit FrameRing(std::size_t capacity = kDefaultCapacity, std::uint32_t spacingMs = kDefaultSpacingMs);
    ~FrameRing();
    FrameRing(const FrameRing&) = delete;
    FrameRing& operator=(const FrameRing&) = delete;

    struct Packed;

    // The newest frames as the ring keeps them, oldest first (at most the
    // capacity). Each is unpacked on its own, so that an error report holds
    // one whole frame at a time, not ten.
    class Frames {
    public:
        std::size_t size() const { return packed_.size(); }
        // Fills `into` (its pixel buffer is reused) with frame `i`.
        void Unpack(std::size_t i, ScreenImage& into) const;

    private:
        friend class FrameRing;
        std::vector<std::shared_ptr<const Packed>> packed_;
    };
    Frames Kept() const;
    // Copies of the newest frames, oldest first (at most the capacity).
    std::vector<ScreenImage> Snapshot() const;
    // Captures made through the ring since it was made.
    std::uint64_t Recorded() const;
    std::size_t Capacity() const { return capacity_; }

    // The capture path of the calling thread at clock tick `tick`: `capture`
    // fills the frame, which is then the newest one. The frame stays valid
    // and unchanged until this thread captures again through the same ring.
    template <class Fill>
    const ScreenImage& Capture(std::uint32_t tick, Fill&& capture) {
        Buffer* buffer = Lend();
        capture(BufferImage(buffer));
        Record(buffer, tick);
        return BufferImage(buffer);
    }

    struct Buffer;
    struct Shared;

private:
    Buffer* Lend();
    void Record(Buffer* buffer, std::uint32_t tick);
    static ScreenImage& BufferImage(Buffer* buffer);

    std::size_t capacity_;
    std::shared_ptr<Shared> shared_;
};

// Gives back the buffers the calling thread captures into, leaving its newest
// frame of each ring in that ring. Threads call it as they end
// (ReleaseThreadFrame does).
void ReleaseThreadFrameHoldings();

}  // namespace zrv
