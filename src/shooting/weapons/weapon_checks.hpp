#pragma once
// The weapon catalogue's content rules: what start-up and the bonus-weapon swap rely on.
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace Platform {
class PackProblems;
}

inline constexpr int kMaxMagazineSize = 10000;

// A bullet's flight, in seconds. A flight shorter than one physics step crosses the whole aim line
// in that step (trigger entries are still reported); one longer than a second lets a running rat
// leave the line of fire before the bullet arrives. The default pack's bullets fly 0.08..0.15 s.
inline constexpr double kMinBulletFlight = 0.005;
inline constexpr double kMaxBulletFlight = 1.0;

// The names of the items a pack holds, as grants (store entries, chest prizes, daily rewards) spell
// them.
struct PackItemNames {
    std::set<std::string, std::less<>> guns, gunSkins, armSkins, attachments;

    static PackItemNames Of(Platform::PackProblems& p);
    bool HasGunSkin(std::string_view gunName, std::string_view skinName) const;
};

void RegisterWeaponChecks();
