#pragma once
// Every progress holder made since the last reset of the level data. A holder leaves the list when
// it is destroyed, so the list never points at a dead record.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class ContextHolderBase {
  public:
    ContextHolderBase();
    ContextHolderBase(const ContextHolderBase&);
    ContextHolderBase& operator=(const ContextHolderBase&) { return *this; }
    virtual ~ContextHolderBase();

    // The holder's `key` field as the level data carry it.
    virtual std::optional<std::string> GetKey() const = 0;
};

class ContextPool {
  public:
    static void Add(ContextHolderBase* holder);
    static void Remove(ContextHolderBase* holder);
    static void Reset();
    static size_t Count();
    static const std::vector<ContextHolderBase*>& Instances();
};

class ContextPoolAdapter {
  public:
    static void Reset() { ContextPool::Reset(); }
};
