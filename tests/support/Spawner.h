#pragma once
#include "game/units/UnitInstantiator.h"

namespace testing_support {

// Creates units the way the game does: CreateUnit belongs to the drawing input and the level runner.
class Spawner : public quorvel::UnitInstantiator {
 public:
  using UnitInstantiator::CreateUnit;
};

}  // namespace testing_support
