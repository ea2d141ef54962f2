// The user-interface part of the frame description, built from small canvases without a GPU.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/render/FakeRenderResources.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A 1080x1920 screen canvas on a 540x960 screen: half a pixel per canvas unit.
class CanvasFrame : public testing_support::EngineTest {
 protected:
  CanvasFrame() {
    Screen::SetSize(540, 960);
    // The image's size in pixels is what turns a sprite's pixel region into texture coordinates,
    // so the expected UVs below depend on 200 x 100.
    resources.Images["sprites/atlas.png"] = {200, 100};
    canvas = &MakeCanvas("Canvas");
  }

  Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    // The object is given a RectTransform in place of a default transform; the static_casts to
    // RectTransform in the tests rely on it.
    GameObject& g = GameObject::Create(name, nullptr, std::make_unique<RectTransform>());
    Canvas& c = g.AddComponent<Canvas>();
    c.SortingOrder = sortingOrder;
    return c;
  }

  // An element of `size` canvas units whose centre is `offset` units from its parent's centre.
  GameObject& Element(const std::string& name, glm::vec2 size, glm::vec2 offset = {0, 0},
                      GameObject* parent = nullptr) {
    // Without a parent the element hangs from the fixture's own canvas, so its offset counts from
    // the screen's centre.
    GameObject& g = GameObject::Create(name, parent ? &parent->transform() : &canvas->transform(),
                                       std::make_unique<RectTransform>());
    auto& rect = static_cast<RectTransform&>(g.transform());
    rect.SizeDelta = size;
    rect.SetLocalPosition({offset, 0});
    return g;
  }

  Image& AddImage(const std::string& name, glm::vec2 size, glm::vec2 offset = {0, 0}, GameObject* parent = nullptr) {
    return Element(name, size, offset, parent).AddComponent<Image>();
  }

  // Runs one frame and returns its interface items in drawing order. Each call moves the engine on
  // by a frame, so a change or a queued touch made before the call shows in its result, and two
  // calls in one test are two different frames.
  std::vector<UiItem> Ui() {
    Frames(1);  // the event system fits the canvases to the screen before Update
    return Runtime->Service<RenderSystem>().BuildFrame(resources).Ui;
  }

  test::FakeRenderResources resources;
  // Set by the constructor and used by Element as the default parent.
  Canvas* canvas;
};

// Position is the quad's top left corner in pixels, with y growing downwards. The ASSERT leaves
// only this helper, so a wrong item type fails the test without stopping the caller.
void ExpectQuad(const UiItem& item, glm::vec2 position, glm::vec2 size) {
  ASSERT_EQ(item.Type, UiItem::Kind::Quad);
  EXPECT_NEAR(item.Quad.Position.x, position.x, 1e-3f);
  EXPECT_NEAR(item.Quad.Position.y, position.y, 1e-3f);
  EXPECT_NEAR(item.Quad.Size.x, size.x, 1e-3f);
  EXPECT_NEAR(item.Quad.Size.y, size.y, 1e-3f);
}

TEST_F(CanvasFrame, ImageIsPlacedByTheCanvasScaleWithItsSpriteRegionAndColour) {
  Sprite region;
  region.Texture = "sprites/atlas.png";
  // The region is x, y, width, height in pixels, while UvRect holds two corners: 100..200 of 200
  // gives 0.5..1 across, and 0..50 of 100 gives 0..0.5 down.
  region.Rect = {100, 0, 100, 50};
  Image& image = AddImage("Card", {200, 100}, {100, 200});
  image.SourceSprite = &region;
  image.Tint = {1, 0.5f, 0.25f, 1};

  const std::vector<UiItem> ui = Ui();
  ASSERT_EQ(ui.size(), 1u);
  // Centre at (270 + 50, 480 - 100) pixels from the top left, 100 x 50 pixels.
  ExpectQuad(ui[0], {270, 355}, {100, 50});
  EXPECT_EQ(ui[0].Quad.Texture, resources.Texture("sprites/atlas.png"));
  EXPECT_EQ(ui[0].Quad.UvRect, glm::vec4(0.5f, 0.0f, 1.0f, 0.5f));
  EXPECT_EQ(ui[0].Quad.Colour, glm::vec4(1, 0.5f, 0.25f, 1));

  // The image points at this same sprite, so the edit reaches the next frame without setting
  // SourceSprite again. The sprite must therefore outlive the frames that draw it.
  region.Rect = {};
  EXPECT_EQ(Ui()[0].Quad.UvRect, glm::vec4(0, 0, 1, 1)) << "a sprite without a region is the whole image";
  image.SourceSprite = nullptr;
  // An image without a sprite still gives an item, a plain quad in its tint; only the texture is
  // missing.
  EXPECT_FALSE(Ui()[0].Quad.Texture);
}

