/*
 * Ties the names used in content files to the game's C++ types and to the methods that scene
 * buttons and switches can call. It is a single straight run of calls: Register pairs a class with
 * its name, and RegisterMethod pairs a class name and a method name with a member pointer. A
 * method with a parameter also lists that parameter's type as a template argument. Nothing is
 * created here; the calls only fill the engine's TypeRegistry. In this list each type is
 * registered before its own methods.
 */
#include "game/core/GameRegistration.h"
#include "engine/assets/TypeRegistry.h"
#include "game/bomb/Bomb.h"
#include "game/bomb/BombTrigger.h"
#include "game/bomb/BombUnitKiller.h"
#include "game/core/GameManager.h"
#include "game/core/MainManager.h"
#include "game/core/StartupBehaviours.h"
#include "game/core/tessel/QueueProvider.h"
#include "game/levels/LevelDecorationManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelTheme.h"
#include "game/levels/ThemeManager.h"
#include "game/pickups/Collectible.h"
#include "game/pickups/Stackable.h"
#include "game/pickups/StackableHolder.h"
#include "game/pickups/demo/DemoPlayer.h"
#include "game/pickups/demo/DemoPlayerTrigger.h"
#include "game/pickups/demo/StackableDepot.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/services/AudioManager.h"
#include "game/services/NotificationManager.h"
#include "game/services/OnOffButtonManager.h"
#include "game/ui/CameraFraming.h"
#include "game/ui/CameraManager.h"
#include "game/ui/CanvasCameraRotator.h"
#include "game/ui/LevelDisplayUpdater.h"
#include "game/ui/LoadingScreenManager.h"
#include "game/ui/MaskEffect.h"
#include "game/ui/MouseCursorCustom.h"
#include "game/ui/OnboardingManager.h"
#include "game/ui/UIGameManager.h"
#include "game/ui/UILevelProgress.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIOnboardingManager.h"
#include "game/ui/UIUnitSelector.h"
#include "game/ui/UIUnitUpgrader.h"
#include "game/units/EnergyManager.h"
#include "game/units/Fighter.h"
#include "game/units/Gunner.h"
#include "game/units/Healer.h"
#include "game/units/PlayerUnitInstantiator.h"
#include "game/units/UnitLevel.h"
#include "game/units/UnitsManager.h"
#include "game/units/Wall.h"

