/*
 * Checks the renderer's 3D drawing, its batching and its reduced quality by comparing pictures and
 * statistics. Most tests build a frame from the fixture, draw it, and read pixels at places that
 * PixelOf projects from world positions. Several draw the same frame twice with one setting
 * changed, so that a difference can come from that setting alone. Quality is state of the renderer
 * that lasts between draws, so a test that compares both levels sets it back to full. Further
 * tests cover handles of meshes that were released and meshes that an upload must refuse.
 */
#include "engine/geometry/MeshBuilder.h"
#include "tests/render/RenderFixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <utility>
#include <vector>

namespace engine {

namespace {

using test::RenderFixture;

// The sum of the channels as an int, from 0 to 765, with alpha left out.
int Brightness(glm::u8vec4 p) { return p.r + p.g + p.b; }

// Scales first and then moves, so `position` is where the shape's origin ends up whatever its
// scale.
glm::mat4 At(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

class RendererTest : public RenderFixture {
 protected:
  // The frame at full quality, then at reduced quality drawn at the picture's own size (Stats() tell
  // of the second).
  std::pair<PixelImage, PixelImage> FullThenReduced(const RenderFrame& frame) {
    Gpu->Draw(frame);
    PixelImage full = Gpu->ReadPixels();
    // Switching to reduced quality sets the render scale to one half, so the scale of 1 must be
    // set after it. In the other order the second picture would be drawn smaller and could not
    // match pixel for pixel.
    Gpu->SetQuality(RenderQuality::Reduced);
    Gpu->SetRenderScale(1.0f);
    Gpu->Draw(frame);
    PixelImage reduced = Gpu->ReadPixels();
    // Nothing is drawn after this, which is why the callers can still read the statistics of the
    // reduced draw.
    Gpu->SetQuality(RenderQuality::Full);
    return {std::move(full), std::move(reduced)};
  }
};

// The light travels towards +X and down, so the box's shadow falls on the ground on its +X side.
RenderFrame RedBoxOnGround(const RenderFrame& base) {
  RenderFrame frame = base;
  frame.Light.Direction = {1.0f, -1.0f, 0.0f};
  frame.Meshes.push_back(RenderFixture::Ground());
  frame.Meshes.push_back(RenderFixture::Instance(PrimitiveKind::Box, At({0, 0.5f, 0}), {0.9f, 0.1f, 0.1f, 1.0f}));
  return frame;
}

TEST_F(RendererTest, LitRedBoxOnGreyGroundReadsBackRedAndNotBlank) {
  const RenderFrame frame = RedBoxOnGround(Frame());
  Gpu->Draw(frame);
  const PixelImage image = Gpu->ReadPixels();
  ASSERT_EQ(image.Width, WIDTH);
  ASSERT_EQ(image.Height, HEIGHT);

  const glm::ivec2 boxTop = PixelOf(frame, {0, 1.0f, 0});
  const glm::u8vec4 box = image.At(boxTop.x, boxTop.y + 2);
  EXPECT_GT(box.r, 120) << "box top";
  // Compares channels with each other, as the light scales all of them and exact values would
  // depend on it.
  EXPECT_LT(box.g, box.r / 3);
  EXPECT_LT(box.b, box.r / 3);

  // On the -X side, away from the shadow, so the plain lit ground is measured.
  const glm::ivec2 groundPixel = PixelOf(frame, {-1.2f, 0, 1.5f});
  const glm::u8vec4 ground = image.At(groundPixel.x, groundPixel.y);
  EXPECT_NEAR(ground.r, ground.g, 4) << "grey ground";
  EXPECT_NEAR(ground.g, ground.b, 12);
  EXPECT_GT(ground.r, 60);

  // Counts red over the whole picture, so that a box shrunk to a few pixels fails even when the
  // probe above hits it.
  int red = 0;
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      const glm::u8vec4 p = image.At(x, y);
      if (p.r > 100 && p.g < 60 && p.b < 60) ++red;
    }
  }
  EXPECT_GT(red, 200);
}

TEST_F(RendererTest, ShadowDarkensTheGroundBesideTheBox) {
  RenderFrame frame = RedBoxOnGround(Frame());
  // The light falls at 45 degrees, so the box, 1 high with its side at x = 0.5, throws its shadow
  // along the ground to x = 1.5. The point at 1.1 is inside it, and the one at -1.5 is on the lit
  // side.
  const glm::ivec2 shadowed = PixelOf(frame, {1.1f, 0, 0.0f});
  const glm::ivec2 open = PixelOf(frame, {-1.5f, 0, 0.0f});

  Gpu->Draw(frame);
  const PixelImage withShadow = Gpu->ReadPixels();
  // Only the shadows change between the two draws, so light and material cannot explain a darker
  // pixel.
  frame.Shadows.Enabled = false;
  Gpu->Draw(frame);
  const PixelImage withoutShadow = Gpu->ReadPixels();

  // The margin of 60 is over the sum of three channels, about 20 each. The shadowed pixel is
  // compared with itself unshadowed and then with open ground in the same picture.
  EXPECT_LT(Brightness(withShadow.At(shadowed.x, shadowed.y)) + 60,
            Brightness(withoutShadow.At(shadowed.x, shadowed.y)));
  EXPECT_LT(Brightness(withShadow.At(shadowed.x, shadowed.y)) + 60, Brightness(withShadow.At(open.x, open.y)));
  EXPECT_NEAR(Brightness(withShadow.At(open.x, open.y)), Brightness(withoutShadow.At(open.x, open.y)), 6)
      << "lit ground is left alone";
}

TEST_F(RendererTest, ShadowMapTakesTheCoarserSphereItsTexelsNeedAndStillShadows) {
  // A sphere large on the screen, over a shadow map with few texels across it.
  RenderFrame frame = Frame();
  frame.Light.Direction = {1.0f, -1.0f, 0.0f};
  frame.Shadows.MapSize = 256;
  frame.Meshes.push_back(Ground());
  frame.Meshes.push_back(Instance(PrimitiveKind::Sphere, At({0, 0.8f, 0}, glm::vec3(1.2f)), {0.9f, 0.1f, 0.1f, 1}));
  // The sphere's middle is 0.8 up and the light falls at 45 degrees, so the middle of the shadow
  // is at x = 0.8. With a radius of 0.6 the shadow reaches about 0.85 to each side along X, which
  // takes in this point.
  const glm::ivec2 shadowed = PixelOf(frame, {1.0f, 0, 0});
  Gpu->Draw(frame);
  // A copy, taken before the unshadowed draw replaces the numbers.
  const FrameStats stats = Gpu->Stats();
  const PixelImage withShadow = Gpu->ReadPixels();
  frame.Shadows.Enabled = false;
  Gpu->Draw(frame);

  // This count is about the meshes chosen for the screen; the coarser one in the shadow map does
  // not add to it. The shadow pass shows its choice through its triangles instead.
  EXPECT_EQ(stats.CoarserInstances, 0) << "the screen draws the full sphere";
  EXPECT_EQ(stats.Shadow.DrawCalls, 1);
  EXPECT_LT(stats.Shadow.Triangles, stats.Opaque.Triangles / 2);
  EXPECT_LT(Brightness(withShadow.At(shadowed.x, shadowed.y)) + 60,
            Brightness(Gpu->ReadPixels().At(shadowed.x, shadowed.y)));
}

TEST_F(RendererTest, ReducedQualityDrawsNoShadows) {
  RenderFrame frame = RedBoxOnGround(Frame());
  const glm::ivec2 shadowed = PixelOf(frame, {1.1f, 0, 0.0f});
  frame.Shadows.Enabled = false;
  Gpu->Draw(frame);
  const PixelImage unshadowed = Gpu->ReadPixels();
  // Shadows are asked for again, so the quality alone has to switch them off.
  frame.Shadows.Enabled = true;
  Gpu->SetQuality(RenderQuality::Reduced);
  Gpu->Draw(frame);
  EXPECT_EQ(Gpu->Stats().Shadow.DrawCalls, 0);
  EXPECT_EQ(Gpu->Stats().ShadowMapSize, 0);
  EXPECT_EQ(Gpu->ReadPixels().At(shadowed.x, shadowed.y), unshadowed.At(shadowed.x, shadowed.y));
  // Going back to full quality must bring the shadow map back without any change to the frame.
  Gpu->SetQuality(RenderQuality::Full);
  Gpu->Draw(frame);
  EXPECT_GT(Gpu->Stats().ShadowMapSize, 0);
}

TEST_F(RendererTest, ReducedQualityLightsAtTheVerticesAndLooksTheSame) {
  // Two white and two dark texels on the diagonals. Such detail lies between the vertices of a
  // box, so it would be lost if the texture were sampled at the vertices along with the light.
  const std::uint8_t checker[16] = {255, 255, 255, 255, 40, 40, 40, 255, 40, 40, 40, 255, 255, 255, 255, 255};
  const TextureHandle texture = Gpu->UploadTexture(2, 2, checker, "checker");
  RenderFrame frame = Frame();
  // Reduced quality draws no shadows, so leaving them on would make the pictures differ for
  // another reason.
  frame.Shadows.Enabled = false;
  frame.Meshes.push_back(Ground());
  frame.Meshes.push_back(Instance(PrimitiveKind::Sphere, At({-1.5f, 0.8f, 0}, glm::vec3(1.4f)), {0.9f, 0.2f, 0.1f, 1}));
  frame.Meshes.push_back(Instance(PrimitiveKind::Capsule, At({1.5f, 1.0f, 0}, glm::vec3(0.8f)), {0.2f, 0.4f, 0.9f, 1}));
  MeshInstance textured = Instance(PrimitiveKind::Box, At({0, 0.5f, 1.5f}), {1, 1, 1, 1});
  textured.Material.Texture = texture;
  textured.Material.Emission = {0.2f, 0, 0};
  frame.Meshes.push_back(textured);
  MeshInstance unlit = Instance(PrimitiveKind::Box, At({0, 0.5f, -1.5f}), {0.1f, 0.8f, 0.2f, 1});
  unlit.Material.Unlit = true;
  frame.Meshes.push_back(unlit);
  // Seen from below: its back face, lit as the renderer lights the far side of flat shapes.
  MeshInstance flat = Instance(PrimitiveKind::Quad, At({0, 2.5f, 0}, glm::vec3(2, 1, 2)), {0.9f, 0.9f, 0.2f, 0.6f});
  // The rotation is multiplied on the right, so the quad turns about its own X axis before it is
  // scaled and moved. Its alpha of 0.6 also makes it the one transparent shape here.
  flat.Model = glm::rotate(flat.Model, glm::radians(160.0f), glm::vec3(1, 0, 0));
  frame.Meshes.push_back(flat);

  const auto [perPixel, perVertex] = FullThenReduced(frame);

  int apart = 0, worst = 0;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      // Widened to int before subtracting, as bytes would wrap: 10 - 20 would read as 246.
      const glm::ivec4 d = glm::abs(glm::ivec4(perPixel.At(x, y)) - glm::ivec4(perVertex.At(x, y)));
      const int most = std::max({d.r, d.g, d.b});
      worst = std::max(worst, most);
      apart += most > 12;
    }
  // Half a percent of the pixels may differ by more than 12, and none by more than 48. This leaves
  // room for highlights and rims, but not for a shape lit wrongly as a whole.
  EXPECT_LE(apart, WIDTH * HEIGHT / 200) << "worst " << worst;
  EXPECT_LE(worst, 48);
}

