/*
 * Scales the look pad's speed by the frame time to get pixels moved.
 */
#include "shooting/look/fp_input.hpp"

#include "platform/core/engine.hpp"

Platform::Vector2 FP_Input::LookInput() const {
    FP_Lookpad* pad = Inputs::lookPad().get();
    if (!pad) return {};
    return pad->touchInput * Platform::Time::deltaTime();
}
