#pragma once
// Base of the level records that carry saved progress. The record is read from the preferences store
// under the holder's key on first use and written back as compact JSON when a caller saves it.
//
// R provides: static constexpr std::string_view kTypeName; std::string ToText() const (compact JSON);
// static R FromJson(const Data::Json&) (throws engine::json::Error on a member of the wrong type).
#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "leveldata/ContextPool.h"
#include "leveldata/JsonFileSystem.h"

namespace Data {
using Json = engine::json::Json;
}

template <class R>
class ContextHolder : public ContextHolderBase {
  public:
    ContextHolder() = default;
    // Copies of a holder share its record, so a change made through one is seen through the other.
    ContextHolder(const ContextHolder& other) = default;
    ContextHolder& operator=(const ContextHolder& other) = default;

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
        std::string problem;
        if (auto parsed = engine::json::Parse(text, &problem)) {
            if (parsed->is_null()) {
                engine::Log::Warning("ContextHolder.LoadContext : null record under key " + *key +
                                     " for Type : " + std::string(R::kTypeName) + ", a fresh record is used");
                _cntx = std::make_shared<R>();
                return true;
            }
            if (parsed->is_object()) {
                try {
                    _cntx = std::make_shared<R>(R::FromJson(*parsed));
                    return true;
                } catch (const engine::json::Error& e) {
                    problem = e.what();
                }
            } else {
                problem = "not a JSON object";
            }
        }
        engine::Log::Error("ContextHolder.LoadContext : damaged record under key " + *key + " for Type : " +
                           std::string(R::kTypeName) + " (" + problem + "), a fresh record is used");
        _cntx = std::make_shared<R>();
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
        JsonFileSystem::SaveContext(*key, _cntx->ToText());
    }

  protected:
    std::shared_ptr<R> _cntx;
};