TEST_F(RendererTest, ReducedQualityDrawsSmallerButKeepsThePictureAndWhereEverythingIs) {
  // A crowd of small units as the battle shows them, a UI panel, and the picture in a wider window.
  RenderFrame frame = Frame();
  frame.Shadows.Enabled = false;
  frame.Meshes.push_back(Ground());
  std::vector<glm::vec3> units;
  for (int i = 0; i < 48; ++i) {
    // Eight columns by six rows, with the integer division picking the row. Unit 13 is column 5 of
    // row 1: x = 5 * 0.5 - 1.75 = 0.75 and z = 0.8 - 2 = -1.2.
    units.push_back({(i % 8) * 0.5f - 1.75f, 0.2f, (i / 8) * 0.8f - 2.0f});
    frame.Meshes.push_back(
        Instance(PrimitiveKind::Capsule, At(units.back(), {0.25f, 0.2f, 0.25f}), {0.9f, 0.1f, 0.1f, 1}));
  }
  UiQuad panel;
  panel.Position = {20, 400};
  panel.Size = {120, 50};
  panel.Colour = {0.1f, 0.9f, 0.1f, 1};
  frame.Ui.push_back(panel);
  // The window is 40 pixels wider than the picture, which starts 20 pixels in. A picture pixel x
  // is therefore found at x + 20 in the window, with blue strips to the left and right.
  Gpu->Present({WIDTH + 40, HEIGHT}, {20, 0}, {0, 0, 1, 1});

  Gpu->Draw(frame);
  const std::int64_t fullTriangles = Gpu->Stats().Opaque.Triangles;
  const PixelImage full = Gpu->ReadPixels();
  Gpu->SetQuality(RenderQuality::Reduced);
  // No scale was set here: the half comes with the reduced quality itself.
  EXPECT_EQ(Gpu->RenderScale(), 0.5f);
  Gpu->Draw(frame);
  const PixelImage picture = Gpu->ReadPixels();
  const PixelImage window = Gpu->ReadWindowPixels();
  const FrameStats stats = Gpu->Stats();
  // The pictures and numbers are all taken by now, so quality and window can be put back before
  // the checks.
  Gpu->SetQuality(RenderQuality::Full);
  Gpu->Present({0, 0}, {0, 0}, {0, 0, 0, 1});

  // The picture keeps its full size although the scene was drawn at half scale.
  EXPECT_EQ(picture.Width, WIDTH);
  EXPECT_EQ(picture.Height, HEIGHT);
  EXPECT_EQ(window.Width, WIDTH + 40);
  // 48 units and the ground.
  EXPECT_EQ(stats.MeshInstances, 49);
  EXPECT_EQ(stats.SkippedInstances, 0);
  EXPECT_LT(stats.Opaque.Triangles, fullTriangles) << "fewer pixels ask for coarser shapes";
  // Every unit shows where it stands, about as red as at the full quality (lit at the vertices of a
  // coarser shape, a unit near the camera is a little darker in its middle).
  int shown = 0;
  for (const glm::vec3& unit : units) {
    const glm::ivec2 p = PixelOf(frame, unit);
    const glm::u8vec4 seen = picture.At(p.x, p.y), meant = full.At(p.x, p.y);
    // The first condition makes sure that the full picture really shows a red unit there, since
    // grey ground would fail it. The last one demands that the window shows exactly the picture's
    // pixel, shifted by 20.
    shown += meant.r > 2 * meant.g && std::abs(seen.r - meant.r) < 48 && window.At(p.x + 20, p.y) == seen;
  }
  EXPECT_EQ(shown, 48);
  EXPECT_GT(picture.At(80, 425).g, 200) << "the UI keeps its pixels";
  // The panel starts at y = 400, so this probe five rows higher must still miss it; a panel drawn
  // at another scale or place would fail one of the two.
  EXPECT_LT(picture.At(80, 395).g, 200);
  EXPECT_GT(window.At(100, 425).g, 200);
  EXPECT_EQ(window.At(5, 240), glm::u8vec4(0, 0, 255, 255)) << "the window around it is filled";
}

