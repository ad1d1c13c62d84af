#pragma once
// What a shot does to a target. A component on a target's trigger volume implements it, as a
// bullet's mover implements IBulletMover, and is found with GetComponent<IShootable>(): the aim,
// the bullets and the rat sightings ask it instead of knowing each kind of target. A new kind of
// target is one component deriving from it, and its registration.
#include "platform/core/math.hpp"

namespace Platform {
class Collider;
class Component;
}  // namespace Platform

class IShootable {
  public:
    virtual ~IShootable() = default;

    // Still set off by a bullet: a rat not yet dead, a chest not yet open, a barrel not yet blown.
    virtual bool IsAlive() const = 0;
    // A rat: with the aim ray on it the aim closes in, and a shot at it is a hit, not a miss. A
    // prop is shot as scenery is: the miss sound plays and it is pushed.
    virtual bool IsMouse() const { return false; }
    // The world point to aim at: the centre of the target's volume.
    virtual Platform::Vector3 AimPoint() const = 0;
    // The world centre of the target's head volume, when it has one.
    virtual bool HeadPoint(Platform::Vector3& point) const {
        (void)point;
        return false;
    }
    // Shotgun pellets fly on through it. Besides, their tags let pellets through loose things.
    virtual bool PelletsPass() const { return false; }

    // A collider entered the target's volume: a "Bullet" body sets the target off, only while the
    // level lasts and the target is alive.
    void TriggerEntered(const Platform::Collider& other);

  protected:
    // What a bullet's arrival does.
    virtual void BulletArrived() = 0;
};

// The world centre of a component's collider, or of its object where it has none.
Platform::Vector3 VolumeCentre(const Platform::Component& volume);
