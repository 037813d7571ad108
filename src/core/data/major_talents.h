#pragma once
// The strong opening talents: one is signed at the start of every run and
// lasts the whole run. Fresh records on every call.

#include <vector>

#include "core/platform/json.h"

namespace cindermoth::catalogs {

// The seventeen records in catalog order: "id", "name", "effects", "desc".
const std::vector<Json>& major_talent_catalog();

}  // namespace cindermoth::catalogs
