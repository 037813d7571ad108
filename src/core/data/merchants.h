#pragma once
// The old-goods merchant's stalls between rounds: plain event records with an
// offer per ware, a few fixed deals at the card tables, and a leave choice.
// Stateless: every call builds fresh records that callers may change.

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/json.h"

namespace cindermoth::merchants {

// The rounds of a stage on which the fixed merchant is due, earliest first.
std::vector<int64_t> fixed_item_merchant_rounds();

// The wares a stall of this table may offer, in catalog order: the digit
// table sells every item but the rune table's own; the rune table sells its
// own items and the four that work anywhere; the square-pattern table sells
// no items at all. Any other mode is treated as the digit table.
std::vector<Json> item_merchant_pool(const std::string& game_mode, const std::vector<Json>& item_catalog);

// The digit table's stall. kind is "fixed" or "random"; the carry numbers
// are as they stand now and are written into the offers.
Json item_merchant_event(const std::string& kind, const std::vector<Json>& item_catalog, int64_t carry_limit,
                         int64_t inventory_count);

// The stall of the given table: the digit stall outside the card tables.
Json travelling_merchant_event(const std::string& kind, const std::string& game_mode,
                               const std::vector<Json>& item_catalog, int64_t carry_limit, int64_t inventory_count);

// Writes the items held now into an item offer's carry line: a stall stays
// open after a purchase, and its lines must not keep the count it opened with.
// Deals, the leave choice, wares the catalog lacks and lines written by
// hand rather than by the stall are left as they are.
void restate_item_count(Json& offer, const std::vector<Json>& item_catalog, int64_t carry_limit,
                        int64_t inventory_count);

}  // namespace cindermoth::merchants
