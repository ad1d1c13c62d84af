/*
 * Draws a map point through two separate channels: the mark, shown by the scale of its image, and
 * the line, shown by its fill. Each channel has its own animation handle, which the public methods
 * kill before they write a value or start another animation on that channel. The direct toggles
 * write end values at once, while ReachPoint, ContinueLine and ContinuePoint animate. A daily
 * point stops its line at 0.6, and ContinueLine later takes it from there to full.
 */
#include "progression/map/map_point.hpp"

#include <string>

#include "framework/settings/global_settings_holder.hpp"
#include "platform/tween/transform_tweens.hpp"
#include "progression/map/map_brain.hpp"

namespace {

using Vantor::Core::Level::LevelType;

// Level numbers start at 1 and wrap round the list: with 10 levels, number 13 gives (13 - 1) % 10,
// which is index 2.
bool IsBonusLevel(int levelNum) {
    const auto settings = GlobalSettingsHolder::LevelSettings();
    if (!settings || settings->Levels.empty()) return false;
    const long long count = static_cast<long long>(settings->Levels.size());
    long long at = (static_cast<long long>(levelNum) - 1) % count;
    // The remainder keeps the sign of the dividend: number 0 with 10 levels gives -1, which
    // becomes 9, the last entry.
    if (at < 0) at += count;
    const auto& level = settings->Levels[static_cast<std::size_t>(at)];
    return level && level->levelType == LevelType::Bonus;
}

}  // namespace

bool MapPoint::isStore() const {
    const Platform::Ref<MapBrain> map = MapBrain::Instance();
    return map && map->isStore;
}

void MapPoint::TogglePointDirectly(bool newState, int levelNum) {
    StopLine();
    StopMark();
    if (Platform::Text* label = numberText.get())
        label->SetText(IsBonusLevel(levelNum) ? std::string("Bonus") : std::to_string(levelNum));
    SetMark(newState ? 1.0f : 0.0f);
    SetLine(newState ? 1.0f : 0.0f);
}

void MapPoint::TogglePointerImage(bool newState, bool directly) {
    if (!newState) {
        StopMark();
        SetMark(0.0f);
        return;
    }
    if (directly) {
        StopMark();
        SetMark(1.0f);
        return;
    }
    if (isdaily) return;
    Pop(0.7f);
}

void MapPoint::ReachPoint() {
    StopMark();
    SetMark(1.0f);
    StopLine();
    const float end = isdaily ? 0.6f : 1.0f;
    _lineSeq = Platform::TweenEngine::Current()
                   .Value(0.0f, end, end, [this](float fill) { SetLine(fill); })
                   .SetTarget(this)
                   .OnComplete([this] {
                       // Both conditions are read when the fill ends, not when it starts. A daily
                       // point on a store map leaves the play button as it is.
                       if (isdaily && isStore()) return;
                       if (const Platform::Ref<MapBrain> map = MapBrain::Instance())
                           map->TogglePlayButton(true);
                   });
}

void MapPoint::ContinueLine() {
    StopLine();
    _lineSeq = Platform::TweenEngine::Current()
                   .Value(0.6f, 1.0f, 0.4f, [this](float fill) { SetLine(fill); })
                   .SetTarget(this);
    isdaily = false;
}

void MapPoint::ContinuePoint() {
    Pop(0.2f);
}

void MapPoint::OnDestroy() {
    StopLine();
    StopMark();
}

void MapPoint::Pop(float wait) {
    StopMark();
    Platform::Image* mark = reachedImage.get();
    if (!mark) return;
    Platform::Transform& t = mark->transform();
    _pointImageSequence = Platform::TweenEngine::Current().NewSequence(this);
    _pointImageSequence.AppendInterval(wait)
        .Append(Platform::ScaleTo(t, 1.2f, 0.3f).SetEase(Platform::Ease::Linear))
        .Append(Platform::ScaleTo(t, 0.8f, 0.2f).SetEase(Platform::Ease::Linear))
        .Append(Platform::ScaleTo(t, 1.1f, 0.2f).SetEase(Platform::Ease::Linear))
        .Append(Platform::ScaleTo(t, 1.0f, 0.1f).SetEase(Platform::Ease::Linear));
}

void MapPoint::SetMark(float scale) {
    if (Platform::Image* mark = reachedImage.get())
        mark->transform().SetLocalScale(Platform::Vector3{scale, scale, scale});
}

void MapPoint::SetLine(float fill) {
    if (Platform::Image* line = lineImage.get()) line->SetFillAmount(fill);
}

void MapPoint::StopLine() {
    _lineSeq.Kill();
}

void MapPoint::StopMark() {
    _pointImageSequence.Kill();
}
