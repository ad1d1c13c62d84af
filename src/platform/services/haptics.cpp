#include "platform/services/haptics.hpp"

#include "platform/core/log.hpp"

namespace Platform {
namespace {

Haptics*& CurrentSlot() {
    static Haptics* current = nullptr;
    return current;
}

}  // namespace

void Haptics::MediumImpact() {
    ++mediumImpacts_;
    if (logging_) Log::Info("haptic: medium impact");
}

Haptics& Haptics::Current() {
    static Haptics fallback;
    Haptics* current = CurrentSlot();
    return current != nullptr ? *current : fallback;
}

void Haptics::SetCurrent(Haptics* haptics) {
    CurrentSlot() = haptics;
}

}  // namespace Platform