TEST_F(CanvasFrame, PreservedAspectFitsThePictureInsideTheBoxCentred) {
  Sprite wide;
  wide.Texture = "sprites/atlas.png";  // 2:1
  Image& image = AddImage("Icon", {200, 200});
  image.SourceSprite = &wide;
  image.PreserveAspect = true;
  // The box is 100 x 100 pixels with its top at 430. A 2:1 picture is limited by the width, so it
  // becomes 100 x 50 and moves down by the spare 25 to 455.
  ExpectQuad(Ui()[0], {220, 455}, {100, 50});
}

struct FillCase {
  const char* Name;
  Image::FillMethod Method;
  // What the number means depends on the method: 0 is left for Horizontal and bottom for Vertical
  // and Radial360, 1 is right or top for the two straight methods, and the radial cases use 2 for
  // top and 3 for left.
  int Origin;
  bool Clockwise;
  glm::vec2 Position;  // pixels of the 100 x 50 pixel quad at (220, 455), filled to 0.25
  glm::vec2 Size;
  glm::vec4 Uv;
  UiFill Fill;
  // The share of a turn, clockwise from the top, at which a radial fill begins: bottom is 0.5 and
  // left is 0.75. It is compared for radial cases only.
  float Start;
};

class CanvasFill : public CanvasFrame, public testing::WithParamInterface<FillCase> {};

// Straight fills are done by cutting the quad and its UVs together, so the picture is cropped and
// not squeezed. At 0.25 from the right, the quad keeps 25 of 100 pixels, starts at 220 + 75 = 295
// and shows 0.75..1 of the texture. A radial fill keeps the whole quad and passes its amount,
// start and direction on in the item.
TEST_P(CanvasFill, FilledImageShowsItsShareFromItsOrigin) {
  const FillCase& c = GetParam();
  Image& image = AddImage("Bar", {200, 100});
  image.ImageType = Image::Type::Filled;
  image.FillDirection = c.Method;
  image.FillOrigin = c.Origin;
  image.FillClockwise = c.Clockwise;
  image.SetFillAmount(0.25f);
  const std::vector<UiItem> ui = Ui();
  ASSERT_EQ(ui.size(), 1u);
  ExpectQuad(ui[0], c.Position, c.Size);
  EXPECT_EQ(ui[0].Quad.UvRect, c.Uv);
  EXPECT_EQ(ui[0].Quad.Fill, c.Fill);
  // The straight cases carry UiFill::None, and their share is already proved by the size and UVs
  // above.
  if (c.Fill == UiFill::Radial360) {
    EXPECT_EQ(ui[0].Quad.FillAmount, 0.25f);
    EXPECT_EQ(ui[0].Quad.FillStart, c.Start);
    EXPECT_EQ(ui[0].Quad.FillClockwise, c.Clockwise);
  }
  image.SetFillAmount(0.0f);
  EXPECT_TRUE(Ui().empty()) << "an empty fill draws nothing";
}

