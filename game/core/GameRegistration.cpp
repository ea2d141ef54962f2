#include "game/core/GameRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "game/core/MainManager.h"
#include "game/core/StartupBehaviours.h"
#include "game/core/tessel/QueueProvider.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/ui/CameraManager.h"
#include "game/ui/CanvasCameraRotator.h"
#include "game/ui/LevelDisplayUpdater.h"
#include "game/ui/LoadingScreenManager.h"
#include "game/ui/MaskEffect.h"
#include "game/ui/MouseCursorCustom.h"
#include "game/ui/OnboardingManager.h"
#include "game/ui/UIGameManager.h"
#include "game/ui/UIOnboardingManager.h"
#include "game/ui/UIManager.h"
#include "game/units/EnergyManager.h"
#include "game/levels/LevelDecorationManager.h"
#include "game/levels/LevelTheme.h"
#include "game/levels/ThemeManager.h"
#include "game/progression/InventoryManager.h"
#include "game/units/UnitLevel.h"

namespace quorvel {

using engine::TypeRegistry;

void RegisterGameTypes() {
  TypeRegistry::Register<MainManager>("MainManager");
  TypeRegistry::Register<ApplicationConfig>("ApplicationConfig");
  TypeRegistry::Register<SDKInitializer>("SDKInitializer");
  TypeRegistry::Register<IOSATTracking>("IOSATTracking");
  TypeRegistry::Register<Layers>("Layers");
  TypeRegistry::Register<AdditionnalQueueProvider>("AdditionnalQueueProvider");
  TypeRegistry::Register<UIManager>("UIManager");
  TypeRegistry::Register<UIGameManager>("UIGameManager");
  TypeRegistry::Register<UnitLevel>("UnitLevel");
  TypeRegistry::Register<UnitsProgressionManager>("UnitsProgressionManager");
  TypeRegistry::Register<EnergyManager>("EnergyManager");
  TypeRegistry::Register<InventoryManager>("InventoryManager");
  TypeRegistry::Register<CameraManager>("CameraManager");
  TypeRegistry::Register<CanvasCameraRotator>("CanvasCameraRotator");
  TypeRegistry::Register<LoadingScreenManager>("LoadingScreenManager");
  TypeRegistry::Register<LevelTheme>("LevelTheme");
  TypeRegistry::Register<ThemeManager>("ThemeManager");
  TypeRegistry::Register<LevelDecorationManager>("LevelDecorationManager");
  TypeRegistry::Register<LevelDisplayUpdater>("LevelDisplayUpdater");
  TypeRegistry::Register<OnboardingManager>("OnboardingManager");
  TypeRegistry::Register<UIOnboardingManager>("UIOnboardingManager");
  TypeRegistry::Register<MaskEffect>("MaskEffect");
  TypeRegistry::Register<MouseCursorCustom>("MouseCursorCustom");
  TypeRegistry::RegisterMethod<MainManager, GameSceneType>("MainManager", "LoadScene", &MainManager::LoadScene);
}

}  // namespace quorvel
