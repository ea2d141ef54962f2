// SDL's events as the engine's input, fed straight into an InputState.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlInput.h"
#include "engine/runtime/Input.h"

namespace engine {
namespace {

// A window of 270 x 480 screen coordinates drawn at twice that in pixels (a high-density screen).
constexpr glm::ivec2 WINDOW{270, 480};
constexpr glm::ivec2 PIXELS{540, 960};

// The position is in screen coordinates from the upper left, as SDL gives it. SDL sets which to
// SDL_TOUCH_MOUSEID on mouse events it makes from touches.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// x and y are fractions of the window from its upper left corner, 0 to 1, unlike the mouse's
// coordinates. The default device is an ordinary touch screen's, not SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyEvent(bool down, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

// Feed passes SDL events on and Frame begins the next input frame; a test checks the state after
// Frame, when the events fed before it show.
class SdlInputTest : public ::testing::Test {
 protected:
  bool Feed(const SDL_Event& e) { return sdl.Feed(e, input, WINDOW, PIXELS); }
  void Frame() { input.BeginFrame(); }
  // Null when no touch has the number. The pointer leads into this frame's list, so look the touch
  // up again after each Frame.
  const Touch* TouchOf(int id) const {
    for (const Touch& t : input.Touches())
      if (t.FingerId == id) return &t;
    return nullptr;
  }

