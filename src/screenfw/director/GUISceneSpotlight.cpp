/*
 * Runs a screen transition by scaling a mask that cuts a hole in a black plane. SInit instantiates
 * the scene once, finds its parts by name and measures the view; Show and Hide call it first, let
 * ApplyMode choose the hole's shape, then tween the hole's scale. The parts and the open scale,
 * amount, are static state shared by these methods. Completed ends a hide by switching the object
 * off and closing the hole for the next show.
 */
#include "screenfw/director/GUISceneSpotlight.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "modules/core/LSTool.h"
#include "modules/locator/Facades.h"
#include "engine/render/AssetSprites.h"

namespace OrvModule::SceneDirector {

namespace DR = OrvModule::DependencyResolver;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr int kTransitionLayer = GUISceneSpotlight::kTransitionLayer;
constexpr int kSpotlightCameraDepth = 100;

engine::SpritePtr UnitSquare() {
    static engine::SpritePtr square = [] {
        auto s = std::make_shared<engine::Sprite>();
        s->name = "spotlight_plane";
        s->width = s->height = 4;
        s->pixelsPerUnit = 4;  // one world unit: the plane is scaled to the view
        s->texture = Core::LSTool::CreateDummyTexture(4, 4, engine::Color::white);
        return engine::SpritePtr(s);
    }();
    return square;
}

// A layer is set per object, so the children need it too; the spotlight camera would not draw a
// child left on another layer.
void OnTransitionLayer(GameObject& o) {
    o.SetLayer(kTransitionLayer);
    for (auto& child : o.children()) OnTransitionLayer(*child);
}

// A fan around the centre: rim vertex k is (0, r) turned clockwise by (k - 1) steps.
engine::MeshPtr Fan(const char* name, int rim, float stepDegrees, float (*radius)(int k)) {
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->vertices.push_back({0, 0, 0});
    for (int k = 1; k <= rim; ++k) {
        // The negative angle turns clockwise. For the star, k = 2 has radius 0.5 at 36 degrees,
        // which lands at about (0.29, 0.40).
        float angle = -static_cast<float>(k - 1) * stepDegrees * std::numbers::pi_v<float> / 180.f;
        float r = radius(k);
        // (0, r) rotated by angle about z.
        mesh->vertices.push_back({-r * std::sin(angle), r * std::cos(angle), 0});
    }
    std::vector<int> triangles;
    for (int k = 1; k <= rim; ++k) {
        // The last triangle returns to vertex 1 to close the rim. This needs rim times stepDegrees
        // to be 360, as in 10 x 36, 30 x 12 and 6 x 60.
        triangles.insert(triangles.end(), {0, k, k == rim ? 1 : k + 1});
    }
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

engine::Ref<GameObject> SpotlightTemplate(engine::Transform* parent) {
    auto root = GameObject::Create("Spotlight");
    if (parent) root->transform().SetParent(parent, false);

    auto plane = GameObject::Create("plane");
    plane->transform().SetParent(&root->transform(), false);
    auto* planeRenderer = plane->AddComponent<engine::SpriteRenderer>();
    planeRenderer->SetSprite(UnitSquare());
    planeRenderer->SetColor(engine::Color::black);
    // Black is drawn where the mask is not, so the mask's shape becomes the hole.
    planeRenderer->maskInteraction = engine::SpriteMaskInteraction::VisibleOutsideMask;

    auto spot = GameObject::Create("spot");
    spot->transform().SetParent(&root->transform(), false);
    // The hole starts closed. Show reads this scale as the one to shrink to.
    spot->transform().SetLocalScale({0, 0, 0});
    spot->AddComponent<engine::SpriteMask>();

    auto cam = GameObject::Create("cam");
    cam->transform().SetParent(&root->transform(), false);
    cam->transform().SetLocalPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    // It must not pass for the main camera, which still draws the scene under the transition.
    camera->isMain = false;
    camera->depth = kSpotlightCameraDepth;
    camera->cullingMask = 1u << kTransitionLayer;
    // Clearing depth alone keeps the picture of the cameras drawn before, which is what shows
    // through the hole.
    camera->clearFlags = engine::CameraClearFlags::DepthOnly;

    OnTransitionLayer(*root);
    return root;
}

// The custom hole: a heart through the same plane.
engine::Ref<GameObject> SpotImgTemplate(engine::Transform* parent) {
    auto img = GameObject::Create("spotImg");
    if (parent) img->transform().SetParent(parent, false);
    auto* mask = img->AddComponent<engine::SpriteMask>();
    mask->sprite = engine::Sprites::Find("heart");
    return img;
}

}  // namespace

void GUISceneSpotlight::RegisterTemplates() {
    // A template already registered under the name is kept, so a project can supply its own before
    // the first use.
    if (!engine::Templates::Has("Spotlight")) engine::Templates::Register("Spotlight", SpotlightTemplate);
    if (!engine::Templates::Has("transition/spotImg"))
        engine::Templates::Register("transition/spotImg", SpotImgTemplate);
}

void GUISceneSpotlight::Reset() {
    // The references are dropped without destroying the objects; the next SInit then builds a new
    // set.
    _spotlight = _plane = _spot = _spotImg = _cam = {};
    amount = 0;
}

void GUISceneSpotlight::SInit() {
    // The reference tells whether the object still exists, so a destroyed spotlight is built
    // again.
    if (_spotlight.get_if()) return;
    RegisterTemplates();
    engine::Ref<GameObject> made = engine::Templates::Instantiate("Spotlight");
    GameObject* spotlight = made.get_if();
    if (!spotlight) return;
    spotlight->SetName(kSpotlightTag);
    // The transition may span a scene change, so its object has to outlive the scene it was made
    // in.
    engine::Engine::Get().DontDestroyOnLoad(spotlight);
    _spotlight = spotlight;
    // The custom hole belongs under the spotlight; forgetting the old one makes the next Custom
    // mode create one under the new object.
    _spotImg = {};
    for (auto& child : spotlight->children()) {
        if (child->name() == "plane") _plane = child.get();
        if (child->name() == "spot") _spot = child.get();
        if (child->name() == "cam") _cam = child.get();
    }
    spotlight->transform().SetLocalPosition({0, 0, -150});
    // This comes after the search for children, because the measurement reads the camera found
    // there.
    UpdateScale();
}

Vector3 GUISceneSpotlight::GetScreenSize() {
    GameObject* cam = _cam.get_if();
    engine::Camera* camera = cam ? cam->GetComponent<engine::Camera>() : nullptr;
    // Without a camera the size is zero, which also makes amount zero.
    if (!camera) return {};
    float near = camera->nearClipPlane;
    // The difference of two opposite corners at one depth is the view's width and height in world
    // units.
    return camera->ViewportToWorldPoint({1, 1, near}) - camera->ViewportToWorldPoint({0, 0, near});
}

void GUISceneSpotlight::UpdateScale() {
    Vector3 s = GetScreenSize();
    // Twice the diagonal clears the corners for every built-in shape. A view of 7.2 by 12.8 has a
    // diagonal of 14.7, so amount is 29.4; the star's inner radius of 0.5 then reaches 14.7, while
    // the corners lie 7.3 from the centre.
    amount = 2 * std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    if (GameObject* plane = _plane.get_if()) plane->transform().SetLocalScale({s.x, s.y, 0.1f});
}

// Picks the hole for the next tween. An unknown mode changes nothing and leaves the current shape
// in use.
void GUISceneSpotlight::ApplyMode(const std::string& mode) {
    auto setMesh = [](engine::MeshPtr mesh) {
        if (GameObject* spot = _spot.get_if())
            if (auto* mask = spot->GetComponent<engine::SpriteMask>()) mask->mesh = std::move(mesh);
    };
    if (mode == "StarSpotlight") {
        setMesh(GetStarMesh());
    } else if (mode == "Spotlight") {
        setMesh(GetCircleMesh());
    } else if (mode == "HexagonSpotlight") {
        setMesh(GetHexagonMesh());
        // The fan puts a corner at the top; a turn of 30 degrees puts a flat edge there instead.
        if (GameObject* spot = _spot.get_if()) spot->transform().SetLocalEulerAngles({0, 0, 30});
    } else if (mode == "Custom") {
        // Pointing _spot at the custom object lets Show, Hide and Completed scale it with the same
        // code as the built-in hole.
        if (GameObject* custom = GetCustomSpotObject()) _spot = custom;
    }
}

void GUISceneSpotlight::Show(float sec, const std::string& mode) {
    SInit();
    GameObject* spotlight = _spotlight.get_if();
    if (!spotlight) return;
    // Completed switched the object off at the end of the last hide.
    spotlight->SetActive(true);
    ApplyMode(mode);
    GameObject* spot = _spot.get_if();
    if (!spot) return;
    engine::Transform& t = spot->transform();
    // The resting scale has to be read before the hole is blown up to amount, since it is the
    // tween's target.
    Vector3 rest = t.localScale();
    // This also stops a hide still under way, whose completion would switch the spotlight off
    // during the show.
    engine::TweenManager::Kill(&t);
    t.SetLocalScale({amount, amount, 1});
    engine::tween::Scale(t, rest, sec);
}

void GUISceneSpotlight::Hide(float sec, const std::string& mode) {
    SInit();
    ApplyMode(mode);
    GameObject* spot = _spot.get_if();
    if (!spot) return;
    engine::Transform& t = spot->transform();
    engine::TweenManager::Kill(&t);
    engine::tween::Scale(t, Vector3{amount, amount, 1}, sec)->SetEase(engine::Ease::InQuad)->OnComplete(Completed);
}

void GUISceneSpotlight::Completed() {
    if (GameObject* spotlight = _spotlight.get_if()) spotlight->SetActive(false);
    // With the hole back at 0, the next Show closes completely.
    if (GameObject* spot = _spot.get_if()) spot->transform().SetLocalScale({0, 0, 0});
}

engine::MeshPtr GUISceneSpotlight::GetStarMesh() {
    // Odd rim vertices lie at 1 and even ones at 0.5, so ten vertices make five points.
    static engine::MeshPtr mesh = Fan("Star Mesh", 10, 36, [](int k) { return k % 2 == 1 ? 1.f : 0.5f; });
    return mesh;
}

engine::MeshPtr GUISceneSpotlight::GetCircleMesh() {
    static engine::MeshPtr mesh = Fan("Circle Mesh", 30, 12, [](int) { return 1.f; });
    return mesh;
}

engine::MeshPtr GUISceneSpotlight::GetHexagonMesh() {
    static engine::MeshPtr mesh = Fan("Hexagon Mesh", 6, 60, [](int) { return 1.f; });
    return mesh;
}

GameObject* GUISceneSpotlight::GetCustomSpotObject() {
    if (GameObject* img = _spotImg.get_if()) return img;
    RegisterTemplates();
    engine::Ref<GameObject> made = engine::Templates::Instantiate("transition/spotImg");
    GameObject* img = made.get_if();
    DR::Debugger::Assert(img != nullptr, "Not Find Resource \"transition/spotImg\"");
    if (!img) return nullptr;
    if (GameObject* spotlight = _spotlight.get_if()) {
        img->transform().SetParent(&spotlight->transform(), false);
        // The template is built on the default layer, so the image joins the spotlight's layer
        // here.
        OnTransitionLayer(*img);
    }
    // Set after parenting, so the position is relative to the spotlight.
    img->transform().SetLocalPosition({0, 0, 5});
    _spotImg = img;
    return img;
}

}  // namespace OrvModule::SceneDirector
