/*
 * Checks what the renderer puts on the screen by drawing small frames and reading single pixels
 * back. A typical test builds a RenderFrame on a black background, hands it to Gpu->Draw, then
 * looks at ReadPixels and Stats, which tell of the latest draw. The helpers make UI quads and
 * texts with known rectangles, so the expected pixels follow from plain sums. Between them the
 * tests cover UI fills, order and batching, a frame split into scene and UI, billboards, the image
 * pass, and screenshots with the decoding of image bytes.
 */
#include "tests/render/RenderFixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

class RendererOutputTest : public test::RenderFixture {
 protected:
  // Takes the fixture's frame, camera included, and changes the clear colour alone, so a pixel
  // that nothing covers reads as black.
  RenderFrame BlackFrame() const {
    RenderFrame frame = Frame();
    frame.Camera.ClearColour = {0, 0, 0, 1};
    return frame;
  }

  // A green unlit box on black; `centre` is the pixel of its middle.
  RenderFrame GreenBoxFrame(glm::ivec2& centre) const {
    // Unlit, so the box reads back as exact green whatever the light. Scaled by 3 about the
    // origin, a unit box ends at y = 1.5, which makes the projected point the middle of its top
    // face.
    RenderFrame frame = BlackFrame();
    MeshInstance box = Instance(PrimitiveKind::Box, glm::scale(glm::mat4(1.0f), glm::vec3(3.0f)), {0, 1, 0, 1});
    box.Material.Unlit = true;
    frame.Meshes.push_back(box);
    centre = PixelOf(frame, {0, 1.5f, 0});
    return frame;
  }
};

// Leaves texture and fill at their defaults; Filled and Textured start from this and set their own
// fields on top.
UiQuad Quad(glm::vec2 position, glm::vec2 size, glm::vec4 colour = glm::vec4(1.0f)) {
  UiQuad quad;
  quad.Position = position;
  quad.Size = size;
  quad.Colour = colour;
  return quad;
}

// `amount` is the share that is filled, from 0 to 1. Where a radial fill starts and which way it
// turns stay at their defaults.
UiQuad Filled(glm::vec2 position, glm::vec2 size, UiFill fill, float amount) {
  UiQuad quad = Quad(position, size);
  quad.Fill = fill;
  quad.FillAmount = amount;
  return quad;
}

// `uvRect` holds two corners, not a corner and a size: {0.5, 0, 1, 1} is the right half of the
// image.
UiQuad Textured(glm::vec2 position, glm::vec2 size, TextureHandle texture, glm::vec4 uvRect = {0, 0, 1, 1}) {
  UiQuad quad = Quad(position, size);
  quad.Texture = texture;
  quad.UvRect = uvRect;
  return quad;
}

// "HH" at 40 pixels, white.
UiText Label(glm::vec2 position) {
  UiText text;
  text.Text = "HH";
  text.SizePixels = 40;
  text.Position = position;
  return text;
}

// Strength 0 keeps the image and 1 inverts it fully. SourceImage, ScreenUv and FragColour are not
// declared here, so the renderer has to supply them around this source.
constexpr const char* INVERT_SOURCE =
    "uniform float Strength;\n"
    "void main() { vec4 c = texture(SourceImage, ScreenUv); FragColour = vec4(mix(c.rgb, 1.0 - c.rgb, Strength), 1.0); "
    "}\n";

// A shade between the two limits is neither white nor black, so a half-blended pixel fails both
// checks.
bool IsWhite(glm::u8vec4 p) { return p.r > 240 && p.g > 240 && p.b > 240; }
bool IsBlack(glm::u8vec4 p) { return p.r < 15 && p.g < 15 && p.b < 15; }

TEST_F(RendererOutputTest, HorizontalFillCoversItsShareFromTheLeft) {
  RenderFrame frame = BlackFrame();
  // A quarter of 200 pixels is 50, so the fill runs from x = 10 to 60: the probe at 55 is just
  // inside and the one at 65 just outside. The rectangle ends at y = 50.
  frame.Ui.push_back(Filled({10, 10}, {200, 40}, UiFill::Horizontal, 0.25f));
  Gpu->Draw(frame);
  const PixelImage image = Gpu->ReadPixels();
  EXPECT_TRUE(IsWhite(image.At(15, 30)));
  EXPECT_TRUE(IsWhite(image.At(55, 30)));
  EXPECT_TRUE(IsBlack(image.At(65, 30)));
  EXPECT_TRUE(IsBlack(image.At(200, 30)));
  EXPECT_TRUE(IsBlack(image.At(15, 55))) << "below the rectangle";
}

