#pragma once
// A booted-engine fixture for framework tests: fresh engine over memory services with every
// frame-loop system, log capture, game-state instances and settings assets served by name.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/settings/global_settings_holder.hpp"
#include "framework/states/states.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/navigation/nav_mesh.hpp"
#include "support/memory_services.hpp"

namespace FrameworkTest {

class Fixture : public ::testing::Test {
  protected:
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    TestSupport::MemoryServices services;
    Platform::PreferenceStore& prefs = services.prefs;
    Platform::Analytics& analytics = services.analytics;
    Platform::AnalyticsMemorySink& events = services.events;
    Platform::Resources& store = services.resources;                 // an empty resource store
    std::map<std::string, Platform::Asset*, std::less<>> resources;  // settings assets by name
    std::unique_ptr<Platform::Engine> enginePtr = std::make_unique<Platform::Engine>(services.Record());
    Platform::Engine& engine = *enginePtr;
    std::unique_ptr<TestSupport::EngineSystems> systems =
        std::make_unique<TestSupport::EngineSystems>(engine, store);

    Fixture() {
        Vantor::Core::States::ResetStateInstances();
        Platform::NavMesh::RemoveAllNavMeshData();
        Platform::Random::InitState(7);
        GlobalSettingsHolder::SetResourceLookup([this](std::string_view name) -> Platform::Asset* {
            auto it = resources.find(name);
            return it == resources.end() ? nullptr : it->second;
        });
    }
    ~Fixture() override {
        // Scene objects go first, while the services and systems they use still exist.
        engine.DestroyAllScenes();
        systems.reset();
        enginePtr.reset();
        GlobalSettingsHolder::SetResourceLookup(nullptr);
    }

    void Frame(double seconds = 1.0 / 60.0) { engine.Step(seconds); }

    // Progression events in order, as "start Level_1 -1".
    std::vector<std::string> Progressions() const {
        std::vector<std::string> out;
        for (const auto& e : events.Events())
            if (e.kind == Platform::AnalyticsEventKind::Progression)
                out.push_back(std::string(Platform::ToString(e.status)) + " " + e.level + " " +
                              std::to_string(e.score));
        return out;
    }
};

}  // namespace FrameworkTest
