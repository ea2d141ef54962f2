// The real game booted headless from its own content, as app/main.cpp boots it: the first scene, the
// battle scene beside it, and a player who presses the play button, taps a card and draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animation.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PublisherKit.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bomb/Bomb.h"
#include "game/bomb/BombTrigger.h"
#include "game/bomb/BombUnitKiller.h"
#include "game/core/GameBoot.h"
#include "game/core/GameManager.h"
#include "game/core/MainManager.h"
#include "game/levels/LevelDecorationManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ThemeManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/services/AudioManager.h"
#include "game/services/NotificationManager.h"
#include "game/services/OnOffButtonManager.h"
#include "game/ui/CameraManager.h"
#include "game/ui/LevelDisplayUpdater.h"
#include "game/ui/LoadingScreenManager.h"
#include "game/ui/MaskEffect.h"
#include "game/ui/OnboardingManager.h"
#include "game/ui/UIGameManager.h"
#include "game/ui/UILevelProgress.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIOnboardingManager.h"
#include "game/ui/UIUnitSelector.h"
#include "game/ui/UIUnitUpgrader.h"
#include "game/units/EnergyManager.h"
#include "game/units/PlayerUnitInstantiator.h"
#include "game/units/Unit.h"
#include "game/units/UnitsManager.h"
#include "tests/support/BootedGame.h"

using namespace engine;
using namespace quorvel;

namespace {

// Lists every reference field of a component (through its field list, as content sets them) that is
// absent, with its path: "UIManager.buttonNextLevel", "UnitsManager.UNIT_SPRITES[3]".
struct AbsentReferences {
  // Path of the object or field being visited, to which each visit adds its own part.
  std::string where;
  // The caller's list, held by reference: nested visitors append to the same one, and it has to
  // outlive them all.
  std::vector<std::string>& out;

  // Called by a component's or record's Fields() once per listed field. The field's static type
  // then picks the Visit overload: references are tested, lists and events are walked, records are
  // entered, and everything else is ignored.
  template <class T>
  void operator()(const char* name, T& field) {
    Visit(where + "." + name, field);
  }

  // Stops at the reference itself: the fields of the object it points to are not followed, so
  // cycles between components cannot make the walk endless.
  template <class T>
  void Visit(const std::string& at, Ref<T>& ref) {
    if (!ref) out.push_back(at);
  }
  // Each element goes back through overload resolution, so lists of references, of records or of
  // lists all work. An empty list reports nothing; where emptiness matters, the test has to check
  // it separately.
  template <class T>
  void Visit(const std::string& at, std::vector<T>& list) {
    for (size_t i = 0; i < list.size(); ++i) Visit(at + "[" + std::to_string(i) + "]", list[i]);
  }
  template <class T, size_t N>
  void Visit(const std::string& at, std::array<T, N>& list) {
    for (size_t i = 0; i < N; ++i) Visit(at + "[" + std::to_string(i) + "]", list[i]);
  }
  // An event's calls are reported by index when their target is absent. An event with no calls at
  // all passes.
  void Visit(const std::string& at, ActionEvent& event) {
    for (size_t i = 0; i < event.Calls.size(); ++i)
      if (!event.Calls[i].Target) out.push_back(at + "[" + std::to_string(i) + "]");
  }
  // clang-format 14 cannot lay out a requires clause:
  // clang-format off
  template <class T>
    requires HasFields<T>
  void Visit(const std::string& at, T& record) {
    // clang-format on
    AbsentReferences nested{at, out};
    // The record's own path becomes the prefix of a fresh visitor, so names grow from the outside
    // in: "AudioManager.sounds[2]" and then ".mixerGroup".
    record.Fields(nested);
  }
  // Takes numbers, strings and other plain values, so that every field list compiles. A record
  // with Fields() also matches here, but the constrained overload above is the more specialised
  // and wins.
  template <class T>
  void Visit(const std::string&, T&) {}
};

// The references no code of the game reads, or that the game sets itself while it runs.
bool MayBeAbsent(const std::string& field) {
  // Compared with the end of the full path, so the object that carries the component does not
  // matter, while an indexed element such as "panelAds[0]" would still be reported.
  static const char* allowed[] = {"UIManager.panelShop", "UIManager.panelNoAds", "UIManager.panelAds",
                                  "CameraManager.target"};
  for (const char* a : allowed)
    if (field.ends_with(a)) return true;
  // A sound record's own routing slot: playback goes through the audio manager's group.
  return field.find(":AudioManager.sounds[") != std::string::npos && field.ends_with("].mixerGroup");
}

// Fixture for a new player's boot, with the helpers that gather absent references from both loaded
// scenes. The fixtures below differ from it only in the boot options they hand over.
class GameBoot : public testing_support::BootedGame {
 protected:
  explicit GameBoot(testing_support::BootOptions options = {}) : BootedGame(std::move(options)) {}

