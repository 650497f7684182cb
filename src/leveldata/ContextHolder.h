#pragma once
// Base of the level records that carry saved progress. The record is read from the preferences store
// under the holder's key on first use and written back as compact JSON when a caller saves it.
//
// R provides: static constexpr std::string_view kTypeName; Json ToJson() const;
// static R FromJson(const Json&) (throws RecordJsonError on a member of the wrong kind).
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "leveldata/ContextPool.h"
#include "leveldata/JsonFileSystem.h"
#include "leveldata/RecordJson.h"

template <class R>
class ContextHolder : public ContextHolderBase {
  public:
    ContextHolder() = default;
    ContextHolder(const ContextHolder& other)
        : ContextHolderBase(other), _cntx(other._cntx ? std::make_shared<R>(*other._cntx) : nullptr) {}
    ContextHolder& operator=(const ContextHolder& other) {
        if (this != &other) _cntx = other._cntx ? std::make_shared<R>(*other._cntx) : nullptr;
        return *this;
    }

    R& record() {
        if (!_cntx) LoadContext();
        return *_cntx;
    }

    // True once the record was read (or made fresh); a record never read is never written.
    bool HasContext() const { return _cntx != nullptr; }

    // False when nothing was stored under the key. A damaged or null text gives a fresh record and
    // leaves the stored text alone until the record is next saved.
    bool LoadContext() {
        auto key = GetKey();
        if (!key || key->empty()) {
            engine::Log::Warning(std::string("ContextHolder key is null for Type : ") +
                                 std::string(R::kTypeName));
            _cntx = std::make_shared<R>();
            return true;
        }
        std::string text = JsonFileSystem::LoadContext(*key);
        if (text.empty()) {
            _cntx = std::make_shared<R>();
            return false;
        }
        try {
            Data::Json parsed = Data::Json::parse(text, nullptr, false);
            if (parsed.is_null()) {
                engine::Log::Warning("ContextHolder.LoadContext : null record under key " + *key +
                                     " for Type : " + std::string(R::kTypeName) + ", a fresh record is used");
                _cntx = std::make_shared<R>();
                return true;
            }
            if (parsed.is_discarded()) throw Data::RecordJsonError("not JSON text");
            if (!parsed.is_object()) throw Data::RecordJsonError("not a JSON object");
            _cntx = std::make_shared<R>(R::FromJson(parsed));
        } catch (const std::exception& e) {
            engine::Log::Error("ContextHolder.LoadContext : damaged record under key " + *key +
                               " for Type : " + std::string(R::kTypeName) + " (" + e.what() +
                               "), a fresh record is used");
            _cntx = std::make_shared<R>();
        }
        return true;
    }

    // Puts the record into the store without flushing it.
    void SaveContext() {
        if (!_cntx) return;
        auto key = GetKey();
        if (!key || key->empty()) {
            engine::Log::Warning(std::string("ContextHolder.SaveContext : key is null for Type : ") +
                                 std::string(R::kTypeName) + ", the record is not saved");
            return;
        }
        JsonFileSystem::SaveContext(*key, _cntx->ToJson().dump());
    }

  protected:
    std::shared_ptr<R> _cntx;
};