// The last argument names each run after its case. GoogleTest needs these names to be unique and
// free of spaces and punctuation, which a new case's Name must respect. For the vertical cases v
// grows downwards: a quarter from the bottom starts at 455 + 37.5 = 492.5 and shows 0.75..1.
INSTANTIATE_TEST_SUITE_P(Fills, CanvasFill,
                         testing::Values(FillCase{"HorizontalFromTheLeft",
                                                  Image::FillMethod::Horizontal,
                                                  0,
                                                  true,
                                                  {220, 455},
                                                  {25, 50},
                                                  {0, 0, 0.25f, 1},
                                                  UiFill::None,
                                                  0},
                                         FillCase{"HorizontalFromTheRight",
                                                  Image::FillMethod::Horizontal,
                                                  1,
                                                  true,
                                                  {295, 455},
                                                  {25, 50},
                                                  {0.75f, 0, 1, 1},
                                                  UiFill::None,
                                                  0},
                                         FillCase{"VerticalFromTheBottom",
                                                  Image::FillMethod::Vertical,
                                                  0,
                                                  true,
                                                  {220, 492.5f},
                                                  {100, 12.5f},
                                                  {0, 0.75f, 1, 1},
                                                  UiFill::None,
                                                  0},
                                         FillCase{"VerticalFromTheTop",
                                                  Image::FillMethod::Vertical,
                                                  1,
                                                  true,
                                                  {220, 455},
                                                  {100, 12.5f},
                                                  {0, 0, 1, 0.25f},
                                                  UiFill::None,
                                                  0},
                                         FillCase{"RadialFromTheBottom",
                                                  Image::FillMethod::Radial360,
                                                  0,
                                                  true,
                                                  {220, 455},
                                                  {100, 50},
                                                  {0, 0, 1, 1},
                                                  UiFill::Radial360,
                                                  0.5f},
                                         FillCase{"RadialFromTheTopAnticlockwise",
                                                  Image::FillMethod::Radial360,
                                                  2,
                                                  false,
                                                  {220, 455},
                                                  {100, 50},
                                                  {0, 0, 1, 1},
                                                  UiFill::Radial360,
                                                  0.0f},
                                         FillCase{"RadialFromTheLeft",
                                                  Image::FillMethod::Radial360,
                                                  3,
                                                  true,
                                                  {220, 455},
                                                  {100, 50},
                                                  {0, 0, 1, 1},
                                                  UiFill::Radial360,
                                                  0.75f}),
                         [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.Name); });

// Alphas multiply down the branch: 0.5 from the panel, 0.5 from the inner group and 0.8 from the
// icon's tint give 0.2. The panel and the inner element have no graphic of their own, so the icon
// is the only item.
TEST_F(CanvasFrame, CanvasGroupsFadeTheirBranchAndInvisibleBranchesAreSkipped) {
  GameObject& panel = Element("Panel", {400, 400});
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  group.Alpha = 0.5f;
  GameObject& inner = Element("Inner", {300, 300}, {}, &panel);
  inner.AddComponent<CanvasGroup>().Alpha = 0.5f;
  AddImage("Icon", {100, 100}, {}, &inner).Tint = {1, 1, 1, 0.8f};
  // Two ways of being hidden are covered: here the whole object is inactive, while the next line
  // disables just the Image component.
  AddImage("Hidden", {100, 100}, {}, &panel).gameObject()->SetActive(false);
  AddImage("Off", {100, 100}, {}, &panel).SetEnabled(false);

  std::vector<UiItem> ui = Ui();
  ASSERT_EQ(ui.size(), 1u);
  EXPECT_FLOAT_EQ(ui[0].Quad.Colour.a, 0.2f);
  // Only the outer group changes; the inner group and the icon keep their alphas, yet the zero
  // above them removes the item altogether and does not leave a transparent quad.
  group.Alpha = 0.0f;
  EXPECT_TRUE(Ui().empty());
}

TEST_F(CanvasFrame, AButtonTintsItsWholeBranchWithTheColourOfItsState) {
  Image& image = AddImage("Card", {200, 100});
  Button& button = image.gameObject()->AddComponent<Button>();
  AddImage("Picture", {50, 50}, {}, image.gameObject()).Tint = {0, 1, 0, 1};
  // Every call runs a frame, so it must come after the touch or setting it is meant to show. Item
  // 0 is the card and item 1 its child; at() throws if either was not drawn.
  auto colours = [&] {
    const std::vector<UiItem> ui = Ui();
    return std::pair{ui.at(0).Quad.Colour, ui.at(1).Quad.Colour};
  };
  auto rgba = [](Color c) { return glm::vec4(c.R, c.G, c.B, c.A); };
  // At rest the button's colour is white, which leaves both tints as they were set.
  EXPECT_EQ(colours(), std::pair(glm::vec4(1), glm::vec4(0, 1, 0, 1)));

  // The touch lands on the screen's centre, where the picture covers the card. The button on the
  // parent is pressed all the same.
  Runtime->GetInput().QueueTouch(0, TouchPhase::Began, {270, 480});
  auto [card, picture] = colours();
  ASSERT_TRUE(button.IsPressed());
  EXPECT_EQ(card, rgba(button.Colors.PressedColor));
  EXPECT_EQ(picture, glm::vec4(0, 1, 0, 1) * rgba(button.Colors.PressedColor)) << "the picture on it darkens too";
  Runtime->GetInput().QueueTouch(0, TouchPhase::Ended, {270, 480});
  EXPECT_EQ(colours().first, glm::vec4(1)) << "released";

  // The state colour multiplies each tint: white becomes 0.4 grey, and the picture's green (0, 1,
  // 0) becomes (0, 0.4, 0).
  button.Colors.DisabledColor = {0.4f, 0.4f, 0.4f, 1};
  button.SetInteractable(false);
  std::tie(card, picture) = colours();
  EXPECT_EQ(card, glm::vec4(0.4f, 0.4f, 0.4f, 1));
  EXPECT_EQ(picture, glm::vec4(0, 0.4f, 0, 1));
  // This touch would press an interactable button, as the earlier one at the same point did; here
  // neither the colour nor IsPressed changes.
  Runtime->GetInput().QueueTouch(0, TouchPhase::Began, {270, 480});
  EXPECT_EQ(colours().first, glm::vec4(0.4f, 0.4f, 0.4f, 1)) << "a refusing button is never shown pressed";
  EXPECT_FALSE(button.IsPressed());
}

