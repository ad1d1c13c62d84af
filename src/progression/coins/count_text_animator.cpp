#include "progression/coins/count_text_animator.hpp"

#include <algorithm>

void CountTextAnimator::Execute(int target) {
    // A tick still running from an earlier count must not add to this one.
    for (const auto& player : {firstAnimation, secondAnimation})
        if (Platform::AnimationPlayer* p = player.get()) p->Stop();
    currentCount = 0;
    isNextOne = false;
    targetCount = std::max(target, 0);
    if (Platform::Text* first = firstText.get()) first->SetText(Label(0));
    // The second label may still show the last number of an earlier count: only "x0" is shown.
    if (Platform::Text* second = secondText.get()) {
        Platform::Color c = second->color();
        c.a = 0.0f;
        second->SetColor(c);
    }
    if (targetCount != 0) {
        if (!PlayTick(firstAnimation.get())) {
            // Nothing to animate with: show the result at once.
            currentCount = targetCount;
            if (Platform::Text* first = firstText.get()) first->SetText(Label(targetCount));
        }
        return;
    }
}

void CountTextAnimator::OneSeqCompleted() {
    // Ignores an end that arrives once the target is already shown.
    if (currentCount >= targetCount) return;
    ++currentCount;
    Platform::Text* text = (isNextOne ? firstText : secondText).get();
    Platform::AnimationPlayer* player = (isNextOne ? firstAnimation : secondAnimation).get();
    isNextOne = !isNextOne;
    if (player) player->Stop();
    if (text) {
        // Both labels take the second one's colour when it exists; full alpha undoes the hiding
        // done for a zero target.
        Platform::Color c = secondText ? secondText->color() : text->color();
        c.a = 1.0f;
        text->SetText(Label(currentCount));
        text->SetColor(c);
    }
    // Without a tick no end callback would follow, so the count jumps to the target.
    if (currentCount != targetCount && !PlayTick(player)) {
        currentCount = targetCount;
        if (text) text->SetText(Label(targetCount));
    }
}

bool CountTextAnimator::PlayTick(Platform::AnimationPlayer* player) {
    if (!player || !clip.clip) return false;
    Platform::AnimationState& state =
        player->Play(*clip.clip, {.fadeDuration = 0.0f, .speed = clip.speed, .time = 0.0f});
    state.SetOnEnd([this] { OneSeqCompleted(); }, this);
    return true;
}
