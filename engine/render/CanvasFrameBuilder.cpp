/*
 * Turns canvases into a flat list of quads and text lines in screen pixels. Build selects and
 * sorts the canvases, PlanOf fetches each one's cached plan (filled by Gather when stale), and
 * Walk runs through the plan's nodes, passing visible components to AddImage and AddText. Both
 * place their items through a Projector, which hides whether the canvas lies in the world or on
 * the screen. Resources, Order and Branches are scratch state shared by these steps, so one
 * builder can run only one Build at a time.
 */
#include "engine/render/CanvasFrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderResources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

glm::vec4 Vec(Color c) { return {c.R, c.G, c.B, c.A}; }

bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Where a radial fill starts, in turns clockwise from the top, for Image::fillOrigin 0 bottom, 1 right,
// 2 top, 3 left.
float RadialStart(int origin) {
  static constexpr float starts[] = {0.5f, 0.25f, 0.0f, 0.75f};
  // An origin outside 0 to 3 starts at the bottom, like origin 0.
  return origin >= 0 && origin < 4 ? starts[origin] : 0.5f;
}

// Cuts a quad to its filled share; false when nothing is left to draw.
bool ApplyFill(const Image& image, UiQuad& quad) {
  const float amount = image.FillAmount();
  if (amount <= 0.0f) return false;
  glm::vec4& uv = quad.UvRect;
  switch (image.FillDirection) {
    case Image::FillMethod::Horizontal: {
      // Position and region are cut by the same share, so the picture is cropped, not squeezed.
      // With amount 0.25, a width of 100 and u from 0 to 1, origin 1 moves the quad right by 75
      // and keeps u from 0.75 to 1. Size.x changes last because the shift needs the old width.
      const float width = quad.Size.x * amount;
      if (image.FillOrigin == 1) {
        quad.Position.x += quad.Size.x - width;
        uv.x = uv.z - (uv.z - uv.x) * amount;
      } else {
        uv.z = uv.x + (uv.z - uv.x) * amount;
      }
      quad.Size.x = width;
      break;
    }
    case Image::FillMethod::Vertical: {
      // Screen y grows downwards, as does v.
      const float height = quad.Size.y * amount;
      // Origin 1 keeps the top edge and cuts from below; other origins keep the bottom edge, so
      // the top moves down.
      if (image.FillOrigin == 1) {
        uv.w = uv.y + (uv.w - uv.y) * amount;
      } else {
        quad.Position.y += quad.Size.y - height;
        uv.y = uv.w - (uv.w - uv.y) * amount;
      }
      quad.Size.y = height;
      break;
    }
    // A radial share is not a rectangle, so the quad stays whole and carries the fill's parameters
    // instead.
    case Image::FillMethod::Radial360:
      quad.Fill = UiFill::Radial360;
      quad.FillAmount = amount;
      quad.FillStart = RadialStart(image.FillOrigin);
      quad.FillClockwise = image.FillClockwise;
      break;
  }
  return true;
}

// Shrinks a box to the aspect of the picture, centred.
void PreserveAspect(glm::vec2 picture, UiQuad& quad) {
  // Divides by both heights, so the caller must pass a box and a picture of positive size. A
  // square picture in a 200 by 100 box becomes 100 by 100, moved right by 50.
  const float boxAspect = quad.Size.x / quad.Size.y;
  const float pictureAspect = picture.x / picture.y;
  const glm::vec2 old = quad.Size;
  if (pictureAspect > boxAspect)
    quad.Size.y = quad.Size.x / pictureAspect;
  else
    quad.Size.x = quad.Size.y * pictureAspect;
  quad.Position += 0.5f * (old - quad.Size);
}

}  // namespace

// Maps canvas space to screen pixels with y downwards. ViewProjection matters only when World is
// set; a flat canvas needs just the screen size.
struct CanvasFrameBuilder::Projector {
  bool World = false;
  glm::mat4 ViewProjection{1.0f};
  glm::vec2 Screen{0.0f};

  // The screen pixel (from the top left) of a point of the canvas's space; false behind the camera.
  bool Pixel(glm::vec3 p, glm::vec2& out) const {
    if (!World) {
      // A screen canvas's space is the screen in pixels from the lower left.
      out = {p.x, Screen.y - p.y};
      return Finite(out);
    }
    const glm::vec4 clip = ViewProjection * glm::vec4(p, 1.0f);
    // Written as a negation so that a NaN w is refused too; dividing by a w at or below zero would
    // mirror points behind the camera into view.
    if (!(clip.w > 1e-6f)) return false;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // The centre of clip space, (0, 0), lands on (960, 540) of a 1920 by 1080 screen; y is flipped
    // because it grows upwards in clip space.
    out = {(ndc.x + 1.0f) * 0.5f * Screen.x, (1.0f - ndc.y) * 0.5f * Screen.y};
    return Finite(out);
  }

