/*
 * Keeps one pool per engine, with a mold for each known template and a list of the objects made
 * from it, both keyed by lower-cased name. GetItem finds or loads the mold, then reuses a free
 * object or makes one. Abandon deactivates an object and queues it, and the CoRecycle pass later
 * marks it free, so an object goes from OCCUPIED through ABANDONED to PREPARED before it can be
 * taken again. Register fills both maps together, and the other methods rely on a name with a mold
 * also having a list.
 */
#include "modules/pool/LSPool.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "modules/locator/Facades.h"

namespace {

using OrvModule::DependencyResolver::Debugger;

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Holds the engine's pool: it goes with its engine, so a new engine starts with a fresh pool.
struct PoolHolder : engine::EngineSystem {
    std::unique_ptr<LSPool> pool;
};

// Entries that are missing or of the wrong type are skipped, which leaves the defaults: no
// templates and an empty path.
LSPool LoadSettings() {
    LSPool pool;
    auto json = engine::Resources::LoadSettings("LSPoolSetting");
    if (auto it = json.find("templates"); it != json.end() && it->is_array())
        for (auto& name : *it)
            if (name.is_string()) pool.templates.push_back(name.get<std::string>());
    if (auto it = json.find("templatePath"); it != json.end() && it->is_string())
        pool.templatePath = it->get<std::string>();
    return pool;
}

void DestroyObject(engine::GameObject* object) {
    if (!object) return;
    if (engine::Engine::Get().InFrame())
        engine::GameObject::Destroy(object);
    else
        engine::GameObject::DestroyImmediate(object);
}

}  // namespace

LSPool& LSPool::Instance() {
    auto& holder = engine::Engine::Get().System<PoolHolder>();
    if (!holder.pool) holder.pool = std::make_unique<LSPool>(LoadSettings());
    // Must come after the pool is in its final place: Initialize starts a member coroutine that
    // keeps using this object, so the pool may not be moved afterwards.
    if (!holder.pool->initialized) holder.pool->Initialize();
    return *holder.pool;
}

void LSPool::Initialize() {
    if (!root) {
        auto made = engine::GameObject::Create("+LSPool");
        engine::Engine::Get().DontDestroyOnLoad(made.get());
        root = made;
        auto holder = engine::GameObject::Create("molds", made.get());
        holder->SetActive(false);
        moldsHolder = holder;
    }
    for (const auto& name : templates) {
        if (name.empty()) continue;
        std::string key = Lower(name);
        // Two entries of one lower-cased name are a setup error: the second is not registered.
        if (molds.count(key)) continue;
        // Looked up by the spelling in the settings but stored under the lower-cased key: "Coin"
        // is fetched as "Coin" and kept as "coin".
        Register(key, name);
        const Mold* mold = molds.count(key) ? &molds[key] : nullptr;
        engine::GameObject* copy = mold ? mold->copy.get_if() : nullptr;
        // Only a report: the mold stays registered, and Make later refuses each object that lacks
        // the component.
        Debugger::Assert(copy && copy->GetComponent<LSRecycler>(), name + " has not 'LSRecycler'");
    }
    // The pass runs on the task runner's persistent object.
    OrvModule::DependencyResolver::TaskManager::StartRoutine(CoRecycle());
    initialized = true;
}

// On failure neither map is touched, so a later request for the name tries again.
bool LSPool::Register(const std::string& key, const std::string& resource) {
    if (!engine::Templates::Has(resource)) return false;
    engine::Ref<engine::GameObject> copy =
        engine::Templates::Instantiate(resource, &moldsHolder->transform());
    if (!copy) return false;
    copy->SetActive(false);
    copy->SetName(key);
    molds[key] = Mold{resource, copy};
    // Creates the empty list, so that List returns no null for a registered key; GetItem and
    // WarmUpItem dereference it unchecked.
    pools[key];
    return true;
}

bool LSPool::FindOrLoad(const std::string& key) {
    if (molds.count(key)) return true;
    // With templatePath "ui" a request for "Coin" arrives here as "coin" and loads "ui/coin".
    std::string path = templatePath.empty() ? key : templatePath + "/" + key;
    // On-demand templates live under the pool's own object, not under the caller's parent: a
    // template that died with a caller's object would break every later GetItem of its name.
    bool loaded = Register(key, path);
    Debugger::Assert(loaded, path + " is not located");
    return loaded;
}

std::vector<engine::Ref<LSRecycler>>* LSPool::List(const std::string& key) {
    auto it = pools.find(key);
    if (it == pools.end()) return nullptr;
    // Objects a scene unload destroyed are dropped here, never handed out.
    auto& list = it->second;
    // Callers use the remaining references without a test, so dead ones have to go first.
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& r) { return !r; }), list.end());
    return &list;
}

// The key must already have a mold, since molds[key] would otherwise add an empty one. Objects are
// made from the template's resource name, not from the mold's copy. The new object joins the list
// but is not yet marked as in use; that is up to the caller.
engine::GameObject* LSPool::Make(const std::string& key, const std::string& name) {
    const Mold& mold = molds[key];
    engine::Ref<engine::GameObject> made = engine::Templates::Instantiate(mold.resource);
    if (!made) return nullptr;
    made->SetName(name);
    LSRecycler* recycler = made->GetComponent<LSRecycler>();
    if (!recycler) {
        Debugger::Assert(false, name + " has not 'LSRecycler'");
        DestroyObject(made.get());
        return nullptr;
    }
    pools[key].emplace_back(recycler);
    return made.get();
}

