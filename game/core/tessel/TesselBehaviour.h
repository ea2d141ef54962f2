#pragma once
#include "engine/core/Behaviour.h"

namespace Tessel {

// A behaviour whose subclasses override OnCreate, OnStart and OnUpdate instead of taking the engine's
// calls themselves.
class TesselBehaviour : public engine::Behaviour {
 public:
  void Awake() final { OnCreate(); }
  void Start() final { OnStart(); }
  void Update() final { OnUpdate(); }

 protected:
  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
};

}  // namespace Tessel
