/*
 * Turns item use, buy and earn calls into text lines through one shared formatter and appends
 * them, in call order, to a vector the test supplies; the other calls leave no trace.
 */
#pragma once
// An event logger that keeps only the item records: "Use|Buy|Earn item count total where price",
// one line each, for tests of what the wallet reports.
#include <sstream>
#include <string>
#include <vector>

#include "platform/ILogger.h"

namespace support {

class ItemLogger : public ILogger {
  public:
    // The vector is borrowed, so it must be non-null and outlive the logger.
    explicit ItemLogger(std::vector<std::string>* records) : records_(records) {}
    const std::string& StageName() const override { return empty_; }
    void AdRevision(const std::string&) override {}
    void Prefix(const std::string&) override {}
    const std::string& Prefix() const override { return empty_; }
    const std::string& Version() const override { return empty_; }
    void Version(const std::string&) override {}
    void Init() override {}
    void OnApplicationPause(bool) override {}
    void OnStartSession() override {}
    void OnEndSession() override {}
    void LogEvent(const std::string&, const std::vector<engine::Value>&) override {}
    void LogItemUse(const std::string& i, int c, int t, const std::string& w, float p) override {
        Note("Use", i, c, t, w, p);
    }
    void LogItemBuy(const std::string& i, int c, int t, const std::string& w, float p) override {
        Note("Buy", i, c, t, w, p);
    }
    void LogItemEarn(const std::string& i, int c, int t, const std::string& w, float p) override {
        Note("Earn", i, c, t, w, p);
    }
    void StartStageEvent(const std::string&) override {}
    void EndStageEvent(bool, int, float) override {}

  private:
    void Note(const char* kind, const std::string& item, int count, int total, const std::string& where,
              float price) {
        std::ostringstream line;
        // Default stream formatting drops trailing zeros: "Buy", "gem", 2, 5, "shop" and 1.50f
        // give "Buy gem 2 5 shop 1.5". Nothing is quoted, so an empty place leaves two spaces in a
        // row.
        line << kind << ' ' << item << ' ' << count << ' ' << total << ' ' << where << ' ' << price;
        records_->push_back(line.str());
    }
    std::vector<std::string>* records_;
    // A member because the getters return references to it; the setters discard their argument, so
    // it stays empty.
    std::string empty_;
};

}  // namespace support
