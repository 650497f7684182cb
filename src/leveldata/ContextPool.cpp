#include "leveldata/ContextPool.h"

#include <algorithm>

namespace {

// Never destroyed: holders kept in static storage (the data container's) leave it at exit.
std::vector<ContextHolderBase*>& Holders() {
    static auto* holders = new std::vector<ContextHolderBase*>();
    return *holders;
}

}  // namespace

ContextHolderBase::ContextHolderBase() {
    ContextPool::Add(this);
}

ContextHolderBase::ContextHolderBase(const ContextHolderBase&) {
    ContextPool::Add(this);
}

ContextHolderBase::~ContextHolderBase() {
    ContextPool::Remove(this);
}

void ContextPool::Add(ContextHolderBase* holder) {
    Holders().push_back(holder);
}

void ContextPool::Remove(ContextHolderBase* holder) {
    auto& holders = Holders();
    // Trees are torn down newest first more often than not, so search from the back.
    auto it = std::find(holders.rbegin(), holders.rend(), holder);
    if (it != holders.rend()) holders.erase(std::next(it).base());
}

void ContextPool::Reset() {
    Holders().clear();
}

size_t ContextPool::Count() {
    return Holders().size();
}

const std::vector<ContextHolderBase*>& ContextPool::Instances() {
    return Holders();
}