TEST_F(CanvasFrame, WhatJoinsACanvasBetweenFramesDrawsInItsPlace) {
  Image& card = AddImage("Card", {200, 100});
  card.Tint = {1, 0, 0, 1};
  AddImage("Beside", {50, 50}, {300, 0}).Tint = {0, 0, 1, 1};
  // This frame has to run before anything is added: it makes the canvas one that has already been
  // drawn, so the later steps test changes to it and not its first build.
  ASSERT_EQ(Ui().size(), 2u);

  // A picture joins the card: drawn after its parent, before the card's sibling.
  Image& picture = AddImage("Picture", {50, 50}, {}, card.gameObject());
  picture.Tint = {0, 1, 0, 1};
  std::vector<UiItem> ui = Ui();
  ASSERT_EQ(ui.size(), 3u);
  EXPECT_EQ(ui[1].Quad.Colour, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(ui[2].Quad.Colour, glm::vec4(0, 0, 1, 1));

  // Switched off and on again, then faded by a group that joins the card later.
  picture.gameObject()->SetActive(false);
  EXPECT_EQ(Ui().size(), 2u);
  picture.gameObject()->SetActive(true);
  EXPECT_EQ(Ui().size(), 3u);
  // The group is put on an object that was already drawing, and must reach the picture below it
  // from the next frame on.
  card.gameObject()->AddComponent<CanvasGroup>().Alpha = 0.5f;
  ui = Ui();
  ASSERT_EQ(ui.size(), 3u);
  EXPECT_FLOAT_EQ(ui[1].Quad.Colour.a, 0.5f);
  EXPECT_FLOAT_EQ(ui[2].Quad.Colour.a, 1.0f) << "the sibling is not in the group's branch";

  // A canvas of its own takes the picture out of this canvas's turn (it draws in its own).
  picture.gameObject()->AddComponent<Canvas>().SortingOrder = 1;
  // The order changes from card, picture, sibling to card, sibling, picture, as order 1 comes
  // after the fixture canvas's 0. The expected alpha is 1 where it was 0.5 before, so the card's
  // group stops at the nested canvas.
  ui = Ui();
  ASSERT_EQ(ui.size(), 3u);
  EXPECT_EQ(ui[2].Quad.Colour, glm::vec4(0, 1, 0, 1)) << "last, in its own canvas's order, out of the group";
}

// The canvases are made in the order 0, 5, -1, so drawing them as created would fail. Each image
// has its own colour, by which the items are told apart: red from -1, green then its cyan child
// from 0, blue from 5.
TEST_F(CanvasFrame, CanvasesDrawBySortingOrderAndObjectsParentsFirst) {
  Canvas& top = MakeCanvas("Top", 5);
  Canvas& bottom = MakeCanvas("Bottom", -1);
  GameObject& topElement = GameObject::Create("T", &top.transform(), std::make_unique<RectTransform>());
  topElement.AddComponent<Image>().Tint = {0, 0, 1, 1};
  GameObject& bottomElement = GameObject::Create("B", &bottom.transform(), std::make_unique<RectTransform>());
  bottomElement.AddComponent<Image>().Tint = {1, 0, 0, 1};
  Image& parent = AddImage("Parent", {100, 100});
  parent.Tint = {0, 1, 0, 1};
  AddImage("Child", {50, 50}, {}, parent.gameObject()).Tint = {0, 1, 1, 1};

  const std::vector<UiItem> ui = Ui();
  ASSERT_EQ(ui.size(), 4u);
  EXPECT_EQ(ui[0].Quad.Colour, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(ui[1].Quad.Colour, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(ui[2].Quad.Colour, glm::vec4(0, 1, 1, 1));
  EXPECT_EQ(ui[3].Quad.Colour, glm::vec4(0, 0, 1, 1));
}

TEST_F(CanvasFrame, SliderFillFollowsItsValue) {
  GameObject& bar = Element("Bar", {400, 40});
  Slider& slider = bar.AddComponent<Slider>();
  // The fill has no size of its own; its anchors stretch it over the bar and the slider decides
  // how far. The bar has no graphic, so the fill is item 0.
  GameObject& fill = Element("Fill", {0, 0}, {}, &bar);
  auto& fillRect = static_cast<RectTransform&>(fill.transform());
  fillRect.AnchorMin = {0, 0};
  fillRect.AnchorMax = {1, 1};
  fillRect.Pivot = {0, 0.5f};
  fill.AddComponent<Image>();
  slider.FillRect = &fillRect;
  slider.SetValue(0.25f);
  // The bar is 200 x 20 pixels with its corner at (170, 470). A quarter of it is 50 wide, and the
  // left edge stays in place as the value grows.
  ExpectQuad(Ui()[0], {170, 470}, {50, 20});
  slider.SetValue(1.0f);
  ExpectQuad(Ui()[0], {170, 470}, {200, 20});
}

TEST_F(CanvasFrame, TextsAreSizedByTheCanvasAnchoredByTheirAlignmentOneItemPerLine) {
  Text& title = Element("Title", {400, 100}, {0, 300}).AddComponent<Text>();
  title.SetText("Level 3");
  title.FontSize = 60;
  title.Tint = {1, 1, 0, 1};
  Text& left = Element("Left", {400, 100}).AddComponent<Text>();
  left.SetText("one\ntwo");
  left.FontSize = 40;
  left.Align = Text::Alignment::Left;
  // A text that was never set gives no item. The four items are the title, the two lines of Left
  // and the Korean text.
  Element("Empty", {400, 100}).AddComponent<Text>();
  Text& korean = Element("Korean", {400, 100}).AddComponent<Text>();
  korean.SetText("레벨");
  korean.Align = Text::Alignment::Right;

  const std::vector<UiItem> ui = Ui();
  ASSERT_EQ(ui.size(), 4u);
  ASSERT_EQ(ui[0].Type, UiItem::Kind::Text);
  EXPECT_EQ(ui[0].Text.Text, "Level 3");
  // Font sizes scale like lengths: 60 units at half a pixel each are 30 pixels. The offset of 300
  // units likewise lifts the title 150 pixels, from 480 to 330.
  EXPECT_EQ(ui[0].Text.SizePixels, 30);
  EXPECT_EQ(ui[0].Text.Align, TextAlign::Centre);
  EXPECT_EQ(ui[0].Text.Vertical, TextVerticalAlign::Middle);
  EXPECT_EQ(ui[0].Text.Position, glm::vec2(270, 330));
  EXPECT_EQ(ui[0].Text.Colour, glm::vec4(1, 1, 0, 1));
  EXPECT_EQ(ui[0].Text.Language, "en");

  // Two lines of 40 units, 1.2 font sizes apart, around the middle, from the left edge (x = 170).
  EXPECT_EQ(ui[1].Text.Text, "one");
  EXPECT_EQ(ui[2].Text.Text, "two");
  EXPECT_EQ(ui[1].Text.Align, TextAlign::Left);
  EXPECT_NEAR(ui[1].Text.Position.x, 170.0f, 1e-3f);
  // The line step is 40 x 1.2 = 48 units, or 24 pixels, so two lines sit 12 above and 12 below the
  // middle.
  EXPECT_NEAR(ui[1].Text.Position.y, 480.0f - 12.0f, 1e-3f);
  EXPECT_NEAR(ui[2].Text.Position.y, 480.0f + 12.0f, 1e-3f);

  // No language was set on the text; it follows from the Hangul in it, while the title's Latin
  // letters gave "en".
  EXPECT_EQ(ui[3].Text.Language, "ko");
  EXPECT_EQ(ui[3].Text.Align, TextAlign::Right);
  // Right-aligned text is placed by the right edge of its box: 270 + 100 = 370.
  EXPECT_NEAR(ui[3].Text.Position.x, 370.0f, 1e-3f);
}

// The answer depends on the characters alone. Scripts without a case of their own, such as
// Cyrillic, fall back to "en", and so do bytes that are not valid UTF-8. Chinese characters
// without any kana are still given "ja", and a digit beside Hangul does not change "ko".
TEST(FontLibrary, TextsAreGivenTheLanguageOfTheirScript) {
  EXPECT_STREQ(FontLibrary::LanguageForText("Play"), "en");
  EXPECT_STREQ(FontLibrary::LanguageForText("Играть"), "en");
  EXPECT_STREQ(FontLibrary::LanguageForText("العب"), "ar");
  EXPECT_STREQ(FontLibrary::LanguageForText("เล่น"), "th");
  EXPECT_STREQ(FontLibrary::LanguageForText("プレイ"), "ja");
  EXPECT_STREQ(FontLibrary::LanguageForText("开始"), "ja");
  EXPECT_STREQ(FontLibrary::LanguageForText("레벨 3"), "ko");
  EXPECT_STREQ(FontLibrary::LanguageForText("\xff\xfe"), "en");
}

// World canvases: 2 x 1 unit bars at 0.01 world units per canvas unit, seen by a camera on the -z side.
class WorldCanvasFrame : public CanvasFrame {
 protected:
  WorldCanvasFrame() {
    GameObject& cam = GameObject::Create("Camera");
    // The camera is left unrotated and looks along +z, so a larger z is farther away and anything
    // below -10 is behind it.
    cam.transform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
  }

  // Makes a separate world canvas for each bar, all with the same sorting order, so that only
  // their distance can order them. The canvas and its fill are both 200 x 100 units, and the 0.01
  // scale on the canvas brings them to 2 x 1 in the world.
  Image& Bar(glm::vec3 at, Color colour) {
    Canvas& c = MakeCanvas("Bar");
    c.Mode = Canvas::RenderMode::WorldSpace;
    c.transform().SetPosition(at);
    c.transform().SetLocalScale(glm::vec3(0.01f));
    static_cast<RectTransform&>(c.transform()).SizeDelta = {200, 100};
    GameObject& fill = GameObject::Create("Fill", &c.transform(), std::make_unique<RectTransform>());
    static_cast<RectTransform&>(fill.transform()).SizeDelta = {200, 100};
    Image& image = fill.AddComponent<Image>();
    image.Tint = colour;
    return image;
  }

  Camera* camera;
};

TEST_F(WorldCanvasFrame, WorldCanvasesAreProjectedFarToNearUnderTheScreenCanvases) {
  // The HUD image is created first but expected last, so its place on top cannot come from the
  // order of creation.
  AddImage("Hud", {100, 100}).Tint = {1, 1, 1, 1};
  Bar({0, 0, 0}, {1, 0, 0, 1});
  Bar({0, 0, 10}, {0, 1, 0, 1});
  Bar({0, 0, -20}, {0, 0, 1, 1});  // behind the camera

  const std::vector<UiItem> ui = Ui();
  // Four images exist; the bar behind the camera gives no item.
  ASSERT_EQ(ui.size(), 3u);
  EXPECT_EQ(ui[0].Quad.Colour, glm::vec4(0, 1, 0, 1)) << "the farther bar first";
  EXPECT_EQ(ui[1].Quad.Colour, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(ui[2].Quad.Colour, glm::vec4(1, 1, 1, 1)) << "the HUD on top";

  // The near bar is centred on the screen and twice the width of the far one.
  const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(ui[1].Quad.Position.x + 0.5f * ui[1].Quad.Size.x, centre.x, 0.01f);
  // WorldToScreenPoint counts y from the bottom of the screen and quads count it from the top,
  // hence the 960 minus y.
  EXPECT_NEAR(ui[1].Quad.Position.y + 0.5f * ui[1].Quad.Size.y, 960.0f - centre.y, 0.01f);
  // The bars are 10 and 20 units from the camera, and perspective halves the size when the
  // distance doubles.
  EXPECT_NEAR(ui[1].Quad.Size.x, 2.0f * ui[0].Quad.Size.x, 0.01f);
  const glm::vec3 edge = camera->WorldToScreenPoint({1, 0, 0});
  // The bar reaches from x = -1 to 1, so its width on screen is twice the distance from its centre
  // to the projected point at x = 1.
  EXPECT_NEAR(ui[1].Quad.Size.x, 2.0f * (edge.x - centre.x), 0.01f);

  // The camera object stays alive; clearing the flag is enough to leave the frame without a main
  // camera. The one item left is the HUD image, which needs none.
  camera->IsMain = false;
  EXPECT_EQ(Ui().size(), 1u) << "without a camera no world canvas is seen";
}

}  // namespace
