/*
 * Sets up a theme's levels and episodes and answers questions about its progress from the levels'
 * saved records. Initialize passes each level its index and owner, then deals the levels out to
 * the episodes in order, using the counts given as text. The star, score and cleared counts are
 * worked out afresh on each call, so they follow changes in the records.
 */
#include "leveldata/Theme.h"

#include <charconv>
#include <limits>

#include "leveldata/Root.h"
#include "platform/Debugger.h"

namespace Data {

using Larkspire::Diagnostics::Debugger;

std::string ThemeRecord::ToText() const {
    return engine::json::Writer().Field("IsOpened", IsOpened).Text();
}

ThemeRecord ThemeRecord::FromJson(const Json& object) {
    ThemeRecord r;
    engine::json::Reader(object).Field("IsOpened", r.IsOpened);
    return r;
}

namespace {

// Decimal text as the data tools write it: optional blanks around an optionally signed number.
bool ParseCount(const OptString& text, int& out) {
    if (!text) return false;
    std::string_view s = *text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // std::from_chars takes a minus sign but no plus sign, so "+5" has to lose its sign first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Trailing characters, as in "12a", and numbers too large for int both count as failure.
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

void Theme::Initialize(int index, int base, int baseBoss, Root* owner) {
    root = owner;
    baseIndex = base;
    baseBossIndex = baseBoss;
    Index = index;
    // The first theme has no earlier one to unlock it, so it is opened here and saved at each
    // start.
    if (index == 0) {
        record().IsOpened = true;
        SaveContext();
    }
    const int count = LevelCount();
    for (int i = 0; i < count; ++i) (*levels)[i]->Initialize(i, this);

    if (!episodes) return;
    int p = 0;
    for (auto& episode : *episodes) {
        // Cleared so that a second Initialize does not list the levels twice.
        episode->levels.clear();
        int n = 0;
        if (!ParseCount(episode->count, n)) {
            Debugger::Assert(false, "Data.Theme.Initialize : " + key.value_or("") +
                                        " episode count is not a number - " +
                                        episode->count.value_or("null"));
            // A failed parse can still have stored a number: "12a" leaves 12 in n.
            n = 0;
        }
        if (n <= 0) continue;
        // With 20 levels and counts 15 and 10, the second episode is cut to the 5 that remain, and
        // a later one would get none. Comparing with count - p also avoids overflow in p + n.
        if (n > count - p) {
            Debugger::Assert(false, "Data.Theme.Initialize : " + key.value_or("") +
                                        " episode counts exceed the theme's " + std::to_string(count) +
                                        " levels");
            n = count - p;
        }
        // Episodes hold plain pointers; the theme's `levels` list owns the levels and must outlive
        // them.
        for (int i = 0; i < n; ++i) episode->levels.push_back((*levels)[p + i].get());
        p += n;
    }
}

int Theme::LevelCount() const {
    return levels ? static_cast<int>(levels->size()) : 0;
}

int Theme::EpisodeCount() const {
    return episodes ? static_cast<int>(episodes->size()) : 0;
}

Theme* Theme::Next() const {
    return root != nullptr ? root->ThemeAt(Index + 1) : nullptr;
}

Level* Theme::LevelAt(int index) const {
    if (index < 0 || index >= LevelCount()) return nullptr;
    return (*levels)[index].get();
}

int Theme::StarCount() {
    int sum = 0;
    for (int i = 0; i < LevelCount(); ++i) sum += (*levels)[i]->record().Grade;
    return sum;
}

int Theme::TotalScore() {
    int sum = 0;
    for (int i = 0; i < LevelCount(); ++i) sum += (*levels)[i]->record().Score;
    return sum;
}

int Theme::ClearedLevelCount() {
    // Counts the unbroken run from the start: cleared, cleared, open, cleared gives 2.
    int cleared = 0;
    while (cleared < LevelCount() && (*levels)[cleared]->record().Cleared) ++cleared;
    return cleared;
}

bool Theme::IsOpendLevel(const Level& level) {
    if (!record().IsOpened) return false;
    if (level.Index == 0) return true;
    // Levels open one after another, so only the level just before matters.
    Level* before = LevelAt(level.Index - 1);
    return before != nullptr && before->record().Cleared;
}

}  // namespace Data
