#include "surface/frame_ring.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <list>

namespace zrv {

// A frame packed as runs of 32-bit pixels: a word n below 2^30 followed by
// n pixels as they are, n with the top bit set followed by one pixel that
// repeats n times, or n with the next bit set for n pixels that repeat the
// row above (whole rows, when a row is a whole number of words). Bytes past
// the last whole word follow as they are.
struct FrameRing::Packed {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;
    int stride = 0;
    std::uint64_t version = 0;
    std::size_t bytes = 0;
    std::vector<std::uint32_t> words;
    std::vector<std::uint8_t> tail;
};

namespace {

constexpr std::uint32_t kRunFlag = 0x80000000u;
constexpr std::uint32_t kRowsFlag = 0x40000000u;
constexpr std::uint32_t kLengthMask = 0x3FFFFFFFu;
constexpr std::size_t kLongestBlock = kLengthMask;
// Shorter runs stay among the pixels as they are.
constexpr std::size_t kShortestRun = 4;

std::uint32_t PixelAt(const std::uint8_t* data, std::size_t i) {
    std::uint32_t v;
    std::memcpy(&v, data + i * 4, 4);
    return v;
}

std::uint64_t PairAt(const std::uint8_t* data, std::size_t i) {
    std::uint64_t v;
    std::memcpy(&v, data + i * 4, 8);
    return v;
}

// The end of the run of pixel v that starts at i (at(i) is v), at most
// `limit`. Eight pixels a step: a game picture is mostly long runs.
std::size_t RunEnd(const std::uint8_t* data, std::size_t i, std::size_t limit, std::uint32_t v) {
    const std::uint64_t twice = (static_cast<std::uint64_t>(v) << 32) | v;
    std::size_t j = i + 1;
    while (j + 8 <= limit) {
        const std::uint64_t differ = (PairAt(data, j) ^ twice) | (PairAt(data, j + 2) ^ twice) |
                                     (PairAt(data, j + 4) ^ twice) | (PairAt(data, j + 6) ^ twice);
        if (differ != 0) break;
        j += 8;
    }
    while (j < limit && PixelAt(data, j) == v) ++j;
    return j;
}

// `scratch` is a buffer the caller keeps from one packing to the next: the
// words are written there, then copied once at their packed size.
std::shared_ptr<const FrameRing::Packed> Pack(const ScreenImage& image, std::vector<std::uint32_t>& scratch) {
    auto packed = std::make_shared<FrameRing::Packed>();
    FrameRing::Packed& p = *packed;
    p.width = image.width;
    p.height = image.height;
    p.bytesPerPixel = image.bytesPerPixel;
    p.stride = image.stride;
    p.version = image.version;
    p.bytes = image.pixels.size();
    const std::uint8_t* data = image.pixels.data();
    const std::size_t n = p.bytes / 4;
    std::vector<std::uint32_t>& out = scratch;
    out.clear();
    auto literals = [&](std::size_t from, std::size_t to) {
        while (from < to) {
            const std::size_t len = std::min(to - from, kLongestBlock);
            out.push_back(static_cast<std::uint32_t>(len));
            const std::size_t at0 = out.size();
            out.resize(at0 + len);
            std::memcpy(out.data() + at0, data + from * 4, len * 4);
            from += len;
        }
    };
    // Rows are packed one by one when a row is a whole number of pixels; a
    // row like the one above (much of a game picture) is found by one fast
    // comparison and not scanned for runs.
    const std::size_t row = p.stride > 0 && p.stride % 4 == 0 ? static_cast<std::size_t>(p.stride) / 4 : n;
    std::size_t pending = 0;  // first pixel not written yet
    for (std::size_t rowStart = 0; rowStart < n;) {
        const std::size_t rowEnd = std::min(n, rowStart + std::max<std::size_t>(row, 1));
        std::size_t same = rowStart;
        if (rowStart >= row) {
            while (same + row <= n && same - rowStart + row <= kLongestBlock &&
                   std::memcmp(data + same * 4, data + (same - row) * 4, row * 4) == 0)
                same += row;
        }
        if (same > rowStart) {
            literals(pending, rowStart);
            out.push_back(kRowsFlag | static_cast<std::uint32_t>(same - rowStart));
            pending = rowStart = same;
            continue;
        }
        for (std::size_t i = rowStart; i < rowEnd;) {
            const std::uint32_t v = PixelAt(data, i);
            const std::size_t j = RunEnd(data, i, std::min(rowEnd, i + kLongestBlock), v);
            if (j - i >= kShortestRun) {
                literals(pending, i);
                out.push_back(kRunFlag | static_cast<std::uint32_t>(j - i));
                out.push_back(v);
                pending = j;
            }
            i = j;
        }
        rowStart = rowEnd;
    }
    literals(pending, n);
    p.words.assign(out.begin(), out.end());
    // A frame of noise leaves a large scratch buffer: let it go.
    if (out.capacity() > n / 2 + 1024) std::vector<std::uint32_t>().swap(out);
    p.tail.assign(image.pixels.begin() + static_cast<std::ptrdiff_t>(n * 4), image.pixels.end());
    return packed;
}

void UnpackInto(const FrameRing::Packed& p, ScreenImage& image) {
    image.width = p.width;
    image.height = p.height;
    image.bytesPerPixel = p.bytesPerPixel;
    image.stride = p.stride;
    image.version = p.version;
    image.pixels.resize(p.bytes);
    std::uint8_t* dst = image.pixels.data();
    const std::size_t row = p.stride > 0 && p.stride % 4 == 0 ? static_cast<std::size_t>(p.stride) / 4 : 0;
    std::size_t pixel = 0;
    for (std::size_t k = 0; k < p.words.size();) {
        const std::uint32_t head = p.words[k++];
        const std::size_t len = head & kLengthMask;
        if (head & kRowsFlag) {
            for (std::size_t r = 0; r < len; r += row)
                std::memcpy(dst + (pixel + r) * 4, dst + (pixel + r - row) * 4, std::min(row, len - r) * 4);
        } else if (head & kRunFlag) {
            const std::uint32_t v = p.words[k++];
            for (std::size_t r = 0; r < len; ++r) std::memcpy(dst + (pixel + r) * 4, &v, 4);
        } else {
            std::memcpy(dst + pixel * 4, p.words.data() + k, len * 4);
            k += len;
        }
        pixel += len;
    }
    std::copy(p.tail.begin(), p.tail.end(), dst + pixel * 4);
}

}  // namespace

// A thread's capture buffer: its own for as long as it captures through the
// ring, never handed on.
struct FrameRing::Buffer {
    ScreenImage image;
    bool live = false;                   // holds a finished capture
    bool kept = false;                   // that capture is among the kept frames
    std::uint64_t seq = 0;               // capture number of that capture
    std::vector<std::uint32_t> packing;  // the scratch words of Pack
};

struct FrameRing::Shared {
    std::mutex mutex;
    std::size_t capacity = kDefaultCapacity;
    std::uint32_t spacingMs = kDefaultSpacingMs;
    struct Kept {
        std::shared_ptr<const Packed> frame;
        std::uint64_t seq = 0;
    };
    std::deque<Kept> kept;  // oldest first
    std::vector<std::unique_ptr<Buffer>> buffers;
    std::uint64_t captures = 0;
    bool keptAny = false;
    std::uint32_t lastKeptTick = 0;

