#include "platform/Prompter.h"

#include "platform/ScriptedPrompter.h"

namespace platform {

namespace {
Prompter* current = nullptr;
}

Prompter& prompter() {
    if (!current) {
        // Nothing installed (a logic test that asks nothing): answer every question with its default.
        static ScriptedPrompter fallback;
        current = &fallback;
    }
    return *current;
}

void setPrompter(Prompter* p) { current = p; }

} // namespace platform
