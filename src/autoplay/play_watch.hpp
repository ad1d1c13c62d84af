#pragma once
// What an onlooker of a run would call out: each kill and headshot, each move to the next rat
// group, and the end of a level. Read from the game after every frame.
#include <string>
#include <vector>

#include "platform/core/object.hpp"

namespace Platform {
class SceneObject;
}
class RatKillTrigger;

namespace Autoplay {

struct PlayEvent {
    enum class Kind { Kill, Headshot, Explosion, Group, Cleared, Won, Failed };
    Kind kind;
    std::string text;
};

class PlayWatch {
  public:
    // The events since the last poll, in the order they happened.
    const std::vector<PlayEvent>& Poll();

    int kills() const { return kills_; }
    int headshots() const { return headshots_; }
    int explosions() const { return explosions_; }
    int levelsWon() const { return won_; }

  private:
    struct Rat {
        Platform::Ref<RatKillTrigger> trigger;
        std::string name;
        int group;
        bool dead;
    };
    void Track(Platform::SceneObject& level);
    void Add(PlayEvent::Kind kind, std::string text) { events_.push_back({kind, std::move(text)}); }

    std::vector<PlayEvent> events_;
    Platform::ObjectId level_{};
    std::vector<Rat> rats_;
    int group_ = -1;
    int groups_ = 0;
    int headshotsSeen_ = 0;
    int explosionsSeen_ = 0;
    bool cleared_ = false;
    bool ended_ = false;  // the level was won or lost
    int levelKills_ = 0;
    int kills_ = 0;
    int headshots_ = 0;
    int explosions_ = 0;
    int won_ = 0;
};

}  // namespace Autoplay
