/*
 * Two plain settings records without behaviour of their own. Each hands its fields to a visitor
 * under fixed names, through a template that accepts any visitor type callable with a name and a
 * field.
 */
#pragma once
// Per-group look limits, and the head-bob settings record.
#include "platform/core/reflect.hpp"
#include "platform/core/transform.hpp"

// Each flag says whether its value replaces the aim camera's default for that bound.
struct RotateClamps {
    // Zero is itself a usable bound, so a separate flag is needed to tell a chosen 0 from an unset
    // one. With the flag on and a value of 20 the bound is 20; with it off the 20 is ignored.
    bool isClampXMax = false;
    float clampXMax = 0.0f;
    bool isClampXMin = false;
    float clampXMin = 0.0f;
    bool isClampYMax = false;
    float clampYMax = 0.0f;
    bool isClampYMin = false;
    float clampYMin = 0.0f;

    template <class V>
    void Reflect(V& v) {
        v("isClampXMax", isClampXMax);
        v("clampXMax", clampXMax);
        v("isClampXMin", isClampXMin);
        v("clampXMin", clampXMin);
        v("isClampYMax", isClampYMax);
        v("clampYMax", clampYMax);
        v("isClampYMin", isClampYMin);
        v("clampYMin", clampYMin);
    }
};

// Authored head-bob settings; nothing reads them yet.
struct HeadBob {
    Platform::Ref<Platform::Transform> MainCamera;
    // These defaults stay in force for any field the visitor does not write.
    float BobFrequency = 1.5f;
    float BobHeight = 0.3f;
    float BobSwayAngle = 0.5f;
    float BobSideMovement = 0.05f;
    float heightSpeedMultiplier = 0.35f;
    float strideSpeedLengthen = 0.35f;
    float jumpLandMove = 1.0f;
    float jumpLandTilt = 10.0f;

    template <class V>
    void Reflect(V& v) {
        v("MainCamera", MainCamera);
        v("BobFrequency", BobFrequency);
        v("BobHeight", BobHeight);
        v("BobSwayAngle", BobSwayAngle);
        v("BobSideMovement", BobSideMovement);
        v("heightSpeedMultiplier", heightSpeedMultiplier);
        v("strideSpeedLengthen", strideSpeedLengthen);
        v("jumpLandMove", jumpLandMove);
        v("jumpLandTilt", jumpLandTilt);
    }
};
