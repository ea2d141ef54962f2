#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

// Draws a low-poly model file (assets/models/*.json, see Model.h) at its object, its team parts tinted
// by `teamColor`. With an Animator on the same object the model plays the clip that `clips` maps the
// animator's current state to ({"Walk": "@models/walk.json"}), from its start whenever the state is
// entered; a state without a clip, or no animator, shows the model at rest. Clip times are game
// seconds since the state was entered. A model or clip file that does not load is reported once with
// its path and the model is not drawn (or drawn at rest).
class ModelRenderer : public Behaviour {
 public:
  std::string Model;  // path under assets/; a leading '@' is allowed
  Color TeamColor{};
  std::map<std::string, std::string> Clips;  // animator state name -> clip path
  bool CastShadows = true;

  template <class V>
  void Fields(V& v) {
    v("model", Model);
    v("teamColor", TeamColor);
    v("clips", Clips);
    v("castShadows", CastShadows);
  }

  void SetTeamColor(Color c) { TeamColor = c; }
  // The clip path playing now (empty at rest) and the seconds since it started.
  const std::string& PlayingClip() const { return ClipName; }
  float ClipTime() const { return ClipSeconds; }

  void OnEnable() override;
  void OnDisable() override;
  // Follows the animator's state; called by the render system once per frame with the frame's game seconds.
  void AdvancePlayback(float deltaTime);

 private:
  std::string PlayingState;
  std::string ClipName;  // empty at rest
  float ClipSeconds = 0.0f;
  float LastNormalized = 0.0f;
  bool Following = false;  // an animator's state has been seen
  friend class RenderSystem;
  // Its place in the render system's list while enabled (UINT32_MAX otherwise).
  std::uint32_t RenderListIndex = UINT32_MAX;
};

}  // namespace engine
