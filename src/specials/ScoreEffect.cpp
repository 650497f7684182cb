/*
 * Animates a score number in one of two ways, each built as a tween sequence on the object's
 * transform: a rise that fades out, or a flight to a target with an optional callback. Both run
 * without a text mesh too, moving the object but showing no number.
 */
#include "specials/ScoreEffect.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

ScoreEffect::ScoreEffect() {
    const char* hex[] = {"FF7372", "FFF72A", "49FF01", "31CCFF", "FD71FF", "FF9E04", "FFFFFF"};
    // A code that cannot be parsed becomes white, so each entry of the table holds a usable
    // colour.
    for (size_t i = 0; i < colorTable.size(); ++i)
        colorTable[i] = engine::Color::FromHex(hex[i]).value_or(engine::Color::white);
}

void ScoreEffect::Awake() {
    if (!comment) comment = gameObject().GetComponentInChildren<engine::TextMesh>(true);
}

engine::Color ScoreEffect::ColorOf(int colorIndex) const {
    size_t last = colorTable.size() - 1;
    // Of the seven entries only 0 to 5 can be asked for by index; 6, -1 or anything larger gets
    // the last one.
    return colorIndex >= 0 && static_cast<size_t>(colorIndex) < last
               ? colorTable[static_cast<size_t>(colorIndex)]
               : colorTable[last];
}

void ScoreEffect::ShowEffect(int score, float dur, int colorIndex) {
    engine::Transform& t = transform();
    auto seq = engine::tween::NewSequence();
    seq->Insert(0, engine::tween::LocalMoveY(t, t.localPosition().y + 0.5f, dur));
    // The growth takes only the first 30% of the time: with dur 1 it ends at 0.3, and the fade
    // runs from 0.85 to 1.
    seq->Insert(0, engine::tween::Scale(t, 1.2f, 0.3f * dur));
    if (comment) {
        comment->text = std::to_string(score);
        engine::Color c = ColorOf(colorIndex);
        c.a = 1;
        comment->SetColor(c);
        seq->Insert(0.85f * dur, engine::tween::Fade(*comment, 0, 0.15f * dur));
    }
}

void ScoreEffect::ShowEffect(int score, engine::Vector3 dest, float dur, int colorIndex,
                             std::function<void()> onComplete) {
    engine::Transform& t = transform();
    t.SetLocalScale(2.f);
    if (comment) {
        comment->text = std::to_string(score);
        engine::Color c = ColorOf(colorIndex);
        c.a = 1;
        comment->SetColor(c);
    }
    auto seq = engine::tween::NewSequence();
    seq->Insert(0, engine::tween::LocalMove(t, dest, dur)->SetEase(engine::Ease::OutCubic));
    // With dur 1 the shrink from 2 to 0.5 runs from 0.5 to 0.8, so the number arrives at its final
    // size.
    seq->Insert(0.5f * dur, engine::tween::Scale(t, 0.5f, 0.3f * dur));
    if (!onComplete) return;
    // Once, also when the flight is cut short: the score it carries must still arrive.
    auto pending = std::make_shared<std::function<void()>>(std::move(onComplete));
    // Completion and kill share this one holder, so whichever comes first uses the callback up and
    // the other finds it empty.
    auto finish = [pending] {
        if (!*pending) return;
        // The callback is moved out and the holder cleared before the call, so a kill triggered
        // from inside it cannot run it again.
        auto f = std::move(*pending);
        *pending = nullptr;
        f();
    };
    seq->OnComplete(finish);
    seq->OnKill(finish);
}
