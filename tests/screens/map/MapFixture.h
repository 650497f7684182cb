/*
 * Builds and drives the map screen for the tests of this folder. MapData copies shipped assets
 * into a temporary folder, makes it the resource root and writes generated level data there;
 * MapTest then sets up camera, canvases, page, overlay and popups on top of it. Tests enter the
 * map through the page manager, reach buttons through the live chunks, and read the journal and
 * trace to see what happened. The level data has to be loaded before the page is built.
 */
#pragma once
// The lobby for the map tests: the real map page and overlay as the game builds them, over level
// data of a chosen size (one theme), with journal popups in place of the game's and a journal page
// "PlayScene". Chunk templates, sprites and the ball animation come from the shipped assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "leveldata/ContextPool.h"
#include "leveldata/DataContainer.h"
#include "leveldata/JsonFileSystem.h"
#include "leveldata/LevelWriter.h"
#include "leveldata/ResourceFileSystem.h"
#include "metagame/HeartSystem.h"
#include "metagame/Wallet.h"
#include "modules/pool/LSPool.h"
#include "screenfw/OverlayParent.h"
#include "screenfw/ScreenFixture.h"
#include "screens/LevelSceneHandler.h"
#include "screens/OptimizedScrollRect.h"
#include "screens/map/LevelMap.h"
#include "screens/map/LevelMapView.h"
#include "screens/map/LevelOverlayHandler.h"
#include "screens/map/LevelWidget.h"
#include "screens/map/MapChunks.h"
#include "support/LevelData.h"

namespace map_test {

namespace fs = std::filesystem;

// Level data of `levels` levels in one theme; level i gets difficulty `difficulty(i)`.
class MapData {
  public:
    // Works on a copy, so that Write can put its data file beside the assets without touching the
    // shipped folder. The root is switched once the copy is complete.
    explicit MapData(const fs::path& assets) : assets_(assets) {
        fs::create_directories(assets_ / "settings");
        const fs::path shipped = FLOE_ASSETS_DIR;
        fs::copy_file(shipped / "settings" / "TillboxContext.json", assets_ / "settings" / "TillboxContext.json",
                      fs::copy_options::overwrite_existing);
        for (const char* dir : {"ui", "sprites", "animations", "sounds"})
            fs::copy(shipped / dir, assets_ / dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        engine::Resources::SetRoot(assets_);
        JsonFileSystem::SetFileSystem(std::make_shared<ResourceFileSystem>());
    }
    // The file system and the resource root are global, so both are put back; otherwise a later
    // test would still look in this fixture's folder.
    ~MapData() {
        JsonFileSystem::SetFileSystem(nullptr);
        engine::Resources::ResetRoot();
    }
    // Takes the data the whole way round: builds it in memory, writes it as the binary asset and
    // loads it back through Root. Tests set grades and progress after this call, on the freshly
    // loaded data.
    void Write(int levels, const std::vector<int>& difficulties = {}) {
        ContextPool::Reset();
        auto root = support::MakeRoot({levels});
        // Stops at the shorter of the two lists, so levels without an entry keep the difficulty
        // MakeRoot gave them.
        for (size_t i = 0; i < difficulties.size() && i < static_cast<size_t>(levels); ++i)
            (*(*root->themes)[0]->levels)[i]->difficulty = difficulties[i];
        support::WriteFile(assets_ / "Data.Root.bin", LevelWriter::Write(*root));
        Root::SetPostfix("");
        Root::Reload();
        Root::Data()->Initialize();
    }
    // Changes only the loaded record; a map already on screen has to be entered again to show it.
    // The count may equal the number of levels, which means that all are cleared.
    static void Cleared(int count) { Root::Data()->gameData->record().TotalClearedLevelCount = count; }

  private:
    fs::path assets_;
};

class MapTest : public screen_test::ScreenTest {
  protected:
    // The default of 89 levels makes 7 chunks, the last starting at level 80.
    explicit MapTest(int levels = 89) {
        data.Write(levels);
        auto cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->transform().SetPosition({0, 0, -10});
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = 6.4f;

        auto pageCanvas = Canvas("PageCanvas", 0);
        pageCanvas->GetComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceCamera;
        auto pages = engine::GameObject::Create("Pages", pageCanvas);
        // The parent stays inactive while its children are added, so that the pages and PageParent
        // start together once the tree is complete.
        pages->SetActive(false);
        pages->AddComponent<engine::RectTransform>()->Stretch();
        page = LevelMapView::BuildLevelPage(pages->transform(), nullptr);
        // Gives the tests a second page to leave the map for, one that only journals what happens
        // to it.
        engine::GameObject::Create("PlayScene", pages.get())->AddComponent<screen_test::JournalPage>();
        pages->AddComponent<PageParent>();
        pages->SetActive(true);

        auto overlays = engine::GameObject::Create("Overlays", Canvas("OverlayCanvas", 10));
        overlays->SetActive(false);
        overlays->AddComponent<engine::RectTransform>()->Stretch();
        overlay = LevelMapView::BuildLevelOverlay(overlays->transform());
        // Page and overlay are built separately, so the page gets its reference here, before the
        // overlays become active.
        page->levelOverlay = engine::Ref<LevelOverlayHandler>(overlay);
        overlays->AddComponent<OverlayParent>();
        overlays->SetActive(true);

        Popups({"ReadyPopup", "AddHeartPopup", "ClaimPopup", "DailyWheelPopup", "ExitPopup", "SettingPopup",
                "BundleItemPopup", "PiggyBankPopup"});
        // The canvases take the screen's size in their first frame, as the game's do before any page.
        Frames(1);
    }
    // The body of a destructor runs before the members are destroyed, so the pool is emptied while
    // the level data and the asset folder still exist.
    ~MapTest() override {
        LSPool::Clear();
    }

