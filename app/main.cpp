// quorvel: the game's command line. Parses flags, picks a platform, runs.
#include <climits>
#include <cstdio>
#include <exception>

#include "CommandLine.h"
#include "SaveStress.h"
#include "engine/assets/ContentError.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/headless/InputScript.h"
#include "game/core/GameBoot.h"

namespace {

void PrintScenes() {
  auto print = [](const engine::Scene& s, bool active) {
    std::printf("scene %d \"%s\"%s\n", s.BuildIndex(), s.Name().c_str(), active ? " (active)" : "");
    for (engine::GameObject* root : s.GetRootGameObjects())
      std::printf("  %s%s\n", root->name.c_str(), root->activeSelf() ? "" : " (inactive)");
  };
  engine::Scene& active = engine::SceneManager::GetActiveScene();
  for (int i = 0; i < engine::SceneManager::SceneCount(); ++i) {
    engine::Scene* s = engine::SceneManager::GetSceneAt(i);
    print(*s, s == &active);
  }
  const engine::Scene& kept = engine::SceneManager::KeptScene();
  if (kept.RootCount()) print(kept, false);
}

int RunHeadless(const quorvel::CommandLine& cli) {
  std::optional<engine::InputScript> script;
  if (cli.inputScript) {
    std::string error;
    script = engine::InputScript::Load(*cli.inputScript, error);
    if (!script) {
      std::fprintf(stderr, "quorvel: %s\n", error.c_str());
      return 2;
    }
  }
  engine::Engine& e = engine::Engine::Current();
  const long frames = cli.frames.value_or(600);
  for (long i = 0; i < frames && !engine::Application::QuitRequested(); ++i) {
    if (script) script->Feed(e.GetInput(), e.GetClock().time + 1.0 / 60.0);
    e.Step(1.0 / 60.0);
  }
  PrintScenes();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto cli = quorvel::CommandLine::Parse(argc, argv, error);
  if (!cli) {
    std::fprintf(stderr, "quorvel: %s\n\n%s", error.c_str(), quorvel::CommandLine::Usage());
    return 2;
  }
  if (cli->help) {
    std::fputs(quorvel::CommandLine::Usage(), stdout);
    return 0;
  }
  if (cli->command == "save-stress") {
    // Never the player's own preferences: the folder must be named.
    if (!cli->dataDir || cli->dataDir->empty()) {
      std::fprintf(stderr, "quorvel: save-stress needs --data-dir DIR\n");
      return 2;
    }
    return quorvel::RunSaveStress(*cli->dataDir, cli->saves.value_or(LONG_MAX), stdout);
  }
  std::vector<std::string_view> args(cli->raw.begin(), cli->raw.end());
  auto dataFolder = engine::DataFolder::Resolve(args);

  try {
    engine::EngineOptions options;
    options.seed = cli->seed;
    options.deterministic = true;
    options.hasScreen = false;
    engine::Engine engine(options);
    quorvel::BootOptions boot;
    boot.dataFolder = dataFolder.value_or(std::filesystem::path());
    boot.lang = cli->lang;
    boot.scene = cli->scene;
    quorvel::BootGame(boot);
    if (!cli->headless)
      std::fprintf(stdout, "quorvel: the window is not available in this build; playing headless.\n");
    return RunHeadless(*cli);
  } catch (const engine::ContentError& e) {
    std::fprintf(stderr, "quorvel: refused content: %s\n", e.what());
    return 2;
  }
}
