#pragma once
// The field tables of the eleven level record types: number, declared name, member and default.
// The asset reader, the asset writer and the JSON form of the records all walk these tables, so the
// three can never disagree about a field.
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "leveldata/Episode.h"
#include "leveldata/GameData.h"
#include "leveldata/Level.h"
#include "leveldata/Records.h"
#include "leveldata/Root.h"
#include "leveldata/Theme.h"

namespace Data {

template <class Rec>
using FieldMember =
    std::variant<int Rec::*, bool Rec::*, OptString Rec::*, OptInts Rec::*, OptList<ImpressionInfo> Rec::*,
                 OptList<BoardData> Rec::*, OptList<EntityData> Rec::*, OptList<PresetData> Rec::*,
                 OptList<MissionData> Rec::*, OptList<std::shared_ptr<Level>> Rec::*,
                 OptList<std::shared_ptr<Theme>> Rec::*, OptList<std::shared_ptr<Episode>> Rec::*,
                 std::shared_ptr<GameData> Rec::*>;

template <class Rec>
struct Field {
    int number;
    const char* name;
    FieldMember<Rec> member;
    int intDefault = 0;  // for int fields: the value an absent field reads as
};

template <class Rec>
struct RecordInfo;  // name and fields, specialised per record type

#define FLOE_RECORD_INFO(Rec)                           \
    template <>                                         \
    struct RecordInfo<Rec> {                            \
        static std::string_view Name();                 \
        static const std::vector<Field<Rec>>& Fields(); \
        static const Field<Rec>* Find(int number);      \
    }

FLOE_RECORD_INFO(BoardData);
FLOE_RECORD_INFO(CollectBlock);
FLOE_RECORD_INFO(EntityData);
FLOE_RECORD_INFO(Episode);
FLOE_RECORD_INFO(GameData);
FLOE_RECORD_INFO(ImpressionInfo);
FLOE_RECORD_INFO(Level);
FLOE_RECORD_INFO(MissionData);
FLOE_RECORD_INFO(PresetData);
FLOE_RECORD_INFO(Root);
FLOE_RECORD_INFO(Theme);

#undef FLOE_RECORD_INFO

// Element type of a record-array member, unwrapping shared_ptr for the holders.
template <class T>
struct Element {
    using type = T;
};
template <class T>
struct Element<std::shared_ptr<T>> {
    using type = T;
};

}  // namespace Data