TEST_F(RendererTest, ReducedQualityDrawsABarsFillWithItsBackAndTheSamePixels) {
  // Back and fill pairs as the bars over the units draw them: only an opaque fill inside its back is
  // drawn by the back's quad; a see-through or overhanging one still blends over it.
  struct Pair {
    glm::vec2 At, BackSize, FillOffset, FillSize;
    float FillAlpha;
  };
  // The first fill ends at x = 55, inside a back that ends at 80. The second also fits but is
  // see-through. The third is opaque but runs from 50 to 90, past its back.
  const Pair pairs[] = {
      {{20, 40}, {60, 10}, {2, 2}, {33, 6}, 1.0f},
      {{20, 80}, {60, 10}, {2, 2}, {56, 6}, 0.5f},
      {{20, 120}, {60, 10}, {30, 2}, {40, 6}, 1.0f},
  };
  RenderFrame frame = Frame();
  frame.Shadows.Enabled = false;
  frame.Camera.ClearColour = {0.2f, 0.3f, 0.6f, 1.0f};
  for (const Pair& p : pairs) {
    UiQuad back, fill;
    back.Position = p.At;
    back.Size = p.BackSize;
    back.Colour = {0.08f, 0.08f, 0.1f, 0.8f};
    fill.Position = p.At + p.FillOffset;
    fill.Size = p.FillSize;
    fill.Colour = {0.9f, 0.25f, 0.2f, p.FillAlpha};
    frame.Ui.push_back(back);
    frame.Ui.push_back(fill);
  }
  const auto [full, reduced] = FullThenReduced(frame);

  // One quad for the first pair and two for each of the others make five quads of two triangles.
  // Separate quads throughout would give 12.
  EXPECT_EQ(Gpu->Stats().Ui.Triangles, 2 * 5);
  ASSERT_EQ(reduced.Rgba, full.Rgba);
  // An opaque fill reads back as its own colour: 0.9 * 255 = 229.5 gives 230, 0.25 * 255 gives 64
  // and 0.2 * 255 gives 51.
  EXPECT_EQ(full.At(30, 45), glm::u8vec4(230, 64, 51, 255)) << "the fill";
  EXPECT_LT(full.At(60, 45).r, 40) << "its back beyond it";
  // The back over the background has red 0.08 * 0.8 + 0.2 * 0.2 = 0.104. Half of that plus half of
  // 0.9 is 0.502, or about 128, against 230 for an opaque fill.
  EXPECT_LT(full.At(60, 85).r, 160) << "a see-through fill shows its back";
  EXPECT_GT(full.At(75, 125).r, 200) << "an overhanging fill past its back";
}

