// The magazine display's icons are ready with the level: their out-clip's state is made when the
// level changes, and the first reset afterwards plays that same state.
#include <gtest/gtest.h>

#include "platform/animation/animation_player.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/image.hpp"
#include "shooting/firing/bullet_ui.hpp"

using namespace Platform;

namespace {

// The clip, the row and the icons are wired by hand, so no scene or booted game is needed to see
// when the states are made.
TEST(BulletUI, TheIconsStatesAreMadeWithTheLevelAndReusedByTheReset) {
    Engine engine;
    AnimationSystem animation{engine};
    AnimationClip clip;
    clip.length = 0.5f;
    SceneObject* display = SceneObject::Create("Magazine");
    SceneObject* row = SceneObject::Create("Row", display);
    auto* magazine = display->AddComponent<BulletUI>();
    magazine->parent = row;
    magazine->bulletOutClip.clip = &clip;
    std::vector<AnimationPlayer*> players;
    for (int i = 0; i < 3; ++i) {
        SceneObject* icon = SceneObject::Create("Icon", row);
        magazine->bullets.emplace_back(icon->AddComponent<Image>());
        players.push_back(icon->AddComponent<AnimationPlayer>());
    }
    // The icons and their players must be in place before this call, since it makes a clip state
    // on the player of each icon.
    magazine->OnLevelChanged();
    for (AnimationPlayer* player : players) {
        ASSERT_NE(player->GetState(clip), nullptr);
        EXPECT_FALSE(player->GetState(clip)->isPlaying()) << "made, not played";
    }
    // The address is kept to hold the reset to the same object: a state made again would change it
    // or raise the count below to 2.
    const AnimationState* made = players[0]->GetState(clip);
    magazine->ResetAllBullets(2);
    EXPECT_EQ(players[0]->GetState(clip), made);
    EXPECT_EQ(players[0]->stateCount(), 1);
    EXPECT_EQ(magazine->currentBullets.size(), 3u);
}

}  // namespace
