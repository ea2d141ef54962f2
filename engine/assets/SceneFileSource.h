#pragma once
#include "engine/assets/SceneReader.h"

namespace engine {

class AssetDatabase;

// Lets the scene manager read scene files through the asset database.
void InstallSceneSource(AssetDatabase& db);

}  // namespace engine
