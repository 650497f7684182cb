#pragma once
// A preferences store that hands every call to another (the SQLite one, usually): tests derive from it
// and override the call they watch or break.
#include <memory>
#include <string>

#include "engine/storage/PreferencesStore.h"

namespace support {

class ForwardingPreferences : public engine::PreferencesStore {
  public:
    explicit ForwardingPreferences(std::unique_ptr<engine::PreferencesStore> inner) : inner_(std::move(inner)) {}
    int GetInt(const std::string& k, int d) const override { return inner_->GetInt(k, d); }
    float GetFloat(const std::string& k, float d) const override { return inner_->GetFloat(k, d); }
    std::string GetString(const std::string& k, const std::string& d) const override {
        return inner_->GetString(k, d);
    }
    void SetInt(const std::string& k, int v) override { inner_->SetInt(k, v); }
    void SetFloat(const std::string& k, float v) override { inner_->SetFloat(k, v); }
    void SetString(const std::string& k, const std::string& v) override { inner_->SetString(k, v); }
    bool HasKey(const std::string& k) const override { return inner_->HasKey(k); }
    void DeleteKey(const std::string& k) override { inner_->DeleteKey(k); }
    bool Save() override { return inner_->Save(); }

  protected:
    engine::PreferencesStore& inner() const { return *inner_; }

  private:
    std::unique_ptr<engine::PreferencesStore> inner_;
};

}  // namespace support
