#pragma once

#include <QtGlobal>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>

namespace morvex::wire {

// The bytes of results (tables and values still to fetch) that every connection of a server holds
// together. Past the budget the shares held longest are revoked, whichever connection holds
// them; a revoked share's owner drops those results on its own thread (its next request, or
// within a wait slice when idle) and a later next or more_blob for them gets an error reply.
// Revoked shares still waiting to be dropped count beside the budget up to its size again; past
// that a new share is revoked at once, so memory stays within twice the budget and one result.
class HeldResultsBudget
{
public:
    explicit HeldResultsBudget(qint64 maxBytes);
    HeldResultsBudget(const HeldResultsBudget &) = delete;
    HeldResultsBudget &operator=(const HeldResultsBudget &) = delete;

    class Share
    {
    public:
        ~Share(); // gives its bytes back
        Share(const Share &) = delete;
        Share &operator=(const Share &) = delete;
        bool revoked() const { return m_revoked.load(std::memory_order_acquire); }
        qint64 bytes() const { return m_bytes; }

    private:
        friend class HeldResultsBudget;
        Share(HeldResultsBudget &budget, qint64 bytes, std::atomic<bool> &notice);

        HeldResultsBudget &m_budget;
        const qint64 m_bytes;
        std::atomic<bool> m_revoked { false };
        std::atomic<bool> &m_notice; // raised when this share is revoked; its owner outlives it
        std::list<Share *>::iterator m_place;
        bool m_counted = false;
    };

    // Counts `bytes` of results just made as the newest share and revokes the oldest shares while
    // the total is past the budget. `notice` is raised for the owner of every share revoked.
    std::unique_ptr<Share> hold(qint64 bytes, std::atomic<bool> &notice);
    qint64 heldBytes() const;
    qint64 maxBytes() const { return m_max; }

private:
    void release(Share &share);

    const qint64 m_max;
    mutable std::mutex m_mutex;
    qint64 m_held = 0;
    qint64 m_revoked = 0; // of m_held, revoked and not yet dropped
    std::list<Share *> m_shares; // the longest held first
};

} // namespace morvex::wire
