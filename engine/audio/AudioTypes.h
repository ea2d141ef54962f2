#pragma once

namespace engine {

// Registers the sound types that content files can name. Idempotent.
void RegisterAudioTypes();

}  // namespace engine
