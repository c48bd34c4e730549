#include "surface/frame_ring.h"

#include <algorithm>

namespace zrv {

struct FrameRing::Buffer {
    ScreenImage image;
    int holders = 0;      // threads whose last capture this is
    bool inRing = false;  // among the newest frames
};

struct FrameRing::Shared {
    std::mutex mutex;
    std::size_t capacity = kDefaultCapacity;
    std::deque<Buffer*> newest;  // oldest first
    std::vector<std::unique_ptr<Buffer>> buffers;
    std::uint64_t recorded = 0;
};

namespace {

// The buffer a thread read last, per ring it captured through. The ring may
// be gone before the thread; then there is nothing to give back.
struct Holding {
    std::weak_ptr<FrameRing::Shared> ring;
    const FrameRing::Shared* key = nullptr;
    FrameRing::Buffer* buffer = nullptr;
};

struct Holdings {
    std::vector<Holding> list;
    ~Holdings() {
        for (Holding& h : list) {
            if (auto ring = h.ring.lock()) {
                std::lock_guard<std::mutex> lock(ring->mutex);
                if (h.buffer) --h.buffer->holders;
            }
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

thread_local Holdings tHoldings;

}  // namespace

FrameRing::FrameRing(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)), shared_(std::make_shared<Shared>()) {
    shared_->capacity = capacity_;
}

FrameRing::~FrameRing() = default;

FrameRing::Buffer* FrameRing::Lend() {
    Holding& h = tHoldings.For(shared_);
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (h.buffer) {
        --h.buffer->holders;
        h.buffer = nullptr;
    }
    Buffer* free = nullptr;
    for (const auto& b : shared_->buffers) {
        if (b->holders == 0 && !b->inRing) {
            free = b.get();
            break;
        }
    }
    if (!free) {
        shared_->buffers.push_back(std::make_unique<Buffer>());
        free = shared_->buffers.back().get();
    }
    free->holders = 1;
    h.buffer = free;
    return free;
}

void FrameRing::Record(Buffer* buffer) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    buffer->inRing = true;
    shared_->newest.push_back(buffer);
    if (shared_->newest.size() > shared_->capacity) {
        shared_->newest.front()->inRing = false;
        shared_->newest.pop_front();
    }
    ++shared_->recorded;
}

ScreenImage& FrameRing::BufferImage(Buffer* buffer) {
    return buffer->image;
}

std::vector<ScreenImage> FrameRing::Snapshot() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    std::vector<ScreenImage> out;
    out.reserve(shared_->newest.size());
    for (const Buffer* b : shared_->newest) out.push_back(b->image);
    return out;
}

std::uint64_t FrameRing::Recorded() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->recorded;
}

}  // namespace zrv
