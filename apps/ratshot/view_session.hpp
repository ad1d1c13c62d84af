#pragma once
// The game booted for the view commands (`play`, `shot`): the runtime over a content pack with its
// save, the screen at the picture's size, optionally the autoplay bot at the controls, and what
// happens written as plain lines (kills, groups, finished levels). It knows nothing of drawing:
// the caller draws between steps, or does not.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/services/rewarded_ads.hpp"

namespace Platform {
class Resources;
class Runtime;
}  // namespace Platform
namespace Autoplay {
class Bot;
}

namespace ratshot {

struct ViewSessionOptions {
    std::string contentDir;
    std::string savePath;  // empty: a save in memory only
    std::uint32_t seed = 1;
    int level = 0;  // start on this level number of the pack's list; 0: the save's
    bool bot = false;
    Platform::AdOutcome ads = Platform::AdOutcome::Reward;
    int width = 1280;
    int height = 720;
    std::string analyticsPath;  // JSON lines of every analytics event; empty for none
    // Called once the pack and the level asked for have passed their checks, before the save is
    // opened: where a fresh run keeps the old save.
    std::function<void()> beforeSave;
};

// A pack, save or level the session cannot start with; the message says which.
class SessionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ViewSession {
  public:
    // Boots the pack's loading scene; throws SessionError.
    ViewSession(const ViewSessionOptions& options, std::ostream& log);
    ~ViewSession();
    ViewSession(const ViewSession&) = delete;
    ViewSession& operator=(const ViewSession&) = delete;

    Platform::Runtime& runtime();
    // The bot when it plays, else null.
    Autoplay::Bot* bot();
    // Runs one frame of `realDelta` seconds and writes what happened in it.
    void Step(double realDelta);
    int levelsFinished() const;
    int errorsLogged() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ratshot
