#pragma once

namespace Platform {

// Rules for clips' tracks: known properties, keys in rising time order with values of the
// property's size, and paths that find their target under the objects that play the clip.
void RegisterAnimationChecks();

}  // namespace Platform
