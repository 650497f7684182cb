#pragma once
// The level asset reader: one reader for all eleven record types, over the Protocol Buffers wire
// format (libprotobuf's CodedInputStream). It reads what the asset holds, unchanged; checking what
// the board needs is the job of the level tools and of the level's set-up.
#include <google/protobuf/io/coded_stream.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "leveldata/Root.h"

// A malformed message: truncated data, a wire type a field cannot take, a group.
class DataFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One message's bytes with their reader. Reads never go past the span, whatever a length says.
class ProtoReader {
  public:
    explicit ProtoReader(std::span<const uint8_t> bytes);
    google::protobuf::io::CodedInputStream& Stream() { return stream_; }
    size_t Size() const { return size_; }

  private:
    size_t size_;
    google::protobuf::io::CodedInputStream stream_;
};

class DataBuilder {
  public:
    // The known record types, in table order.
    static constexpr std::array<std::string_view, 11> kTypes = {
        "Data.BoardData",  "Data.CollectBlock",   "Data.EntityData", "Data.Episode",
        "Data.GameData",   "Data.ImpressionInfo", "Data.Level",      "Data.MissionData",
        "Data.PresetData", "Data.Root",           "Data.Theme"};

    // Position of a record type (by full name) in the table, -1 when unknown.
    static int GetKeyImpl(std::string_view typeName);
    template <class T>
    static int GetKey();

    // Reads one message of the record type `key` into `value` (a new record when none) and returns
    // it; an unknown key returns none. A `value` of another type than `key` names is refused.
    template <class T>
    std::shared_ptr<T> Deserialize(int key, std::shared_ptr<T> value, ProtoReader& reader);

    // One read per record type: reads the rest of the reader's message into `value`.
    static void Read(Data::BoardData& value, ProtoReader& reader);
    static void Read(Data::CollectBlock& value, ProtoReader& reader);
    static void Read(Data::EntityData& value, ProtoReader& reader);
    static void Read(Data::Episode& value, ProtoReader& reader);
    static void Read(Data::GameData& value, ProtoReader& reader);
    static void Read(Data::ImpressionInfo& value, ProtoReader& reader);
    static void Read(Data::Level& value, ProtoReader& reader);
    static void Read(Data::MissionData& value, ProtoReader& reader);
    static void Read(Data::PresetData& value, ProtoReader& reader);
    static void Read(Data::Root& value, ProtoReader& reader);
    static void Read(Data::Theme& value, ProtoReader& reader);

    // A whole asset as a root record; throws DataFormatError when it is malformed.
    static std::shared_ptr<Data::Root> ReadRoot(std::span<const uint8_t> bytes);
};

template <class T>
int DataBuilder::GetKey() {
    if constexpr (std::is_same_v<T, Data::BoardData>)
        return 0;
    else if constexpr (std::is_same_v<T, Data::CollectBlock>)
        return 1;
    else if constexpr (std::is_same_v<T, Data::EntityData>)
        return 2;
    else if constexpr (std::is_same_v<T, Data::Episode>)
        return 3;
    else if constexpr (std::is_same_v<T, Data::GameData>)
        return 4;
    else if constexpr (std::is_same_v<T, Data::ImpressionInfo>)
        return 5;
    else if constexpr (std::is_same_v<T, Data::Level>)
        return 6;
    else if constexpr (std::is_same_v<T, Data::MissionData>)
        return 7;
    else if constexpr (std::is_same_v<T, Data::PresetData>)
        return 8;
    else if constexpr (std::is_same_v<T, Data::Root>)
        return 9;
    else if constexpr (std::is_same_v<T, Data::Theme>)
        return 10;
    else
        return -1;
}

template <class T>
std::shared_ptr<T> DataBuilder::Deserialize(int key, std::shared_ptr<T> value, ProtoReader& reader) {
    if (key < 0 || key >= static_cast<int>(kTypes.size())) return nullptr;
    if (key != GetKey<T>())
        throw std::invalid_argument("DataBuilder.Deserialize : key " + std::to_string(key) + " (" +
                                    std::string(kTypes[key]) + ") does not match the record given");
    if (!value) value = std::make_shared<T>();
    Read(*value, reader);
    return value;
}
