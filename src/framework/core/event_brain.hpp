#pragma once
// The event vocabulary: four parameterless multicast handler types. Subscriptions are identified by
// (object, member function); unsubscribing removes the last registration of the same pair.
#include "framework/core/singleton.hpp"
#include "platform/core/event.hpp"

namespace Vantor::Core {

class EventBrain : public Helpers::Singleton<EventBrain> {
  public:
    using StateHandler = Platform::Event<>;   // game-state events
    using LevelHandler = Platform::Event<>;   // level lifecycle events
    using UIHandler = Platform::Event<>;      // no event uses it yet
    using CustomHandler = Platform::Event<>;  // no event uses it yet
};

using StateHandler = EventBrain::StateHandler;
using LevelHandler = EventBrain::LevelHandler;
using UIHandler = EventBrain::UIHandler;
using CustomHandler = EventBrain::CustomHandler;

}  // namespace Vantor::Core
