/*
 * Decodes protobuf wire bytes into the level records, led by the field tables in Data::RecordInfo
 * instead of code written per record. Each Read overload starts a Wire on the reader's stream; its
 * ReadFields looks up each tag and hands the member to the ReadField overload that fits its C++
 * type. Nested records come back through Message to ReadFields on the same Wire, so they share its
 * stream position and memory budget. Malformed input throws DataFormatError, which leaves the
 * record being filled incomplete.
 */
#include "leveldata/DataBuilder.h"

#include <climits>

#include "leveldata/RecordFields.h"

using google::protobuf::io::CodedInputStream;

namespace {

constexpr int kVarint = 0, kFixed64 = 1, kLengthDelimited = 2, kStartGroup = 3, kEndGroup = 4, kFixed32 = 5;

const char* WireTypeName(int wireType) {
    switch (wireType) {
        case kVarint:
            return "varint";
        case kFixed64:
            return "fixed64";
        case kLengthDelimited:
            return "length-delimited";
        case kStartGroup:
            return "start-group";
        case kEndGroup:
            return "end-group";
        case kFixed32:
            return "fixed32";
        default:
            return "invalid";
    }
}

int StreamSize(std::span<const uint8_t> bytes) {
    // CodedInputStream takes its size as an int, so a larger span would change value in the cast
    // below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) throw DataFormatError("the asset is too large to read");
    return static_cast<int>(bytes.size());
}

// A record in memory is far larger than its bytes on the wire (an empty level message takes three
// bytes and hundreds in memory), so a corrupt asset could ask for gigabytes. Real assets stay well
// under this many bytes of records per byte of asset.
constexpr size_t kRecordBytesPerAssetByte = 32;
// A flat extra that keeps tiny assets readable: 100 bytes get 100 * 32 + 1048576 = 1051776 bytes
// of records.
constexpr size_t kRecordBytesAllowance = 1 << 20;

class Wire {
  public:
    Wire(CodedInputStream& in, size_t assetSize)
        : in_(in), budget_(assetSize * kRecordBytesPerAssetByte + kRecordBytesAllowance) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw DataFormatError(what + " at byte " + std::to_string(in_.CurrentPosition()));
    }

    // 0 at the end of the current message.
    uint32_t Tag() {
        // ReadTag gives 0 both at the end of a message and for a bad header; ConsumedEntireMessage
        // tells the two apart.
        uint32_t tag = in_.ReadTag();
        if (tag == 0) {
            if (in_.ConsumedEntireMessage()) return 0;
            Fail("malformed field header");
        }
        // A tag can be nonzero and still name field 0, for example 5, which is wire type 5 with no
        // field bits.
        if ((tag >> 3) == 0) Fail("field number 0");
        return tag;
    }

    uint64_t Varint() {
        uint64_t v = 0;
        if (!in_.ReadVarint64(&v)) Fail("truncated varint");
        return v;
    }

    // int32 on the wire is sign-extended to 64 bits for negatives; the low 32 bits are the value.
    int Int() { return static_cast<int32_t>(static_cast<uint32_t>(Varint())); }
    bool Bool() { return Varint() != 0; }

    int Length() {
        uint32_t length = 0;
        if (!in_.ReadVarint32(&length)) Fail("truncated length");
        // The INT_MAX test comes first so that the cast cannot turn a huge length negative and let
        // it pass the second test. Checking here also stops String from being asked for more bytes
        // than the message holds.
        if (length > static_cast<uint32_t>(INT_MAX) || static_cast<int>(length) > in_.BytesUntilLimit())
            Fail("a length of " + std::to_string(length) + " runs past the end of its message");
        return static_cast<int>(length);
    }

    std::string String() {
        int length = Length();
        std::string s;
        if (!in_.ReadString(&s, length)) Fail("truncated string");
        return s;
    }