  SdlInput sdl;
  InputState input;
};

TEST_F(SdlInputTest, LeftMouseButtonIsTheFirstTouchAndButtonZeroInPixelsFromTheLowerLeft) {
  EXPECT_TRUE(Feed(MouseButton(true, 100, 40)));
  Frame();
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_EQ(input.Touches()[0].FingerId, 0);
  EXPECT_EQ(input.Touches()[0].Phase, TouchPhase::Began);
  // Twice the coordinates, with y turned over: 100 * 2 = 200 and 960 - 40 * 2 = 880.
  EXPECT_EQ(input.Touches()[0].Position, glm::vec2(200, 880));
  EXPECT_TRUE(input.ButtonDown(0));
  EXPECT_EQ(input.Pointer(), glm::vec2(200, 880));

  Feed(MouseMotion(110, 50));
  Frame();
  EXPECT_EQ(input.Touches()[0].Phase, TouchPhase::Moved);
  // Ten coordinates right and ten down are 20 pixels right and 20 down, and down is negative here.
  EXPECT_EQ(input.Touches()[0].DeltaPosition, glm::vec2(20, -20));
  EXPECT_TRUE(input.ButtonHeld(0));

  Feed(MouseButton(false, 110, 50));
  Frame();
  EXPECT_EQ(input.Touches()[0].Phase, TouchPhase::Ended);
  EXPECT_TRUE(input.ButtonUp(0));
  // An ended touch is listed for one frame and gone in the next.
  Frame();
  EXPECT_TRUE(input.Touches().empty());
}

TEST_F(SdlInputTest, MouseMovesThePointerWithoutTouchingAndOtherButtonsAreOnlyButtons) {
  Feed(MouseMotion(10, 470));
  Feed(MouseButton(true, 10, 470, SDL_BUTTON_RIGHT));
  Frame();
  EXPECT_EQ(input.Pointer(), glm::vec2(20, 20));
  EXPECT_TRUE(input.Touches().empty());
  // SDL numbers the right button 3; the engine calls it 1.
  EXPECT_TRUE(input.ButtonDown(1));
  EXPECT_FALSE(input.ButtonHeld(0));
  EXPECT_FALSE(Feed(MouseButton(true, 0, 0, SDL_BUTTON_X1))) << "buttons the game has no use for";
}

TEST_F(SdlInputTest, FingersAreNumberedFromTheLowestFreeAndShareTheNumbersWithTheMouse) {
  Feed(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
  Feed(MouseButton(true, 0, 0));
  Feed(Finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f));
  Frame();
  // The finger 9001 takes number 0, the mouse 1 and the finger 42 takes 2; SDL's own ids do not
  // show.
  ASSERT_EQ(input.Touches().size(), 3u);
  ASSERT_TRUE(TouchOf(0) && TouchOf(1) && TouchOf(2));
  // 0.5 * 540 = 270 and 960 - 0.25 * 960 = 720.
  EXPECT_EQ(TouchOf(0)->Position, glm::vec2(270, 720));
  EXPECT_EQ(TouchOf(2)->Position, glm::vec2(0, 0));

  Feed(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
  Frame();
  // The first frame still lists the ended touch; the second drops it, so that number 0 is free for
  // the next finger.
  Frame();
  Feed(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
  Frame();
  EXPECT_EQ(TouchOf(0)->Phase, TouchPhase::Began) << "the freed number is taken again";
  EXPECT_EQ(TouchOf(2)->Phase, TouchPhase::Stationary);
}

// SDL can turn touches into mouse events and mouse events into touches. Taking both kinds would
// make two touches of one press.
TEST_F(SdlInputTest, EventsSdlMakesUpFromTheOtherDeviceAreDropped) {
  EXPECT_FALSE(Feed(MouseButton(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(Feed(MouseMotion(20, 20, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
  Frame();
  EXPECT_TRUE(input.Touches().empty());
  EXPECT_FALSE(input.ButtonHeld(0));
}

TEST_F(SdlInputTest, KeysGoDownOnceAndRepeatsAreNotNewPresses) {
  Feed(KeyEvent(true, SDLK_g));
  Frame();
  EXPECT_TRUE(input.KeyDown(Key::G));
  // The system repeats a held key as further key-down events, told apart by the repeat field.
  Feed(KeyEvent(true, SDLK_g, 1));
  Frame();
  EXPECT_FALSE(input.KeyDown(Key::G));
  EXPECT_TRUE(input.KeyHeld(Key::G));
  Feed(KeyEvent(false, SDLK_g));
  Feed(KeyEvent(true, SDLK_ESCAPE));
  Feed(KeyEvent(true, SDLK_7));
  Frame();
  EXPECT_FALSE(input.KeyHeld(Key::G));
  EXPECT_TRUE(input.KeyDown(Key::Escape));
  EXPECT_TRUE(input.KeyDown(Key::Num7));
  // A key without an engine counterpart is not taken, and Feed says so.
  EXPECT_FALSE(Feed(KeyEvent(true, SDLK_F5)));
}

TEST_F(SdlInputTest, ReleasingAllLetsGoOfFingersButtonsAndKeys) {
  Feed(MouseButton(true, 10, 10));
  Feed(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  Feed(KeyEvent(true, SDLK_SPACE));
  Frame();
  sdl.ReleaseAll(input);
  Frame();
  for (const Touch& t : input.Touches()) EXPECT_EQ(t.Phase, TouchPhase::Canceled);
  EXPECT_FALSE(input.ButtonHeld(0));
  EXPECT_FALSE(input.KeyHeld(Key::Space));
  // The mouse coming up later, and the finger lifting, belong to presses already let go.
  Feed(MouseButton(false, 10, 10));
  Feed(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
  Frame();
  EXPECT_TRUE(input.Touches().empty());
}

// A landscape window of 1280 x 720 pixels (and screen coordinates) playing the portrait game in the
// 540 x 720 middle of it.
TEST_F(SdlInputTest, InAWindowWiderThanTheGameInputIsThePicturesOwnAndBesideItIsNoPress) {
  const glm::ivec2 window{1280, 720};
  // The picture keeps the full height: 720 * 0.75 = 540 wide, with (1280 - 540) / 2 = 370 left
  // free on each side.
  const PicturePlacement picture = PicturePlacement::Fit(window, 0.75f);
  ASSERT_EQ(picture.Offset, glm::ivec2(370, 0));
  ASSERT_EQ(picture.Size, glm::ivec2(540, 720));
  auto feed = [&](const SDL_Event& e) { return sdl.Feed(e, input, window, window, picture); };

  EXPECT_TRUE(feed(MouseButton(true, 100, 300))) << "taken, as nothing of the game's";
  // 0.95 * 1280 = 1216, right of the picture, which ends at 370 + 540 = 910.
  EXPECT_TRUE(feed(Finger(SDL_FINGERDOWN, 5, 0.95f, 0.5f)));
  Frame();
  EXPECT_TRUE(input.Touches().empty());
  EXPECT_FALSE(input.ButtonHeld(0));
  feed(MouseButton(false, 100, 300));
  feed(Finger(SDL_FINGERUP, 5, 0.95f, 0.5f));
  Frame();

  // The offset is taken off before y is turned over: 640 - 370 = 270, and 720 - 620 = 100 from the
  // bottom.
  feed(MouseButton(true, 370 + 270, 720 - 100));
  Frame();
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_EQ(input.Touches()[0].Position, glm::vec2(270, 100));
  // Held and dragged off the picture: the finger stays on its edge.
  feed(MouseMotion(1200, 800));
  Frame();
  ASSERT_EQ(input.Touches().size(), 1u);
  // 1200 lies right of 910 and 800 below the window's 720, so both are held to the nearest edge of
  // the picture.
  EXPECT_EQ(input.Touches()[0].Position, glm::vec2(540, 0));
}

TEST(PicturePlacement, PortraitWindowsAreThePictureAndWiderOnesShowItAtThreeByFourInTheMiddle) {
  struct Case {
    glm::ivec2 window, offset, size;
  };
  // Windows no wider than 3:4 are filled: 540 x 960 is 0.5625, and 1536 x 2048 is exactly 0.75.
  // Wider ones get bars at the sides: 800 x 600 gives 600 * 0.75 = 450 and (800 - 450) / 2 = 175.
  // An empty window yields a size of 1 x 1, so that dividing by the size stays defined.
  for (const Case& c : {Case{{540, 960}, {0, 0}, {540, 960}}, Case{{1080, 2520}, {0, 0}, {1080, 2520}},
                        Case{{1536, 2048}, {0, 0}, {1536, 2048}}, Case{{1280, 720}, {370, 0}, {540, 720}},
                        Case{{800, 600}, {175, 0}, {450, 600}}, Case{{1000, 1000}, {125, 0}, {750, 1000}},
                        Case{{0, 0}, {0, 0}, {1, 1}}}) {
    const PicturePlacement p = PicturePlacement::Fit(c.window, 0.75f);
    EXPECT_EQ(p.Offset, c.offset) << c.window.x << "x" << c.window.y;
    EXPECT_EQ(p.Size, c.size) << c.window.x << "x" << c.window.y;
  }
  EXPECT_EQ(PicturePlacement::Fit({1280, 720}, 0.0f).Size, glm::ivec2(1280, 720)) << "no shape asked for";
}

}  // namespace
}  // namespace engine
