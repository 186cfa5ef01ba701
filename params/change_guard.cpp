/*
 * Keeps the installed check and the last change in function-local statics, each built on first
 * use.
 */
#include "params/change_guard.h"

namespace {

ChangeGuard& installed() {
    static ChangeGuard guard;
    return guard;
}

PlannedChange& lastPlanned() {
    static PlannedChange change{ChangeKind::Edit, -1, {}, {}};
    return change;
}

} // namespace

void SetChangeGuard(ChangeGuard guard) {
    installed() = std::move(guard);
}

bool ChangeMayGoAhead(const PlannedChange& change) {
    // Recorded before the guard decides, so a refused change is remembered too.
    lastPlanned() = change;
    return !installed() || installed()(change);
}

const PlannedChange& LastPlannedChange() {
    return lastPlanned();
}
