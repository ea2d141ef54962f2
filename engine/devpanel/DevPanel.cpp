/*
 * Draws a developer panel over a running game with ImGui: a tree of the loaded scenes, an editor
 * for the selected object, frame timings and, while the panel is closed, an optional line of
 * statistics. TakeEvent opens or closes it and claims input meant for it, StepsGame answers
 * whether the game may advance, and Draw builds and renders the windows. The selection ties these
 * together: a click in the tree or a scripted name sets it, and the object window and SetField
 * work on it. Field access goes through two visitors that a type's Inspect function walks over a
 * component, one editing with widgets, one assigning from text. ImGui must exist before anything
 * is drawn, so Begin runs on the first opening, or in the constructor when the statistics line is
 * wanted.
 */
#include "engine/devpanel/DevPanel.h"

#include <SDL.h>
#include <SDL_image.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/Report.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/devpanel/ImGuiGlesRenderer.h"
#include "engine/runtime/Engine.h"

namespace engine {

namespace {

// Fingers down at once that open or close the developer panel on a touch screen.
constexpr size_t TOGGLE_FINGERS = 3;

// Gives the text a reference field shows. A component reads as its object's name with the type in
// brackets, such as "Door (Hinge)", or "?" for the name when it belongs to no object.
std::string Describe(Object* target) {
  if (!target) return "(none)";
  if (auto* g = dynamic_cast<GameObject*>(target)) return g->Name;
  std::string type = TypeRegistry::NameOf(*target);
  if (auto* c = dynamic_cast<Component*>(target))
    return (c->gameObject() ? c->gameObject()->Name : std::string("?")) + " (" + type + ")";
  return type;
}

// Shows every field with an ImGui widget that changes it in place.
class FieldEditor : public FieldVisitor {
 public:
  void Bool(const char* name, bool& v) override { ImGui::Checkbox(name, &v); }
  void Int(const char* name, int& v) override { ImGui::DragInt(name, &v); }
  void Float(const char* name, float& v) override { ImGui::DragFloat(name, &v, 0.05f); }
  void Text(const char* name, std::string& v) override {
    // ImGui edits a fixed buffer, so the widget works on a copy that holds at most 255 bytes. The
    // field is written only in a frame where the text was edited.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s", v.c_str());
    if (ImGui::InputText(name, buffer, sizeof buffer)) v = buffer;
  }
  // Any count other than 2 or 3 is edited as four floats, so v must then point at four.
  void Floats(const char* name, float* v, int count) override {
    if (count == 2)
      ImGui::DragFloat2(name, v, 0.05f);
    else if (count == 3)
      ImGui::DragFloat3(name, v, 0.05f);
    else
      ImGui::DragFloat4(name, v, 0.05f);
  }
  // ColorEdit4 writes four floats from &v.R onward, which relies on Color keeping its channels
  // side by side with R first.
  void Colour(const char* name, Color& v) override { ImGui::ColorEdit4(name, &v.R); }
  bool Enum(const char* name, int& value, std::span<const EnumEntry> entries) override {
    // Stays "?" when the value matches none of the entries, so an odd value is still visible and
    // can be replaced by picking one.
    std::string current = "?";
    for (const EnumEntry& e : entries)
      if (e.Value == value) current = std::string(e.Name);
    // True only in the frame an entry is clicked, including a click on the entry already chosen.
    bool changed = false;
    if (ImGui::BeginCombo(name, current.c_str())) {
      for (const EnumEntry& e : entries) {
        const std::string label(e.Name);
        if (ImGui::Selectable(label.c_str(), e.Value == value)) {
          value = e.Value;
          changed = true;
        }
      }
      ImGui::EndCombo();
    }
    return changed;
  }
  void Reference(const char* name, Object* target) override { ImGui::LabelText(name, "%s", Describe(target).c_str()); }
  bool OpenGroup(const char* name, size_t count) override {
    // The name alone is the node's ID and the count is just label text, so a list that grows from
    // 2 to 3 elements stays open.
    const bool shown = count ? ImGui::TreeNode(name, "%s [%zu]", name, count) : ImGui::TreeNode(name);
    if (shown) ImGui::PushID(name);
    return shown;
  }
  // Undoes OpenGroup in reverse order. It must be called only after OpenGroup returned true, or
  // ImGui's ID and tree stacks go out of balance.
  void CloseGroup() override {
    ImGui::PopID();
    ImGui::TreePop();
  }
  void Other(const char* name, const char* kind) override { ImGui::LabelText(name, "(%s)", kind); }
};

// Sets the one field named `field` from text; finds nothing inside groups.
class FieldSetter : public FieldVisitor {
 public:
  FieldSetter(std::string f, std::string v) : Field(std::move(f)), Value(std::move(v)) {}
  bool Done = false;
  void Bool(const char* name, bool& v) override {
    if (Mine(name)) v = Value == "1" || Value == "true";
  }
  void Int(const char* name, int& v) override {
    // Text that doesn't start with a number gives 0, here and in Float.
    if (Mine(name)) v = std::atoi(Value.c_str());
  }
  void Float(const char* name, float& v) override {
    if (Mine(name)) v = std::strtof(Value.c_str(), nullptr);
  }
  void Text(const char* name, std::string& v) override {
    if (Mine(name)) v = Value;
  }
  void Floats(const char*, float*, int) override {}
  void Colour(const char*, Color&) override {}
  bool Enum(const char* name, int& v, std::span<const EnumEntry> entries) override {
    // Once the name matches, the field counts as found even if no entry has the given name; v then
    // keeps its value.
    if (!Mine(name)) return false;
    for (const EnumEntry& e : entries)
      if (e.Name == Value) v = e.Value;
    return true;
  }
  void Reference(const char*, Object*) override {}
  bool OpenGroup(const char*, size_t) override { return false; }
  void CloseGroup() override {}
  void Other(const char*, const char*) override {}