  // The upright box around a rectangle's corners on the screen; false when it is empty or not seen.
  bool Box(const RectTransform& rect, glm::vec2& lo, glm::vec2& hi) const {
    glm::vec3 corners[4];
    rect.WorldCorners(corners);
    // Starts inside out, so the first corner sets both bounds.
    lo = glm::vec2(INFINITY);
    hi = glm::vec2(-INFINITY);
    for (const glm::vec3& c : corners) {
      glm::vec2 p;
      // One corner behind the camera drops the whole rectangle; it is not clipped.
      if (!Pixel(c, p)) return false;
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    return hi.x > lo.x && hi.y > lo.y;
  }
};

void CanvasFrameBuilder::Build(std::span<Canvas* const> canvases, const glm::mat4* viewProjection, glm::ivec2 screen,
                               RenderResources& res, std::vector<UiItem>& out) {
  Resources = &res;
  Projector flat;
  flat.Screen = glm::vec2(screen);

  auto byKey = [](const Ordered& a, const Ordered& b) { return a.Key != b.Key ? a.Key < b.Key : a.Index < b.Index; };
  if (viewProjection) {
    Projector world = flat;
    world.World = true;
    world.ViewProjection = *viewProjection;
    Order.clear();
    for (const Canvas* c : canvases) {
      if (c->Mode != Canvas::RenderMode::WorldSpace || !c->IsActiveAndEnabled() || c->gameObject()->IsDestroyPending())
        continue;
      // The canvas's own position alone decides its depth, and a canvas whose position is behind
      // the camera is left out whole.
      const glm::vec4 clip = *viewProjection * glm::vec4(c->transform().Position(), 1.0f);
      // Far to near: the deepest first.
      if (clip.w > 1e-6f) Order.push_back({-clip.z / clip.w, Order.size(), c});
    }
    std::sort(Order.begin(), Order.end(), byKey);
    for (const Ordered& o : Order) Walk(PlanOf(*o.Target), world, out);
  }

  Order.clear();
  for (const Canvas* c : canvases)
    if (c->Mode == Canvas::RenderMode::ScreenSpaceOverlay && c->IsActiveAndEnabled() &&
        !c->gameObject()->IsDestroyPending())
      Order.push_back({static_cast<float>(c->SortingOrder), Order.size(), c});
  std::sort(Order.begin(), Order.end(), byKey);
  for (const Ordered& o : Order) Walk(PlanOf(*o.Target), flat, out);

  // A canvas not walked in this frame, even if merely disabled or behind the camera, loses its
  // plan and is gathered anew when it returns. The flags are reset only after this, ready for the
  // next Build.
  std::erase_if(Plans, [](const auto& entry) { return !entry.second.Used; });
  for (auto& [canvas, plan] : Plans) plan.Used = false;
}

const CanvasFrameBuilder::Plan& CanvasFrameBuilder::PlanOf(const Canvas& canvas) {
  Plan& plan = Plans[&canvas];
  plan.Used = true;
  const GameObject& root = *canvas.gameObject();
  // Gathered marks a new plan, whose initial stamp of 0 could otherwise match a real one. The plan
  // holds raw pointers to objects and components, so the stamp must change whenever one of them is
  // added or removed below the canvas.
  if (!plan.Gathered || plan.Stamp != root.StructureStamp()) {
    plan.Nodes.clear();
    plan.Tinters.clear();
    plan.Drawables.clear();
    Gather(root, canvas, plan);
    plan.Stamp = root.StructureStamp();
    plan.Gathered = true;
  }
  return plan;
}

void CanvasFrameBuilder::Gather(const GameObject& object, const Canvas& canvas, Plan& plan) {
  // The node is found again by index after the recursion, since children pushed to Nodes may move
  // its storage.
  const size_t index = plan.Nodes.size();
  Node node;
  node.Object = &object;
  node.Tinters = static_cast<std::uint32_t>(plan.Tinters.size());
  // Tinters and drawables are collected before the children are visited, which keeps each node's
  // entries in one unbroken range.
  for (const auto& c : object.Components()) {
    if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()))
      plan.Tinters.push_back({group, nullptr});
    else if (const auto* button = dynamic_cast<const Button*>(c.get()))
      plan.Tinters.push_back({nullptr, button});
  }
  node.TintersEnd = static_cast<std::uint32_t>(plan.Tinters.size());
  node.Drawables = static_cast<std::uint32_t>(plan.Drawables.size());
  for (const auto& c : object.Components()) {
    if (const auto* image = dynamic_cast<const Image*>(c.get()))
      plan.Drawables.push_back({image, nullptr});
    else if (const auto* text = dynamic_cast<const Text*>(c.get()))
      plan.Drawables.push_back({nullptr, text});
  }
  node.DrawablesEnd = static_cast<std::uint32_t>(plan.Drawables.size());
  plan.Nodes.push_back(node);
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    const GameObject& child = *object.Child(i);
    // A canvas inside a canvas draws in its own turn.
    if (const Canvas* inner = child.GetComponent<Canvas>(); inner && inner != &canvas) continue;
    Gather(child, canvas, plan);
  }
  // For a root with children A and C, where A has a child B, the nodes are root, A, B, C and their
  // ends 4, 3, 3, 4. Skipping A therefore continues at C.
  plan.Nodes[index].BranchEnd = static_cast<std::uint32_t>(plan.Nodes.size());
}

