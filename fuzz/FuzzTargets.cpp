/*
 * Hands arbitrary bytes to the game's readers and throws Finding where a result breaks a promise.
 * Feeds for content found by path write the bytes into a per-process copy of the assets, boot an
 * engine on it and load through the normal calls, while models, clips, sounds and input scripts
 * are parsed from memory. A ContentError from the input counts as a proper refusal. The assets
 * copy, the real model and clip, the audio device and the preference folder outlive a single
 * input, so files left there are overwritten, cleared out or restored.
 */
#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Instantiate.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/NotificationBackend.h"
#include "engine/platform/headless/InputScript.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Project.h"
#include "game/core/GameRegistration.h"
#include "game/units/UnitLevel.h"

namespace quorvel_fuzz {

namespace {

namespace fs = std::filesystem;

// Where an input is written, under the copy of the assets folder.
constexpr const char* SCENE_PATH = "scenes/Fuzz.json";
// A real scene, loaded first so that a fuzzed template has something to be instantiated into.
constexpr const char* HOLDER_SCENE_PATH = "scenes/BattleScene.json";
constexpr const char* TEMPLATE_PATH = "templates/Fuzz.json";
// The same folder as in LEVEL_PATH, but without "Resources/", which is how Resources::LoadAll is
// given it.
constexpr const char* LEVELS_FOLDER = "Units/Fuzz/Levels";
constexpr const char* LEVEL_PATH = "Resources/Units/Fuzz/Levels/1.json";
constexpr const char* CONTROLLER_PATH = "animators/Fuzz.controller";

// The preference keys the game keeps; a bad file may hold any of them.
constexpr std::array<std::string_view, 12> GAME_KEYS = {
    "LEVEL",       "Inventory_GOLD",    "Inventory_GEMS", "Inventory_ENERGY",     "FIGHTER", "GUNNER", "WALL",
    "HASLOSTONCE", "UPGRADE_COMPLETED", "Sound",          "NOTIFICATION_CONSENT", ""};

// Built from pointer and length, so a zero byte inside the input is kept instead of ending the
// text.
std::string Text(Bytes bytes) { return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }

// Truncates an existing file, so a short input leaves no tail of a longer one before it. Binary
// mode keeps line endings as they are.
void Write(const fs::path& file, Bytes bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives an empty string when the file cannot be opened.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A folder of this process under the system's temporary folder, removed when the process ends.
class ScratchFolder {
 public:
  // The process id keeps harnesses running side by side out of each other's folders. Ids are
  // reused, so whatever an earlier process left under the same name is removed first.
  explicit ScratchFolder(const std::string& kind) {
    Path = fs::temp_directory_path() / ("quorvel-fuzz-" + kind + "-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(Path, ec);
    fs::create_directories(Path);
  }
  // The error code overload reports a failed removal instead of throwing, since an exception
  // leaving a destructor ends the process.
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(Path, ec);
  }
  fs::path Path;
};

// A copy of the game's assets (without the sounds) that inputs are written into, so references from
// an input to the real content resolve as they would in the game.
const fs::path& AssetsCopy() {
  static const ScratchFolder folder = [] {
    ScratchFolder f("assets");
    // Copied through streams, which retry an interrupted write; fs::copy would throw when libFuzzer's
    // timeout alarm interrupts it.
    const fs::path source = QUORVEL_ASSETS_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
      const fs::path relative = fs::relative(entry.path(), source);
      // Compares only the first component of the relative path, so just the top-level sounds
      // folder is left out. Folders are not copied as such; Write creates them as their files
      // arrive.
      if (*relative.begin() == "sounds" || !entry.is_regular_file()) continue;
      const std::string bytes = Read(entry.path());
      Write(f.Path / relative, Bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    return f;
  }();
  return folder.Path;
}

// A fresh headless engine reading the assets copy, as the game boots it (without a first scene).
class GameEngine {
 public:
  // The order matters: types must be registered before content names them, and the root must point
  // at the copy before the settings are read. The settings load is not guarded here, so
  // layers.json and build.json in the copy must be the real ones by now.
  GameEngine() : Runtime(engine::EngineOptions{}) {
    quorvel::RegisterGameTypes();
    Runtime.Service<engine::AssetDatabase>().SetRoot(AssetsCopy());
    engine::LoadProjectSettings();
  }
  engine::AssetDatabase& Assets() { return Runtime.Service<engine::AssetDatabase>(); }

 private:
  engine::Engine Runtime;
};

// What a load of the game's own content made; that content is always accepted.
template <class Load>
auto Accepted(Load load) {
  // Turned into a Finding so that a refusal of the game's own files cannot pass for a refusal of
  // the input. The load gets a database of its own, so no running engine is needed.
  try {
    return load(engine::AssetDatabase());
  } catch (const engine::ContentError& e) {
    throw Finding(std::string("the game's own content is refused: ") + e.what());
  }
}

const engine::Model& RealModel() {
  // Loaded on first use and kept for the process. If the load throws, the static stays
  // uninitialised and the next call tries again.
  static const engine::Model model =
      Accepted([](const engine::AssetDatabase& assets) { return engine::Model::Load(assets, "models/humanoid.json"); });
  return model;
}

const engine::AnimationClip& RealClip() {
  static const engine::AnimationClip clip = Accepted(
      [](const engine::AssetDatabase& assets) { return engine::AnimationClip::Load(assets, "models/walk.json"); });
  return clip;
}

// Poses `model` with `clip` at `time` and lays it out, as the renderer does every frame.
void PoseAndLayOut(const engine::Model& model, const engine::AnimationClip& clip, float time) {
  // The rest pose gives every part a starting transform, and the sampled clip is then applied over
  // it.
  std::vector<engine::PartTransform> pose = model.RestPose();
  const engine::ClipBinding binding = model.Bind(clip);
  model.ApplyClip(binding, clip.Sample(time), pose);
  std::vector<engine::MeshInstance> instances;
  model.AppendInstances(glm::mat4(1.0f), pose, glm::vec4(1.0f, 0.2f, 0.2f, 1.0f), instances);
  // Holds for any accepted model: one instance for each part, whatever the clip does.
  if (instances.size() != model.Parts().size())
    throw Finding("a model laid out a number of instances other than its parts");
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(glm::quat q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace

// Builds the engine by hand instead of using GameEngine, whose constructor loads the settings
// outside any try block and would let a legitimate refusal escape.
void FeedSettings(Bytes bytes) {
  for (const char* file : {"layers.json", "build.json"}) {
    const fs::path target = AssetsCopy() / file;
    Write(target, bytes);
    {
      engine::Engine engine{engine::EngineOptions{}};
      engine.Service<engine::AssetDatabase>().SetRoot(AssetsCopy());
      try {
        engine::LoadProjectSettings();
      } catch (const engine::ContentError&) {
      }
    }
    // The engine is gone by the end of the block above. The real file then goes back, because the
    // next file in this loop and every later GameEngine load settings from the same copy.
    const std::string real = Read(fs::path(QUORVEL_ASSETS_DIR) / file);
    Write(target, Bytes(reinterpret_cast<const std::uint8_t*>(real.data()), real.size()));
  }
}

void FeedScene(Bytes bytes) {
  GameEngine game;
  Write(AssetsCopy() / SCENE_PATH, bytes);
  // The input is the only entry of the build list, so index 0 below is the fuzzed scene.
  engine::SceneManager::SetBuildList({SCENE_PATH});
  try {
    engine::SceneManager::LoadScene(0, engine::SceneManager::LoadMode::Single);
  } catch (const engine::ContentError&) {
  }
}

void FeedTemplate(Bytes bytes) {
  GameEngine game;
  Write(AssetsCopy() / TEMPLATE_PATH, bytes);
  engine::SceneManager::SetBuildList({HOLDER_SCENE_PATH});
  // Outside the try block on purpose: this is the game's own scene, so a ContentError here must
  // escape as a failure and not count as a refusal of the template.
  engine::SceneManager::LoadScene(0, engine::SceneManager::LoadMode::Single);
  try {
    const engine::GameObject& original = game.Assets().LoadTemplate(TEMPLATE_PATH);
    engine::Instantiate(original);
  } catch (const engine::ContentError&) {
  }
}

void FeedAsset(Bytes bytes) {
  GameEngine game;
  Write(AssetsCopy() / LEVEL_PATH, bytes);
  try {
    for (const quorvel::UnitLevel* level : engine::Resources::LoadAll<quorvel::UnitLevel>(LEVELS_FOLDER)) {
      // Acceptance alone is not enough. The loaded values must be usable too, and isfinite turns
      // away both NaN and the infinities.
      if (level->Health < 0 || !std::isfinite(level->MovementSpeed))
        throw Finding("an incomplete or negative unit level was accepted");
    }
  } catch (const engine::ContentError&) {
  }
  // A separate try block, so that bytes refused as a unit level are still read as a material.
  try {
    game.Assets().Load<engine::Material>(LEVEL_PATH);
  } catch (const engine::ContentError&) {
  }
}

void FeedController(Bytes bytes) {
  GameEngine game;
  Write(AssetsCopy() / CONTROLLER_PATH, bytes);
  try {
    // Nothing is checked on the result; the load has only to return or throw ContentError.
    game.Assets().Load<engine::AnimatorController>(CONTROLLER_PATH);
  } catch (const engine::ContentError&) {
  }
}

// What `parse` makes of the bytes of `file`; none when it refuses them, as it must, naming that file.
template <class Parse>
auto ParsedOrRefused(const std::string& file, Parse parse) -> std::optional<decltype(parse())> {
  try {
    return parse();
  } catch (const engine::ContentError& e) {
    // The error must name the file it was given, or whoever reads the message would look in the
    // wrong place. Other exception types are not caught and so become findings.
    if (e.File != file) throw Finding(std::string("a refusal names another file: ") + e.what());
    return std::nullopt;
  }
}

void FeedModel(Bytes bytes) {
  const std::optional<engine::Model> parsed =
      ParsedOrRefused("models/fuzz.json", [&] { return engine::Model::Parse(Text(bytes), "models/fuzz.json"); });
  if (!parsed) return;
  const engine::Model& model = *parsed;
  const engine::AnimationClip& clip = RealClip();
  // Two poses are enough here, the start of the clip and its middle, because the clip is the real
  // one and only the model varies.
  for (float time : {0.0f, clip.Length() * 0.5f}) PoseAndLayOut(model, clip, time);
  std::vector<engine::MeshInstance> instances;
  // An empty pose, with fewer entries than the model has parts, must be handled as well. The call
  // only has to complete, so the instances are not counted.
  model.AppendInstances(glm::mat4(1.0f), {}, glm::vec4(1.0f), instances);
}

void FeedClip(Bytes bytes) {
  const std::optional<engine::AnimationClip> parsed = ParsedOrRefused(
      "models/fuzz.clip", [&] { return engine::AnimationClip::Parse(Text(bytes), "models/fuzz.clip"); });
  if (!parsed) return;
  const engine::AnimationClip& clip = *parsed;
  const float length = clip.Length();
  // Covers the start, the inside, the last float below the end, the end itself, and times past
  // either side. With a length of 2 these include 0.5, 1, 3 and -5. The huge and non-finite values
  // try the wrapping or clamping arithmetic.
  const float times[] = {0.0f,           length * 0.25f,
                         length * 0.5f,  std::nextafter(length, 0.0f),
                         length,         length * 1.5f,
                         -length * 2.5f, 1e9f,
                         -1e9f,          NAN,
                         INFINITY};
  std::vector<engine::PartPose> sample;
  for (float time : times) {
    const float clipTime = clip.ClipTime(time);
    // Written as a negated range test so that a NaN clip time, for which both comparisons are
    // false, is reported too.
    if (!(clipTime >= 0.0f && clipTime <= length)) throw Finding("a clip time fell outside the clip");
    clip.Sample(time, sample);
    if (sample.size() != clip.Tracks().size()) throw Finding("a sample has a number of poses other than the tracks");
    for (const engine::PartPose& pose : sample) {
      // Position, scale, rotation and alpha are optional in a pose, so each is tested only where
      // the sample holds it.
      if ((pose.Position && !Finite(*pose.Position)) || (pose.Scale && !Finite(*pose.Scale)) ||
          (pose.Rotation && !Finite(*pose.Rotation)) || (pose.Alpha && !std::isfinite(*pose.Alpha)))
        throw Finding("a clip of finite keys sampled a value that is not finite");
    }
    // Uses the real model, so a failure here comes from the fuzzed clip.
    PoseAndLayOut(RealModel(), clip, time);
  }
}

void FeedPrefs(Bytes bytes) {
  static const ScratchFolder scratch("prefs");
  const fs::path& folder = scratch.Path;
  // The folder is shared by all inputs of the process. Emptying it removes the database, its side
  // files and any copy moved aside for the previous input, which would otherwise confuse the
  // checks below.
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  const fs::path file = folder / std::string(engine::PrefStore::FileName);
  Write(file, bytes);

  constexpr int SAVED_GOLD = 1234567;
  {
    // Lives in its own block so that the store is closed before the folder is examined and opened
    // again.
    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::Open(folder);
    if (store->GetBacking() != engine::PrefStore::Backing::File)
      throw Finding("the store gave up on a writable folder and kept its values in memory");
    for (std::string_view key : GAME_KEYS) {
      const std::optional<int> value = store->FindInt(key);
      if (value.has_value() != store->HasKey(key)) throw Finding("HasKey and FindInt disagree");
      const int old = value.value_or(0);
      // A missing key counts as 0 and becomes 1. The largest int goes to 0, since adding one to it
      // would be signed overflow.
      store->SetInt(key, old == std::numeric_limits<int>::max() ? 0 : old + 1);
    }
    // Comes after the loop, which has already written an incremented value to this key, so the
    // reopened store must show this later write.
    store->SetInt("Inventory_GOLD", SAVED_GOLD);
    // The loop has just set this key, so the deletion acts on a key that is present whatever the
    // input held.
    store->DeleteKey("HASLOSTONCE");
    store->Save();
    if (store->HasPendingWrites()) throw Finding("a save on a sound database left writes pending");

    // The pending notifications live in the same file: read them, show those due, schedule one more.
    engine::LocalNotifications notifications([&store] { return store.get(); }, nullptr,
                                             [] { return engine::WallTime(std::chrono::hours(24 * 365 * 56)); });
    // The channel has to be registered before Schedule, which is expected to return a positive id
    // for it. The clock passed in above is constant, so an input gives the same result on every
    // run.
    notifications.RegisterChannel({"quorvel_notification_channel", "Reminders", "", 3});
    engine::LocalNotification reminder;
    reminder.Title = "Come back";
    reminder.FireTime = notifications.Now() + std::chrono::hours(24);
    if (notifications.Schedule(reminder, "quorvel_notification_channel") <= 0)
      throw Finding("a notification on a registered channel was refused");
  }

  // A file that was not used must have been kept, byte for byte, beside the fresh one.
  bool movedAside = false, keptAside = false;
  const std::string original = Text(bytes);
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Names ending in -wal and -shm are SQLite's side files, not the database itself, so they are
    // not compared with the input.
    if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
      movedAside = true;
      // More than one file may have been moved aside; one exact copy of the input among them is
      // enough.
      keptAside = keptAside || Read(entry.path()) == original;
    }
  }
  if (movedAside && !keptAside) throw Finding("a file was moved aside but its bytes were not kept");

  // A second store on the same folder sees only what reached the disk, which proves the save and
  // not just the values in memory.
  std::unique_ptr<engine::PrefStore> reopened = engine::PrefStore::Open(folder);
  if (reopened->GetBacking() != engine::PrefStore::Backing::File)
    throw Finding("the saved database cannot be reopened");
  if (reopened->GetInt("Inventory_GOLD", 0) != SAVED_GOLD) throw Finding("a saved value was lost on reopening");
  if (reopened->HasKey("HASLOSTONCE")) throw Finding("a deleted key came back on reopening");
}

void FeedSound(Bytes bytes) {
  // One device without output serves every input, and as a static it outlives the clips decoded
  // against it.
  static engine::AudioDevice device = engine::AudioDevice::OpenNone();
  const std::optional<engine::AudioClip> decoded =
      ParsedOrRefused("fuzz.wav", [&] { return engine::AudioClip::Decode(device, Text(bytes), "fuzz.wav"); });
  if (!decoded) return;
  const engine::AudioClip& clip = *decoded;
  // Tested first, because the measurements below mean something only for a clip that holds a
  // sound.
  if (!clip) throw Finding("an accepted sound is the none clip");
  if (clip.Frames() <= 0 || clip.SampleRate() <= 0 || (clip.Channels() != 1 && clip.Channels() != 2) ||
      !std::isfinite(clip.Length()) || clip.Length() <= 0.0f)
    throw Finding("an accepted sound has no samples, rate, channels or length");
}

void FeedInputScript(Bytes bytes) {
  std::string error;
  std::optional<engine::InputScript> script = engine::InputScript::Parse(Text(bytes), "fuzz.txt", error);
  // Exactly one of the two must be present. The sides are equal when there is a script with an
  // error, or no script and no error.
  if (script.has_value() == !error.empty())
    throw Finding("an input script parse has both or neither a script and an error");
  if (!script) return;
  // Every event reaches the input, frame after frame, as a headless run feeds it.
  engine::InputState input;
  // Moves the clock to each event's time in turn and ends a frame after it. The loop stops early
  // if the script reports itself finished.
  for (std::size_t i = 0; i < script->Events.size() && !script->Finished(); ++i) {
    script->Feed(input, script->Events[i].Time);
    input.BeginFrame();
  }
  // No event time lies beyond infinity, so anything the loop left over is due now.
  script->Feed(input, INFINITY);
  input.BeginFrame();
  if (!script->Finished()) throw Finding("events of a script were never fed");
}

std::span<const Target> Targets() {
  // Static storage keeps the returned span, and the pointers FindTarget hands out, valid for the
  // whole process.
  static constexpr Target TARGETS[] = {
      {"settings", &FeedSettings},     {"scene", &FeedScene},      {"template", &FeedTemplate}, {"asset", &FeedAsset},
      {"controller", &FeedController}, {"model", &FeedModel},      {"clip", &FeedClip},         {"prefs", &FeedPrefs},
      {"sound", &FeedSound},           {"input", &FeedInputScript}};
  return TARGETS;
}

// The match is exact and case-sensitive.
const Target* FindTarget(std::string_view name) {
  for (const Target& t : Targets())
    if (t.Name == name) return &t;
  return nullptr;
}

}  // namespace quorvel_fuzz