TEST_F(RendererOutputTest, RadialFillRunsClockwiseFromTheTop) {
  RenderFrame frame = BlackFrame();
  frame.Ui.push_back(Filled({35, 100}, {200, 200}, UiFill::Radial360, 0.25f));
  Gpu->Draw(frame);
  const PixelImage image = Gpu->ReadPixels();
  // Centre (135, 200): a quarter turn from the top fills the top-right quadrant only.
  EXPECT_TRUE(IsWhite(image.At(175, 160))) << "top right";
  // Every probe lies 40 pixels from the centre both ways, in the middle of its quadrant, well away
  // from the edges of the sweep.
  EXPECT_TRUE(IsBlack(image.At(95, 160))) << "top left";
  EXPECT_TRUE(IsBlack(image.At(175, 240))) << "bottom right";
  EXPECT_TRUE(IsBlack(image.At(95, 240))) << "bottom left";
}

TEST_F(RendererOutputTest, RadialFillStartsWhereItIsToldAndRunsEitherWay) {
  // A quarter from the bottom: clockwise it sweeps the bottom-left quadrant, anticlockwise the
  // bottom-right one. Centre (135, 200).
  for (const bool clockwise : {true, false}) {
    RenderFrame frame = BlackFrame();
    UiQuad quad = Filled({35, 100}, {200, 200}, UiFill::Radial360, 0.25f);
    // The start is counted in turns from the top, so half a turn is the bottom.
    quad.FillStart = 0.5f;
    quad.FillClockwise = clockwise;
    frame.Ui.push_back(quad);
    Gpu->Draw(frame);
    const PixelImage image = Gpu->ReadPixels();
    // The same two pixels swap roles with the direction: the one that is white clockwise must not
    // be white anticlockwise.
    EXPECT_EQ(IsWhite(image.At(95, 240)), clockwise) << "bottom left";
    EXPECT_EQ(IsWhite(image.At(175, 240)), !clockwise) << "bottom right";
    EXPECT_TRUE(IsBlack(image.At(95, 160))) << "top left";
    EXPECT_TRUE(IsBlack(image.At(175, 160))) << "top right";
  }
}

