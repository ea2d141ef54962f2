#pragma once
#include "game/core/Singleton.h"

namespace quorvel {

// The player's energy for the current level: paid for drawn units, refilled one point a second while
// a level runs, and topped up when a computer unit dies. Never stored.
class EnergyManager : public Singleton<EnergyManager> {
 public:
  int CurrentEnergy = 70;
  bool PassiveIncomeActivated = false;

  template <class V>
  void Fields(V& v) {
    v("MaxEnergy", EnergyCap);
    v("CurrentEnergy", CurrentEnergy);
    v("LevelStartEnergy", LevelStartEnergy);
  }

  int MaxEnergy() const { return EnergyCap; }
  void Awake() override { SingletonRegister(this); }
  void Update() override;
  // A level starts: a full pool and passive income on.
  void Init();
  void GainEnergy(int income);

 private:
  int EnergyCap = 100;
  int LevelStartEnergy = 100;
  float LastPassiveIncomeTime = -1.0f;
  float PassiveIncomeDelay = 1.0f;
  int PassiveIncome = 1;
};

}  // namespace quorvel
