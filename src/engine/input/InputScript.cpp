/*
 * Reads a line-based input script into a list of timed entries, writes such a list back as text,
 * and finds the scene objects that entries name by path. Parse splits the text into lines, reads
 * the time itself and leaves the rest of the line to ReadEvent; one bad line rejects the whole
 * script, so a caller gets everything or nothing. Play hands the script to the input system, which
 * does the playing. The busy check is a single slot shared by the whole process, not a part of one
 * script.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

using Kind = PlatformEvent::Kind;

// The tokens are views into the line, so the script text must outlive them. A carriage return
// counts as a blank, which lets files with Windows line ends read the same.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave start at the end of the line. Without this test they would add an
        // empty token, and Parse calls front() on the first token unchecked.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole text must be a number: "10px" stops early and is refused. from_chars also accepts
// "inf" and "nan", so those are turned away by the finite test. On failure *out keeps its old
// value.
bool ReadFloat(std::string_view text, float* out) {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool ReadInt(std::string_view text, int64_t* out) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // An overflowing number sets ec, and "1.5" stops at the dot, so neither passes as an integer.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    *out = v;
    return true;
}

// An object path: names split by "/", none of them empty.
bool IsPath(std::string_view path) {
    // With the test for a double slash below, this ensures that SplitPath yields no empty name.
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    return path.find("//") == std::string_view::npos;
}

// The event part of a line ("down 10 20", "click Page/Button"); answers an error text, empty when
// it read.
std::string ReadEvent(const std::vector<std::string_view>& t, InputScript::Entry* entry) {
    using Action = InputScript::Action;
    PlatformEvent* e = &entry->event;
    std::string_view word = t[1];
    // Parse calls this with at least two tokens, so the subtraction cannot wrap. t[0] is the time
    // and t[1] the event word, hence arguments start at t[2].
    size_t args = t.size() - 2;
    if (word == "screenshot") {
        entry->action = Action::Screenshot;
        if (args != 1) return "'screenshot' takes a file name";
        entry->argument = t[2];
        return {};
    }
    // "down 10" is a coordinate form missing its Y, not an object named 10.
    float number = 0;
    // The count is tested before t[2] is read. An object whose name reads as a number cannot be
    // the target of down, move or up, though "click 10" still takes it as a path.
    const bool pointerPath =
        (word == "down" || word == "move" || word == "up") && args == 1 && !ReadFloat(t[2], &number);
    const bool pathEvent = word == "wait" || word == "click" || pointerPath;
    if (pathEvent) {
        entry->action = word == "wait"    ? Action::Wait
                        : word == "click" ? Action::Click
                        : word == "down"  ? Action::Down
                        : word == "move"  ? Action::Move
                                          : Action::Up;
        if (args != 1 || !IsPath(t[2]))
            return "'" + std::string(word) + "' takes an object path (names split by /)";
        entry->argument = t[2];
        return {};
    }
    // Reads two tokens without a bounds check, so the callers below test the argument count first
    // in the same condition; that order must stay.
    auto point = [&](size_t at) -> bool {
        return ReadFloat(t[at], &e->position.x) && ReadFloat(t[at + 1], &e->position.y);
    };
    auto button = [&](size_t at) -> bool {
        // An absent button is fine and leaves the event's field as it was. Index 4 is the third
        // argument: in "5 down 10 20 1" it holds the 1.
        if (t.size() <= at) return true;
        int64_t b = 0;
        if (!ReadInt(t[at], &b) || b < 0 || b > 2) return false;
        e->button = static_cast<int>(b);
        return true;
    };
    if (word == "down" || word == "up") {
        e->kind = word == "down" ? Kind::PointerDown : Kind::PointerUp;
        if ((args != 2 && args != 3) || !point(2) || !button(4))
            return "'" + std::string(word) + "' takes X Y and an optional button 0-2";
    } else if (word == "move") {
        e->kind = Kind::PointerMove;
        if (args != 2 || !point(2)) return "'move' takes X Y";
    } else if (word == "wheel") {
        // Steps go into y, the same place Input::Scroll puts them.
        e->kind = Kind::Wheel;
        if (args != 1 || !ReadFloat(t[2], &e->position.y)) return "'wheel' takes a number of steps";
    } else if (word == "keydown" || word == "keyup" || word == "key") {
        // "key" yields just the press here; Parse adds the release, as it does for "back".
        e->kind = word == "keyup" ? Kind::KeyUp : Kind::KeyDown;
        if (args != 1) return "'" + std::string(word) + "' takes a key name";
        e->key = t[2] == "Hash" ? "#" : std::string(t[2]);  // '#' itself starts a comment
    } else if (word == "back") {
        e->kind = Kind::KeyDown;
        e->key = "Escape";
        if (args != 0) return "'back' takes no arguments";
    } else if (word == "pause" || word == "resume" || word == "quit") {
        e->kind = word == "pause" ? Kind::Pause : word == "resume" ? Kind::Resume : Kind::Quit;
        if (args != 0) return "'" + std::string(word) + "' takes no arguments";
    } else if (word == "focus") {
        if (args != 1 || (t[2] != "on" && t[2] != "off")) return "'focus' takes on or off";
        e->kind = t[2] == "on" ? Kind::FocusGained : Kind::FocusLost;
    } else if (word == "resize") {
        e->kind = Kind::Resize;
        // Width and height travel in the position. The point is read before the limits are tested,
        // and 1 and 16384 themselves are accepted.
        if (args != 2 || !point(2) || e->position.x < 1 || e->position.y < 1 || e->position.x > 16384 ||
            e->position.y > 16384)
            return "'resize' takes a width and a height in pixels";
    } else {
        return "unknown event '" + std::string(word) + "'";
    }
    return {};
}

// Turns the key back into the word ReadEvent understands; a bare # in the written text would cut
// off the line as a comment.
std::string KeyText(const std::string& key) {
    return key == "#" ? "Hash" : key;
}

std::string Number(float v) {
    return FormatFloat(v);
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view source) {
    InputScript script;
    script.source_ = std::string(source);
    int lineNumber = 0;
    size_t at = 0;
    // The <= gives the text after the last newline its own pass, even when it is empty. For "a\nb"
    // the position goes 0, 2, 4, and 4 is past the size of 3, which ends the loop.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        std::string_view line =
            text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNumber;
        // The cut comes before the split into tokens, so a # cannot be part of a path, a file name
        // or a key.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> t = Tokens(line);
        if (t.empty()) continue;
        // Returning this answer abandons the entries gathered so far, since script is local to the
        // call.
        auto fail = [&](const std::string& why) {
            Log::Error(std::string(source) + ":" + std::to_string(lineNumber) + ": " + why +
                       "; the input script was not loaded");
            return std::nullopt;
        };
        if (t.size() < 2) return fail("expected '<frame or seconds> <event> [arguments]'");
        Entry entry;
        entry.line = lineNumber;
        std::string_view when = t[0];
        entry.relative = when.front() == '+';
        // A lone "+" leaves nothing here, so the next test must check for empty before back();
        // ReadInt then refuses it.
        if (entry.relative) when.remove_prefix(1);
        // The closing s picks the unit: "+1.5s" is 1.5 seconds after the entry above, "12" is
        // frame 12.
        if (!when.empty() && when.back() == 's') {
            float seconds = 0;
            if (!ReadFloat(when.substr(0, when.size() - 1), &seconds) || seconds < 0)
                return fail("bad time '" + std::string(t[0]) + "' (seconds look like " +
                            (entry.relative ? "+1.5s)" : "1.5s)"));
            entry.seconds = seconds;
        } else {
            int64_t frame = 0;
            // An absolute frame starts at 1, but a relative one may be 0, which puts an entry in
            // the same frame as the one above.
            if (!ReadInt(when, &frame) || frame < (entry.relative ? 0 : 1))
                return fail("bad frame '" + std::string(t[0]) +
                            (entry.relative ? "' (+N counts N frames from the entry above)"
                                            : "' (frames count from 1)"));
            entry.frame = frame;
        }
        if (std::string why = ReadEvent(t, &entry); !why.empty()) return fail(why);
        // One line becomes two entries: "5 key Enter" is stored as a keydown in frame 5 and a
        // keyup at +0.
        bool pressAndRelease = t[1] == "key" || t[1] == "back";
        script.entries_.push_back(entry);
        if (pressAndRelease) {
            // The release in the same frame as the press.
            entry.event.kind = Kind::KeyUp;
            entry.relative = true;
            entry.frame = 0;
            // The entry is reused from the press, so a time given in seconds has to be cleared as
            // well; -1 lies outside what a line can give.
            entry.seconds = -1;
            script.entries_.push_back(entry);
        }
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& path) {
    // Binary mode leaves line ends as they are in the file; Tokens drops the carriage returns.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Input script " + path.string() + " could not be opened; no input will be played");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string());
}

namespace {

// A static inside a function is built at its first use, so a check can be set even from another
// static's initialiser. It starts out empty.
std::function<bool()>& BusyCheck() {
    static std::function<bool()> check;
    return check;
}

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> names;
    size_t at = 0;
    while (at <= path.size()) {
        size_t slash = path.find('/', at);
        // A missing slash counts as one at the end, so the last name is taken whole and the next
        // position passes the size, ending the loop. "Page/Button" gives Page and Button.
        if (slash == std::string_view::npos) slash = path.size();
        names.push_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    return names;
}

// The ancestors hold names[0..last) in order: matched from the nearest ancestor up.
bool AncestorsMatch(const GameObject& object, const std::vector<std::string_view>& names) {
    // The last name belongs to the object itself and is compared in Collect, so for "Page/Button"
    // one name is left to find.
    size_t want = names.size() - 1;
    // Ancestors that do not match are skipped, so "Page/Button" also finds Page/Panel/Button.
    // Taking the nearest fit each time leaves the most ancestors for the names still wanted.
    for (const Transform* t = object.transform().parent(); t && want > 0; t = t->parent())
        if (t->gameObject().name() == names[want - 1]) --want;
    return want == 0;
}

void Collect(GameObject& object, const std::vector<std::string_view>& names, GameObject** firstActive,
             GameObject** first) {
    // Once an active match is found, the calls still to come for siblings and other roots return
    // at once.
    if (*firstActive) return;
    if (object.name() == names.back() && AncestorsMatch(object, names)) {
        // An inactive match is kept as a fallback, and the search goes on for an active one. A
        // parent is tested before its children, so the first match is the first in that order.
        if (!*first) *first = &object;
        if (object.activeInHierarchy()) {
            *firstActive = &object;
            return;
        }
    }
    for (auto& child : object.children()) Collect(*child, names, firstActive, first);
}

}  // namespace

void InputScript::SetBusyCheck(std::function<bool()> check) {
    // Replaces the check set before; an empty function removes it, and Busy then answers false.
    BusyCheck() = std::move(check);
}

bool InputScript::Busy() {
    auto& check = BusyCheck();
    return check && check();
}

GameObject* InputScript::FindPath(std::string_view path) {
    // A malformed path finds nothing, and it must not get as far as the split names.
    if (!IsPath(path)) return nullptr;
    std::vector<std::string_view> names = SplitPath(path);
    GameObject* firstActive = nullptr;
    GameObject* first = nullptr;
    for (auto& scene : Engine::Get().Scenes())
        for (auto& root : scene->roots()) Collect(*root, names, &firstActive, &first);
    // An active match in a later scene beats an inactive one in an earlier scene. The result may
    // be inactive, so a found object is not necessarily one that can be pressed.
    return firstActive ? firstActive : first;
}

std::optional<Vector2> InputScript::ScreenCentre(const GameObject& object) {
    Vector2 screen;
    // Without a main camera there is no point, and the answer is none rather than a zero position.
    if (!Input::ScreenPointOf(object, &screen)) return std::nullopt;
    return screen;
}

void InputScript::Play() const {
    Engine::Get().System<InputSystem>().PlayScript(*this);
}

bool InputScript::Playing() {
    // Find is used so that asking does not create an input system; with none, no script is
    // playing.
    auto* input = Engine::Get().FindSystem<InputSystem>();
    return input && input->scriptPlaying();
}

std::string InputScript::Text() const {
    std::string out;
    for (const auto& entry : entries_) {
        if (entry.relative) out += "+";
        // A frame of 0 or more marks the frame form; otherwise the time is in seconds. A "key"
        // line comes out as a keydown and a "+0" keyup.
        out += entry.frame >= 0 ? std::to_string(entry.frame) : FormatFloat(entry.seconds) + "s";
        const char* pathWord = nullptr;
        switch (entry.action) {
            case Action::Event:
                break;
            case Action::Screenshot:
                out += " screenshot " + entry.argument + "\n";
                // This continues the loop over entries, not the switch, so the event below is not
                // written for a screenshot.
                continue;
            case Action::Wait:
                pathWord = "wait";
                break;
            case Action::Click:
                pathWord = "click";
                break;
            case Action::Down:
                pathWord = "down";
                break;
            case Action::Move:
                pathWord = "move";
                break;
            case Action::Up:
                pathWord = "up";
                break;
        }
        // Still null for a plain event, which goes on to the second switch; a path entry is
        // complete here.
        if (pathWord) {
            out += std::string(" ") + pathWord + " " + entry.argument + "\n";
            continue;
        }
        const PlatformEvent& e = entry.event;
        std::string point = Number(e.position.x) + " " + Number(e.position.y);
        // Button 0 is left out, so a primary press prints as "down 10 20" and button 1 as "down 10
        // 20 1".
        std::string button = e.button ? " " + std::to_string(e.button) : "";
        switch (e.kind) {
            case Kind::PointerDown:
                out += " down " + point + button;
                break;
            case Kind::PointerMove:
                out += " move " + point;
                break;
            case Kind::PointerUp:
                out += " up " + point + button;
                break;
            case Kind::KeyDown:
                out += " keydown " + KeyText(e.key);
                break;
            case Kind::KeyUp:
                // Written as a separate keyup, never as "key", so the press and release keep their
                // own times.
                out += " keyup " + KeyText(e.key);
                break;
            case Kind::Wheel:
                out += " wheel " + Number(e.position.y);
                break;
            case Kind::Pause:
                out += " pause";
                break;
            case Kind::Resume:
                out += " resume";
                break;
            case Kind::FocusGained:
                out += " focus on";
                break;
            case Kind::FocusLost:
                out += " focus off";
                break;
            case Kind::Quit:
                out += " quit";
                break;
            case Kind::Resize:
                out += " resize " + point;
                break;
        }
        out += "\n";
    }
    return out;
}

}  // namespace engine
