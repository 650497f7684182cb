/*
 * Enabling the component starts an endless coroutine that slides the second texture's x offset
 * from 1 down to -1, a step each frame, then rests before the next sweep.
 */
#include "specials/TrophyShineHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void TrophyShineHandler::Awake() {
    if (!rend) rend = gameObject().GetComponent<engine::Renderer>();
    if (rend) rend->material();  // its own copy, so the sweep touches no other trophy
}

void TrophyShineHandler::OnEnable() {
    StartRoutine([](TrophyShineHandler* self) -> engine::Routine {
        while (true) {
            self->offset = 1;
            while (self->offset > -1) {
                if (self->rend) self->rend->material().SetTextureOffset("_MainTex2", {self->offset, 0});
                co_await engine::NextFrame();
                // Scaling by frame time makes speed units per second: at 1, the sweep takes about
                // two seconds.
                self->offset -= self->speed * engine::Time::deltaTime();
            }
            co_await engine::WaitSeconds(self->delayTime);
        }
    }(this));
}
