#pragma once

// The colliders that touch or overlap, pair by pair, in the order Bullet's manifolds found them.
// Flat storage that keeps its capacity, so a running game allocates nothing here once warm.

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

namespace engine::physics {

struct ColliderRecord;

enum class PairEvent { Enter, Stay, Exit };

/// A contact point as the first collider of its pair sees it.
struct ContactSample {
    btVector3 point;
    btVector3 normal; ///< away from the second collider
    float separation = 0.0f;
};

struct PairState {
    uint64_t keyA = 0; ///< serial of `a`, below keyB
    uint64_t keyB = 0;
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    bool trigger = false;
    /// Bullet holds points for the pair within its margin; only within the touch distance do the
    /// two touch, and only touching pairs have notices.
    bool touching = false;
    /// Received by `a` over the step; for a pair that begins to touch, since Bullet first held
    /// points for it.
    btVector3 impulse{0, 0, 0};
    btVector3 relativeVelocity{0, 0, 0}; ///< a's velocity minus b's before the solver first acted
    uint32_t firstContact = 0;           ///< into the step's contact list
    uint32_t contactCount = 0;
    int substep = -1; ///< the substep whose contacts are kept
};

class PairTable {
public:
    void clear()
    {
        pairs_.clear();
        std::fill(slots_.begin(), slots_.end(), -1);
    }

    std::vector<PairState>& pairs() { return pairs_; }
    const std::vector<PairState>& pairs() const { return pairs_; }

    PairState* find(uint64_t a, uint64_t b)
    {
        if (slots_.empty()) {
            return nullptr;
        }
        for (std::size_t i = slotOf(a, b);; i = (i + 1) & (slots_.size() - 1)) {
            int32_t s = slots_[i];
            if (s < 0) {
                return nullptr;
            }
            if (pairs_[s].keyA == a && pairs_[s].keyB == b) {
                return &pairs_[s];
            }
        }
    }

    /// The pair's state, made (zeroed, with its keys) when it is new.
    PairState& insert(uint64_t a, uint64_t b, bool& inserted)
    {
        if ((pairs_.size() + 1) * 2 > slots_.size()) {
            grow();
        }
        std::size_t i = slotOf(a, b);
        for (;; i = (i + 1) & (slots_.size() - 1)) {
            int32_t s = slots_[i];
            if (s < 0) {
                break;
            }
            if (pairs_[s].keyA == a && pairs_[s].keyB == b) {
                inserted = false;
                return pairs_[s];
            }
        }
        slots_[i] = static_cast<int32_t>(pairs_.size());
        PairState& p = pairs_.emplace_back();
        p.keyA = a;
        p.keyB = b;
        inserted = true;
        return p;
    }

    /// Drops the pairs for which `drop` holds, keeping the others' order.
    template <class F>
    void removeIf(F&& drop)
    {
        std::erase_if(pairs_, drop);
        reindex();
    }

    void swap(PairTable& other)
    {
        pairs_.swap(other.pairs_);
        slots_.swap(other.slots_);
    }

private:
    std::size_t slotOf(uint64_t a, uint64_t b) const
    {
        uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<std::size_t>(h >> 17) & (slots_.size() - 1);
    }

    void grow()
    {
        slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, -1);
        reindex();
    }

    void reindex()
    {
        std::fill(slots_.begin(), slots_.end(), -1);
        for (std::size_t n = 0; n < pairs_.size(); ++n) {
            std::size_t i = slotOf(pairs_[n].keyA, pairs_[n].keyB);
            while (slots_[i] >= 0) {
                i = (i + 1) & (slots_.size() - 1);
            }
            slots_[i] = static_cast<int32_t>(n);
        }
    }

    std::vector<PairState> pairs_;
    std::vector<int32_t> slots_;
};

} // namespace engine::physics
