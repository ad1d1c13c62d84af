/*
 * Counts every medium impact and also logs it when logging is on; the count does not depend on
 * logging.
 */
#include "platform/services/haptics.hpp"

#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"

namespace Platform {

void Haptics::MediumImpact() {
    ++mediumImpacts_;
    if (logging_) Log::Info("haptic: medium impact");
}

Haptics& Haptics::Current() {
    return CurrentService(&EngineServices::haptics, "Haptics");
}

}  // namespace Platform
