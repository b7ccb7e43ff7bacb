// The guard against guessing game codes: wrong codes counted by address, in a table of
// bounded size.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/effects.hpp"
#include "server/limits.hpp"

namespace vorlan::server {

class JoinGuard {
  public:
    explicit JoinGuard(const Limits& limits);

    // Whether joins from the address are refused at `now`.
    bool barred(const std::string& address, Time now);
    // Counts a wrong code from the address; true when this one bars it.
    bool wrong_code(const std::string& address, Time now);

    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        int wrong_codes = 0;
        Time last_wrong{};
        Time barred_until{};
        std::list<std::string>::iterator recent;
    };

    // The address's entry, made fresh or forgotten first when it no longer holds anything.
    Entry& entry(const std::string& address, Time now);

    int max_wrong_codes_;
    std::chrono::seconds bar_time_;
    std::size_t max_entries_;
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> recent_;  // most recently counted first
};

}  // namespace vorlan::server
