/*
 * Turns a switch cell's group and position into JSON text and back, and shows the child for its
 * colour index. ConvertToPanelInfo wraps the settings in a std::any; GetGroupIndex and GetIndex
 * read that type from the panel's Info.
 */
#include "obstacles/SwitchPanel.h"

#include <any>

#include "board/BoardPanel.h"
#include "engine/core/Json.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

std::string SwitchPanel::Info::ToText() const {
    engine::json::Writer out;
    // The keys must match those in ConvertToPanelInfo: group 2, position 5 is written as gi 2 and
    // i 5.
    out.Field("gi", GroupIndex).Field("i", Index);
    return out.Text();
}

std::any SwitchPanel::ConvertToPanelInfo(const std::string& data) {
    Debugger::Assert(!data.empty(), "SwitchPanel MUST HAVE PANEL INFO");
    Info info;
    if (data.empty()) return info;
    auto parsed = engine::json::Parse(data);
    try {
        // Text that is not an object joins the reader's own errors, so one catch reports them.
        if (!parsed || !parsed->is_object()) throw engine::json::Error("not an object");
        engine::json::Reader in(*parsed);
        in.Field("gi", info.GroupIndex).Field("i", info.Index);
    } catch (const engine::json::Error&) {
        Debugger::Assert(false, "SwitchPanel.ConvertToPanelInfo : not a switch info - " + data);
        // A fresh Info is returned because the other may be half filled, with "gi" read before "i"
        // failed.
        return Info();
    }
    return info;
}

namespace {

const SwitchPanel::Info* InfoOf(const BoardPanel* bp) {
    // The pointer form of any_cast gives null for another type instead of throwing. Such a panel
    // then reads as group 0, position 0, just like a real first cell.
    return bp ? std::any_cast<SwitchPanel::Info>(&bp->Info()) : nullptr;
}

}  // namespace

int SwitchPanel::GetGroupIndex(const BoardPanel* bp) {
    const Info* info = InfoOf(bp);
    return info ? info->GroupIndex : 0;
}

int SwitchPanel::GetIndex(const BoardPanel* bp) {
    const Info* info = InfoOf(bp);
    return info ? info->Index : 0;
}

void Switch::Init() {
    sprites.clear();
    for (int i = 0; i < transform().childCount(); ++i)
        sprites.emplace_back(transform().GetChild(i)->gameObject().GetComponent<engine::SpriteRenderer>());
}

void Switch::ChangePanelInfo(int colorIndex, int /*durability*/) {
    // An index outside the children hides them all.
    for (int i = 0; i < transform().childCount(); ++i)
        transform().GetChild(i)->gameObject().SetActive(i == colorIndex);
}
