#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/core/Singleton.h"
#include "game/ui/UIOnboardingManager.h"

namespace quorvel {

// The tutorial: the first-level flow (choose a card, draw, energy) and, once a level has been lost,
// the upgrade flow. The lost and upgraded flags are stored; a key's presence is what counts.
class OnboardingManager : public Singleton<OnboardingManager> {
 public:
  engine::Ref<UIOnboardingManager> UiOnboardingManager;
  bool FighterSelected = false;
  bool GunnerSelected = false;
  bool WallSelected = false;
  // The player has drawn at least one unit since the app started; never reset while it runs.
  bool UnitsDrawn = false;
  const std::string HasLostOncePpref = "HASLOSTONCE";
  const std::string UpgradeOnboardingCompletedPpref = "UPGRADE_COMPLETED";

  template <class V>
  void Fields(V& v) {
    v("UIOnboardingManager", UiOnboardingManager);
  }

  void Awake() override;
  bool HasLostOnce() const { return LostOnce; }
  bool UpgradeOnboardingCompleted() const { return UpgradeDone; }

  void StartOnboarding() { StartSequence(Onboarding()); }
  void RegisterLose();
  void ShowUpgradeOnboarding();
  void RegisterUpgradeCompleted();

 private:
  engine::Sequence Onboarding();
  engine::Sequence UpgradeOnboarding();

  bool LostOnce = false;
  bool UpgradeDone = false;
};

}  // namespace quorvel