TEST_F(RendererTest, ReducedQualityDrawsWhatNothingCoversAfterTheCheaperQuadsAndTheSamePixels) {
  const std::uint8_t red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 255};
  const TextureHandle redTexture = Gpu->UploadTexture(1, 1, red, "red");
  const TextureHandle blueTexture = Gpu->UploadTexture(1, 1, blue, "blue");
  const auto image = [](glm::vec2 at, glm::vec2 size, TextureHandle texture) {
    UiQuad quad;
    quad.Position = at;
    quad.Size = size;
    quad.Texture = texture;
    return quad;
  };
  const auto plain = [](glm::vec2 at, glm::vec2 size, glm::vec4 colour) {
    UiQuad quad;
    quad.Position = at;
    quad.Size = size;
    quad.Colour = colour;
    return quad;
  };
  const auto label = [](glm::vec2 at) {
    UiText text;
    text.Text = "HH";
    text.SizePixels = 40;
    text.Position = at;
    return text;
  };
  const glm::vec4 green{0, 1, 0, 1}, yellow{1, 1, 0, 1};
  // In the listed order each case has five runs of one kind of item, as the last two bars are
  // neighbours. Four draws are expected, so an item has to move, and it may do so only where the
  // picture stays the same.
  const struct {
    const char* Name;
    std::vector<UiItem> Items;
    int Draws;
    glm::ivec2 Covered;  // a pixel where a later quad covers one that stays in its place
    glm::u8vec4 CoveredBy;
  } cases[] = {
      // A red card with its text, a blue one with its text, then a cover over the first text's left
      // half: the second text waits for a draw of texts, the first stays under the cover.
      {"cards",
       {image({10, 10}, {100, 60}, redTexture), label({20, 20}), image({150, 10}, {100, 60}, blueTexture),
        label({160, 20}), plain({10, 10}, {30, 60}, green)},
       4,
       {20, 40},
       {0, 255, 0, 255}},
      // Bars with two icons among them: the icon off the bars waits, the one a later bar crosses stays.
      {"bars",
       {plain({10, 100}, {100, 10}, green), image({120, 100}, {20, 20}, redTexture), plain({10, 120}, {100, 10}, green),
        image({10, 140}, {20, 20}, blueTexture), plain({0, 145}, {60, 10}, yellow), plain({10, 170}, {100, 10}, green)},
       4,
       {15, 150},
       {255, 255, 0, 255}},
  };
  for (const auto& c : cases) {
    RenderFrame frame = Frame();
    frame.Shadows.Enabled = false;
    frame.Ui = c.Items;
    const auto [full, reduced] = FullThenReduced(frame);
    EXPECT_EQ(Gpu->Stats().Ui.DrawCalls, c.Draws) << c.Name;
    ASSERT_EQ(reduced.Rgba, full.Rgba) << c.Name;
    // The first pixel lies in the red card and the green cover, the second in the blue icon (y =
    // 140 to 160) and the yellow bar (145 to 155). Moving the covered item to the end would put it
    // on top here.
    EXPECT_EQ(reduced.At(c.Covered.x, c.Covered.y), c.CoveredBy) << c.Name;
  }
}

