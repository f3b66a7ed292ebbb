#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

struct RoutineRecord {
    uint64_t id = 0;
    InstanceId host;
    std::string name;
    Routine::Handle root;
    Routine::Handle leaf;
    WaitKind wait = WaitKind::None;
    int64_t frame = 0;      ///< Frame in which the wait began.
    uint64_t phase = 0;     ///< Phase serial at which the wait began.
    double until = 0.0;     ///< Target time for timed waits.
    std::function<bool()> done;
    uint64_t waitFor = 0;   ///< Routine id for `WaitKind::Routine`.
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

namespace {

// Scaled and unscaled waits end on the first frame whose clock has reached the target; the margin
// absorbs the last bits of rounding so that 60 frames of 1/60 s count as one second.
constexpr double kTimeMargin = 1e-9;

RoutineScheduler* gCurrent = nullptr;

// Free lists of coroutine frames by size, in 16-byte classes up to 1 KiB; larger frames use the heap.
struct FramePool {
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kClasses = 64;
    std::array<std::vector<void*>, kClasses> free;

    ~FramePool()
    {
        for (auto& list : free) {
            for (void* p : list) {
                ::operator delete(p);
            }
        }
    }
};

FramePool& framePool()
{
    static FramePool pool;
    return pool;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size)
{
    std::size_t cls = (size + FramePool::kGranule - 1) / FramePool::kGranule;
    if (cls < FramePool::kClasses && Log::onMainThread()) {
        auto& list = framePool().free[cls];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        return ::operator new(cls * FramePool::kGranule);
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size)
{
    std::size_t cls = (size + FramePool::kGranule - 1) / FramePool::kGranule;
    if (cls < FramePool::kClasses && Log::onMainThread()) {
        framePool().free[cls].push_back(frame);
        return;
    }
    ::operator delete(frame);
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (handle_) {
        handle_.destroy();
    }
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept
{
    promise_type& p = self.promise();
    if (p.parent) {
        // A nested routine hands control straight back to the one awaiting it.
        if (p.record) {
            p.record->leaf = p.parent;
        }
        return p.parent;
    }
    if (p.record) {
        p.record->finished = true;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept
{
    promise_type& c = child.promise();
    c.parent = parent;
    c.record = parent.promise().record;
    if (c.record) {
        c.record->leaf = child;
    }
    return child;
}

void Routine::NestedAwaiter::await_resume()
{
    if (child && child.promise().error) {
        std::rethrow_exception(child.promise().error);
    }
}

Routine::NestedAwaiter::~NestedAwaiter()
{
    if (child) {
        child.destroy();
    }
}

bool RoutineHandle::isRunning() const
{
    RoutineScheduler* s = RoutineScheduler::current();
    return s && s->isRunning(id_);
}

bool RoutineHandle::Awaiter::await_ready() const noexcept
{
    RoutineScheduler* s = RoutineScheduler::current();
    return !s || !s->isRunning(id);
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle self) noexcept
{
    RoutineRecord* r = self.promise().record;
    if (!r) {
        return;
    }
    r->wait = WaitKind::Routine;
    r->waitFor = id;
    r->frame = Time::frameCount();
}

struct RoutineScheduler::Impl {
    std::vector<std::unique_ptr<RoutineRecord>> records;
    std::vector<std::unique_ptr<RoutineRecord>> spare;
    uint64_t nextId = 1;
    uint64_t phase = 1;
    bool inPhase = false;
};

void Wait::await_suspend(Routine::Handle self)
{
    RoutineRecord* r = self.promise().record;
    if (!r) {
        return;
    }
    r->wait = kind;
    r->frame = Time::frameCount();
    r->phase = gCurrent ? gCurrent->impl_->phase : 0;
    switch (kind) {
    case WaitKind::ScaledSeconds: r->until = Time::time() + seconds; break;
    case WaitKind::RealSeconds: r->until = Time::unscaledTime() + seconds; break;
    case WaitKind::Condition: r->done = std::move(done); break;
    default: break;
    }
}

RoutineScheduler::RoutineScheduler() : impl_(new Impl)
{
    gCurrent = this;
}

RoutineScheduler::~RoutineScheduler()
{
    clear();
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
    delete impl_;
}

RoutineScheduler* RoutineScheduler::current() { return gCurrent; }

RoutineHandle RoutineScheduler::start(Script& host, Routine routine, std::string name)
{
    if (!routine) {
        return {};
    }
    std::unique_ptr<RoutineRecord> owned;
    if (!impl_->spare.empty()) {
        owned = std::move(impl_->spare.back());
        impl_->spare.pop_back();
        *owned = RoutineRecord{};
    } else {
        owned = std::make_unique<RoutineRecord>();
    }
    RoutineRecord& r = *owned;
    r.id = impl_->nextId++;
    r.host = host.id();
    r.name = std::move(name);
    r.root = routine.release();
    r.leaf = r.root;
    r.root.promise().record = &r;
    impl_->records.push_back(std::move(owned));
    RoutineHandle handle(r.id);
    step(r);
    return handle;
}

void RoutineScheduler::step(RoutineRecord& r)
{
    r.running = true;
    r.wait = WaitKind::None;
    r.done = nullptr;
    r.leaf.resume();
    r.running = false;
    if (r.root && r.root.done() && r.root.promise().error) {
        Log::caught(r.root.promise().error, Instance::resolve(r.host),
                    r.name.empty() ? "a routine" : "routine " + r.name);
    }
    if (r.finished || r.stopRequested) {
        finish(r);
    }
}

void RoutineScheduler::finish(RoutineRecord& r)
{
    if (r.running) {
        r.stopRequested = true;
        return;
    }
    if (r.root) {
        Routine::Handle root = std::exchange(r.root, {});
        r.leaf = {};
        r.finished = true;
        root.destroy(); // runs the locals' destructors of every frame in the chain
    }
    r.finished = true;
}

void RoutineScheduler::stop(RoutineHandle handle)
{
    for (auto& r : impl_->records) {
        if (r->id == handle.id() && !r->finished) {
            finish(*r);
            return;
        }
    }
}

void RoutineScheduler::stopAll(const Script& host)
{
    InstanceId id = host.id();
    for (std::size_t i = 0; i < impl_->records.size(); ++i) {
        RoutineRecord& r = *impl_->records[i];
        if (r.host == id && !r.finished) {
            finish(r);
        }
    }
}

void RoutineScheduler::stopNamed(const Script& host, std::string_view name)
{
    InstanceId id = host.id();
    for (std::size_t i = 0; i < impl_->records.size(); ++i) {
        RoutineRecord& r = *impl_->records[i];
        if (r.host == id && !r.finished && r.name == name) {
            finish(r);
        }
    }
}

void RoutineScheduler::clear()
{
    for (std::size_t i = 0; i < impl_->records.size(); ++i) {
        RoutineRecord& r = *impl_->records[i];
        r.running = false;
        finish(r);
    }
    impl_->records.clear();
}

bool RoutineScheduler::isRunning(uint64_t id) const
{
    for (const auto& r : impl_->records) {
        if (r->id == id) {
            return !r->finished;
        }
    }
    return false;
}

std::size_t RoutineScheduler::count() const
{
    std::size_t n = 0;
    for (const auto& r : impl_->records) {
        n += r->finished ? 0 : 1;
    }
    return n;
}

void RoutineScheduler::resumeRoutines() { resume(false); }

void RoutineScheduler::resumeEndOfFrame() { resume(true); }

void RoutineScheduler::resume(bool endOfFrame)
{
    uint64_t phase = ++impl_->phase;
    int64_t frame = Time::frameCount();
    double time = Time::time();
    double realTime = Time::unscaledTime();
    // Routines started during this phase have taken their first step already; they wait for the next.
    std::size_t count = impl_->records.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRecord& r = *impl_->records[i];
        if (r.finished || r.running) {
            continue;
        }
        bool ready = false;
        if (endOfFrame) {
            ready = r.wait == WaitKind::EndOfFrame && r.phase < phase;
        } else if (r.frame < frame) {
            switch (r.wait) {
            case WaitKind::Frame: ready = true; break;
            case WaitKind::ScaledSeconds: ready = time + kTimeMargin >= r.until; break;
            case WaitKind::RealSeconds: ready = realTime + kTimeMargin >= r.until; break;
            case WaitKind::Condition: ready = !r.done || r.done(); break;
            case WaitKind::Routine: ready = !isRunning(r.waitFor); break;
            default: break;
            }
        }
        if (ready) {
            step(r);
        }
    }
    compact();
}

void RoutineScheduler::compact()
{
    auto& records = impl_->records;
    std::size_t out = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i]->finished && !records[i]->running) {
            impl_->spare.push_back(std::move(records[i]));
        } else {
            if (out != i) {
                records[out] = std::move(records[i]);
            }
            ++out;
        }
    }
    records.resize(out);
}

} // namespace engine
