#include "params/change_guard.h"

namespace {

ChangeGuard& installed() {
    static ChangeGuard guard;
    return guard;
}

} // namespace

void SetChangeGuard(ChangeGuard guard) {
    installed() = std::move(guard);
}

bool ChangeMayGoAhead(const PlannedChange& change) {
    return !installed() || installed()(change);
}