  // Visits every T in the scenes at build indices 0 and 2, the first scene and the battle scene.
  // The scene pointers are used unchecked, so call it only once both are loaded. The argument true
  // takes in components on inactive objects, such as panels that start hidden.
  template <class T>
  void CollectAbsent(std::vector<std::string>& out) {
    for (int index : {0, 2})
      for (GameObject* root : SceneManager::GetSceneByBuildIndex(index)->GetRootGameObjects())
        for (T* component : root->GetComponentsInChildren<T>(true)) {
          // The prefix is the object's path, a colon and the type name. MayBeAbsent relies on that
          // colon when it looks for ":AudioManager.sounds[".
          AbsentReferences visit{ObjectPath(*component->gameObject()) + ":" + component->TypeName(), out};
          component->Fields(visit);
        }
  }
  // Runs CollectAbsent for each type in the pack, in the order given, into one list, then drops
  // the permitted absences. What remains is a content fault, so an empty result is a pass.
  template <class... T>
  std::vector<std::string> AbsentReferencesOf() {
    std::vector<std::string> out;
    (CollectAbsent<T>(out), ...);
    std::erase_if(out, MayBeAbsent);
    return out;
  }
};

class FrenchGameBoot : public GameBoot {
 protected:
  // The base constructor needs finished options before this class's body runs, so a lambda called
  // on the spot fills them in within the initializer list.
  FrenchGameBoot()
      : GameBoot([] {
          testing_support::BootOptions s;
          s.Lang = "fr";
          return s;
        }()) {}
};

// Boots with the publisher's kit already initialized, so that its ready signal is over before the
// battle scene can listen for it.
class SlowStartGameBoot : public GameBoot {
 protected:
  SlowStartGameBoot()
      : GameBoot([] {
          testing_support::BootOptions s;
          s.KitReadyFirst = true;
          return s;
        }()) {}
};

// A returning player at level 8, the last of the first theme; level 9 is the first of the second.
class LevelEightGameBoot : public GameBoot {
 protected:
  LevelEightGameBoot()
      : GameBoot([] {
          testing_support::BootOptions s;
          s.StoredLevel = 8;
          return s;
        }()) {}
};
// A returning player whose stored level already belongs to the second theme.
class LevelNineGameBoot : public GameBoot {
 protected:
  LevelNineGameBoot()
      : GameBoot([] {
          testing_support::BootOptions s;
          s.StoredLevel = 9;
          return s;
        }()) {}
};

// How often an event has been reported so far. The list is kept in a local so that begin() and
// end() come from the same object.
size_t Reports(AnalyticsEvent event) {
  const auto reports = Platform::Publisher().Reports();
  return static_cast<size_t>(
      std::count_if(reports.begin(), reports.end(), [event](const AnalyticsReport& r) { return r.Event == event; }));
}

}  // namespace