    // Adds a kept frame in capture order (another thread may have kept a
    // later one meanwhile) and lets the oldest go.
    void Keep(std::shared_ptr<const Packed> frame, std::uint64_t seq) {
        auto pos = kept.end();
        while (pos != kept.begin() && std::prev(pos)->seq > seq) --pos;
        kept.insert(pos, Kept{std::move(frame), seq});
        while (kept.size() > capacity) kept.pop_front();
    }
    void Drop(Buffer* b) {
        std::erase_if(buffers, [b](const std::unique_ptr<Buffer>& p) { return p.get() == b; });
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
            // The thread's newest frame outlives it in the ring. Nobody
            // writes the buffer any more: it is packed outside the lock.
            bool keep = false;
            std::uint64_t seq = 0;
            {
                std::lock_guard<std::mutex> lock(ring->mutex);
                keep = h.buffer->live && !h.buffer->kept;
                seq = h.buffer->seq;
            }
            std::shared_ptr<const FrameRing::Packed> packed;
            if (keep) packed = Pack(h.buffer->image, h.buffer->packing);
            std::lock_guard<std::mutex> lock(ring->mutex);
            if (packed) ring->Keep(std::move(packed), seq);
            ring->Drop(h.buffer);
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
    if (!h.buffer) {
        shared_->buffers.push_back(std::make_unique<Buffer>());
        h.buffer = shared_->buffers.back().get();
    }
    h.buffer->live = false;  // being written: no snapshot reads it
    h.buffer->kept = false;
    return h.buffer;
}

void FrameRing::Record(Buffer* buffer, std::uint32_t tick) {
    std::uint64_t seq = 0;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        buffer->live = true;
        seq = buffer->seq = ++shared_->captures;
        Shared& s = *shared_;
        if (s.keptAny && tick - s.lastKeptTick < s.spacingMs) return;
        s.keptAny = true;
        s.lastKeptTick = tick;
        const ScreenImage& im = buffer->image;
        if (!s.kept.empty() && im.version != 0) {
            const Packed& last = *s.kept.back().frame;
            if (last.version == im.version && last.width == im.width && last.height == im.height &&
                last.bytes == im.pixels.size()) {
                // The picture kept last: share it.
                s.Keep(s.kept.back().frame, seq);
                buffer->kept = true;
                return;
            }
        }
    }
    // Only this thread writes the buffer: it is packed outside the lock
    // (a snapshot may read it meanwhile).
    std::shared_ptr<const Packed> packed = Pack(buffer->image, buffer->packing);
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->Keep(std::move(packed), seq);
    if (buffer->seq == seq) buffer->kept = true;
}

ScreenImage& FrameRing::BufferImage(Buffer* buffer) {
    return buffer->image;
}

FrameRing::Frames FrameRing::Kept() const {
    struct Item {
        std::uint64_t seq;
        std::shared_ptr<const Packed> packed;
        const Buffer* raw;
    };
    Frames out;
    std::lock_guard<std::mutex> lock(shared_->mutex);
    std::vector<Item> items;
    for (const Shared::Kept& k : shared_->kept) items.push_back({k.seq, k.frame, nullptr});
    // Each thread's newest capture, when it was not kept.
    for (const auto& b : shared_->buffers) {
        if (b->live && !b->kept) items.push_back({b->seq, nullptr, b.get()});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.seq < b.seq; });
    if (items.size() > capacity_) items.erase(items.begin(), items.end() - static_cast<std::ptrdiff_t>(capacity_));
    std::vector<std::uint32_t> scratch;
    out.packed_.reserve(items.size());
    for (const Item& item : items) out.packed_.push_back(item.raw ? Pack(item.raw->image, scratch) : item.packed);
    return out;
}

void FrameRing::Frames::Unpack(std::size_t i, ScreenImage& into) const {
    UnpackInto(*packed_.at(i), into);
}

std::vector<ScreenImage> FrameRing::Snapshot() const {
    const Frames frames = Kept();
    std::vector<ScreenImage> out(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) frames.Unpack(i, out[i]);
    return out;
}

std::uint64_t FrameRing::Recorded() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->captures;
}

}  // namespace zrv
