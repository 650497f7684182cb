#pragma once
// Holds the level data of the chosen data set for the run. The asset is loaded on first use; a
// load that fails (asset missing, truncated or corrupt) logs the error, holds no data and is tried
// again at the next use.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "leveldata/Root.h"

namespace data_container {

// The steps of a load that do not depend on the record type; the result is the asset's bytes read
// as T by `read`, or none.
std::shared_ptr<void> LoadBinary(std::string_view typeName, const std::string& postfix,
                                 std::shared_ptr<void> (*read)(const std::vector<uint8_t>&));
void SetPostfix(const std::string& name);
// --levels-dir: the folder whose Data.Root[.SET].bin is read before the game's own; empty for none.
void SetLevelsDir(const std::string& dir);
const std::string& LevelsDir();

template <class T>
struct RecordTypeName;
template <>
struct RecordTypeName<Data::Root> {
    static constexpr std::string_view value = "Data.Root";
};

std::shared_ptr<void> ReadRoot(const std::vector<uint8_t>& bytes);

}  // namespace data_container

template <class T>
class DataContainer {
  public:
    static std::shared_ptr<T> Data() {
        if (!instance_) instance_ = LoadBinary();
        return instance_;
    }

    // Names the data set ("MASTER", "B"); takes effect at the next load, not at once.
    static void SetPostfix(const std::string& name) {
        postfix_ = name;
        data_container::SetPostfix(name);
    }
    static const std::string& GetPostfix() { return postfix_; }

    // Drops the data held, even when the new load fails.
    static void Reload() { instance_ = LoadBinary(); }

    static std::shared_ptr<T> LoadBinary() {
        return std::static_pointer_cast<T>(data_container::LoadBinary(
            data_container::RecordTypeName<T>::value, postfix_, &data_container::ReadRoot));
    }

  private:
    static inline std::shared_ptr<T> instance_;
    static inline std::string postfix_;
};

using Root = DataContainer<Data::Root>;