TEST_F(GameBoot, BothScenesLoadWithEveryManagerAndEveryReferenceTheGameReads) {
  Frames(3);
  // ASSERT and not EXPECT: everything below dereferences managers that only exist once both scenes
  // are in.
  ASSERT_EQ(SceneManager::SceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "BattleScene");
  EXPECT_EQ(MainManager::Instance->CurrentGameSceneType, GameSceneType::BATTLESCENE);
  EXPECT_TRUE(GameManager::Instance && GameManager::Instance->LevelManager());
  EXPECT_TRUE(UnitsManager::Instance && UnitsManager::Instance->GetBomb());
  // The explicit bool() turns handles of a dozen different types into one list that a loop can
  // check.
  for (bool present :
       {bool(UIManager::Instance), bool(UIGameManager::Instance), bool(EnergyManager::Instance),
        bool(LevelDecorationManager::Instance), bool(InventoryManager::Instance),
        bool(UnitsProgressionManager::Instance), bool(AudioManager::Instance), bool(NotificationManager::Instance),
        bool(OnboardingManager::Instance), bool(LoadingScreenManager::Instance), bool(UILevelProgress::Instance),
        bool(ThemeManager::Instance)})
    EXPECT_TRUE(present);
  EXPECT_EQ(UIGameManager::Instance->UnitSelectors.size(), 3u);
  EXPECT_EQ(UIGameManager::Instance->UnitUpgraders.size(), 3u);

  // Each type named here is searched for in both scenes. A component type left out of the list is
  // not checked, so a new manager with content references belongs here too.
  const std::vector<std::string> absent =
      AbsentReferencesOf<MainManager, ThemeManager, OnboardingManager, AudioManager, UIManager, UILevelProgress,
                         LevelDisplayUpdater, UIGameManager, UIUnitSelector, UIUnitUpgrader, UIOnboardingManager,
                         LoadingScreenManager, OnOffButtonManager, GameManager, LevelManager, LevelDecorationManager,
                         UnitsManager, EnergyManager, CameraManager, PlayerUnitInstantiator, Bomb, BombTrigger,
                         BombUnitKiller, MaskEffect, Button, Slider, Animation, Renderer>();
  EXPECT_TRUE(absent.empty()) << ::testing::PrintToString(absent);

  std::vector<std::string> absentInThemes;
  // Themes are assets and not components of a scene, so CollectAbsent never meets them; the
  // visitor is run on them by hand with the asset's path as its prefix.
  for (const Ref<LevelTheme>& theme : ThemeManager::Instance->Themes) {
    AbsentReferences visit{theme->Path, absentInThemes};
    theme->Fields(visit);
    // An empty obstacle list has no absent element to report and would pass the reference check
    // unnoticed.
    EXPECT_FALSE(theme->Obstacles.empty()) << theme->Path;
  }
  EXPECT_TRUE(absentInThemes.empty()) << ::testing::PrintToString(absentInThemes);
}

TEST_F(GameBoot, ThemesPaintTheFloorsInTheirOwnColours) {
  Frames(3);
  const auto& themes = ThemeManager::Instance->Themes;
  ASSERT_EQ(themes.size(), 3u);
  // Alpha is left out: only the visible colour has to differ.
  auto rgb = [](const Ref<Material>& m) { return glm::vec3(m->Tint.R, m->Tint.G, m->Tint.B); };
  // Visits each pair once: (1,0), (2,0) and (2,1) for three themes. The distance is over all three
  // channels together, so greys of 0.5 and 0.6 are about 0.17 apart and would fail the 0.2 limit.
  for (size_t i = 0; i < themes.size(); ++i)
    for (size_t j = 0; j < i; ++j) {
      EXPECT_GT(glm::distance(rgb(themes[i]->BattlegroundFloorMaterial), rgb(themes[j]->BattlegroundFloorMaterial)),
                0.2f)
          << themes[i]->Path << " and " << themes[j]->Path;
      EXPECT_GT(glm::distance(rgb(themes[i]->BaseFloorMaterial), rgb(themes[j]->BaseFloorMaterial)), 0.2f)
          << themes[i]->Path << " and " << themes[j]->Path;
    }
}