TEST_F(RendererTest, HundredInstancesOfOneMeshAndMaterialCostOneDrawCall) {
  RenderFrame frame = Frame();
  // Without the shadow pass, the total over all passes has to equal the opaque count.
  frame.Shadows.Enabled = false;
  for (int i = 0; i < 100; ++i) {
    frame.Meshes.push_back(Instance(PrimitiveKind::Box, At({(i % 10) - 4.5f, 0.2f, (i / 10) - 4.5f}, glm::vec3(0.3f)),
                                    {0.2f, 0.6f, 0.9f, 1.0f}));
  }
  Gpu->Draw(frame);
  EXPECT_EQ(Gpu->Stats().Opaque.DrawCalls, 1);
  EXPECT_EQ(Gpu->Stats().DrawCalls(), 1);
  // A box is six faces of two triangles, so all 100 copies are really drawn by the one call.
  EXPECT_EQ(Gpu->Stats().Opaque.Triangles, 100 * 12);
  EXPECT_EQ(Gpu->Stats().MeshInstances, 100);

  // The shadow pass batches in the same way and leaves the opaque batch whole.
  frame.Shadows.Enabled = true;
  Gpu->Draw(frame);
  EXPECT_EQ(Gpu->Stats().Opaque.DrawCalls, 1);
  EXPECT_EQ(Gpu->Stats().Shadow.DrawCalls, 1);
}

