#include "board/PanelDefinition.h"

#include "board/SLFUtils.h"

std::string PanelDefinition::TemplateName() const {
    engine::GameObject* view = viewTemplate.get_if();
    return view ? view->name() : std::string();
}

GameManager* PanelDefinition::GM() const {
    return SLFUtils::GM();
}

std::shared_ptr<ExtraData> PanelDefinition::ConvertToData(const std::string& json) {
    // An entry without parameters takes the defaults; only a malformed text is reported.
    if (json.empty()) return std::make_shared<ExtraData>();
    return std::make_shared<ExtraData>(ExtraData::Parse(json));
}
