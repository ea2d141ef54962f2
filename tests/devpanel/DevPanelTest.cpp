// The developer panel over an offscreen window: its toggles, a field set through a type's own field list,
// and the frame's statistics.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/devpanel/DevPanel.h"
#include "engine/devpanel/FrameStatistics.h"
#include "engine/platform/sdl/DesktopPlayer.h"
#include "engine/runtime/Engine.h"
#include "tests/render/WindowedEngine.h"

namespace engine {
namespace {

// A component with a content field list, as a unit's would be.
struct InspectedWalker : Behaviour {
  float speed = 1.0f;
  int steps = 0;
  bool running = true;
  std::string label = "walker";
  template <class V>
  void Fields(V& v) {
    // These strings are the names an assignment uses after the dot, as in
    // "InspectedWalker.speed=7.5".
    v("speed", speed);
    v("steps", steps);
    v("running", running);
    v("label", label);
  }
};

// Owns the panel and its statistics and drives the player a few frames at a time. Input is pushed
// into SDL's queue beforehand, so a Run takes it in as it would real input.
class DevPanelTest : public test::WindowedEngineTest {
 protected:
  void SetUp() override {
    WindowedEngineTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be asked
    // about before the player and the runtime are used.
    if (HasFatalFailure()) return;
    // SDL has one event queue for the process; events left by an earlier test would be taken in by
    // this one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    TypeRegistry::Register<InspectedWalker>("InspectedWalker");
    // The callback supplies the figure that the statistics line later shows as "walkers 1".
    statistics.Watch(*Runtime, nullptr, [] { return FrameStatistics::Figures{{"walkers", "1"}}; });
  }
  void TearDown() override {
    panel.reset();  // before the window and its GL context
    WindowedEngineTest::TearDown();
  }

  DevPanel& Make(DevPanel::Settings settings = {}) {
    panel = std::make_unique<DevPanel>(*Player, *Runtime, statistics, std::move(settings));
    return *panel;
  }
  RunEnd Run(long frames) {
    RunSettings settings;
    // A fixed step keeps the run independent of how fast the machine is, and MaxFrames ends it
    // with FramesDone.
    settings.FixedFrameSeconds = 1.0 / 60.0;
    settings.MaxFrames = frames;
    settings.PauseWhenUnfocused = false;
    settings.Overlay = panel.get();
    return Player->Run(*Runtime, settings);
  }
  // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
  // number on error.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void PushF1() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F1;
    Push(e);
  }
  static void PushFinger(Uint32 type, SDL_FingerID finger) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    // Finger coordinates run from 0 to 1 across the window, so this is its middle.
    e.tfinger.x = e.tfinger.y = 0.5f;
    Push(e);
  }

  // Declared before the panel, which is given a reference to it: members are destroyed in reverse
  // order, so the statistics outlive the panel.
  FrameStatistics statistics;
  std::unique_ptr<DevPanel> panel;
};

TEST_F(DevPanelTest, F1AndAThreeFingerTapOpenAndCloseItAndClosedItNeverHoldsTheGame) {
  DevPanel& i = Make();
  EXPECT_FALSE(i.Open());
  EXPECT_TRUE(i.StepsGame());
  const uint64_t before = Runtime->GetClock().FrameCount;
  ASSERT_EQ(Run(3), RunEnd::FramesDone);
  EXPECT_EQ(Runtime->GetClock().FrameCount, before + 3);
  EXPECT_EQ(statistics.Last().TotalMs, 0.0);  // closed, nothing is timed

  PushF1();
  // One frame is enough for the key to act, as the closing below shows; the second runs wholly
  // with the panel open and so has times to report.
  ASSERT_EQ(Run(2), RunEnd::FramesDone);
  EXPECT_TRUE(i.Open());
  EXPECT_GT(statistics.Last().TotalMs, 0.0);
  PushF1();
  ASSERT_EQ(Run(1), RunEnd::FramesDone);
  EXPECT_FALSE(i.Open());

  // Two fingers are a game's gesture; the third opens the developer panel.
  PushFinger(SDL_FINGERDOWN, 1);
  PushFinger(SDL_FINGERDOWN, 2);
  ASSERT_EQ(Run(1), RunEnd::FramesDone);
  EXPECT_FALSE(i.Open());
  // Fingers 1 and 2 were not lifted, so they still count as down from the previous Run.
  PushFinger(SDL_FINGERDOWN, 3);
  ASSERT_EQ(Run(1), RunEnd::FramesDone);
  EXPECT_TRUE(i.Open());
}

TEST_F(DevPanelTest, AScriptedSelectionSetsAFieldThroughTheTypesFieldListOnceTheObjectExists) {
  DevPanel::Settings settings;
  settings.Open = true;
  // Part of the object's name is enough: this selects "Walker 1".
  settings.Select = "Walk";
  settings.Set = "InspectedWalker.speed=7.5";
  DevPanel& i = Make(settings);
  // Both the selection and the assignment have to stay pending through these frames.
  ASSERT_EQ(Run(2), RunEnd::FramesDone);  // nothing to select yet
  GameObject& g = GameObject::Create("Walker 1");
  InspectedWalker& walker = g.AddComponent<InspectedWalker>();
  ASSERT_EQ(Run(3), RunEnd::FramesDone);
  EXPECT_EQ(walker.speed, 7.5f);

  // An assignment reads Type.field=value. The refused ones name a field the type does not list, a
  // component the object does not have, and no type at all.
  const struct {
    const char* assignment;
    bool taken;
  } cases[] = {
      {"InspectedWalker.steps=12", true},  {"InspectedWalker.running=0", true}, {"InspectedWalker.label=runner", true},
      {"InspectedWalker.height=3", false}, {"NavMeshAgent.speed=3", false},     {"speed=3", false},
  };
  for (const auto& c : cases) EXPECT_EQ(i.SetField(c.assignment), c.taken) << c.assignment;
  EXPECT_EQ(walker.steps, 12);
  EXPECT_FALSE(walker.running);
  EXPECT_EQ(walker.label, "runner");
  // Two of the refused assignments name a speed; neither may have reached this one.
  EXPECT_EQ(walker.speed, 7.5f);
}

TEST_F(DevPanelTest, TheStatisticsLineCarriesTheStepsTheDrawingAndTheGamesFigures) {
  DevPanel::Settings settings;
  settings.StatsLine = true;
  Make(settings);
  ASSERT_EQ(Run(3), RunEnd::FramesDone);
  // The panel itself was not opened: asking for the line is enough to have frames timed.
  const FrameStatistics::Frame f = statistics.Last();
  EXPECT_GT(f.TotalMs, 0.0);
  // The scene has nothing to draw, so zero is a fair count.
  EXPECT_GE(f.DrawCalls, 0);
  const std::string line = statistics.Line();
  for (const char* part : {"frame ", "update ", "render ", " draws", " tris", "walkers 1"})
    EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
  EXPECT_EQ(line.find("allocs"), std::string::npos);  // not counted in this program
}

}  // namespace
}  // namespace engine
