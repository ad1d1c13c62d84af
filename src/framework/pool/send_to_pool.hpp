#pragma once
// Returns its object to its pool a set time of game time after the object is handed out.
#include "framework/pool/enum_pool_object.hpp"
#include "framework/pool/poolable.hpp"
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/routine.hpp"

namespace Vantor::Core::Pool {

class SendToPool : public Platform::Component, public IPoolable {
  public:
    Enum_PoolObject myPool = Enum_PoolObject::Empty;
    float timer = 0.0f;  // seconds of game time

    // Ends the countdown and hands the object back; `targetPool` other than Empty replaces myPool.
    void OnTimeEnd(Enum_PoolObject targetPool);

    void OnPooled() override;
    // Every hand-out runs the countdown afresh, so a recycled object returns like a new one.
    void OnSpawned() override;

    void Awake() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Component::Reflect(v);
        v("myPool", myPool);
        v("timer", timer);
    }

  private:
    void Arm();
    void Disarm();
    Platform::Routine Countdown();

    Platform::RoutineHandle _routine;
};

}  // namespace Vantor::Core::Pool