TEST_F(RendererOutputTest, UiItemsDrawInTheirOrderOverTheScene) {
  glm::ivec2 centre;
  RenderFrame frame = GreenBoxFrame(centre);
  // The red quad reaches 20 pixels from the centre each way and the blue one 5. The probes at 0,
  // 15 and 30 pixels to the left therefore meet blue, red and the box behind them.
  frame.Ui.push_back(Quad(glm::vec2(centre) - 20.0f, {40, 40}, {1, 0, 0, 1}));
  frame.Ui.push_back(Quad(glm::vec2(centre) - 5.0f, {10, 10}, {0, 0, 1, 1}));
  Gpu->Draw(frame);
  const PixelImage image = Gpu->ReadPixels();
  EXPECT_EQ(image.At(centre.x, centre.y), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(image.At(centre.x - 15, centre.y), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(image.At(centre.x - 30, centre.y), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(Gpu->Stats().Ui.DrawCalls, 1) << "consecutive untextured quads share a call";
}

TEST_F(RendererOutputTest, AFrameDrawnInTwoHalvesWithItsUiGivenBetweenThemIsTheWholeFrame) {
  glm::ivec2 centre;
  RenderFrame frame = GreenBoxFrame(centre);
  frame.Ui.push_back(Quad(glm::vec2(centre) - 5.0f, {10, 10}, {1, 0, 0, 1}));
  Gpu->Draw(frame);
  const PixelImage whole = Gpu->ReadPixels();
  const int wholeCalls = Gpu->Stats().DrawCalls();
  // Makes sure that the UI quad shows in the reference picture; without it, two pictures that both
  // lack the UI would compare equal below.
  ASSERT_EQ(whole.At(centre.x, centre.y), glm::u8vec4(255, 0, 0, 255));

  RenderFrame halves = frame;
  // The scene half gets no UI at all, so the red quad can reach the picture only through the frame
  // given to FinishFrame.
  halves.Ui.clear();
  Gpu->DrawScene(halves);
  halves.Ui = frame.Ui;
  Gpu->FinishFrame(halves);
  EXPECT_EQ(Gpu->ReadPixels().Rgba, whole.Rgba);
  // The calls of both halves add up in one set of statistics, as if Draw had made them.
  EXPECT_EQ(Gpu->Stats().DrawCalls(), wholeCalls);

  // No scene is waiting: a second FinishFrame draws nothing.
  RenderFrame other = BlackFrame();
  // A white quad over the whole viewport would change the picture if it were drawn, so equal bytes
  // prove that nothing was.
  other.Ui.push_back(Quad({0, 0}, glm::vec2(other.Camera.ViewportSize), {1, 1, 1, 1}));
  Gpu->FinishFrame(other);
  EXPECT_EQ(Gpu->ReadPixels().Rgba, whole.Rgba);
}

TEST_F(RendererOutputTest, TexturedQuadUsesItsUvRect) {
  // 4 x 1 texture: two red texels then two blue; the quad shows the right half only.
  const std::uint8_t pixels[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  const TextureHandle texture = Gpu->UploadTexture(4, 1, pixels, "four texels");
  ASSERT_TRUE(texture);
  RenderFrame frame = BlackFrame();
  frame.Ui.push_back(Textured({0, 0}, {50, 50}, texture, {0.5f, 0, 1, 1}));
  Gpu->Draw(frame);
  // The middle of the quad samples u = 0.5 + 0.5 * 0.5 = 0.75, between the two blue texels, so
  // filtering between neighbours mixes in no red.
  const glm::u8vec4 p = Gpu->ReadPixels().At(25, 25);
  EXPECT_LT(p.r, 10);
  EXPECT_GT(p.b, 245);
}

TEST_F(RendererOutputTest, ImagesPlainQuadsAndTextsOfTheScreenDrawInOneCallInTheirOrder) {
  const std::uint8_t red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 255};
  const TextureHandle redTexture = Gpu->UploadTexture(1, 1, red, "red");
  const TextureHandle blueTexture = Gpu->UploadTexture(1, 1, blue, "blue");
  RenderFrame frame = BlackFrame();
  // Each overlaps the one before: red, then blue, plain green, a text, red again on top.
  frame.Ui.push_back(Textured({10, 10}, {60, 60}, redTexture));
  frame.Ui.push_back(Textured({40, 10}, {60, 60}, blueTexture));
  frame.Ui.push_back(Quad({70, 10}, {60, 60}, {0, 1, 0, 1}));
  frame.Ui.push_back(Label({100, 20}));
  frame.Ui.push_back(Textured({160, 10}, {30, 30}, redTexture));
  Gpu->Draw(frame);
  EXPECT_EQ(Gpu->Stats().Ui.DrawCalls, 1) << "images and texts share the atlases";
  const PixelImage image = Gpu->ReadPixels();
  // Probes sit where neighbours overlap: x = 55 is in both the red (10 to 70) and the blue (40 to
  // 100), x = 85 in both the blue and the green (70 to 130). The later item must win.
  EXPECT_EQ(image.At(25, 40), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(image.At(55, 40), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(image.At(85, 60), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(image.At(175, 25), glm::u8vec4(255, 0, 0, 255));

  // An image too large for the atlas draws from its own texture, in its turn.
  const int side = 600;
  std::vector<std::uint8_t> white(static_cast<std::size_t>(side) * side * 4, 255);
  const TextureHandle large = Gpu->UploadTexture(side, side, white, "large");
  // Goes in after the blue image and before the green quad. It splits the single call into three:
  // the items before it, itself, and the items after it.
  frame.Ui.insert(frame.Ui.begin() + 2, Textured({20, 20}, {30, 30}, large));
  Gpu->Draw(frame);
  EXPECT_EQ(Gpu->Stats().Ui.DrawCalls, 3);
  EXPECT_EQ(Gpu->ReadPixels().At(30, 30), glm::u8vec4(255, 255, 255, 255)) << "over the red, under nothing";
}

TEST_F(RendererOutputTest, ALongRunOfPlainBarsDrawsApartFromTheImagesTextsAndFillsAfterIt) {
  const std::uint8_t red[4] = {255, 0, 0, 255};
  const TextureHandle redTexture = Gpu->UploadTexture(1, 1, red, "red");
  RenderFrame frame = BlackFrame();
  // Bars over units: forty plain quads, green and blue by turns, each 3 pixels tall.
  for (int i = 0; i < 40; ++i)
    frame.Ui.push_back(Quad({10, 100 + 3.0f * i}, {50, 3}, i % 2 ? glm::vec4(0, 0, 1, 1) : glm::vec4(0, 1, 0, 1)));
  // Then the screen: an image, a plain quad beside a text, a pie over the last bars.
  frame.Ui.push_back(Textured({100, 100}, {40, 40}, redTexture));
  frame.Ui.push_back(Quad({150, 100}, {40, 40}, {1, 1, 0, 1}));
  frame.Ui.push_back(Label({100, 160}));
  // The pie covers y = 190 to 240 and the bars end at 220, so its upper half lies over bars 30 to
  // 39.
  frame.Ui.push_back(Filled({10, 190}, {50, 50}, UiFill::Radial360, 0.25f));
  Gpu->Draw(frame);
  EXPECT_EQ(Gpu->Stats().Ui.DrawCalls, 2) << "the bars, then the rest";
  const PixelImage image = Gpu->ReadPixels();
  // Bar i starts at y = 100 + 3 * i, even ones green and odd ones blue: row 101 is in bar 0 and
  // row 104 in bar 1.
  const struct {
    glm::ivec2 at;
    glm::u8vec4 colour;
  } seen[] = {{{30, 101}, {0, 255, 0, 255}},
              {{30, 104}, {0, 0, 255, 255}},
              {{120, 120}, {255, 0, 0, 255}},
              {{170, 120}, {255, 255, 0, 255}},
              // Centre (35, 215): the pie's quarter covers the top right.
              {{45, 200}, {255, 255, 255, 255}}};
  for (const auto& pixel : seen)
    EXPECT_EQ(image.At(pixel.at.x, pixel.at.y), pixel.colour) << pixel.at.x << ", " << pixel.at.y;
  EXPECT_NE(image.At(25, 200), glm::u8vec4(255, 255, 255, 255)) << "the bars show through the rest of the pie";
  // Counts bright pixels instead of probing one, so the check does not depend on the shapes of the
  // glyphs. The images and quads above end at y = 140, which leaves the text alone in this area.
  int lit = 0;
  for (int y = 160; y < 200; ++y)
    for (int x = 100; x < 160; ++x) lit += image.At(x, y).r > 128;
  EXPECT_GT(lit, 50) << "the text's glyphs";
}

TEST_F(RendererOutputTest, BillboardsFaceTheCameraInOneCall) {
  RenderFrame frame = BlackFrame();
  for (int i = 0; i < 50; ++i) {
    Billboard particle;
    particle.Position = {0.02f * i, 1, 0};
    particle.Colour = {1, 1, 0, 1};
    frame.Billboards.push_back(particle);
  }
  Gpu->Draw(frame);
  const PixelImage image = Gpu->ReadPixels();
  const glm::ivec2 centre = PixelOf(frame, {0.5f, 1, 0});
  const glm::u8vec4 p = image.At(centre.x, centre.y);
  EXPECT_GT(p.r, 240);
  EXPECT_GT(p.g, 240);
  EXPECT_LT(p.b, 10);
  EXPECT_EQ(Gpu->Stats().Billboards.DrawCalls, 1);
  // Seen from above at an angle, a ground-aligned square would be squashed; a camera-facing one is not.
  const glm::mat4 view = frame.Camera.View;
  // The first two columns of the inverse view matrix are the camera's right and up axes in world
  // space.
  const glm::vec3 right = glm::vec3(glm::inverse(view)[0]);
  const glm::vec3 up = glm::vec3(glm::inverse(view)[1]);
  // Both points lie 0.45 units from the middle of the first particle along the camera's own axes.
  // They are lit only if the square is spread along those axes.
  const glm::ivec2 left = PixelOf(frame, glm::vec3(0, 1, 0) - 0.45f * right);
  const glm::ivec2 top = PixelOf(frame, glm::vec3(0, 1, 0) + 0.45f * up);
  EXPECT_GT(image.At(left.x, left.y).r, 240);
  EXPECT_GT(image.At(top.x, top.y).r, 240);
}

TEST_F(RendererOutputTest, ImagePassFiltersTheSceneButNotTheUi) {
  FullscreenMaterial invert;
  invert.Name = "invert";
  invert.FragmentSource = INVERT_SOURCE;
  invert.Floats["Strength"] = 1.0f;
  RenderFrame frame = BlackFrame();
  // The frame keeps a pointer, so the material has to outlive the draw.
  frame.ImagePass = &invert;
  // Black on purpose: had the pass run over the UI as well, this quad would read back white.
  frame.Ui.push_back(Quad({0, 0}, {20, 20}, {0, 0, 0, 1}));
  Gpu->Draw(frame);
  const PixelImage image = Gpu->ReadPixels();
  EXPECT_TRUE(IsWhite(image.At(100, 300))) << "black cleared scene, inverted";
  EXPECT_TRUE(IsBlack(image.At(10, 10))) << "UI drawn after the pass";
  EXPECT_EQ(Gpu->Stats().ImagePass.DrawCalls, 1);
}

TEST_F(RendererOutputTest, ImagePassThatDoesNotCompileFallsBackToAPlainCopy) {
  FullscreenMaterial broken;
  broken.Name = "broken mask";
  broken.FragmentSource = "void main() { FragColour = undefined_thing; }";
  RenderFrame frame = BlackFrame();
  frame.Camera.ClearColour = {0, 0, 1, 1};
  frame.ImagePass = &broken;
  testing::internal::CaptureStderr();
  Gpu->Draw(frame);
  // The second draw gives the renderer a chance to repeat its report, which the find and rfind
  // comparison below would catch.
  Gpu->Draw(frame);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("broken mask"), std::string::npos) << err;
  EXPECT_EQ(err.find("broken mask"), err.rfind("broken mask")) << "reported once";
  // The blue clear colour tells a copied scene from a picture left black.
  EXPECT_EQ(Gpu->ReadPixels().At(100, 100), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(Gpu->Stats().ImagePass.DrawCalls, 0);
}

TEST_F(RendererOutputTest, ScreenshotIsWrittenAndReloadsWithTheRightSize) {
  const std::string path = testing::TempDir() + "quorvel_screenshot_test.png";
  // A file left by an earlier run would satisfy the exists check below.
  std::remove(path.c_str());
  RenderFrame frame = Frame();
  frame.Meshes.push_back(Ground());
  Gpu->Draw(frame);
  ASSERT_TRUE(Gpu->Screenshot(path));
  ASSERT_TRUE(std::filesystem::exists(path));
  std::ifstream saved(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as the declaration of a function.
  const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  const TextureHandle reloaded = Gpu->DecodeTexture(bytes, path);
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(Gpu->TextureSize(reloaded), glm::ivec2(WIDTH, HEIGHT));

  // The top-left pixel survives the round trip (and the rows are not upside down).
  RenderFrame show = BlackFrame();
  show.Ui.push_back(Textured({0, 0}, {WIDTH, HEIGHT}, reloaded));
  // Has to be read before the next draw, while the picture is still the one that was saved.
  const glm::u8vec4 before = Gpu->ReadPixels().At(1, 1);
  Gpu->Draw(show);
  const glm::u8vec4 after = Gpu->ReadPixels().At(1, 1);
  EXPECT_NEAR(after.r, before.r, 2);
  EXPECT_NEAR(after.b, before.b, 2);
  std::remove(path.c_str());
}

TEST_F(RendererOutputTest, BytesThatAreNoImageAreReportedWithTheImagesName) {
  testing::internal::CaptureStderr();
  const TextureHandle texture = Gpu->DecodeTexture("not a picture", "sprites/damaged_texture.png");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(texture);
  EXPECT_NE(err.find("sprites/damaged_texture.png"), std::string::npos) << err;
}

TEST_F(RendererOutputTest, ScreenshotIntoAMissingFolderFailsWithItsPath) {
  // Draws first so that there is a picture to save and the folder is what makes the call fail.
  Gpu->Draw(Frame());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Gpu->Screenshot("/no/such/dir/shot.png"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("/no/such/dir/shot.png"), std::string::npos);
}

}  // namespace
}  // namespace engine
