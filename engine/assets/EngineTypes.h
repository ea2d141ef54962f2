#pragma once

namespace engine {

class AssetDatabase;

// Registers the engine's own component and asset types for content files. Idempotent; the engine
// calls it when it is created.
void RegisterEngineTypes();
// Lets the scene manager read scene files through the asset database.
void InstallSceneSource(AssetDatabase& db);

}  // namespace engine