namespace {
// Whether every floor of the arena shows the theme's materials.
bool FloorsShow(const LevelTheme& theme) {
  // Compares material pointers, not colours, so a different material with the same tint does not
  // count as the theme's. It needs a living LevelDecorationManager.
  const LevelDecorationManager& decoration = *LevelDecorationManager::Instance;
  // An arena without base floors counts as not showing the theme; otherwise the loop below would
  // have nothing to disprove.
  bool shows = !decoration.BaseFloors.empty() &&
               decoration.Battleground->FirstMaterial() == theme.BattlegroundFloorMaterial.Get();
  for (const auto& floor : decoration.BaseFloors)
    shows = shows && floor->FirstMaterial() == theme.BaseFloorMaterial.Get();
  return shows;
}
}  // namespace

TEST_F(LevelNineGameBoot, TheStoredLevelsThemeIsOnTheFloorsBeforeTheFirstFrame) {
  // The scene's own floors are the first theme's: only the painting before the first frame (nothing
  // else paints until a level starts) shows the second.
  Frames(3);
  ASSERT_TRUE(LevelDecorationManager::Instance);
  const auto& themes = ThemeManager::Instance->Themes;
  ASSERT_EQ(themes.size(), 3u);
  // Checked both ways, so the test also fails if two themes were to share their floor materials.
  EXPECT_TRUE(FloorsShow(*themes[1]));
  EXPECT_FALSE(FloorsShow(*themes[0]));
}

TEST_F(LevelEightGameBoot, EveryLevelEndPaintsTheFloorsOfTheStoredLevel) {
  UntilPlayable();
  GameManager& game = *GameManager::Instance;
  const auto& themes = ThemeManager::Instance->Themes;
  LevelDecorationManager& decoration = *LevelDecorationManager::Instance;
  // Level 8 still plays on the first theme, which gives the known starting point for both endings.
  PressPlay();
  ASSERT_TRUE(FloorsShow(*themes[0]));
  // A loss keeps level 8: its floors come back even over others.
  decoration.Battleground->SetMaterials({themes[2]->BattlegroundFloorMaterial.Get()});
  for (const auto& floor : decoration.BaseFloors) floor->SetMaterials({themes[2]->BaseFloorMaterial.Get()});
  game.EndLevel(false);
  // The end panel opens a little over five seconds after EndLevel, once the bomb has flown, so six
  // seconds are enough for either ending.
  Seconds(6);
  ASSERT_TRUE(UIManager::Instance->PanelFailLevel->activeSelf());
  EXPECT_TRUE(FloorsShow(*themes[0]));
  // The claim closes the fail panel, and the second that follows gives the menu time to settle
  // before play is pressed again.
  Tap(*UIManager::Instance->ButtonClaimFail->gameObject());
  Seconds(1);
  // A win stores level 9: its theme is on the floors while the win screen is up.
  PressPlay();
  // Level 8 is being replayed, so the first theme is expected once more before the win moves the
  // player on.
  ASSERT_TRUE(FloorsShow(*themes[0]));
  game.EndLevel(true);
  Seconds(6);
  ASSERT_TRUE(UIManager::Instance->PanelWinLevel->activeSelf());
  // The stored level has already gone from 8 to 9 while the win panel is up, which is why the
  // floors below are the second theme's.
  EXPECT_EQ(PlayerPrefs::GetInt("LEVEL", 0), 9);
  EXPECT_TRUE(FloorsShow(*themes[1]));
}