    void Packed(std::vector<int>& out) {
        // The limit marks where the run ends, since no count is stored. PopLimit must put the
        // outer limit back, or the enclosing message would appear to end here.
        auto limit = in_.PushLimit(Length());
        while (in_.BytesUntilLimit() > 0) {
            Charge(sizeof(int));
            out.push_back(Int());
        }
        in_.PopLimit(limit);
    }

    // Called before the memory is taken. Comparing before subtracting keeps the unsigned budget
    // from wrapping round to a huge value.
    void Charge(size_t bytes) {
        if (bytes > budget_) Fail("the asset's records would take more memory than any real asset needs");
        budget_ -= bytes;
    }

    template <class Rec>
    void Message(Rec& rec) {
        // Inside this limit Tag returns 0 at the end of the nested record, which is what ends its
        // ReadFields loop.
        auto limit = in_.PushLimit(Length());
        ReadFields(rec);
        if (in_.BytesUntilLimit() != 0) Fail("a sub-message ends early");
        in_.PopLimit(limit);
    }

    // Steps over a field the record's table does not know. Its value must still be consumed, or
    // its bytes would be taken for the next tag.
    void Skip(uint32_t tag) {
        switch (tag & 7) {
            case kVarint:
                Varint();
                return;
            case kFixed64: {
                uint64_t v;
                if (!in_.ReadLittleEndian64(&v)) Fail("truncated fixed64");
                return;
            }
            case kLengthDelimited:
                if (!in_.Skip(Length())) Fail("truncated field");
                return;
            case kFixed32: {
                uint32_t v;
                if (!in_.ReadLittleEndian32(&v)) Fail("truncated fixed32");
                return;
            }
            case kStartGroup:
            case kEndGroup:
                Fail("field " + std::to_string(tag >> 3) + " is a group, which levels never use");
            default:
                Fail("field " + std::to_string(tag >> 3) + " has an invalid wire type");
        }
    }

    template <class Rec>
    void ReadFields(Rec& rec) {
        while (uint32_t tag = Tag()) {
            // The low three bits of a tag are the wire type and the rest is the field number: tag
            // 18 is field 2, length-delimited.
            const auto* field = Data::RecordInfo<Rec>::Find(static_cast<int>(tag >> 3));
            if (field == nullptr) {
                Skip(tag);
                continue;
            }
            std::visit([&](auto member) { ReadField(rec.*member, tag, *field); }, field->member);
        }
    }

  private:
    template <class Rec>
    void Expect(uint32_t tag, int wireType, const Data::Field<Rec>& field) {
        // Reading a value in the wrong form would consume the wrong number of bytes and garble the
        // fields after it.
        if (static_cast<int>(tag & 7) == wireType) return;
        Fail(std::string(Data::RecordInfo<Rec>::Name()) + "." + field.name + " (field " +
             std::to_string(field.number) + ") has wire type " + WireTypeName(tag & 7) + ", " +
             WireTypeName(wireType) + " expected");
    }

