#pragma once
// A booted-engine fixture for framework tests: fresh engine, preference store, analytics sink,
// log capture, game-state instances and settings assets served by name.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/settings/global_settings_holder.hpp"
#include "framework/states/states.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/navigation/nav_mesh.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/analytics_sinks.hpp"

namespace FrameworkTest {

class Fixture : public ::testing::Test {
  protected:
    std::unique_ptr<Platform::Engine> enginePtr = std::make_unique<Platform::Engine>();
    Platform::Engine& engine = *enginePtr;
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    Platform::PreferenceStore prefs;
    Platform::Analytics analytics;
    Platform::AnalyticsMemorySink events;
    std::map<std::string, Platform::Asset*, std::less<>> resources;  // settings assets by name
    Platform::Resources store;                                       // an empty resource store

    Fixture() {
        Platform::PreferenceStore::SetCurrent(&prefs);
        Platform::Resources::SetCurrent(&store);
        analytics.AddSink(&events);
        Platform::Analytics::SetCurrent(&analytics);
        Vantor::Core::States::ResetStateInstances();
        Platform::NavMesh::RemoveAllNavMeshData();
        Platform::Random::InitState(7);
        GlobalSettingsHolder::SetResourceLookup([this](std::string_view name) -> Platform::Asset* {
            auto it = resources.find(name);
            return it == resources.end() ? nullptr : it->second;
        });
    }
    ~Fixture() override {
        enginePtr.reset();  // scene objects go first, while the services they use still exist
        GlobalSettingsHolder::SetResourceLookup(nullptr);
        Platform::Analytics::SetCurrent(nullptr);
        Platform::Resources::SetCurrent(nullptr);
        Platform::PreferenceStore::SetCurrent(nullptr);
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
