#include "core/wire/HeldResultsBudget.h"

namespace morvex::wire {

HeldResultsBudget::HeldResultsBudget(qint64 maxBytes)
    : m_max(maxBytes)
{
}

HeldResultsBudget::Share::Share(HeldResultsBudget &budget, qint64 bytes, std::atomic<bool> &notice)
    : m_budget(budget)
    , m_bytes(bytes)
    , m_notice(notice)
{
}

HeldResultsBudget::Share::~Share()
{
    m_budget.release(*this);
}

std::unique_ptr<HeldResultsBudget::Share> HeldResultsBudget::hold(qint64 bytes, std::atomic<bool> &notice)
{
    std::unique_ptr<Share> share(new Share(*this, bytes, notice));
    const std::lock_guard lock(m_mutex);
    share->m_place = m_shares.insert(m_shares.end(), share.get());
    share->m_counted = true;
    m_held += bytes;
    // Revoked shares are on their way out: their owners drop them within moments, unless a
    // stuck write holds one up, so they count beside the budget up to once more its size.
    const auto over = [this] { return m_held - m_revoked > m_max || m_held > 2 * m_max; };
    for (auto it = m_shares.begin(); over() && it != m_shares.end(); ++it) {
        Share &oldest = **it;
        if (oldest.m_revoked.load(std::memory_order_relaxed))
            continue;
        oldest.m_revoked.store(true, std::memory_order_release);
        m_revoked += oldest.m_bytes;
        oldest.m_notice.store(true, std::memory_order_release);
    }
    return share;
}

qint64 HeldResultsBudget::heldBytes() const
{
    const std::lock_guard lock(m_mutex);
    return m_held;
}

void HeldResultsBudget::release(Share &share)
{
    const std::lock_guard lock(m_mutex);
    if (!share.m_counted)
        return;
    m_held -= share.m_bytes;
    if (share.m_revoked.load(std::memory_order_relaxed))
        m_revoked -= share.m_bytes;
    m_shares.erase(share.m_place);
}

} // namespace morvex::wire
