/*
 * Encodes a record by visiting its field table and letting FieldWriter emit each member as a tag
 * and a value. Nested records are first encoded into strings of their own, because their length
 * has to precede their bytes. The output order is the order of the table.
 */
#include "leveldata/LevelWriter.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include "leveldata/RecordFields.h"

using google::protobuf::io::CodedOutputStream;
using google::protobuf::io::StringOutputStream;

namespace {

// The low three bits hold the wire type: field 5 with type 2 gives 5 * 8 + 2 = 42.
constexpr uint32_t Tag(int number, int wireType) {
    return static_cast<uint32_t>(number) << 3 | wireType;
}

template <class Rec>
std::string Encode(const Rec& rec);

template <class Rec>
class FieldWriter {
  public:
    FieldWriter(CodedOutputStream& out, const Data::Field<Rec>& field) : out_(out), field_(field) {}

    void operator()(int value) {
        if (value == field_.intDefault) return;
        out_.WriteTag(Tag(field_.number, 0));
        // Sign extension writes a negative int as a ten-byte varint, the form protobuf uses for
        // int32.
        out_.WriteVarint32SignExtended(value);
    }
    void operator()(bool value) {
        if (!value) return;
        out_.WriteTag(Tag(field_.number, 0));
        out_.WriteVarint32(1);
    }
    void operator()(const Data::OptString& value) {
        if (!value) return;
        Bytes(*value);
    }
    void operator()(const Data::OptInts& value) {
        if (!value) return;
        std::string packed;
        {
            // The inner scope destroys the coded stream, which flushes it and trims the string's
            // unused tail, before `packed` is measured. The array {3, 300} becomes 03 AC 02,
            // length 3.
            StringOutputStream sink(&packed);
            CodedOutputStream body(&sink);
            for (int v : *value) body.WriteVarint32SignExtended(v);
        }
        Bytes(packed);
    }
    template <class T>
    void operator()(const Data::OptList<T>& value) {
        if (!value) return;
        // An empty list writes nothing, so it can't be told from an absent one. A null element
        // still writes a zero-length field, keeping the count and positions.
        for (const auto& element : *value) {
            if constexpr (std::is_same_v<T, typename Data::Element<T>::type>)
                Bytes(Encode(element));
            else
                Bytes(element ? Encode(*element) : std::string());
        }
    }
    void operator()(const std::shared_ptr<Data::GameData>& value) {
        if (value) Bytes(Encode(*value));
    }

  private:
    void Bytes(const std::string& bytes) {
        out_.WriteTag(Tag(field_.number, 2));
        out_.WriteVarint32(static_cast<uint32_t>(bytes.size()));
        out_.WriteString(bytes);
    }

    CodedOutputStream& out_;
    const Data::Field<Rec>& field_;
};

template <class Rec>
std::string Encode(const Rec& rec) {
    std::string bytes;
    {
        // `bytes` is complete only once both streams are gone, hence the scope before the return.
        StringOutputStream sink(&bytes);
        CodedOutputStream out(&sink);
        for (const auto& field : Data::RecordInfo<Rec>::Fields())
            std::visit([&](auto member) { FieldWriter<Rec>(out, field)(rec.*member); }, field.member);
    }
    return bytes;
}

}  // namespace

std::string LevelWriter::Write(const Data::Root& root) {
    return Encode(root);
}
std::string LevelWriter::Write(const Data::Theme& theme) {
    return Encode(theme);
}
std::string LevelWriter::Write(const Data::Level& level) {
    return Encode(level);
}