    template <class Rec>
    void ReadField(int& value, uint32_t tag, const Data::Field<Rec>& field) {
        Expect(tag, kVarint, field);
        // If the field occurs more than once, the last value wins.
        value = Int();
    }
    template <class Rec>
    void ReadField(bool& value, uint32_t tag, const Data::Field<Rec>& field) {
        Expect(tag, kVarint, field);
        value = Bool();
    }
    template <class Rec>
    void ReadField(Data::OptString& value, uint32_t tag, const Data::Field<Rec>& field) {
        Expect(tag, kLengthDelimited, field);
        value = String();
    }
    template <class Rec>
    void ReadField(Data::OptInts& value, uint32_t tag, const Data::Field<Rec>& field) {
        // Accepts packed runs and single values, even mixed, and appends them in wire order.
        // Creating the list first means an empty packed run gives an empty list, not an absent
        // one.
        if (!value) value.emplace();
        if ((tag & 7) == kLengthDelimited) {
            Packed(*value);
            return;
        }
        Expect(tag, kVarint, field);
        Charge(sizeof(int));
        value->push_back(Int());
    }
    template <class Rec, class T>
    void ReadField(Data::OptList<T>& value, uint32_t tag, const Data::Field<Rec>& field) {
        Expect(tag, kLengthDelimited, field);
        if (!value) value.emplace();
        using E = typename Data::Element<T>::type;
        Charge(sizeof(E));
        // Elements held by value are filled in place; the reference stays good because reading an
        // element never appends to this same list. Otherwise the element is held through a shared
        // pointer and added once complete.
        if constexpr (std::is_same_v<T, E>) {
            Message(value->emplace_back());
        } else {
            auto element = std::make_shared<E>();
            Message(*element);
            value->push_back(std::move(element));
        }
    }
    template <class Rec>
    void ReadField(std::shared_ptr<Data::GameData>& value, uint32_t tag, const Data::Field<Rec>& field) {
        Expect(tag, kLengthDelimited, field);
        // A repeated occurrence is merged into the existing object, so its memory is charged only
        // once.
        if (!value) {
            Charge(sizeof(Data::GameData));
            value = std::make_shared<Data::GameData>();
        }
        Message(*value);
    }

    CodedInputStream& in_;
    size_t budget_;
};

// Each call makes a new Wire and so starts with a full budget, worked out from the size of the
// whole asset.
template <class Rec>
void ReadAll(Rec& value, ProtoReader& reader) {
    Wire(reader.Stream(), reader.Size()).ReadFields(value);
}

}  // namespace

ProtoReader::ProtoReader(std::span<const uint8_t> bytes)
    : size_(bytes.size()), stream_(bytes.data(), StreamSize(bytes)) {
    // Without an outer limit BytesUntilLimit returns -1, and Length would reject even a
    // zero-length field at the top level.
    stream_.PushLimit(static_cast<int>(size_));
}

// The key is the type name's position in kTypes, so reordering that table changes the keys; -1
// means the name is not listed.
int DataBuilder::GetKeyImpl(std::string_view typeName) {
    for (size_t i = 0; i < kTypes.size(); ++i)
        if (kTypes[i] == typeName) return static_cast<int>(i);
    return -1;
}

// The Read overloads are the way in from other files, since ReadAll and Wire are local to this
// one.
void DataBuilder::Read(Data::BoardData& value, ProtoReader& reader) {
    ReadAll(value, reader);
}
void DataBuilder::Read(Data::CollectBlock& value, ProtoReader& reader) {
    ReadAll(value, reader);
}
void DataBuilder::Read(Data::EntityData& value, ProtoReader& reader) {
    ReadAll(value, reader);
}
void DataBuilder::Read(Data::Episode& value, ProtoReader& reader) {
    ReadAll(value, reader);
}
void DataBuilder::Read(Data::GameData& value, ProtoReader& reader) {
    ReadAll(value, reader);
}
void DataBuilder::Read(Data::ImpressionInfo& value, ProtoReader& reader) {
    ReadAll(value, reader);
}
void DataBuilder::Read(Data::Level& value, ProtoReader& reader) {
    ReadAll(value, reader);
}
void DataBuilder::Read(Data::MissionData& value, ProtoReader& reader) {
    ReadAll(value, reader);
}
void DataBuilder::Read(Data::PresetData& value, ProtoReader& reader) {
    ReadAll(value, reader);
}
void DataBuilder::Read(Data::Root& value, ProtoReader& reader) {
    ReadAll(value, reader);
}
void DataBuilder::Read(Data::Theme& value, ProtoReader& reader) {
    ReadAll(value, reader);
}

// The reader works directly on the caller's bytes without copying them, so they must stay valid
// until this returns.
std::shared_ptr<Data::Root> DataBuilder::ReadRoot(std::span<const uint8_t> bytes) {
    ProtoReader reader(bytes);
    DataBuilder builder;
    return builder.Deserialize<Data::Root>(GetKey<Data::Root>(), nullptr, reader);
}