TEST_F(RendererTest, SmallRoundShapesAreDrawnCoarserAndLookTheSame) {
  // Spheres from a few pixels to a hundred across, each drawn once with the built-in sphere (coarser
  // where it is small) and once with an uploaded copy of the full sphere, which has no coarser meshes.
  const MeshHandle full = Gpu->UploadMesh(MeshBuilder::Sphere(), "full sphere");
  ASSERT_TRUE(full);
  int coarser = 0;
  for (float diameter : {0.05f, 0.08f, 0.15f, 0.22f, 0.3f, 0.6f, 1.2f, 2.5f}) {
    PixelImage images[2];
    for (int pass = 0; pass < 2; ++pass) {
      RenderFrame frame = Frame();
      frame.Camera.ClearColour = {0, 0, 0, 1};
      frame.Shadows.Enabled = false;
      MeshInstance sphere = Instance(PrimitiveKind::Sphere, At({0, 0.5f, 0}, glm::vec3(diameter)), {1, 1, 1, 1});
      sphere.Material.Unlit = true;
      // The second pass changes nothing but the mesh, so a difference comes from the coarser
      // shape.
      if (pass == 1) sphere.Mesh = full;
      frame.Meshes.push_back(sphere);
      Gpu->Draw(frame);
      if (pass == 0) coarser += Gpu->Stats().CoarserInstances;
      images[pass] = Gpu->ReadPixels();
    }
    // The outline may move by half a pixel: only some pixels of the rim may change.
    int covered = 0, differ = 0;
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) {
        // White on black and unlit, so half brightness decides whether a pixel belongs to the
        // sphere. The uploaded full sphere is the reference that `covered` counts.
        const bool a = images[0].At(x, y).r > 127, b = images[1].At(x, y).r > 127;
        covered += b;
        differ += a != b;
      }
    SCOPED_TRACE(diameter);
    EXPECT_GT(covered, 0);
    // The length of the outline from the area of a circle: 2 * pi * r = 2 * sqrt(pi * area). With
    // 314 pixels covered the rim is about 63, so up to 22 pixels may differ. The extra 2 gives the
    // tiniest spheres some room.
    const double rim = 2.0 * std::sqrt(3.14159 * covered);
    EXPECT_LE(differ, 2 + rim / 3);
  }
  // Without this the test would pass when no coarser mesh is ever chosen, as both passes would
  // then draw the same shape.
  EXPECT_GE(coarser, 3) << "the smaller spheres were drawn coarser";
}

