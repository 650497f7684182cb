#pragma once
// What a two-player match packet carries: nothing, a 32-bit integer, a UTF-8 text, a ready
// message (ReadyPacket) or one of the game's record types registered with PacketCodec. Peers
// exchange these kinds only; the codec turns them into bytes and back.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Larkspire::MultiPlayer {

struct ReadyPacket;

class Payload {
  public:
    enum class Kind : uint8_t { None, Int32, Text, Ready, Record };

    Payload() = default;
    static Payload Int(int32_t value);
    static Payload Text(std::string value);
    static Payload Ready(ReadyPacket packet);
    // A value of a record type; it crosses the room only when its type is registered.
    template <typename T>
    static Payload Record(T value) {
        Payload p;
        p.kind_ = Kind::Record;
        p.recordType_ = std::type_index(typeid(T));
        p.record_ = std::make_shared<const std::any>(std::move(value));
        return p;
    }
    static Payload RecordOf(std::type_index type, std::any value);

    Kind kind() const { return kind_; }
    bool IsNone() const { return kind_ == Kind::None; }
    const int32_t* AsInt() const { return kind_ == Kind::Int32 ? &int_ : nullptr; }
    const std::string* AsText() const { return kind_ == Kind::Text ? &text_ : nullptr; }
    const ReadyPacket* AsReady() const { return kind_ == Kind::Ready ? ready_.get() : nullptr; }
    template <typename T>
    const T* As() const {
        if (kind_ != Kind::Record || recordType_ != std::type_index(typeid(T))) return nullptr;
        return std::any_cast<T>(record_.get());
    }
    std::type_index recordType() const { return recordType_; }
    const std::any* recordValue() const { return record_.get(); }

    // The full type name of the value, as the match's log lines name it ("null" for none).
    std::string TypeName() const;

  private:
    Kind kind_ = Kind::None;
    int32_t int_ = 0;
    std::string text_;
    std::shared_ptr<const ReadyPacket> ready_;
    std::type_index recordType_ = std::type_index(typeid(void));
    std::shared_ptr<const std::any> record_;
};

// The ready message's payload: the sender's user data and its ready message.
struct ReadyPacket {
    Payload userData;
    Payload message;
};

// The command byte of a packet.
enum class PACKET : uint8_t { READY = 1, PLAY = 2, FIN = 3, REQFIN = 4, REMATCH = 5 };
// "READY", ...; the number for any other byte.
std::string PacketName(PACKET cmd);

}  // namespace Larkspire::MultiPlayer
