#include "surface/frame_ring.h"

#include <algorithm>
#include <list>

namespace zrv {

struct FrameRing::Buffer {
    ScreenImage image;
    int holders = 0;        // threads that capture into it (0 or 1)
    bool inRing = false;    // kept among the newest frames
    bool live = false;      // holds a finished capture
    std::uint64_t seq = 0;  // capture number of that capture
};

struct FrameRing::Shared {
    std::mutex mutex;
    std::size_t capacity = kDefaultCapacity;
    std::uint32_t spacingMs = kDefaultSpacingMs;
    std::deque<Buffer*> kept;  // oldest first
    std::vector<std::unique_ptr<Buffer>> buffers;
    std::uint64_t captures = 0;
    bool keptAny = false;
    std::uint32_t lastKeptTick = 0;

    void Keep(Buffer* b) {
        b->inRing = true;
        kept.push_back(b);
        if (kept.size() > capacity) {
            kept.front()->inRing = false;
            kept.pop_front();
        }
    }
};

namespace {

// The buffer a thread captures into, per ring it captured through. The ring
// may be gone before the thread; then there is nothing to give back.
struct Holding {
    std::weak_ptr<FrameRing::Shared> ring;
    const FrameRing::Shared* key = nullptr;
    FrameRing::Buffer* buffer = nullptr;
};

struct Holdings {
    std::vector<Holding> list;
    ~Holdings() {
        for (Holding& h : list) {
            auto ring = h.ring.lock();
            if (!ring || !h.buffer) continue;
            std::lock_guard<std::mutex> lock(ring->mutex);
            // The thread's newest frame outlives it in the ring.
            if (h.buffer->live && !h.buffer->inRing) ring->Keep(h.buffer);
            --h.buffer->holders;
        }
    }
    Holding& For(const std::shared_ptr<FrameRing::Shared>& ring) {
        std::erase_if(list, [](const Holding& h) { return h.ring.expired(); });
        for (Holding& h : list) {
            if (h.key == ring.get()) return h;
        }
        list.push_back(Holding{ring, ring.get(), nullptr});
        return list.back();
    }
};

// The thread's holdings are owned here, not by a thread_local object (the
// Windows runtime runs thread_local destructors after freeing their storage):
// a thread gives them back with ReleaseThreadFrameHoldings, which the
// engine's threads call as they end; the rest go with the program.
std::mutex& HoldingsMutex() {
    static std::mutex m;
    return m;
}
std::list<std::unique_ptr<Holdings>>& AllHoldings() {
    static std::list<std::unique_ptr<Holdings>> all;
    return all;
}
thread_local Holdings* tHoldings = nullptr;  // trivially destructible

Holdings& ThreadHoldings() {
    if (!tHoldings) {
        auto h = std::make_unique<Holdings>();
        tHoldings = h.get();
        std::lock_guard<std::mutex> lock(HoldingsMutex());
        AllHoldings().push_back(std::move(h));
    }
    return *tHoldings;
}

}  // namespace

void ReleaseThreadFrameHoldings() {
    if (!tHoldings) return;
    std::unique_ptr<Holdings> gone;
    {
        std::lock_guard<std::mutex> lock(HoldingsMutex());
        auto& all = AllHoldings();
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (it->get() == tHoldings) {
                gone = std::move(*it);
                all.erase(it);
                break;
            }
        }
    }
    tHoldings = nullptr;
}

FrameRing::FrameRing(std::size_t capacity, std::uint32_t spacingMs)
    : capacity_(std::max<std::size_t>(capacity, 1)), shared_(std::make_shared<Shared>()) {
    shared_->capacity = capacity_;
    shared_->spacingMs = spacingMs;
}

FrameRing::~FrameRing() = default;

FrameRing::Buffer* FrameRing::Lend() {
    Holding& h = ThreadHoldings().For(shared_);
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (h.buffer && h.buffer->inRing) {
        // Its frame was kept: capture into another buffer from now on.
        --h.buffer->holders;
        h.buffer = nullptr;
    }
    if (!h.buffer) {
        for (const auto& b : shared_->buffers) {
            if (b->holders == 0 && !b->inRing) {
                h.buffer = b.get();
                break;
            }
        }
        if (!h.buffer) {
            shared_->buffers.push_back(std::make_unique<Buffer>());
            h.buffer = shared_->buffers.back().get();
        }
        h.buffer->holders = 1;
    }
    h.buffer->live = false;  // being written: no snapshot reads it
    return h.buffer;
}

void FrameRing::Record(Buffer* buffer, std::uint32_t tick) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    buffer->live = true;
    buffer->seq = ++shared_->captures;
    if (!shared_->keptAny || tick - shared_->lastKeptTick >= shared_->spacingMs) {
        shared_->Keep(buffer);
        shared_->keptAny = true;
        shared_->lastKeptTick = tick;
    }
}

ScreenImage& FrameRing::BufferImage(Buffer* buffer) {
    return buffer->image;
}

std::vector<ScreenImage> FrameRing::Snapshot() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    std::vector<const Buffer*> frames(shared_->kept.begin(), shared_->kept.end());
    // Each thread's newest capture, when it was not kept.
    for (const auto& b : shared_->buffers) {
        if (b->live && b->holders > 0 && !b->inRing) frames.push_back(b.get());
    }
    std::sort(frames.begin(), frames.end(), [](const Buffer* a, const Buffer* b) { return a->seq < b->seq; });
    if (frames.size() > capacity_) frames.erase(frames.begin(), frames.end() - static_cast<std::ptrdiff_t>(capacity_));
    std::vector<ScreenImage> out;
    out.reserve(frames.size());
    for (const Buffer* b : frames) out.push_back(b->image);
    return out;
}

std::uint64_t FrameRing::Recorded() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->captures;
}

}  // namespace zrv
