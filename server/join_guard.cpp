/*
 * Counts wrong game codes by address in a hash map. A list orders the addresses by their latest
 * wrong code, so when the table is full the least recent address can be dropped. Each entry holds
 * an iterator to its own list node, so the map and the list are always erased together.
 */
#include "server/join_guard.hpp"

namespace vorlan::server {

JoinGuard::JoinGuard(const Limits& limits)
    : max_wrong_codes_(limits.max_wrong_codes),
      bar_time_(limits.bar_time),
      max_entries_(limits.guarded_addresses) {}

bool JoinGuard::barred(const std::string& address, Time now) {
    auto it = entries_.find(address);
    if (it == entries_.end()) return false;
    if (it->second.barred_until > now) return true;
    if (it->second.last_wrong + bar_time_ <= now) {
        recent_.erase(it->second.recent);
        entries_.erase(it);
    }
    return false;
}

bool JoinGuard::wrong_code(const std::string& address, Time now) {
    Entry& e = entry(address, now);
    e.last_wrong = now;
    // With max_wrong_codes_ at 5, the fifth wrong code within bar_time_ bars the address, and the
    // count starts again from zero.
    if (++e.wrong_codes < max_wrong_codes_) return false;
    e.wrong_codes = 0;
    e.barred_until = now + bar_time_;
    return true;
}

JoinGuard::Entry& JoinGuard::entry(const std::string& address, Time now) {
    auto it = entries_.find(address);
    if (it != entries_.end()) {
        recent_.splice(recent_.begin(), recent_, it->second.recent);
        // A count whose last wrong code is older than the bar starts again.
        if (it->second.last_wrong + bar_time_ <= now) it->second.wrong_codes = 0;
        return it->second;
    }
    if (entries_.size() >= max_entries_ && !recent_.empty()) {
        entries_.erase(recent_.back());
        recent_.pop_back();
    }
    recent_.push_front(address);
    Entry& e = entries_[address];
    e.recent = recent_.begin();
    return e;
}

}  // namespace vorlan::server