bool LSPool::Contains(std::string_view itemName) {
    return Instance().molds.count(Lower(itemName)) != 0;
}

engine::GameObject* LSPool::GetItem(std::string_view itemName, engine::Transform* parent) {
    LSPool& pool = Instance();
    std::string key = Lower(itemName);
    pool.FindOrLoad(key);
    bool found = pool.molds.count(key) != 0;
    Debugger::Assert(found, "Can't find item - " + std::string(itemName));
    if (!found) return nullptr;

    LSRecycler* recycler = nullptr;
    // Both tests matter: an abandoned object is already inactive but has to wait for the pass, and
    // a prepared one that something has activated is not free.
    for (auto& r : *pool.List(key))
        if (r->State == RECYCLE_STATE::PREPARED && r->IsRecycleable()) {
            recycler = r.get();
            break;
        }
    if (!recycler) {
        engine::GameObject* made = pool.Make(key, std::string(itemName));
        if (!made) return nullptr;
        recycler = made->GetComponent<LSRecycler>();
    }
    // Done before Reset, so an override of Reset already sees the new parent. Without a parent a
    // reused object stays where it was.
    if (parent) recycler->transform().SetParent(parent, true);
    recycler->Reset();
    recycler->State = RECYCLE_STATE::OCCUPIED;
    return &recycler->gameObject();
}

void LSPool::Abandon(engine::GameObject* obj) {
    LSPool& pool = Instance();
    LSRecycler* recycler = obj ? obj->GetComponent<LSRecycler>() : nullptr;
    Debugger::Assert(recycler != nullptr,
                     (obj ? obj->name() : std::string("null")) + " is not 'LSRecycler' item");
    if (!recycler) return;
    // Giving back what is not in use would deactivate another user's object.
    bool inUse = recycler->State == RECYCLE_STATE::OCCUPIED;
    Debugger::Assert(inUse, "LSPool.Abandon : " + obj->name() + " is not in use");
    if (!inUse) return;
    // The state changes before Release runs, so an override that gives the same object back again
    // is refused by the check above and cannot queue it twice.
    recycler->State = RECYCLE_STATE::ABANDONED;
    pool.prepareQueue.emplace_back(recycler);
    recycler->Release();
}

void LSPool::WarmUpItem(std::string_view itemName, int count) {
    LSPool& pool = Instance();
    std::string key = Lower(itemName);
    pool.FindOrLoad(key);
    bool found = pool.molds.count(key) != 0;
    Debugger::Assert(found, "Can't find item - " + std::string(itemName));
    if (!found) return;
    // Objects in use count as well. With 3 in the list and a count of 5, two are made, named with
    // the suffixes _0 and _1; with a count of 3 or less nothing happens.
    int have = static_cast<int>(pool.List(key)->size());
    for (int i = 0; have + i < count; ++i) {
        engine::GameObject* made = pool.Make(key, std::string(itemName) + "_" + std::to_string(i));
        if (!made) return;
        // Released directly rather than through Abandon: a new object starts as PREPARED, so once
        // inactive it can be taken without waiting for the pass.
        made->GetComponent<LSRecycler>()->Release();
    }
}

// Includes objects given back but not yet through the pass. An unknown name gives an empty result
// and loads nothing.
std::vector<engine::GameObject*> LSPool::GetUsingItems(std::optional<std::string_view> itemName) {
    LSPool& pool = Instance();
    std::vector<engine::GameObject*> out;
    auto collect = [&](const std::string& key) {
        if (auto* list = pool.List(key))
            for (auto& r : *list)
                if (!r->IsPrepared()) out.push_back(&r->gameObject());
    };
    if (itemName) {
        collect(Lower(*itemName));
    } else {
        // List prunes the vectors but adds or removes no key, so the map may be walked while it is
        // called.
        for (auto& [key, list] : pool.pools) collect(key);
    }
    return out;
}

// The root object, the settings and the recycling coroutine stay. Since initialized remains true,
// the start-up templates are not registered again; a later GetItem loads its name on demand
// through FindOrLoad.
void LSPool::Clear() {
    LSPool& pool = Instance();
    for (auto& [key, list] : pool.pools)
        for (auto& r : list)
            if (LSRecycler* recycler = r.get_if()) DestroyObject(&recycler->gameObject());
    for (auto& [key, mold] : pool.molds) DestroyObject(mold.copy.get_if());
    pool.pools.clear();
    pool.molds.clear();
    pool.prepareQueue.clear();
}

size_t LSPool::Count(std::string_view itemName) {
    auto* list = Instance().List(Lower(itemName));
    return list ? list->size() : 0;
}

// Waits a frame before its first pass, then empties the queue once a frame. Objects destroyed
// while queued are skipped.
engine::Routine LSPool::CoRecycle() {
    co_await engine::NextFrame();
    for (;;) {
        while (!prepareQueue.empty()) {
            engine::Ref<LSRecycler> r = prepareQueue.front();
            prepareQueue.pop_front();
            if (LSRecycler* recycler = r.get_if()) recycler->State = RECYCLE_STATE::PREPARED;
        }
        co_await engine::NextFrame();
    }
}