TEST_F(RendererTest, DifferentMeshesAndTexturesSplitIntoOneCallEach) {
  const std::uint8_t pixel[4] = {255, 0, 0, 255};
  const TextureHandle texture = Gpu->UploadTexture(1, 1, pixel, "red");
  RenderFrame frame = Frame();
  frame.Shadows.Enabled = false;
  // The three kinds alternate in the list, so one call each is possible only if the renderer
  // groups instances that are not neighbours.
  for (int i = 0; i < 10; ++i) {
    frame.Meshes.push_back(Instance(PrimitiveKind::Box, At({i - 5.0f, 0, 0}), {1, 1, 1, 1}));
    frame.Meshes.push_back(Instance(PrimitiveKind::Sphere, At({i - 5.0f, 0, 2}), {1, 0, 1, 1}));
    MeshInstance textured = Instance(PrimitiveKind::Box, At({i - 5.0f, 0, -2}), {1, 1, 1, 1});
    textured.Material.Texture = texture;
    frame.Meshes.push_back(textured);
  }
  Gpu->Draw(frame);
  EXPECT_EQ(Gpu->Stats().Opaque.DrawCalls, 3);
}

TEST_F(RendererTest, TransparentQuadBlendsOverAnOpaqueOne) {
  RenderFrame frame = Frame();
  frame.Shadows.Enabled = false;
  // With no light at all, a quad wrongly treated as lit would come out black.
  frame.Light.Ambient = glm::vec3(0.0f);
  frame.Light.Intensity = 0.0f;
  // Both unlit so the expected colours are exact: opaque blue below, half-transparent red above it.
  MeshInstance below = Instance(PrimitiveKind::Quad, At({0, 0, 0}, glm::vec3(4, 1, 4)), {0, 0, 1, 1});
  below.Material.Unlit = true;
  MeshInstance above = Instance(PrimitiveKind::Quad, At({0, 0.5f, 0}, glm::vec3(2, 1, 2)), {1, 0, 0, 0.5f});
  above.Material.Unlit = true;
  // Listed first on purpose: the renderer must still draw it after the opaque quad.
  frame.Meshes.push_back(above);
  frame.Meshes.push_back(below);
  Gpu->Draw(frame);
  const PixelImage image = Gpu->ReadPixels();

  const glm::ivec2 centre = PixelOf(frame, {0, 0.5f, 0});
  const glm::u8vec4 blended = image.At(centre.x, centre.y);
  // Half of the red over half of the blue: 0.5 * 255 = 127.5 in both channels.
  EXPECT_NEAR(blended.r, 128, 3);
  EXPECT_NEAR(blended.b, 127, 3);
  EXPECT_EQ(Gpu->Stats().Transparent.DrawCalls, 1);

  // The lower quad reaches 2 units from the middle and the upper one 1, so this point shows the
  // lower quad alone.
  const glm::ivec2 edge = PixelOf(frame, {1.7f, 0, 1.7f});
  const glm::u8vec4 plain = image.At(edge.x, edge.y);
  EXPECT_EQ(plain.r, 0);
  EXPECT_EQ(plain.b, 255);
}

