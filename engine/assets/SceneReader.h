#pragma once

namespace engine {

class AssetDatabase;

// Lets the scene manager read scene files through the asset database: the file is read and parsed
// on the loading thread, its objects are built on the main thread.
void InstallSceneSource(AssetDatabase& db);

}  // namespace engine