namespace quorvel {

using engine::TypeRegistry;

// The names are plain strings, so the compiler does not tie them to the classes. Renaming a class
// in C++ leaves its string as it was, and content that uses the old name keeps matching only while
// the string stays unchanged. A new component needs a line here as well as its include above.
void RegisterGameTypes() {
  TypeRegistry::Register<MainManager>("MainManager");
  TypeRegistry::Register<ApplicationConfig>("ApplicationConfig");
  TypeRegistry::Register<SDKInitializer>("SDKInitializer");
  TypeRegistry::Register<IOSATTracking>("IOSATTracking");
  // Layers holds only constants and has no fields to load, yet it is a behaviour that a scene
  // object can carry, so it is registered like the others.
  TypeRegistry::Register<Layers>("Layers");
  // The string repeats the class's own spelling, double n included. Its base,
  // Tessel::QueueProvider, gets no entry in this list.
  TypeRegistry::Register<AdditionnalQueueProvider>("AdditionnalQueueProvider");
  TypeRegistry::Register<UIManager>("UIManager");
  TypeRegistry::Register<UILevelProgress>("UILevelProgress");
  // The list is not in dependency order: GameManager has fields that refer to CameraManager,
  // LevelDecorationManager and LevelManager, which are registered further down. Content that uses
  // these types therefore has to be read after the whole function has run, not partway through it.
  TypeRegistry::Register<GameManager>("GameManager");
  TypeRegistry::Register<UnitsManager>("UnitsManager");
  TypeRegistry::Register<Bomb>("Bomb");
  TypeRegistry::Register<BombTrigger>("BombTrigger");
  TypeRegistry::Register<BombUnitKiller>("BombUnitKiller");
  TypeRegistry::Register<PlayerUnitInstantiator>("PlayerUnitInstantiator");
  TypeRegistry::Register<UIGameManager>("UIGameManager");
  TypeRegistry::Register<UnitLevel>("UnitLevel");
  TypeRegistry::Register<UnitsProgressionManager>("UnitsProgressionManager");
  TypeRegistry::Register<EnergyManager>("EnergyManager");
  // These four classes parallel the UnitType values FIGHTER, GUNNER, HEALER and WALL. A further
  // kind of unit with its own class needs a line here besides its enum value and its EnumTraits
  // entry.
  TypeRegistry::Register<Fighter>("Fighter");
  TypeRegistry::Register<Gunner>("Gunner");
  TypeRegistry::Register<Healer>("Healer");
  TypeRegistry::Register<Wall>("Wall");
  TypeRegistry::Register<InventoryManager>("InventoryManager");
  TypeRegistry::Register<CameraManager>("CameraManager");
  TypeRegistry::Register<CameraFraming>("CameraFraming");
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
  // LoadScene takes an enum, so GameSceneType is given as the argument type. Its EnumTraits list
  // one name, BATTLESCENE with value 2, which LoadScene's helpers cast to a build index.
  TypeRegistry::RegisterMethod<MainManager, GameSceneType>("MainManager", "LoadScene", &MainManager::LoadScene);
  // The HUD's buttons are bound to these in the scenes.
  TypeRegistry::Register<LevelManager>("LevelManager");
  TypeRegistry::Register<UIUnitSelector>("UIUnitSelector");
  TypeRegistry::Register<UIUnitUpgrader>("UIUnitUpgrader");
  // The braced list must deduce to one pair type, a C string with a pointer to a UIManager method,
  // so every handler in it needs the same signature. A method that takes an argument would stop
  // the list from compiling and needs its own RegisterMethod call, as AudioManager's Play has
  // below.
  for (auto [name, handler] : {std::pair{"OnButtonNextLevelClick", &UIManager::OnButtonNextLevelClick},
                               std::pair{"OnButtonSettingsClick", &UIManager::OnButtonSettingsClick},
                               std::pair{"OnButtonCloseSettings", &UIManager::OnButtonCloseSettings},
                               std::pair{"OnButtonShopClick", &UIManager::OnButtonShopClick},
                               std::pair{"OnButtonRetryClick", &UIManager::OnButtonRetryClick},
                               std::pair{"OnButtonNoAdsClick", &UIManager::OnButtonNoAdsClick}})
    TypeRegistry::RegisterMethod<UIManager>("UIManager", name, handler);
  // Each switch has separate on and off methods rather than one that takes a flag, so a binding to
  // either carries no argument.
  TypeRegistry::RegisterMethod<UIManager>("UIManager", "SetSoundOn", &UIManager::SetSoundOn);
  TypeRegistry::RegisterMethod<UIManager>("UIManager", "SetSoundOff", &UIManager::SetSoundOff);
  TypeRegistry::RegisterMethod<UIManager>("UIManager", "SetHapticOn", &UIManager::SetHapticOn);
  TypeRegistry::RegisterMethod<UIManager>("UIManager", "SetHapticOff", &UIManager::SetHapticOff);
  TypeRegistry::RegisterMethod<UIManager>("UIManager", "ShowNotificationConsentPopup",
                                          &UIManager::ShowNotificationConsentPopup);
  TypeRegistry::RegisterMethod<UIManager>("UIManager", "CloseNotificationConsentPopup",
                                          &UIManager::CloseNotificationConsentPopup);

  TypeRegistry::Register<AudioManager>("AudioManager");
  // The argument type repeats Play's parameter as declared, reference included, because it has to
  // agree with the type of the member pointer.
  TypeRegistry::RegisterMethod<AudioManager, const std::string&>("AudioManager", "Play", &AudioManager::Play);
  TypeRegistry::RegisterMethod<AudioManager>("AudioManager", "ActivateSound", &AudioManager::ActivateSound);
  TypeRegistry::RegisterMethod<AudioManager>("AudioManager", "DesactivateSound", &AudioManager::DesactivateSound);
  TypeRegistry::Register<NotificationManager>("NotificationManager");
  TypeRegistry::RegisterMethod<NotificationManager>("NotificationManager", "Init", &NotificationManager::Init);
  TypeRegistry::RegisterMethod<NotificationManager>("NotificationManager", "SendNotification",
                                                    &NotificationManager::SendNotification);
  TypeRegistry::RegisterMethod<NotificationManager>("NotificationManager", "CancelNotification",
                                                    &NotificationManager::CancelNotification);
  TypeRegistry::RegisterMethod<NotificationManager>("NotificationManager", "CancelAllNotifications",
                                                    &NotificationManager::CancelAllNotifications);
  // This method takes a float and RegisterNotificationConsent below takes an int, whereas the
  // other NotificationManager methods bound here take nothing. Changing either parameter in the
  // class means changing the template argument here too.
  TypeRegistry::RegisterMethod<NotificationManager, float>("NotificationManager", "RequestNotificationsConsent",
                                                           &NotificationManager::RequestNotificationsConsent);
  TypeRegistry::RegisterMethod<NotificationManager, int>("NotificationManager", "RegisterNotificationConsent",
                                                         &NotificationManager::RegisterNotificationConsent);
  TypeRegistry::Register<OnOffButtonManager>("OnOffButtonManager");
  TypeRegistry::RegisterMethod<OnOffButtonManager>("OnOffButtonManager", "OnButtonClick",
                                                   &OnOffButtonManager::OnButtonClick);

  // The pickup types are registered without methods, so content can name them but no button can be
  // bound to them through this list.
  TypeRegistry::Register<Collectible>("Collectible");
  TypeRegistry::Register<Stackable>("Stackable");
  TypeRegistry::Register<StackableHolder>("StackableHolder");
  TypeRegistry::Register<DemoPlayer>("DemoPlayer");
  TypeRegistry::Register<DemoPlayerTrigger>("DemoPlayerTrigger");
  TypeRegistry::Register<StackableDepot>("StackableDepot");
}

}  // namespace quorvel
