#pragma once
// The services of one engine, kept in one record.
//
// The program makes its services and hands them to the engine when it creates it; the systems
// of the frame loop (input, physics, tweens, scene loading, the mixer) enter the record of the
// engine they are made on and leave it when they die. Code reaches a service through its
// `X::Current()`, which reads the record of the current engine.
//
// One rule: a service that was not installed is an error naming it, ServiceMissingError
// "PreferenceStore is not installed", never a silent stand-in. A test installs memory stand-ins
// the same way a program installs the real ones:
//
//     PreferenceStore prefs;                  // memory only
//     Analytics analytics;
//     Engine engine({.prefs = &prefs, .analytics = &analytics});
//     PhysicsWorld physics(engine);           // enters engine.services().physics
//
// The record does not own its services: each must outlive the engine, or leave the record first.
#include <string>

#include "platform/core/errors.hpp"

namespace Platform {

class PreferenceStore;
class Resources;
class Analytics;
class RewardedAds;
class RemoteConfig;
class Haptics;
class DailyRewards;
class InputSystem;
class PhysicsWorld;
class TweenEngine;
class SceneLoading;
class AudioMixer;

// A service was asked for that the program did not install.
class ServiceMissingError : public InvalidOperationError {
    using InvalidOperationError::InvalidOperationError;
};

struct EngineServices {
    // Handed over by the program.
    PreferenceStore* prefs = nullptr;
    Resources* resources = nullptr;
    Analytics* analytics = nullptr;
    RewardedAds* ads = nullptr;
    RemoteConfig* remoteConfig = nullptr;
    Haptics* haptics = nullptr;
    DailyRewards* dailyRewards = nullptr;
    // Filled by the systems themselves (one of each kind per engine).
    InputSystem* input = nullptr;
    PhysicsWorld* physics = nullptr;
    TweenEngine* tweens = nullptr;
    SceneLoading* sceneLoading = nullptr;
    AudioMixer* mixer = nullptr;
};

namespace detail {

// The record of the current engine; null when no engine is alive.
EngineServices* CurrentServices();
[[noreturn]] void ThrowServiceMissing(const char* name, bool noEngine);

}  // namespace detail

// `service`, or ServiceMissingError naming it.
template <class T>
T& Installed(T* service, const char* name) {
    if (!service) detail::ThrowServiceMissing(name, false);
    return *service;
}

// The service in `slot` of the current engine's record, or ServiceMissingError naming it.
template <class T>
T& CurrentService(T* EngineServices::*slot, const char* name) {
    EngineServices* record = detail::CurrentServices();
    if (!record || !(record->*slot)) detail::ThrowServiceMissing(name, !record);
    return *(record->*slot);
}

// A system's entry in its engine's record, held for the system's lifetime: a second system of
// the same kind on one engine throws InvalidOperationError.
template <class T>
void EnterService(T*& slot, T* system, const char* name) {
    if (slot && slot != system)
        throw InvalidOperationError(std::string(name) + " is already installed in this engine");
    slot = system;
}
template <class T>
void LeaveService(T*& slot, const T* system) {
    if (slot == system) slot = nullptr;
}

}  // namespace Platform