void CanvasFrameBuilder::Walk(const Plan& plan, const Projector& to, std::vector<UiItem>& out) {
  Branches.clear();
  std::uint32_t i = 0;
  while (i < plan.Nodes.size()) {
    // Before the node is used, branches that ended at or before i are popped, which leaves its
    // nearest walked ancestor on top.
    const Node& node = plan.Nodes[i];
    while (!Branches.empty() && i >= Branches.back().End) Branches.pop_back();
    if (!node.Object->activeInHierarchy()) {
      i = node.BranchEnd;
      continue;
    }
    glm::vec4 tint = Branches.empty() ? glm::vec4(1.0f) : Branches.back().Tint;
    for (std::uint32_t t = node.Tinters; t < node.TintersEnd; ++t) {
      const Tinter& tinter = plan.Tinters[t];
      if (tinter.Group) {
        if (tinter.Group->enabled()) tint.a *= std::clamp(tinter.Group->Alpha, 0.0f, 1.0f);
      } else if (tinter.Press->enabled()) {
        tint *= Vec(tinter.Press->StateColor());
      }
    }
    // Tints only multiply, so nothing deeper can bring the opacity back and the whole branch is
    // skipped.
    if (!(tint.a > 0.0f)) {
      i = node.BranchEnd;
      continue;
    }
    // The object's own drawables already get the tint of its own group or button, not just that of
    // its ancestors.
    for (std::uint32_t d = node.Drawables; d < node.DrawablesEnd; ++d) {
      const Drawable& drawable = plan.Drawables[d];
      if (drawable.Picture) {
        if (drawable.Picture->enabled()) AddImage(*drawable.Picture, tint, to, out);
      } else if (drawable.Words->enabled()) {
        AddText(*drawable.Words, tint, to, out);
      }
    }
    // The tint stored here includes the ancestors': a group at 0.5 inside another at 0.5 passes on
    // 0.25.
    Branches.push_back({node.BranchEnd, tint});
    ++i;
  }
}

void CanvasFrameBuilder::AddImage(const Image& image, glm::vec4 tint, const Projector& to, std::vector<UiItem>& out) {
  const auto* rect = dynamic_cast<const RectTransform*>(&image.transform());
  glm::vec2 lo, hi;
  // An image without a RectTransform has no box and is not drawn.
  if (!rect || !to.Box(*rect, lo, hi)) return;
  const glm::vec4 colour = Vec(image.Tint) * tint;
  if (!(colour.a > 0.0f)) return;

  UiQuad quad;
  quad.Position = lo;
  quad.Size = hi - lo;
  quad.Colour = colour;
  glm::vec2 picture{0.0f};
  // Without a sprite, or with one that names no texture, the quad keeps its default texture and
  // region and `picture` stays zero, which also turns off the aspect fit.
  if (const Sprite* sprite = image.SourceSprite.Get(); sprite && !sprite->Texture.empty()) {
    quad.Texture = Resources->Texture(sprite->Texture);
    const glm::vec2 size = Resources->TextureSize(quad.Texture);
    if (size.x > 0.0f && size.y > 0.0f) {
      glm::vec4 region = sprite->Rect;
      // A sprite region without area means the whole texture.
      if (region.z <= 0.0f || region.w <= 0.0f) region = {0.0f, 0.0f, size.x, size.y};
      // Pixels become texture shares: a region at (64, 0) of 64 by 32 in a 256 by 128 texture
      // gives u from 0.25 to 0.5 and v from 0 to 0.25.
      quad.UvRect = {region.x / size.x, region.y / size.y, (region.x + region.z) / size.x,
                     (region.y + region.w) / size.y};
      picture = {region.z, region.w};
    }
  }
  // The fit comes before the fill, so the fill cuts a share of the fitted picture; the other way
  // round, the cut box would be fitted.
  if (image.PreserveAspect && picture.x > 0.0f && picture.y > 0.0f) PreserveAspect(picture, quad);
  if (image.ImageType == Image::Type::Filled && !ApplyFill(image, quad)) return;
  out.push_back(quad);
}

