#pragma once
// The readers of outside bytes, each fed one input the way the game meets it. Shared by the libFuzzer
// harnesses (fuzz/Harness.cpp) and the regression test that replays every kept finding
// (tests/fuzz_regressions/), so a fixed finding stays fixed in the normal test suite.
//
// A feed returns normally when the reader accepted the bytes or refused them the way it promises to
// (a ContentError, a load result that says why, a damaged preference file moved aside). Anything else
// is a finding: a crash or sanitizer report, an exception of another kind escaping, or a Finding
// thrown where the reader broke its word (a value saved and then lost, a sample that is not finite).
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace quorvel_fuzz {

using Bytes = std::span<const std::uint8_t>;

// A reader did something it promises never to do; says what.
class Finding : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The bytes as the project's layer table (layers.json), then as its build list (build.json).
void FeedSettings(Bytes bytes);
// The bytes as a scene file of the build list, loaded the way the game loads its first scene.
void FeedScene(Bytes bytes);
// The bytes as a template file, loaded and instantiated into the running scene.
void FeedTemplate(Bytes bytes);
// The bytes as a data asset: unit statistics read through Resources::LoadAll, and the same file as a
// material.
void FeedAsset(Bytes bytes);
// The bytes as an animator controller, loaded through the asset database with the clips it names.
void FeedController(Bytes bytes);
// The bytes as a model file; an accepted model is posed and laid out as mesh instances.
void FeedModel(Bytes bytes);
// The bytes as an animation clip; an accepted clip is sampled at awkward times and applied to a model.
void FeedClip(Bytes bytes);
// The bytes as prefs.sqlite in an empty data folder: the store opens it, reads the game's keys, writes
// and saves, and the notifications kept in the same file are read and one more scheduled; a second
// opening must see what was saved.
void FeedPrefs(Bytes bytes);

// The bytes as a sound file; an accepted sound must have samples, a rate and one or two channels.
void FeedSound(Bytes bytes);
// The bytes as a headless input script; every event of an accepted script is fed to the input.
void FeedInputScript(Bytes bytes);

struct Target {
  std::string_view Name;  // the harness, its corpus folder and its kept findings are named after it
  void (*Run)(Bytes);
};

// Every target, in a fixed order.
std::span<const Target> Targets();
// The target of that name, or null.
const Target* FindTarget(std::string_view name);

}  // namespace quorvel_fuzz