 private:
  // Claims the field as well as testing it: a match sets Done, so later fields of the same name,
  // even on another component, are left alone. The empty overrides don't call it, so naming a
  // vector, colour or reference leaves Done false.
  bool Mine(const char* name) {
    if (Done || Field != name) return false;
    Done = true;
    return true;
  }
  std::string Field, Value;
};

// Where the three windows first open: beside the game's picture when the window leaves room on its
// sides, else over the picture's halves.
struct Layout {
  ImVec2 ScenesPos, ScenesSize, ObjectPos, ObjectSize, FramePos, FrameSize;
};

// Example: a display 1600 by 900 units wide and high, 3200 pixels across, with the picture at x
// 800 and 1600 pixels wide. One pixel is 0.5 units, so each side is 400 units, which is over ROOM.
// The picture ends at 1200, and the object window starts at 1204 and is 392 wide, leaving a gap of
// 4 at the window's edge.
Layout LayoutFor(ImVec2 display, const PicturePlacement& picture, glm::ivec2 pixels) {
  // ImGui's units are window coordinates; the placement is in pixels.
  const float unit = pixels.x > 0 ? display.x / static_cast<float>(pixels.x) : 1.0f;
  const float side = static_cast<float>(picture.Offset.x) * unit;
  constexpr float ROOM = 260.0f, GAP = 4.0f;
  Layout l;
  if (side >= ROOM) {
    const float right = side + static_cast<float>(picture.Size.x) * unit;
    l.ScenesPos = ImVec2(GAP, GAP);
    l.ScenesSize = ImVec2(side - 2 * GAP, display.y * 0.45f);
    l.FramePos = ImVec2(GAP, display.y * 0.45f + 2 * GAP);
    // The two heights share the display's height: at 900, Scenes covers 4 to 409 and Frame 413 to
    // 896, with one GAP between them and one below.
    l.FrameSize = ImVec2(side - 2 * GAP, display.y * 0.55f - 3 * GAP);
    l.ObjectPos = ImVec2(right + GAP, GAP);
    l.ObjectSize = ImVec2(display.x - right - 2 * GAP, display.y - 2 * GAP);
  } else {
    l.ScenesPos = ImVec2(GAP, GAP);
    l.ScenesSize = ImVec2(display.x * 0.5f - 2 * GAP, display.y * 0.45f);
    l.FramePos = ImVec2(GAP, display.y * 0.45f + 2 * GAP);
    l.FrameSize = ImVec2(display.x * 0.5f - 2 * GAP, display.y * 0.55f - 3 * GAP);
    l.ObjectPos = ImVec2(display.x * 0.5f, GAP);
    l.ObjectSize = ImVec2(display.x * 0.5f - GAP, display.y * 0.62f);
  }
  return l;
}

// Where the panel's windows start out in the player's window as it is now.
Layout LayoutFor(DesktopPlayer& player) {
  return LayoutFor(ImGui::GetIO().DisplaySize, player.Picture(), player.Window().DrawableSize());
}

// Opens one of the panel's windows, placed and sized by the layout until the developer moves it;
// false, and already closed, when it is collapsed.
bool OpenWindow(const char* title, ImVec2 pos, ImVec2 size) {
  ImGui::SetNextWindowPos(pos, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(size, ImGuiCond_FirstUseEver);
  // ImGui wants End after every Begin, even one that returns false. That case is closed here, so
  // callers call End only after true.
  if (ImGui::Begin(title)) return true;
  ImGui::End();
  return false;
}

// Returns the first object active in the hierarchy whose name starts with the prefix, or null.
// Scenes are searched in their order and the kept scene last; an empty prefix matches the first
// active object.
GameObject* FindByPrefix(const std::string& prefix) {
  std::vector<const Scene*> scenes;
  for (int i = 0; i < SceneManager::SceneCount(); ++i) scenes.push_back(SceneManager::GetSceneAt(i));
  scenes.push_back(&SceneManager::KeptScene());
  for (const Scene* s : scenes) {
    const std::vector<GameObject*> roots = s->GetRootGameObjects();
    // Roots and children are pushed last first so that they pop in tree order. With roots A
    // (children B, C) and D, the visits go A, B, C, D.
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (g->activeInHierarchy() && g->Name.rfind(prefix, 0) == 0) return g;
      for (size_t i = g->ChildCount(); i-- > 0;) stack.push_back(g->Child(i));
    }
  }
  return nullptr;
}

}  // namespace

DevPanel::DevPanel(DesktopPlayer& p, Engine& e, FrameStatistics& s, Settings given)
    : Player(p), Runtime(e), Statistics(s), Config(std::move(given)) {
  // The statistics line is drawn while the panel is closed, so ImGui is needed at once. If Open is
  // set too, Toggle finds Begun true and doesn't make a second context.
  if (Config.StatsLine) {
    Begin();
    Statistics.SetTiming(true);
  }
  if (Config.Open) Toggle();
}

DevPanel::~DevPanel() {
  if (!Begun) return;
  // The renderer and the SDL backend go before the context they were set up with.
  Renderer.reset();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void DevPanel::Begin() {
  // ImGui is made the first time the developer panel opens: a game that never opens it never pays for it.
  Begun = true;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Without an ini file ImGui keeps no window positions between runs, so each run starts from the
  // computed layout.
  io.IniFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().Alpha = 0.94f;
  ImGui_ImplSDL2_InitForOpenGL(Player.Window().Native(), Player.Window().NativeContext());
  Renderer = std::make_unique<ImGuiGlesRenderer>();
}

void DevPanel::Toggle() {
  Shown = !Shown;
  if (Shown && !Begun) Begin();
  // Timing goes on while the statistics line needs it, even with the panel closed.
  Statistics.SetTiming(Shown || Config.StatsLine);
  // Closing lifts the pause, so the panel doesn't reopen on a game that is still held.
  if (!Shown) Paused = false;
}

// Returns true when the panel claims the event. Fingers are tracked while the panel is closed too,
// since they are what opens it on a touch screen.
bool DevPanel::TakeEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1) {
    // Holding F1 sends repeated key-downs; they are claimed but don't toggle, or the panel would
    // flicker.
    if (!event.key.repeat) Toggle();
    return true;
  }
  if (event.type == SDL_FINGERDOWN) {
    Fingers.insert(static_cast<long long>(event.tfinger.fingerId));
    // Equality makes the toggle fire as the third finger lands and not again for a fourth.
    if (Fingers.size() == TOGGLE_FINGERS) Toggle();
  } else if (event.type == SDL_FINGERUP) {
    Fingers.erase(static_cast<long long>(event.tfinger.fingerId));
  }
  if (!Shown) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      // ImGui gets the event either way; it is claimed only when ImGui wants the pointer, so
      // clicks beside the windows are left to the game.
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

// Asking uses up a requested single step: while paused, the first call after the button returns
// true and the next returns false. Call it once per frame.
bool DevPanel::StepsGame() {
  if (!Shown || !Paused) return true;
  if (!StepOnce) return false;
  StepOnce = false;
  return true;
}

// Takes "Type.field=value". For "Enemy.speed=3.5" the dot is at 5 and the equals sign at 11,
// giving type "Enemy", field "speed" and value "3.5". Only the first dot and first equals sign
// split the text, so the value may contain both. Returns false with no selection, a malformed text
// or no matching field.
bool DevPanel::SetField(const std::string& assignment) {
  GameObject* g = Selected.Get();
  const size_t dot = assignment.find('.'), equals = assignment.find('=');
  if (!g || dot == std::string::npos || equals == std::string::npos || equals < dot) return false;
  const std::string type = assignment.substr(0, dot);
  FieldSetter setter(assignment.substr(dot + 1, equals - dot - 1), assignment.substr(equals + 1));
  for (const auto& c : g->Components()) {
    const TypeRegistry::TypeInfo* info = TypeRegistry::Find(typeid(*c));
    if (info && info->Inspect && info->Name == type) info->Inspect(*c, setter);
  }
  return setter.Done;
}

void DevPanel::FollowScript() {
  // The name is looked for again each frame until an active object matches, so it may name one
  // that appears later.
  if (Config.Select && !Selected) {
    if (GameObject* g = FindByPrefix(*Config.Select)) {
      Selected = Ref<GameObject>(g);
      Config.Select.reset();
      RevealSelection = true;
    }
    return;
  }
  // The field is set a frame after the selection, once the new object has set itself up.
  if (Config.Set && Selected) {
    if (!SetField(*Config.Set))
      ReportLine() << "developer panel: " << *Config.Set << " names no field of " << Selected->Name;
    Config.Set.reset();
  }
}

void DevPanel::Draw(World&, DesktopPlayer&) {
  // Runs before the early return so that a scripted selection and assignment work with the panel
  // closed.
  FollowScript();
  if (!Shown && !Config.StatsLine) return;
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (Shown) {
    DrawScenes();
    DrawSelection();
    DrawFrame();
  } else {
    DrawStatsLine();
  }
  ImGui::Render();
  Renderer->Draw(*ImGui::GetDrawData(), Player.Window().DrawableSize());
  // The small tolerance accepts a game time that rounding left just under ShotAt. The shot comes
  // after the renderer has drawn, so the panel is in the picture.
  if (Config.ShotPath && Runtime.GetClock().Time >= Config.ShotAt - 1e-9) {
    const bool saved = SaveShot();
    std::printf("quorvel: %s the window with the developer panel at %.3f s to %s\n", saved ? "saved" : "could not save",
                Runtime.GetClock().Time, Config.ShotPath->c_str());
    Config.ShotPath.reset();
    Application::Quit();
  }
}

void DevPanel::DrawScenes() {
  const Layout l = LayoutFor(Player);
  if (!OpenWindow("Scenes", l.ScenesPos, l.ScenesSize)) return;
  // The lambda takes itself as a parameter because it has no name to recurse by. Objects and
  // scenes are identified by address, so equal names don't share a node.
  auto tree = [&](auto& self, GameObject& g) -> void {
    // With OpenOnArrow a click on the label selects the object without unfolding it.
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (g.ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (Selected.Get() == &g) flags |= ImGuiTreeNodeFlags_Selected;
    if (!g.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    if (Selected && Selected.Get() != &g) {
      // Keep the selection's ancestors open so that a scripted selection shows in the tree.
      for (Transform* t = Selected->transform().Parent(); t; t = t->Parent())
        if (t->gameObject() == &g) ImGui::SetNextItemOpen(true, ImGuiCond_Once);
    }
    const bool shown = ImGui::TreeNodeEx(&g, flags, "%s", g.Name.c_str());
    if (!g.activeInHierarchy()) ImGui::PopStyleColor();
    // Clicks and the reveal are handled before the return for folded nodes, so a folded object can
    // be selected as well.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) Selected = Ref<GameObject>(&g);
    if (RevealSelection && Selected.Get() == &g) {
      ImGui::SetScrollHereY(0.5f);
      RevealSelection = false;
    }
    if (!shown) return;
    for (size_t i = 0; i < g.ChildCount(); ++i) self(self, *g.Child(i));
    ImGui::TreePop();
  };
  auto scene = [&](const Scene& s, const char* note) {
    if (!ImGui::TreeNodeEx(&s, ImGuiTreeNodeFlags_DefaultOpen, "%s%s", s.Name().c_str(), note)) return;
    for (GameObject* root : s.GetRootGameObjects()) tree(tree, *root);
    ImGui::TreePop();
  };
  for (int i = 0; i < SceneManager::SceneCount(); ++i) {
    Scene* s = SceneManager::GetSceneAt(i);
    scene(*s, s == &SceneManager::GetActiveScene() ? " (active)" : "");
  }
  if (SceneManager::KeptScene().RootCount()) scene(SceneManager::KeptScene(), " (kept)");
  ImGui::End();
}

void DevPanel::DrawSelection() {
  const Layout l = LayoutFor(Player);
  if (!OpenWindow("Object", l.ObjectPos, l.ObjectSize)) return;
  GameObject* g = Selected.Get();
  if (!g) {
    ImGui::TextWrapped("Select an object in the scene tree.");
    ImGui::End();
    return;
  }
  ImGui::Text("%s", g->Name.c_str());
  // Room for a field's whole name beside its box ("angularSpeed", "detectionRange").
  ImGui::PushItemWidth(-ImGui::GetFontSize() * 9.0f);
  bool active = g->activeSelf();
  // Writes go through the setters, and only when a widget changed, so an object that is merely
  // being looked at isn't touched.
  if (ImGui::Checkbox("active", &active)) g->SetActive(active);
  Transform& t = g->transform();
  if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
    glm::vec3 position = t.LocalPosition(), angles = t.LocalEulerAngles(), scale = t.LocalScale();
    if (ImGui::DragFloat3("position", &position.x, 0.05f)) t.SetLocalPosition(position);
    if (ImGui::DragFloat3("rotation", &angles.x, 0.5f)) t.SetLocalEulerAngles(angles);
    if (ImGui::DragFloat3("scale", &scale.x, 0.01f)) t.SetLocalScale(scale);
  }
  FieldEditor editor;
  for (const auto& c : g->Components()) {
    if (dynamic_cast<Transform*>(c.get())) continue;  // shown above, through its own setters
    const TypeRegistry::TypeInfo* info = TypeRegistry::Find(typeid(*c));
    const std::string name = info ? info->Name : std::string("Component");
    // Keeps the widgets of two components of the same type apart, as their headers and fields have
    // equal names.
    ImGui::PushID(c.get());
    // A component of an unregistered type gets a bare "Component" header with no fields.
    if (ImGui::CollapsingHeader(name.c_str(), ImGuiTreeNodeFlags_DefaultOpen) && info && info->Inspect)
      info->Inspect(*c, editor);
    ImGui::PopID();
  }
  ImGui::PopItemWidth();
  ImGui::End();
}

void DevPanel::DrawFrame() {
  const Layout l = LayoutFor(Player);
  if (!OpenWindow("Frame", l.FramePos, l.FrameSize)) return;
  Clock& clock = Runtime.GetClock();
  ImGui::SliderFloat("time scale", &clock.TimeScale, 0.0f, 4.0f, "%.2f");
  ImGui::Checkbox("pause", &Paused);
  ImGui::SameLine();
  if (ImGui::Button("step one frame")) {
    // Stepping also pauses, so pressing the button in a running game lets one more frame through
    // and then holds it.
    Paused = true;
    StepOnce = true;
  }
  ImGui::Text("frame %llu, game time %.2f s", static_cast<unsigned long long>(clock.FrameCount), clock.Time);
  const FrameStatistics::Frame f = Statistics.Last();
  ImGui::Separator();
  ImGui::Text("CPU %.2f ms a frame", f.TotalMs);
  if (ImGui::BeginTable("steps", 2, ImGuiTableFlags_RowBg)) {
    for (int s = 0; s < FrameStatistics::STEPS; ++s) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(FrameStatistics::StepName(s));
      ImGui::TableNextColumn();
      ImGui::Text("%.3f ms", f.StepMs[s]);
    }
    ImGui::EndTable();
  }
  ImGui::Text("draw calls %d, triangles %lld", f.DrawCalls, static_cast<long long>(f.Triangles));
  if (f.AllocationsCounted) ImGui::Text("heap allocations %llu", static_cast<unsigned long long>(f.Allocations));
  ImGui::Separator();
  for (const auto& [name, value] : Statistics.GameFigures()) ImGui::Text("%s: %s", name.c_str(), value.c_str());
  ImGui::End();
}

void DevPanel::DrawStatsLine() {
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  // A height of 0 lets ImGui fit the window to the wrapped text.
  ImGui::SetNextWindowSize(ImVec2(ImGui::GetIO().DisplaySize.x, 0));
  ImGui::SetNextWindowBgAlpha(0.6f);
  // NoInputs lets the mouse pass through the line to the game beneath.
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_AlwaysAutoResize;
  if (ImGui::Begin("statistics", nullptr, flags)) {
    ImGui::PushTextWrapPos(ImGui::GetIO().DisplaySize.x - 8);
    ImGui::TextUnformatted(Statistics.Line().c_str());
    ImGui::PopTextWrapPos();
  }
  // End is needed whatever Begin returned, so it stands outside the condition.
  ImGui::End();
}

bool DevPanel::SaveShot() {
  const glm::ivec2 size = Player.Window().DrawableSize();
  std::vector<unsigned char> raw(static_cast<size_t>(size.x) * size.y * 4), rows(raw.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows are packed without padding, which the row arithmetic below counts on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  const size_t row = static_cast<size_t>(size.x) * 4;
  // OpenGL returns the bottom row first and an image starts at the top, so the rows are reversed:
  // at a height of 3, output row 0 comes from raw row 2.
  for (int y = 0; y < size.y; ++y) std::memcpy(rows.data() + y * row, raw.data() + (size.y - 1 - y) * row, row);
  // The surface uses the pixels of `rows` without copying them, so the vector must outlive it. On
  // a little-endian machine ABGR8888 lies in memory as R, G, B, A, the order glReadPixels wrote.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), size.x, size.y, 32, static_cast<int>(row),
                                                            SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return false;
  const bool ok = IMG_SavePNG(surface, Config.ShotPath->c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
