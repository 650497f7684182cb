/*
 * Static access to the listener state held by the engine's AudioSystem. Nothing is stored here,
 * and every call looks the system up, so an engine must be running.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

float AudioListener::volume() {
    return Engine::Get().System<AudioSystem>().listenerVolume();
}
void AudioListener::SetVolume(float volume) {
    Engine::Get().System<AudioSystem>().SetListenerVolume(volume);
}
bool AudioListener::pause() {
    return Engine::Get().System<AudioSystem>().paused();
}
void AudioListener::SetPause(bool paused) {
    Engine::Get().System<AudioSystem>().SetPaused(paused);
}

}  // namespace engine
