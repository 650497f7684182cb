/*
 * Builds the tagged values that match messages carry and names them for log lines. Each factory
 * sets the kind and fills the field that goes with it, so the kind tells a reader which field
 * counts.
 */
#include "services/MatchPayload.h"

#include "engine/core/TypeName.h"

namespace Larkspire::MultiPlayer {

Payload Payload::Int(int32_t value) {
    Payload p;
    p.kind_ = Kind::Int32;
    p.int_ = value;
    return p;
}

Payload Payload::Text(std::string value) {
    Payload p;
    p.kind_ = Kind::Text;
    p.text_ = std::move(value);
    return p;
}

Payload Payload::Ready(ReadyPacket packet) {
    Payload p;
    p.kind_ = Kind::Ready;
    // A ReadyPacket holds payloads itself, so it cannot be a plain member of Payload; the pointer
    // breaks the circle.
    p.ready_ = std::make_shared<const ReadyPacket>(std::move(packet));
    return p;
}

// The caller must pass the type that value really holds: TypeName asks the stored any, not
// recordType_.
Payload Payload::RecordOf(std::type_index type, std::any value) {
    Payload p;
    p.kind_ = Kind::Record;
    p.recordType_ = type;
    p.record_ = std::make_shared<const std::any>(std::move(value));
    return p;
}

std::string Payload::TypeName() const {
    switch (kind_) {
        case Kind::None:
            return "null";
        case Kind::Int32:
            return "int32";
        case Kind::Text:
            return "text";
        case Kind::Ready:
            return engine::FullTypeName<ReadyPacket>();
        case Kind::Record:
            return record_ ? engine::FullTypeName(record_->type()) : "null";
    }
    return "null";
}

std::string PacketName(PACKET cmd) {
    switch (cmd) {
        case PACKET::READY:
            return "READY";
        case PACKET::PLAY:
            return "PLAY";
        case PACKET::FIN:
            return "FIN";
        case PACKET::REQFIN:
            return "REQFIN";
        case PACKET::REMATCH:
            return "REMATCH";
    }
    // A value outside the enumerators is shown as its number, so 99 logs as "99".
    return std::to_string(static_cast<int>(cmd));
}

}  // namespace Larkspire::MultiPlayer
