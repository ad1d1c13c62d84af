/*
 * Tracks whether an effect counts as playing, with a coroutine as the timer that ends a
 * non-looping run. Play cancels the previous timer before starting over, so an old one cannot cut
 * the new run short.
 */
#include "platform/ui/ui_particle.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"

namespace Platform {

void UIParticle::Play() {
    if (!isActiveAndEnabled()) return;
    if (run_.IsValid()) StopCoroutine(run_);
    run_ = {};
    playing_ = true;
    ++playCount_;
    if (const Engine* engine = Engine::CurrentOrNull()) playedAt_ = engine->time().time;
    // Without a timer, when looping or with no positive duration, the effect plays until Stop.
    if (!loop_ && duration_ > 0.0f) run_ = StartCoroutine(Run());
}

void UIParticle::Stop() {
    if (run_.IsValid()) StopCoroutine(run_);
    run_ = {};
    playing_ = false;
}

Routine UIParticle::Run() {
    co_await WaitForSeconds(duration_);
    playing_ = false;
    run_ = {};
}

void UIParticle::OnEnable() {
    if (playOnAwake_) Play();
}

void UIParticle::OnDisable() {
    Stop();
}

void UIParticle::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("duration", duration_);
    v("loop", loop_);
    v("playOnAwake", playOnAwake_);
}

}  // namespace Platform
