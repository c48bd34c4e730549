// The last frames the readings captured, kept for an error report.
//
// The capture path fills it at no extra cost: a reading captures straight
// into a buffer the ring lends out and hands the buffer back as the newest
// frame, so no pixels are copied per capture. A thread keeps the buffer it
// read last until its next capture (the frame stays valid for its reading);
// the ring recycles only buffers that no thread holds and that have left the
// newest `capacity`. Pixels are copied only when a report takes a snapshot.
//
// A buffer lent out holds whatever older frame it held before: a backend
// must paint every pixel of it on each capture (or keep what it has already
// painted recorded in the image itself, never per thread).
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

    explicit FrameRing(std::size_t capacity = kDefaultCapacity);
    ~FrameRing();
    FrameRing(const FrameRing&) = delete;
    FrameRing& operator=(const FrameRing&) = delete;

    // Copies of the newest frames, oldest first (at most the capacity).
    std::vector<ScreenImage> Snapshot() const;
    // Frames recorded since the ring was made.
    std::uint64_t Recorded() const;
    std::size_t Capacity() const { return capacity_; }

    // The capture path of the calling thread: `capture` fills the frame,
    // which is then recorded as the newest one. The frame stays valid and
    // unchanged until this thread captures again through the same ring.
    template <class Fill>
    const ScreenImage& Capture(Fill&& capture) {
        Buffer* buffer = Lend();
        capture(BufferImage(buffer));
        Record(buffer);
        return BufferImage(buffer);
    }

    struct Buffer;
    struct Shared;

private:
    Buffer* Lend();
    void Record(Buffer* buffer);
    static ScreenImage& BufferImage(Buffer* buffer);

    std::size_t capacity_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace zrv
