/*
 * Runs one countdown at a time: Awake and OnSpawned start it, and its end returns the object
 * through PoolBrain, whose OnPooled call comes back here.
 */
#include "framework/pool/send_to_pool.hpp"

#include "framework/pool/pool_brain.hpp"
#include "platform/core/scene_object.hpp"

namespace Vantor::Core::Pool {

void SendToPool::Awake() {
    Arm();
}

void SendToPool::Arm() {
    // Stops a countdown already running, so Awake followed by OnSpawned leaves one timer, not two.
    Disarm();
    _routine = StartCoroutine(Countdown());
}

void SendToPool::Disarm() {
    if (_routine.IsValid()) StopCoroutine(_routine);
    _routine = {};
}

Platform::Routine SendToPool::Countdown() {
    co_await Platform::WaitForSeconds(timer);
    OnTimeEnd(Enum_PoolObject::Empty);
}

void SendToPool::OnTimeEnd(Enum_PoolObject targetPool) {
    // The replacement persists for later countdowns, which pass Empty.
    if (targetPool != Enum_PoolObject::Empty) myPool = targetPool;
    Disarm();
    PoolBrain::Instance()->DestroyObject(myPool, &gameObject());
}

void SendToPool::OnPooled() {
    Disarm();
}

void SendToPool::OnSpawned() {
    Arm();
}

}  // namespace Vantor::Core::Pool