TEST_F(RendererTest, StaleOrBrokenInstancesAreSkippedAndCounted) {
  MeshData triangle;
  triangle.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}};
  triangle.Indices = {0, 1, 2};
  const MeshHandle custom = Gpu->UploadMesh(triangle, "triangle");
  ASSERT_TRUE(custom);
  Gpu->ReleaseMesh(custom);
  EXPECT_FALSE(Gpu->IsLive(custom));

  RenderFrame frame = Frame();
  MeshInstance stale = Instance(PrimitiveKind::Box, glm::mat4(1.0f), {1, 1, 1, 1});
  stale.Mesh = custom;
  // Copied from the stale instance and then given an empty handle, so both ways of having no mesh
  // are covered.
  MeshInstance none = stale;
  none.Mesh = {};
  MeshInstance notFinite = Instance(PrimitiveKind::Box, glm::mat4(1.0f), {1, 1, 1, 1});
  // Column 3 of the matrix holds the translation; a single NaN in it must be enough to skip the
  // instance.
  notFinite.Model[3].x = std::numeric_limits<float>::quiet_NaN();
  frame.Meshes = {stale, none, notFinite, Instance(PrimitiveKind::Box, glm::mat4(1.0f), {1, 1, 1, 1})};
  Gpu->Draw(frame);
  // The box listed last is still drawn: a bad instance costs itself and not the frame, and it is
  // left out of the drawn count.
  EXPECT_EQ(Gpu->Stats().SkippedInstances, 3);
  EXPECT_EQ(Gpu->Stats().MeshInstances, 1);

  // The freed slot is reused with a new generation: the old handle stays dead.
  const MeshHandle reused = Gpu->UploadMesh(triangle, "triangle again");
  // The same index shows that the slot was reused, so a check of the index alone would take the
  // old handle for the new mesh.
  EXPECT_EQ(reused.Index, custom.Index);
  EXPECT_FALSE(Gpu->IsLive(custom));
  EXPECT_TRUE(Gpu->IsLive(reused));
}

// `Case` is both the name given to the upload and the text that tells which case failed.
struct BadMesh {
  const char* Case;
  MeshData Mesh;
};

TEST_F(RendererTest, MalformedCustomMeshesAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Three positions allow indices 0 to 2, so {0, 1, 3} is out of range. Where normals or UVs are
  // given there must be one per position; leaving them out is allowed, as the triangle in the test
  // above shows.
  const std::vector<glm::vec3> three = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  const BadMesh cases[] = {
      {"empty", MeshData{}},
      {"no indices", MeshData{three, {}, {}, {}}},
      {"partial triangle", MeshData{three, {}, {}, {0, 1}}},
      {"index out of range", MeshData{three, {}, {}, {0, 1, 3}}},
      {"normal count", MeshData{three, {{0, 1, 0}}, {}, {0, 1, 2}}},
      {"uv count", MeshData{three, {}, {{0, 0}}, {0, 1, 2}}},
      {"nan position", MeshData{{{0, 0, 0}, {nan, 0, 0}, {0, 0, 1}}, {}, {}, {0, 1, 2}}},
  };
  for (const BadMesh& bad : cases) {
    EXPECT_FALSE(Gpu->UploadMesh(bad.Mesh, bad.Case)) << bad.Case;
  }
}

TEST_F(RendererTest, CustomGroundMeshDrawsWithComputedNormals) {
  MeshData ground = MeshBuilder::Plane(20, 20, 4, 4);
  // Without normals the upload has to work them out from the triangles.
  ground.Normals.clear();
  const MeshHandle mesh = Gpu->UploadMesh(ground, "ground");
  ASSERT_TRUE(mesh);
  RenderFrame frame = Frame();
  frame.Light.Direction = {0, -1, 0};
  frame.Light.Ambient = glm::vec3(0.0f);
  MeshInstance instance = Instance(PrimitiveKind::Box, glm::mat4(1.0f), {0.5f, 0.5f, 0.5f, 1.0f});
  // The box was only a start for the other fields; the uploaded mesh takes its place.
  instance.Mesh = mesh;
  frame.Meshes.push_back(instance);
  Gpu->Draw(frame);
  const glm::ivec2 centre = PixelOf(frame, {0, 0, 0});
  // Light straight down on an upward normal gives the full colour, 0.5 * 255 = 127.5. With no
  // ambient light to hide it, a tilted normal would read darker.
  EXPECT_NEAR(Gpu->ReadPixels().At(centre.x, centre.y).g, 128, 3) << "fully lit from straight above";
}

}  // namespace
}  // namespace engine
