#pragma once
// Stands in for a full disk, a read-only folder or a slow disk while it lives.
#include "core/platform/atomic_file.h"

namespace cindermoth::testing {

class SaveStepHookGuard {
public:
    explicit SaveStepHookGuard(SaveStepHook hook) { set_save_step_hook(std::move(hook)); }
    ~SaveStepHookGuard() { set_save_step_hook(nullptr); }
    SaveStepHookGuard(const SaveStepHookGuard&) = delete;
    SaveStepHookGuard& operator=(const SaveStepHookGuard&) = delete;
};

}  // namespace cindermoth::testing
