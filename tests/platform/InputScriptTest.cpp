/*
 * Feeds parsed scripts into an InputState frame by frame, and checks which paths Load accepts.
 */
#include "engine/platform/headless/InputScript.h"

#include <gtest/gtest.h>

#include "engine/runtime/Input.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::InputScript;
using engine::Key;

TEST(InputScript, EveryKeyPressedInOneFrameIsReleasedInTheNext) {
  std::string error;
  std::optional<InputScript> script = InputScript::Parse("0.0 key G\n0.0 key Space\n0.0 key G\n", "keys", error);
  ASSERT_TRUE(script) << error;
  engine::InputState input;
  script->Feed(input, 0.0);
  input.BeginFrame();
  EXPECT_TRUE(input.KeyDown(Key::G));
  EXPECT_TRUE(input.KeyDown(Key::Space));
  // Nothing in the script is due here; this call just releases what the first one pressed. G is
  // listed twice around Space, so remembering a single key per frame would leave one held.
  script->Feed(input, 1.0 / 60);
  input.BeginFrame();
  EXPECT_FALSE(input.KeyHeld(Key::G));
  EXPECT_FALSE(input.KeyHeld(Key::Space)) << "the first key of the frame was left held";
}

TEST(InputScript, OnlyARegularFileIsLoaded) {
  testing_support::TempDir dir;
  testing_support::WriteFile(dir / "taps.txt", "0.5 down 0 10 10\n0.6 up 0 10 10\n");
  std::string error;
  std::optional<InputScript> script = InputScript::Load(dir / "taps.txt", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->Events.size(), 2u);
  // These exist and can be opened, so the refusal has to come from the kind of file; reading
  // /dev/zero would never reach an end.
  for (const char* source : {"/dev/zero", "/dev/null", "/tmp"}) {
    EXPECT_FALSE(InputScript::Load(source, error)) << source;
    EXPECT_NE(error.find("input script refused"), std::string::npos) << error;
  }
}

}  // namespace