TEST_F(GameBoot, EveryObstacleLayoutLeavesTheBombReachableFromBothSides) {
  Frames(3);
  // at(0) throws if the arena has no navigation surface, which ends the test with a message
  // instead of reading past the list.
  NavMeshSurface& surface = *LevelDecorationManager::Instance->NavigationSurfaces.at(0);
  ASSERT_TRUE(surface.BuildNavMesh());
  const glm::vec3 bomb = UnitsManager::Instance->GetBomb()->transform().Position();
  std::vector<NavMeshAgent*> walkers;
  // Three starts on the player's side, at negative z, and three on the computer's: left, middle
  // and right of each. A layout that seals off just one lane is caught.
  for (glm::vec3 start : {glm::vec3(-15, 0, -30), glm::vec3(0, 0, -30), glm::vec3(15, 0, -30), glm::vec3(-15, 0, 30),
                          glm::vec3(0, 0, 34), glm::vec3(15, 0, 30)}) {
    // The walkers are made once and serve every layout. They are never told to move, only asked
    // for paths, so their starts stay the same throughout.
    GameObject& walker = GameObject::Create("Walker");
    walker.transform().SetPosition(start);
    walkers.push_back(&walker.AddComponent<NavMeshAgent>());
  }
  for (const Ref<LevelTheme>& theme : ThemeManager::Instance->Themes)
    for (const Ref<GameObject>& layout : theme->Obstacles) {
      GameObject& placed = Instantiate(*layout);
      // The mesh has to be rebuilt after each placement; without it the paths would be measured on
      // the previous arena.
      ASSERT_TRUE(surface.BuildNavMesh());
      for (NavMeshAgent* walker : walkers) {
        NavMeshPath path;
        ASSERT_TRUE(walker->CalculatePath(bomb, path)) << layout->Name;
        // Finding a path is not enough: one that stops short of the bomb has another status and
        // fails here.
        EXPECT_EQ(path.Status, NavMeshPathStatus::PathComplete)
            << layout->Name << " from " << walker->transform().Position().x << ", " << walker->transform().Position().z;
      }
      // The layout is removed and a frame run before the next is placed, so that each build holds
      // one layout and not a pile of them.
      Destroy(&placed);
      Frames(1);
    }
}

// The bake (assets/Resources/NavTiles/) holds what the game builds: the level start's arena and every
// layout of every theme on it come from the bake, with no Recast build at all.
TEST_F(GameBoot, TheArenaAtALevelStartAndWithEveryLayoutComesBakedWithoutABuild) {
  UntilPlayable();
  const NavMesh& mesh = Runtime->Service<NavigationSystem>().Mesh();
  // Boot may use the bake as well, so the count is noted here and only builds after pressing play
  // satisfy the first check.
  const std::uint64_t bakedAtBoot = mesh.BakedBuilds();
  PressPlay();
  Frames(2);
  EXPECT_GT(mesh.BakedBuilds(), bakedAtBoot) << "the level start's arena";
  NavMeshSurface& surface = *LevelDecorationManager::Instance->NavigationSurfaces.at(0);
  LevelDecorationManager& decoration = *LevelDecorationManager::Instance;
  for (const Ref<LevelTheme>& theme : ThemeManager::Instance->Themes)
    for (const Ref<GameObject>& layout : theme->Obstacles) {
      const std::uint64_t baked = mesh.BakedBuilds();
      // Clears the layout that the level start, or the previous round, left in the arena.
      decoration.RemoveObstacles();
      // Handing the copy to the manager lets the next RemoveObstacles find it; otherwise layouts
      // would add up and the arena would match nothing in the bake.
      decoration.ObstaclesInstance = &Instantiate(*layout);
      ASSERT_TRUE(surface.BuildNavMesh());
      // Exactly one more: each BuildNavMesh call is answered by the bake once.
      EXPECT_EQ(mesh.BakedBuilds(), baked + 1) << layout->Name;
      Frames(1);
    }
  // Compared with zero and not with an earlier count, so a fresh build during boot or at the level
  // start fails the test too.
  EXPECT_EQ(mesh.FreshBuilds(), 0u);
}

