/*
 * Draws the camera on the same object into a texture of width x height when a caller asks. The
 * overload of BuildTexture2D and Clear both go through the version without arguments: one passes
 * its result into a texture the caller holds, the other runs it with an empty culling mask.
 */
#include "screenfw/widgets/RenderTextureCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

void RenderTextureCamera::Awake() {
    if (useFullScreen) {
        width = engine::Screen::width();
        height = engine::Screen::height();
    }
    if (auto* cam = GetComponent<engine::Camera>()) cam->SetEnabled(false);
}

engine::TexturePtr RenderTextureCamera::BuildTexture2D() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) {
        engine::Log::Error("RenderTextureCamera on '" + gameObject().name() + "' has no camera");
        return nullptr;
    }
    return engine::Engine::Get().System<engine::RenderSystem>().RenderToTexture(*cam, width, height);
}

engine::TexturePtr RenderTextureCamera::BuildTexture2D(engine::TexturePtr& texture) {
    engine::TexturePtr made = BuildTexture2D();
    if (!made) return texture;
    // Only a texture of equal size keeps its identity and takes the new pixels; otherwise the
    // caller's pointer is changed to the new texture.
    if (!texture || texture->width() != made->width() || texture->height() != made->height()) {
        texture = made;
        return texture;
    }
    texture->SetPixels(made->pixels());
    return texture;
}

engine::TexturePtr RenderTextureCamera::Clear() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return nullptr;
    uint32_t mask = cam->cullingMask;
    cam->cullingMask = 0;
    engine::TexturePtr t = BuildTexture2D();
    // Put back even when the render gave none, so the next normal render draws its layers again.
    cam->cullingMask = mask;
    return t;
}
