/*
 * Turns a command and a Payload into packet bytes and back, refusing what does not fit and giving
 * the reason in why. Encode and Decode handle the frame and the size limit, WriteValue and
 * ReadValue choose the body by kind or tag, and Writer and Reader handle the primitives. Record
 * types go through one process-wide registry filled by Add, so both peers need the same
 * registrations. Reading mirrors writing: a change to the byte order or the checks on one side
 * needs the same change on the other.
 */
#include "services/PacketCodec.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Utf.h"

namespace Larkspire::MultiPlayer {
namespace {

// Add fills the four maps together, so a tag or type found in one has its match in the others; the
// at() lookups in WriteValue and ReadValue rely on that.
struct Registry {
    std::map<uint8_t, std::function<std::optional<std::any>(PacketCodec::Reader&)>> readers;
    std::map<uint8_t, std::type_index> types;
    std::map<std::type_index, uint8_t> tags;
    std::map<std::type_index, std::function<bool(const std::any&, PacketCodec::Writer&)>> writers;
    bool sealed = false;
};

Registry& Records() {
    static Registry registry;
    return registry;
}

void Why(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

// Has to follow the PACKET enum: a new command above 5 is refused on sending and on reading until
// this range grows.
bool KnownCommand(uint8_t cmd) {
    return cmd >= 1 && cmd <= 5;
}

}  // namespace

void PacketCodec::Writer::Int32(int32_t v) {
    // Unsigned, so that the shifts work on the plain bit pattern of a negative number: -2 is
    // written as FE FF FF FF.
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

bool PacketCodec::Writer::Text(const std::string& text) {
    if (text.size() > kMaxText || !engine::Utf::ToUtf16(text)) return false;
    // The length counts bytes, not characters, low byte first: 300 is written as 2C 01.
    bytes.push_back(static_cast<uint8_t>(text.size()));
    bytes.push_back(static_cast<uint8_t>(text.size() >> 8));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return true;
}

std::optional<uint8_t> PacketCodec::Reader::Byte() {
    if (at_ >= bytes_.size()) return std::nullopt;
    return bytes_[at_++];
}

std::optional<int32_t> PacketCodec::Reader::Int32() {
    // The subtraction is unsigned and would wrap if at_ ever passed the end, so each read checks
    // what is left before it moves at_.
    if (bytes_.size() - at_ < 4) return std::nullopt;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t{bytes_[at_ + static_cast<size_t>(i)]} << (8 * i);
    at_ += 4;
    return static_cast<int32_t>(u);
}

std::optional<std::string> PacketCodec::Reader::Text() {
    if (bytes_.size() - at_ < 2) return std::nullopt;
    const size_t n = bytes_[at_] | (size_t{bytes_[at_ + 1]} << 8);
    // The announced length is held against the limit and the bytes left before anything is copied.
    // at_ moves only after the UTF-8 check too, so a failed read leaves the position where it was.
    if (n > kMaxText || bytes_.size() - at_ - 2 < n) return std::nullopt;
    std::string text(bytes_.begin() + static_cast<long>(at_ + 2),
                     bytes_.begin() + static_cast<long>(at_ + 2 + n));
    if (!engine::Utf::ToUtf16(text)) return std::nullopt;
    at_ += 2 + n;
    return text;
}

bool PacketCodec::Add(Entry entry) {
    Registry& r = Records();
    auto tagged = r.types.find(entry.tag);
    auto typed = r.tags.find(entry.type);
    // The same pair succeeds even after Seal, but the first layout stays and the new one is
    // dropped.
    if (tagged != r.types.end() && typed != r.tags.end() && typed->second == entry.tag) return true;
    std::string refusal;
    if (entry.tag < kFirstRecordTag)
        refusal = "tags below 16 are the codec's own";
    else if (r.sealed)
        refusal = "a match has opened already";
    else if (tagged != r.types.end())
        refusal = "the tag is taken";
    else if (typed != r.tags.end())
        refusal = "the type has tag " + std::to_string(typed->second);
    if (!refusal.empty()) {
        engine::Log::Error("PacketCodec.Register tag " + std::to_string(entry.tag) + " refused: " + refusal);
        return false;
    }
    r.types.emplace(entry.tag, entry.type);
    r.tags.emplace(entry.type, entry.tag);
    r.readers.emplace(entry.tag, std::move(entry.read));
    r.writers.emplace(entry.type, std::move(entry.write));
    return true;
}

void PacketCodec::Seal() {
    Records().sealed = true;
}
bool PacketCodec::Sealed() {
    return Records().sealed;
}
void PacketCodec::Reset() {
    Records() = Registry{};
}

// Appends one tag and its body to w. After a failure w may already hold the tag or some fields, so
// the caller has to drop it, as Encode does.
bool PacketCodec::WriteValue(const Payload& value, Writer& w, bool nested, std::string* why) {
    switch (value.kind()) {
        case Payload::Kind::None:
            w.Byte(kTagNone);
            return true;
        case Payload::Kind::Int32:
            w.Byte(kTagInt32);
            w.Int32(*value.AsInt());
            return true;
        case Payload::Kind::Text:
            w.Byte(kTagText);
            if (w.Text(*value.AsText())) return true;
            Why(why, "a text over " + std::to_string(kMaxText) + " bytes or not UTF-8");
            return false;
        case Payload::Kind::Ready: {
            if (nested) {
                Why(why, "a ready message inside a ready message");
                return false;
            }
            w.Byte(kTagReady);
            const ReadyPacket& ready = *value.AsReady();
            return WriteValue(ready.userData, w, true, why) && WriteValue(ready.message, w, true, why);
        }
        case Payload::Kind::Record: {
            Registry& r = Records();
            auto tag = r.tags.find(value.recordType());
            if (tag == r.tags.end() || !value.recordValue()) {
                Why(why, "the record type " + value.TypeName() + " is not registered");
                return false;
            }
            w.Byte(tag->second);
            // A writer returns false when a field is refused, for example a text over the limit.
            if (r.writers.at(value.recordType())(*value.recordValue(), w)) return true;
            Why(why, "a field of " + value.TypeName() + " cannot be written");
            return false;
        }
    }
    // Each kind of the enum has returned above; this is for a value outside it and gives no
    // reason.
    return false;
}

// Reads one tag and its body and leaves r just behind them, so that a ready message can read its
// two values in a row. With the text "a" as user data and no message, its bytes are 03, then 02 01
// 00 61, then 00.
std::optional<Payload> PacketCodec::ReadValue(Reader& r, bool nested, std::string* why) {
    auto tag = r.Byte();
    if (!tag) {
        Why(why, "no payload tag");
        return std::nullopt;
    }
    switch (*tag) {
        case kTagNone:
            return Payload();
        case kTagInt32:
            if (auto v = r.Int32()) return Payload::Int(*v);
            Why(why, "a truncated int32");
            return std::nullopt;
        case kTagText:
            if (auto v = r.Text()) return Payload::Text(std::move(*v));
            Why(why, "a text that is truncated, over " + std::to_string(kMaxText) + " bytes or not UTF-8");
            return std::nullopt;
        case kTagReady: {
            // Keeps the recursion to one level; without it a run of ready tags would recurse once
            // per byte.
            if (nested) {
                Why(why, "a ready message inside a ready message");
                return std::nullopt;
            }
            auto userData = ReadValue(r, true, why);
            if (!userData) return std::nullopt;
            auto message = ReadValue(r, true, why);
            if (!message) return std::nullopt;
            return Payload::Ready(ReadyPacket{std::move(*userData), std::move(*message)});
        }
        default:
            break;
    }
    // The codec's own tags have returned by now. Tags 4 to 15 cannot be registered, so they end
    // here as unknown.
    Registry& reg = Records();
    auto reader = reg.readers.find(*tag);
    if (reader == reg.readers.end()) {
        Why(why, "unknown tag " + std::to_string(*tag));
        return std::nullopt;
    }
    auto value = reader->second(r);
    if (!value) {
        Why(why, "a truncated or malformed record of tag " + std::to_string(*tag));
        return std::nullopt;
    }
    // The type comes from the registry, so As<T>() matches the T whose layout read the fields.
    return Payload::RecordOf(reg.types.at(*tag), std::move(*value));
}

std::optional<std::vector<uint8_t>> PacketCodec::Encode(PACKET cmd, const Payload& payload,
                                                        std::string* why) {
    if (!KnownCommand(static_cast<uint8_t>(cmd))) {
        Why(why, "unknown command " + std::to_string(static_cast<int>(cmd)));
        return std::nullopt;
    }
    Writer w;
    w.Byte(static_cast<uint8_t>(cmd));
    w.Byte(kVersion);
    if (!WriteValue(payload, w, false, why)) return std::nullopt;
    // Checked on the finished bytes, since fields that each pass can add up to too much: a record
    // of four 1024-byte texts takes 2 + 1 + 4 * 1026 = 4107 bytes.
    if (w.bytes.size() > kMaxPacket) {
        Why(why, "a packet of " + std::to_string(w.bytes.size()) + " bytes (at most " +
                     std::to_string(kMaxPacket) + ")");
        return std::nullopt;
    }
    // bytes is a member of w, so without std::move it would be copied.
    return std::move(w.bytes);
}

std::optional<Payload> PacketCodec::DecodePayload(const std::vector<uint8_t>& bytes, size_t offset,
                                                  std::string* why) {
    // The limit applies to the whole packet, not just to the part from offset.
    if (bytes.size() > kMaxPacket) {
        Why(why, "a packet of " + std::to_string(bytes.size()) + " bytes (at most " +
                     std::to_string(kMaxPacket) + ")");
        return std::nullopt;
    }
    if (offset >= bytes.size()) {
        Why(why, "no version byte");
        return std::nullopt;
    }
    Reader r(bytes, offset);
    // offset lies inside bytes here, so Byte() has a value.
    const uint8_t version = *r.Byte();
    if (version != kVersion) {
        Why(why, "version " + std::to_string(version) + ", not " + std::to_string(kVersion));
        return std::nullopt;
    }
    auto value = ReadValue(r, false, why);
    if (!value) return std::nullopt;
    if (!r.AtEnd()) {
        Why(why, "trailing bytes after the payload");
        return std::nullopt;
    }
    return value;
}

std::optional<PacketCodec::Packet> PacketCodec::Decode(const std::vector<uint8_t>& bytes, std::string* why) {
    if (bytes.empty()) {
        Why(why, "an empty packet");
        return std::nullopt;
    }
    if (!KnownCommand(bytes[0])) {
        Why(why, "unknown command " + std::to_string(bytes[0]));
        return std::nullopt;
    }
    // The command was checked above, so the cast below yields a named PACKET value; offset 1 skips
    // that byte.
    auto payload = DecodePayload(bytes, 1, why);
    if (!payload) return std::nullopt;
    return Packet{static_cast<PACKET>(bytes[0]), std::move(*payload)};
}

}  // namespace Larkspire::MultiPlayer
