#pragma once
// The map between levels: a page of six numbered points over a background picture. Built when a
// level is won. When the win is paid it chooses the next level and pays the map bonus, both saved
// with the payout; shown when the win screen hands over, it counts the bonus up, draws the line
// from the level just won to the next point and brings the play button in.
#include <string>
#include <vector>

#include "framework/core/singleton.hpp"
#include "framework/settings/level_data.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "progression/map/map_point.hpp"

class MapBrain : public Vantor::Helpers::Singleton<MapBrain> {
  public:
    static constexpr int kMapBonus = 100;
    static constexpr int kLevelsPerPage = 6;
    // From this level number on a waiting daily reward opens its panel by itself.
    static constexpr int kFirstForcedDailyLevel = 4;

    std::vector<Platform::Ref<MapPoint>> points;  // in level order
    std::vector<std::string> maps;                // background sprites; page p shows p modulo count
    Platform::Ref<Platform::SceneObject> mapParent;
    Platform::Ref<Platform::Image> map;
    Platform::Ref<Platform::SceneObject> dailyRewardBadge;
    Platform::Ref<Platform::SceneObject> missionsBadge;
    Platform::Ref<Platform::SceneObject> storeBadge;  // the store drives it
    Platform::Ref<Platform::Transform> playButton;    // hidden by scale 0
    // The daily-reward panel: the map only forces it open and resumes when it closes; what it
    // offers and how it is claimed are the panel's own.
    Platform::Ref<Platform::SceneObject> dailyRewardPanel;
    Platform::Ref<Platform::Text> totalKilledRatText;
    bool isStore = false;  // the store screen is open over the map
    bool isLevelNumsSetted = false;

    void OnLevelCompleted();
    // The win was paid: chooses the next level (index and number saved now) and pays the bonus,
    // kept off the coin counters until the map shows. Once per win; SetEnableMap does it for a
    // win that was not paid through it.
    void OnLevelPaid();
    void SetEnableMap();
    void SetDisableMap();
    void TogglePlayButton(bool state);
    void CheckDailyReward();
    void OnDailyRewardClosed();

    MapPoint* currentPoint() const { return currentPoint_.get(); }
    MapPoint* currentTargetPoint() const { return currentTargetPoint_.get(); }
    bool isShowed() const { return isShowed_; }
    bool isToggled() const { return isToggled_; }

    // The level shown by point `index` of the page of `levelNumber`; 0 without points.
    int LevelOfPoint(int index, int levelNumber) const;

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Singleton::Reflect(v);
        v("points", points);
        v("maps", maps);
        v("mapParent", mapParent);
        v("map", map);
        v("dailyRewardBadge", dailyRewardBadge);
        v("missionsBadge", missionsBadge);
        v("storeBadge", storeBadge);
        v("playButton", playButton);
        v("dailyRewardPanel", dailyRewardPanel);
        v("totalKilledRatText", totalKilledRatText);
        v("isLevelNumsSetted", isLevelNumsSetted);
    }

  private:
    void SetPlayButtonScale(float scale);
    // The number of the level just won: the saved one has moved on once the win was paid.
    int WonLevelNumber() const;
    MapPoint* Point(std::size_t index) const;

    Platform::Ref<MapPoint> currentPoint_;
    Platform::Ref<MapPoint> currentTargetPoint_;
    bool isShowed_ = false;
    bool isToggled_ = false;
    bool levelPaid_ = false;  // this win's next level is chosen and its bonus paid
    int wonLevelNumber_ = 0;
    Platform::Ref<Vantor::Core::Level::LevelData> nextLevel_;
    Platform::Sequence playSeq_;
    Platform::Sequence dailySeq_;
};