TEST_F(GameBoot, ThePublishersSignalShowsThePlayButtonAndTheCoversGoAway) {
  Frames(3);
  UIManager& ui = *UIManager::Instance;
  // Three frames in, the publisher has not signalled yet: no button, no report. A second later
  // both are there.
  EXPECT_FALSE(ui.ButtonNextLevel->activeSelf());
  EXPECT_EQ(Reports(AnalyticsEvent::MainMenuLoaded), 0u);
  Seconds(1);
  EXPECT_TRUE(ui.ButtonNextLevel->activeSelf());
  EXPECT_EQ(Reports(AnalyticsEvent::MainMenuLoaded), 1u) << "the signal reports the main menu once";
  EXPECT_TRUE(ui.LevelTextUpdater->gameObject()->activeSelf());
  EXPECT_EQ(ui.LevelTextUpdater->CurrentLevelText->GetText(), "LEVEL 1");
  EXPECT_FLOAT_EQ(ui.BlackScreenFading->GetComponent<CanvasGroup>()->Alpha, 0.0f);
  EXPECT_FALSE(LoadingScreenManager::Instance->Hidden()) << "the bar takes two seconds";
  // One second has passed and 1.2 more make 2.2, just beyond the bar's two.
  Seconds(1.2);
  EXPECT_TRUE(LoadingScreenManager::Instance->Hidden());
}

// Walks through a new player's first battle in order. Each step relies on the one before: the card
// needs the level running, and the strokes need the card's template.
TEST_F(GameBoot, PressingPlayStartsTheTutorialLevelThenACardAndAStrokeOnThePlayersHalfDrawUnits) {
  UntilPlayable();
  GameManager& game = *GameManager::Instance;
  UnitsManager& units = *UnitsManager::Instance;
  PressPlay();
  EXPECT_FALSE(game.LevelEnd());
  EXPECT_TRUE(game.GameplayHolder->activeSelf());
  EXPECT_FALSE(UIManager::Instance->ButtonNextLevel->activeSelf());
  EXPECT_TRUE(UIGameManager::Instance->PanelSelectUnits->activeSelf());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.2f) << "the first level's tutorial slows the game until a card is chosen";
  EXPECT_TRUE(OnboardingManager::Instance->UiOnboardingManager->PanelUnitSelectorsOnboarding->activeSelf());
  ASSERT_TRUE(LevelDecorationManager::Instance->ObstaclesInstance) << "the theme's obstacles are placed";

  // 1.5 seconds fall short of the two-second wait, and the further one below makes 2.5, past it.
  Seconds(1.5);
  EXPECT_TRUE(units.AIUnits().empty()) << "the first bunch waits two seconds";
  Seconds(1);
  EXPECT_FALSE(units.AIUnits().empty());
  for (const Ref<Unit>& unit : units.AIUnits()) EXPECT_GT(unit->transform().Position().z, 18.0f);

  Tap(Hud("BattlePanels/PanelSelectUnits/FighterCard"));
  ASSERT_TRUE(units.SelectedTemplate);
  EXPECT_EQ(units.SelectedTemplate->GetComponent<Unit>()->unitType(), UnitType::FIGHTER);
  // The time scale is read after a frame has run, not straight after the tap.
  Frames(1);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);

  // A stroke on the computer's half draws nothing: only the player's half is a spawn area.
  Stroke({{-6, 0, 30}, {0, 0, 30}, {6, 0, 30}});
  EXPECT_TRUE(units.PlayerUnits().empty());

  // Taken after the refused stroke and right before the one that draws, so that only this stroke's
  // units are in the sum.
  const int energyBefore = EnergyManager::Instance->CurrentEnergy;
  Stroke({{-6, 0, -24}, {-3, 0, -24}, {0, 0, -24}, {3, 0, -24}, {6, 0, -24}});
  // A lower bound only: how many units a stroke yields depends on their spacing along it, which
  // content may tune.
  ASSERT_GE(units.PlayerUnits().size(), 3u);
  for (const Ref<Unit>& unit : units.PlayerUnits()) {
    EXPECT_EQ(unit->Team, TEAM::PLAYER);
    EXPECT_LT(unit->transform().Position().z, 0.0f);
  }
  // Each unit paid its cost; the stroke lasted under a second, so at most one point came back.
  const int paid =
      static_cast<int>(units.PlayerUnits().size()) * units.SelectedTemplate->GetComponent<Unit>()->EnergyCost();
  // For example, four units at a cost of 2 from an energy of 10 pay 8, so 2 or 3 may remain.
  EXPECT_GE(EnergyManager::Instance->CurrentEnergy, energyBefore - paid);
  EXPECT_LE(EnergyManager::Instance->CurrentEnergy, energyBefore - paid + 1);
  EXPECT_TRUE(OnboardingManager::Instance->UnitsDrawn);
}

