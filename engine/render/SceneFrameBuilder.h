#pragma once
#include <glm/vec2.hpp>

#include <span>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/render/Model.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ModelLibrary;
class ModelRenderer;
class ParticleSystem;
class RenderResources;

// Describes the 3D world of a frame: the main camera's view, the first enabled light (else the default
// sun), every enabled mesh renderer as an instance of its shape with its first material, every model
// renderer's parts in their pose, and every live particle as a billboard. Objects waiting to be
// destroyed are not drawn. Keeps its scratch buffers between frames.
class SceneFrameBuilder {
 public:
  // The grey of a mesh renderer without a material.
  static constexpr glm::vec4 NoMaterialColour{0.8f, 0.8f, 0.8f, 1.0f};

  struct Drawables {
    std::span<MeshRenderer* const> Meshes;
    std::span<ModelRenderer* const> Models;
    std::span<Light* const> Lights;
    std::span<ParticleSystem* const> Particles;
  };

  // Replaces the camera, light, shadows, meshes and billboards of `frame`. Answers the camera used, or
  // null when there is no main camera: then the frame clears to black and holds no 3D content.
  const Camera* Build(const Drawables& drawables, glm::ivec2 screen, RenderResources& resources, ModelLibrary& models,
                      RenderFrame& frame);

 private:
  void AddModel(const ModelRenderer& renderer, ModelLibrary& models, RenderFrame& frame);
  std::vector<PartTransform> Pose;
  std::vector<PartPose> Poses;
  std::vector<glm::mat4> Pivots;
};

}  // namespace engine
