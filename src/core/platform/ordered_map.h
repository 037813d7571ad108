/*
 * Keeps key and value pairs in a plain vector, so walking it gives the insertion order for free.
 * Lookups, writes and erasures all start from a linear find, which suits small maps, not large
 * ones. Setting or indexing a new key appends it, and that append is the one place where entries
 * are made, so no key appears twice unless a caller rewrites one through an iterator. OrderedMap
 * and IntMap follow the same scheme with different key types.
 */
#pragma once
// A text-keyed map that remembers the order in which keys were first set.
// Effect counters, deck copy maps and the like are read "in insertion order"
// by the rules (and shown to the player in that order), so a sorted map would
// silently change what the player sees.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cindermoth {

template <class V>
class OrderedMap {
public:
    using value_type = std::pair<std::string, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    // Goes through set, so a repeated key keeps its first place and takes its last value: {a,1},
    // {b,2}, {a,3} becomes a=3, b=2.
    OrderedMap(std::initializer_list<value_type> init) {
        for (const auto& kv : init) set(kv.first, kv.second);
    }

    bool contains(std::string_view key) const { return find(key) != entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    // Reads a missing key as the given default: a missing effect id is level 0.
    V get(std::string_view key, V fallback = V{}) const {
        auto it = find(key);
        return it == entries_.end() ? fallback : it->second;
    }
    // Tells a missing key (nullptr) from a stored default, which get cannot. The pointer goes
    // stale when a new key makes the vector grow, or when this entry or an earlier one is erased,
    // so don't hold it across such changes.
    const V* ptr(std::string_view key) const {
        auto it = find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    V* ptr(std::string_view key) {
        auto it = find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    // Setting an existing key keeps its place.
    void set(std::string_view key, V value) {
        auto it = find(key);
        if (it == entries_.end()) {
            entries_.emplace_back(std::string(key), std::move(value));
        } else {
            it->second = std::move(value);
        }
    }
    // Adds a missing key with a default value, so even a read through it can lengthen the map and
    // change what a walk shows; use get or ptr to look without adding.
    V& operator[](std::string_view key) {
        auto it = find(key);
        if (it == entries_.end()) {
            entries_.emplace_back(std::string(key), V{});
            // The append may have moved the storage and left the iterator invalid, so the new
            // entry is reached from the back.
            return entries_.back().second;
        }
        return it->second;
    }
    // Closes the gap and keeps the order of the rest. A key erased and set again goes to the end:
    // a, b, c without a, then with a again, reads b, c, a.
    bool erase(std::string_view key) {
        auto it = find(key);
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    // Copies of the keys, so a caller can walk them while it adds to or erases from the map.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        out.reserve(entries_.size());
        for (const auto& kv : entries_) out.push_back(kv.first);
        return out;
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // Order counts: a=1, b=2 differs from b=2, a=1, as the vectors are compared entry by entry.
    bool operator==(const OrderedMap& other) const = default;

private:
    const_iterator find(std::string_view key) const {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const value_type& kv) { return kv.first == key; });
    }
    iterator find(std::string_view key) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const value_type& kv) { return kv.first == key; });
    }

    // Each key at most once, in the order first set.
    std::vector<value_type> entries_;
};

// Integer-keyed maps (cell index, round number, card rank) also keep insertion
// order; the files spell their keys as text.
template <class V>
class IntMap {
public:
    using value_type = std::pair<long long, V>;
    bool contains(long long key) const { return find(key) != entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    // Returns a copy and never adds the key, unlike operator[].
    V get(long long key, V fallback = V{}) const {
        auto it = find(key);
        return it == entries_.end() ? fallback : it->second;
    }
    void set(long long key, V value) {
        auto it = find(key);
        if (it == entries_.end()) {
            entries_.emplace_back(key, std::move(value));
        } else {
            it->second = std::move(value);
        }
    }
    // As in OrderedMap, a missing key is appended with a default value, and the reference lasts
    // only until the entries next move.
    V& operator[](long long key) {
        auto it = find(key);
        if (it == entries_.end()) {
            entries_.emplace_back(key, V{});
            return entries_.back().second;
        }
        return it->second;
    }
    bool erase(long long key) {
        auto it = find(key);
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    // Compares order as well as content, so 3 then 1 differs from 1 then 3.
    bool operator==(const IntMap& other) const = default;

private:
    typename std::vector<value_type>::const_iterator find(long long key) const {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const value_type& kv) { return kv.first == key; });
    }
    typename std::vector<value_type>::iterator find(long long key) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const value_type& kv) { return kv.first == key; });
    }
    std::vector<value_type> entries_;
};

}  // namespace cindermoth