TEST_F(GameBoot, AWinFliesTheBombPaysTheClaimAndALossAtTheNextLevelFliesTheOtherWay) {
  UntilPlayable();
  GameManager& game = *GameManager::Instance;
  UIManager& ui = *UIManager::Instance;
  PressPlay();
  // Choosing a card ends the first level's slow motion, so the flight timings below run at full
  // speed.
  Tap(Hud("BattlePanels/PanelSelectUnits/FighterCard"));
  // The camera's resting place, against which its movement during the flight is measured.
  const float cameraZ = Camera::Main()->transform().Position().z;

  game.EndLevel(true);
  Frames(1);
  ASSERT_TRUE(game.AllyAnimatedBomb->activeSelf());
  Seconds(1);
  EXPECT_GT(Camera::Main()->transform().Position().z, cameraZ + 10) << "the camera follows the flight";
  // 1.6 seconds in total, just past the 1.5 the flight takes, so the bomb must have given way to
  // the explosion.
  Seconds(0.6);
  EXPECT_FALSE(game.AllyAnimatedBomb->activeSelf()) << "the clip carries the flight past 78 in 1.5 s";
  EXPECT_TRUE(game.EnemyNuclearFX->activeSelf());
  // Brings the time since EndLevel to about 5.2 seconds, when the panel is due.
  Seconds(3.6);
  ASSERT_TRUE(ui.PanelWinLevel->activeSelf());
  // The level table counts from zero and the stored level from one, so level 1 pays what entry 0
  // says.
  EXPECT_EQ(ui.TextCoinEarnedWin->GetText(), std::to_string(LevelManager::Levels()[0].winGold()));
  EXPECT_EQ(PlayerPrefs::GetInt("LEVEL", 0), 2);
  EXPECT_FALSE(LevelDecorationManager::Instance->ObstaclesInstance) << "a won level's obstacles go";

  Tap(*ui.ButtonClaimWin->gameObject());
  // Equal to the reward itself because a new player starts without gold.
  EXPECT_EQ(Gold(), LevelManager::Levels()[0].winGold());
  EXPECT_FALSE(ui.PanelWinLevel->activeSelf());
  EXPECT_EQ(ui.TextGolds->GetText(), std::to_string(Gold()));
  Seconds(1);  // the camera eases back to where it started

  PressPlay();
  EXPECT_FALSE(game.LevelEnd());
  EXPECT_EQ(game.LevelManager()->CurrentLevelIndex(), 2);
  // The same course as the win but mirrored: the enemy's bomb flies and the player's side shows
  // the explosion.
  game.EndLevel(false);
  Frames(1);
  ASSERT_TRUE(game.EnemyAnimatedBomb->activeSelf());
  Seconds(1.6);
  EXPECT_FALSE(game.EnemyAnimatedBomb->activeSelf());
  EXPECT_TRUE(game.AllyNuclearFX->activeSelf());
  Seconds(3.6);
  ASSERT_TRUE(ui.PanelFailLevel->activeSelf());
  // Checks the whole chain of parents, so a retry button inside a hidden group does not pass.
  EXPECT_TRUE(ui.ButtonRetry->activeInHierarchy());
  EXPECT_TRUE(LevelDecorationManager::Instance->ObstaclesInstance) << "a lost level's stay until the replay";
  Tap(*ui.ButtonClaimFail->gameObject());
  EXPECT_FALSE(ui.PanelFailLevel->activeSelf());
  EXPECT_TRUE(UIGameManager::Instance->PanelUpgradeUnits->activeSelf()) << "after a first loss with gold to spend";
  // A loss does not advance the stored level.
  EXPECT_EQ(PlayerPrefs::GetInt("LEVEL", 0), 2);
}

