#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Ref.h"
#include "engine/devpanel/FrameStatistics.h"
#include "engine/platform/sdl/DesktopPlayer.h"

namespace engine {

class GameObject;
class ImGuiGlesRenderer;

// The developer panel over a desktop window, toggled with F1 or a three-finger tap: the loaded
// scenes and their object trees; the selected object's transform and components with every field
// their content can set (through the types' own field lists), changed live; the time scale, a pause
// and single frames; the frame's statistics.
//
// Closed, it costs one look at each window event for its toggle and nothing else: ImGui's frame
// is neither begun nor drawn, and the engine is not timed. Events that ImGui wants (a click on one of
// its windows, typing in a field) do not reach the game while it is open.
class DevPanel : public WindowOverlay {
 public:
  struct Settings {
    bool Open = false;  // open from the start
    // While closed, the statistics line alone across the top of the window.
    bool StatsLine = false;
    // Selects the first object whose name begins with this, once one exists (scripted shots).
    std::optional<std::string> Select;
    // "Component.field=value", set on the selection once it is made.
    std::optional<std::string> Set;
    // Saves the window, developer panel included, as a PNG when game time reaches `shotAt`, then quits.
    std::optional<std::string> ShotPath;
    double ShotAt = 0;
  };

  DevPanel(DesktopPlayer& player, Engine& engine, FrameStatistics& statistics, Settings settings);
  ~DevPanel() override;
  DevPanel(const DevPanel&) = delete;
  DevPanel& operator=(const DevPanel&) = delete;

  bool TakeEvent(const union SDL_Event& event) override;
  bool StepsGame() override;
  void Draw(World& world, DesktopPlayer& player) override;

  bool Open() const { return Shown; }
  // Sets "Component.field" of the selected object from text; false when there is no such field.
  bool SetField(const std::string& assignment);

 private:
  void Toggle();
  void Begin();
  void DrawScenes();
  void DrawSelection();
  void DrawFrame();
  void DrawStatsLine();
  void FollowScript();
  bool SaveShot();

  DesktopPlayer& Player;
  Engine& Runtime;
  FrameStatistics& Statistics;
  Settings Config;
  std::unique_ptr<ImGuiGlesRenderer> Renderer;
  bool Begun = false, Shown = false, Paused = false, StepOnce = false;
  // A scripted selection scrolls the scene tree to itself once.
  bool RevealSelection = false;
  Ref<GameObject> Selected;
  std::set<long long> Fingers;
};

}  // namespace engine
