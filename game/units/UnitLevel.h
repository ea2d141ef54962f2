#pragma once
#include <climits>
#include <cmath>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"

namespace quorvel {

// The statistics of one level of one unit type. The asset's name is the level in decimal digits.
// Every field must be given and none may be negative: a record that is not complete is refused when
// it is loaded, so a unit never fights with a default that no designer chose.
class UnitLevel : public engine::Asset {
 public:
  float MovementSpeed = NAN;
  int Health = INT_MIN;
  int AttackDamage = INT_MIN;
  int AttackRange = INT_MIN;
  float AttackDelay = NAN;
  int DetectionRange = INT_MIN;
  int EnergyCost = INT_MIN;
  int EnergyIncome = INT_MIN;
  int UpgradePrice = INT_MIN;

  template <class V>
  void Fields(V& v) {
    v("MovementSpeed", MovementSpeed);
    v("Health", Health);
    v("AttackDamage", AttackDamage);
    v("AttackRange", AttackRange);
    v("AttackDelay", AttackDelay);
    v("DetectionRange", DetectionRange);
    v("EnergyCost", EnergyCost);
    v("EnergyIncome", EnergyIncome);
    v("UpgradePrice", UpgradePrice);
  }

  void CheckFields(engine::ContentCheck& check) const {
    struct Checker {
      engine::ContentCheck& Check;
      void operator()(const char* name, const int& value) {
        if (value == INT_MIN)
          Check.Fail(name, "missing");
        else if (value < 0)
          Check.Fail(name, "must not be negative, found " + std::to_string(value));
      }
      void operator()(const char* name, const float& value) {
        if (std::isnan(value))
          Check.Fail(name, "missing");
        else if (!std::isfinite(value) || value < 0)
          Check.Fail(name, "must be a finite number of at least 0");
      }
    } checker{check};
    const_cast<UnitLevel*>(this)->Fields(checker);
  }
};

}  // namespace quorvel