void CanvasFrameBuilder::AddText(const Text& text, glm::vec4 tint, const Projector& to, std::vector<UiItem>& out) {
  const std::string& content = text.GetText();
  const auto* rect = dynamic_cast<const RectTransform*>(&text.transform());
  if (content.empty() || !rect) return;
  // A button's state dims the pictures of its branch, not its words: a card that cannot be bought
  // still says why (its price, or MAX) as clearly as any other text.
  glm::vec4 colour = Vec(text.Tint);
  // Only the opacity is inherited.
  colour.a *= tint.a;
  if (!(colour.a > 0.0f)) return;

  const glm::mat4& m = rect->LocalToWorldMatrix();
  const glm::vec4 local = rect->LocalRect();
  const glm::vec2 centre{local.x + 0.5f * local.z, local.y + 0.5f * local.w};
  // Pixels per canvas unit where the text stands: the canvas's scale, and for a world canvas its
  // distance from the camera too.
  glm::vec2 at, above;
  // Projects the centre and a point one unit above it; their distance on the screen is the scale.
  // If they land 2 pixels apart, a font size of 14 becomes 28 pixels.
  if (!to.Pixel(glm::vec3(m * glm::vec4(centre, 0, 1)), at) ||
      !to.Pixel(glm::vec3(m * glm::vec4(centre + glm::vec2(0, 1), 0, 1)), above))
    return;
  const float pixelsPerUnit = glm::length(above - at);
  const int sizePixels = static_cast<int>(std::lround(text.FontSize * pixelsPerUnit));
  // Text that rounds to less than one pixel is left out.
  if (sizePixels < 1) return;

  TextAlign align = TextAlign::Centre;
  float anchorX = centre.x;
  if (text.Align == Text::Alignment::Left) {
    align = TextAlign::Left;
    anchorX = local.x;
  } else if (text.Align == Text::Alignment::Right) {
    align = TextAlign::Right;
    anchorX = local.x + local.z;
  }
  // Chosen once from the whole text, so that all its lines share one language.
  const std::string language = FontLibrary::LanguageForText(content);
  const int lines = 1 + static_cast<int>(std::count(content.begin(), content.end(), '\n'));
  size_t begin = 0;
  // With three lines at font size 10 and a spacing of 1.2, the line middles lie 12 above, at and
  // 12 below the centre, in canvas units with y upwards.
  for (int i = 0; i < lines; ++i) {
    const size_t end = std::min(content.find('\n', begin), content.size());
    // Lines stack downwards from the block's top; the block is centred on the rectangle.
    const float y =
        centre.y + (0.5f * static_cast<float>(lines - 1) - static_cast<float>(i)) * text.FontSize * LineSpacing;
    glm::vec2 pixel;
    // An empty line adds no item but keeps its place in the block.
    if (end > begin && to.Pixel(glm::vec3(m * glm::vec4(anchorX, y, 0, 1)), pixel)) {
      UiText line;
      line.Text = content.substr(begin, end - begin);
      line.Language = language;
      line.SizePixels = sizePixels;
      line.Position = pixel;
      line.Align = align;
      line.Vertical = TextVerticalAlign::Middle;
      line.Colour = colour;
      line.Bold = text.Bold;
      if (text.HasOutline()) {
        // At least one pixel, so a thin outline does not vanish on small text.
        line.OutlinePixels = std::max(1, static_cast<int>(std::lround(text.OutlineWidth * pixelsPerUnit)));
        line.OutlineColour = Vec(text.OutlineColor);
      }
      out.push_back(std::move(line));
    }
    // Steps over the line break. After the last line this passes the end of the text, but the loop
    // stops by its count before using it.
    begin = end + 1;
  }
}

}  // namespace engine
