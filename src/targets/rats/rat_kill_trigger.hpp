#pragma once
// The body and head trigger volumes of a rat. The aim ray tells a rat from the scenery by them.
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/transform.hpp"

class RatKillTrigger : public Platform::Component {
  public:
    Platform::Ref<Platform::Transform> ratParent;
    bool isDead = false;
    bool isBoss = false;

    void Reflect(Platform::FieldVisitor& v) override {
        v("ratParent", ratParent);
        v("isBoss", isBoss);
    }
};

class HeadShoot : public Platform::Component {
  public:
    Platform::Ref<RatKillTrigger> ratKillTrigger;

    void Reflect(Platform::FieldVisitor& v) override { v("ratKillTrigger", ratKillTrigger); }
};
