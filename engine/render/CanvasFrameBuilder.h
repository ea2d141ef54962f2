#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class RenderResources;
class Text;

// Describes the user interface of a frame as screen items. World canvases (bars and labels over units)
// come first, projected through the camera and ordered far to near, so the HUD stays on top; then the
// screen canvases by sorting order (ties in the order they were enabled). Within a canvas objects draw
// depth first, parents before children, each object's components in order.
//
// Images become quads with their sprite's region of its image, their colour and fill; a button tints
// the images of its whole branch with the colour of its state (pressed, refusing input, normal), so a
// card that is a button greys out as one, while its texts keep their colour and stay readable; canvas groups multiply
// the opacity of everything below them, and a branch at opacity 0 costs nothing. Texts become one item per line, sized
// by the canvas scale (their outline too) and drawn in the font of their script. Elements are drawn upright: a rotated
// element covers the box around its corners.
class CanvasFrameBuilder {
 public:
  static constexpr float LineSpacing = 1.2f;  // line height in font sizes

  // Appends to `out`. `viewProjection` is the main camera's; null leaves out the world canvases.
  void Build(std::span<Canvas* const> canvases, const glm::mat4* viewProjection, glm::ivec2 screen,
             RenderResources& resources, std::vector<UiItem>& out);

 private:
  struct Projector;
  // A canvas's objects in drawing order, gathered again only when the structure below the canvas
  // changes (GameObject::StructureStamp): which components tint a branch and which draw, found once
  // instead of asking every component of every object its type each frame. Whether an object is
  // active and a component enabled is still asked each frame.
  struct Node {
    const GameObject* Object = nullptr;
    std::uint32_t BranchEnd = 0;  // one past the last node of the object's branch
    std::uint32_t Tinters = 0, TintersEnd = 0;
    std::uint32_t Drawables = 0, DrawablesEnd = 0;
  };
  struct Tinter {
    const CanvasGroup* Group = nullptr;  // or else
    const Button* Press = nullptr;
  };
  struct Drawable {
    const Image* Picture = nullptr;  // or else
    const Text* Words = nullptr;
  };
  struct Plan {
    std::uint64_t Stamp = 0;
    bool Gathered = false;
    bool Used = false;  // by the frame being built; plans of canvases that are gone are dropped
    std::vector<Node> Nodes;
    std::vector<Tinter> Tinters;
    std::vector<Drawable> Drawables;
  };
  const Plan& PlanOf(const Canvas& canvas);
  void Gather(const GameObject& object, const Canvas& canvas, Plan& plan);
  // Canvas groups' opacity and buttons' states multiply the colour of everything in their branch.
  void Walk(const Plan& plan, const Projector& to, std::vector<UiItem>& out);
  void AddImage(const Image& image, glm::vec4 tint, const Projector& to, std::vector<UiItem>& out);
  void AddText(const Text& text, glm::vec4 tint, const Projector& to, std::vector<UiItem>& out);

  RenderResources* Resources = nullptr;
  // Canvases in drawing order: by key, ties in the order they came (a sort that needs no buffer).
  struct Ordered {
    float Key;
    size_t Index;
    const Canvas* Target;
  };
  std::vector<Ordered> Order;
  std::unordered_map<const Canvas*, Plan> Plans;
  // The tint of each branch being walked, innermost last.
  struct Branch {
    std::uint32_t End;
    glm::vec4 Tint;
  };
  std::vector<Branch> Branches;
};

}  // namespace engine
