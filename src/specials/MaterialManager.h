#pragma once
// Named materials for the board: the views take their own copies here (the piece views' "twinkle").
// The list comes from assets/settings/MaterialManager.json when none was set before start.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "platform/SingletonComponent.h"

class MaterialManager : public SingletonComponent<MaterialManager> {
  public:
    static constexpr const char* kSettings = "MaterialManager";

    std::vector<engine::MaterialPtr> materials;

    void Init() override;
    // A new copy of the cached material of that name; none when there is no such material.
    engine::MaterialPtr GetNewMaterial(std::string_view name) const;

    std::string TypeName() const override { return "MaterialManager"; }

  private:
    std::map<std::string, engine::MaterialPtr, std::less<>> cacheDictionary;
};
