#pragma once
// An authoring marker with no run-time behaviour.
#include "platform/core/component.hpp"

class CreateNewSkin : public Platform::Component {};