TEST_F(SlowStartGameBoot, AKitReadyBeforeTheBattleSceneArrivesShowsThePlayButtonAtOnce) {
  // The precondition of the whole test: the kit is initialized before a single frame has run.
  ASSERT_TRUE(Platform::Publisher().IsInitialized());
  Frames(3);
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_TRUE(UIManager::Instance->ButtonNextLevel->activeSelf()) << "no signal will come again";
  EXPECT_EQ(Reports(AnalyticsEvent::MainMenuLoaded), 1u);
  Seconds(3);
  // Three more seconds bring no second report, so showing the button at once and hearing the
  // signal do not both count.
  EXPECT_EQ(Reports(AnalyticsEvent::MainMenuLoaded), 1u);
  PressPlay();
  EXPECT_FALSE(GameManager::Instance->LevelEnd());
  EXPECT_FALSE(UIManager::Instance->ButtonNextLevel->activeSelf());
}

TEST_F(FrenchGameBoot, TextsNamedAfterTheirKeysSpeakTheDevicesLanguage) {
  Frames(3);
  // The first two texts are found by the name of their object and the next two by their key field,
  // so both ways to a translation are covered.
  EXPECT_EQ(Hud("ButtonNextLevel/TextNext").GetComponent<Text>()->GetText(), "Suivant");
  EXPECT_EQ(Hud("PanelSettings/TextSettings").GetComponent<Text>()->GetText(), "Paramètres");
  // The game's own texts are named by the text's key field, not by its object's name.
  EXPECT_EQ(Hud("PanelWinLevel/Card/ButtonClaimWin/TextClaim").GetComponent<Text>()->GetText(), "RÉCUPÉRER");
  EXPECT_EQ(Hud("PanelFailLevel/Card/TextFail").GetComponent<Text>()->GetText(), "DÉFAITE");
  EXPECT_EQ(Hud("TopBar/PanelGolds/TextGolds").GetComponent<Text>()->GetText(), "0") << "no key, no change";
}

TEST(GameBootRefusals, ABuildWithoutTheGamesScenesIsRefusedAtStartNamingTheFile) {
  struct Case {
    // Part of the expected message; it is searched for, so the wording around it may change.
    const char* build;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"scenes": []})", "names no scene"},
      {R"({"scenes": ["scenes/Main.json"]})", "names 1 scene; the game needs 3, the battle scene last at index 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.build);
    // Each case gets its own engine and asset folder instead of the fixture, whose boot from the
    // real content would succeed.
    Engine engine(EngineOptions{});
    testing_support::TempDir assets;
    // Has to be resolved before SetRoot below, while the database still points at the real
    // content.
    const std::filesystem::path real = engine.Service<AssetDatabase>().Resolve("layers.json");
    std::filesystem::copy_file(real, assets / "layers.json");
    // The scene named by the second case exists, so what is refused is the number of scenes and
    // not a missing file.
    testing_support::WriteFile(assets / "scenes/Main.json", R"({"type": "Scene", "objects": []})");
    testing_support::WriteFile(assets / "build.json", c.build);
    engine.Service<AssetDatabase>().SetRoot(assets.Path());
    try {
      // Must throw. Returning counts as a failure, and so does an exception other than
      // ContentError, which escapes to the test framework.
      BootGame({});
      ADD_FAILURE() << "booted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File, "build.json");
      EXPECT_EQ(e.Field, "scenes");
      EXPECT_NE(e.Reason.find(c.reason), std::string::npos) << e.Reason;
    }
  }
}
