#pragma once
// The two-player match's wire form, closed and versioned: [cmd][version 1][tag][body]. Tags:
// 0 none, 1 int32 (little-endian), 2 UTF-8 text (u16 little-endian length, at most 1024 bytes),
// 3 ReadyPacket (two values of the other tags), 16 and up the game's record types, registered with
// fixed field layouts before the first match opens. A packet is at most 4096 bytes. Anything else
// (an unknown command or tag, missing or extra bytes, bad UTF-8) is unreadable: peers are not
// trusted, and nothing but these kinds is ever built from their bytes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "services/MatchPayload.h"

namespace Larkspire::MultiPlayer {

class PacketCodec {
  public:
    static constexpr uint8_t kVersion = 1;
    static constexpr size_t kMaxPacket = 4096;
    static constexpr size_t kMaxText = 1024;
    static constexpr uint8_t kTagNone = 0, kTagInt32 = 1, kTagText = 2, kTagReady = 3, kFirstRecordTag = 16;

    class Writer {
      public:
        void Byte(uint8_t b) { bytes.push_back(b); }
        void Int32(int32_t v);
        // False (and nothing written) for text over kMaxText bytes or not UTF-8.
        bool Text(const std::string& text);
        std::vector<uint8_t> bytes;
    };
    class Reader {
      public:
        Reader(const std::vector<uint8_t>& bytes, size_t at) : bytes_(bytes), at_(at) {}
        std::optional<uint8_t> Byte();
        std::optional<int32_t> Int32();
        std::optional<std::string> Text();
        bool AtEnd() const { return at_ == bytes_.size(); }

      private:
        const std::vector<uint8_t>& bytes_;
        size_t at_;
    };

    // A record type's fields in their fixed order: 32-bit integers and texts.
    template <typename T>
    class Layout {
      public:
        Layout& Int32(int32_t T::*field) {
            fields_.push_back({[field](const T& v, Writer& w) {
                                   w.Int32(v.*field);
                                   return true;
                               },
                               [field](T& v, Reader& r) {
                                   auto x = r.Int32();
                                   if (x) v.*field = *x;
                                   return x.has_value();
                               }});
            return *this;
        }
        Layout& Text(std::string T::*field) {
            fields_.push_back({[field](const T& v, Writer& w) { return w.Text(v.*field); },
                               [field](T& v, Reader& r) {
                                   auto x = r.Text();
                                   if (x) v.*field = std::move(*x);
                                   return x.has_value();
                               }});
            return *this;
        }

      private:
        friend class PacketCodec;
        struct Field {
            std::function<bool(const T&, Writer&)> write;
            std::function<bool(T&, Reader&)> read;
        };
        std::vector<Field> fields_;
    };

    // Registers T under tag (16..255) with its layout. Refused, with a log line, for a tag or type
    // already taken by another, or once a match has opened; the same pair again is accepted.
    template <typename T>
    static bool Register(uint8_t tag, Layout<T> layout) {
        auto fields = std::make_shared<std::vector<typename Layout<T>::Field>>(std::move(layout.fields_));
        Entry entry;
        entry.tag = tag;
        entry.type = std::type_index(typeid(T));
        entry.write = [fields](const std::any& value, Writer& w) {
            const T* v = std::any_cast<T>(&value);
            if (!v) return false;
            for (const auto& f : *fields)
                if (!f.write(*v, w)) return false;
            return true;
        };
        entry.read = [fields](Reader& r) -> std::optional<std::any> {
            T v{};
            for (const auto& f : *fields)
                if (!f.read(v, r)) return std::nullopt;
            return std::any(std::move(v));
        };
        return Add(std::move(entry));
    }
    // Called when a match first opens: the record types are fixed from then on.
    static void Seal();
    static bool Sealed();
    // Forgets every record type and the seal (tests).
    static void Reset();

    // The packet's bytes; none (with the reason) for a payload that cannot be sent: an
    // unregistered record type, a text over the limit or not UTF-8, a packet over kMaxPacket, a
    // ReadyPacket inside a ReadyPacket.
    static std::optional<std::vector<uint8_t>> Encode(PACKET cmd, const Payload& payload,
                                                      std::string* why = nullptr);
    struct Packet {
        PACKET cmd;
        Payload payload;
    };
    static std::optional<Packet> Decode(const std::vector<uint8_t>& bytes, std::string* why = nullptr);
    // The payload from offset (the version byte) to the end.
    static std::optional<Payload> DecodePayload(const std::vector<uint8_t>& bytes, size_t offset,
                                                std::string* why = nullptr);

  private:
    struct Entry {
        uint8_t tag = 0;
        std::type_index type = std::type_index(typeid(void));
        std::function<bool(const std::any&, Writer&)> write;
        std::function<std::optional<std::any>(Reader&)> read;
    };
    static bool Add(Entry entry);
    static bool WriteValue(const Payload& value, Writer& w, bool nested, std::string* why);
    static std::optional<Payload> ReadValue(Reader& r, bool nested, std::string* why);
};

}  // namespace Larkspire::MultiPlayer