    // A higher order draws on top: the overlays use 10 and the pages 0. The constructor switches
    // the page canvas to camera mode afterwards.
    engine::GameObject* Canvas(const char* name, int order) {
        auto object = engine::GameObject::Create(name);
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
        canvas->sortingOrder = order;
        object->AddComponent<engine::CanvasScaler>()->referenceResolution = {768, 1366};
        object->AddComponent<engine::RectTransform>()->Stretch();
        return object.get();
    }

    // Enters the map with a verb and lets the change and a few frames run.
    void Enter(const engine::Value& verb = engine::Value(), int frames = 3) {
        PageManager::Change("LevelScene", verb);
        Frames(frames);
    }
    OptimizedScrollRect& Scroll() { return *page->levelScroll.get_if(); }
    engine::RectTransform& Content() { return *Scroll().content(); }
    // Follows the order of the content's children and skips those without a LevelMap.
    std::vector<int> LiveIndexes() {
        std::vector<int> out;
        for (const auto& child : Content().gameObject().children())
            if (auto* map = child->GetComponent<LevelMap>()) out.push_back(map->Index);
        return out;
    }
    // Returns null when the level's chunk is not live, so a far-off level has to be scrolled to
    // first.
    LevelWidget* Button(int level) {
        LevelMap* chunk = page->LiveChunk(MapChunks::ChunkOf(level));
        return chunk ? chunk->FindLevelWidget(level) : nullptr;
    }
    // A journal line, whether or not its object was active then ("ReadyPopup:WillEnter(35)").
    bool Journaled(const std::string& line) {
        // Accepts the exact line or the line plus one more character, the mark of an inactive
        // object. The closing bracket keeps "WillEnter(3)" from matching "WillEnter(35)".
        return std::any_of(screen_test::journal.begin(), screen_test::journal.end(), [&](const std::string& l) {
            return l == line || (l.size() == line.size() + 1 && l.starts_with(line));
        });
    }
    std::string Journal() {
        std::string out;
        for (const auto& l : screen_test::journal) out += l + "\n";
        return out;
    }
    bool Traced(const std::string& tail) {
        // Compares only the end of each trace line, so whatever stands before the given text does
        // not matter.
        return std::any_of(trace.begin(), trace.end(), [&](const std::string& l) { return l.ends_with(tail); });
    }
    // Closes the popup on top and lets its close run.
    void CloseTop(const engine::Value& result = engine::Value(), int frames = 2) {
        // The result goes to whoever opened the popup; the frames afterwards let that code react
        // before the test looks.
        PopupManager::Close(result);
        Frames(frames);
    }

    // The order of these two members matters: data is built from the folder's path, and being
    // destroyed first, it resets the resource root before the folder object goes.
    support::TempDir assets{"floe-map-assets"};
    MapData data{assets.Path()};
    LevelSceneHandler* page = nullptr;
    LevelOverlayHandler* overlay = nullptr;
};

}  // namespace map_test
