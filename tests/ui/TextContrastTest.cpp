// The real game drawn at 540 x 960 in a window without a display: every text a player can see on the
// HUD, the cards and the screens stands out from what lies right behind its letters by a contrast
// ratio of at least 4.5 to 1. The frame is drawn as it is, then once more for each text with that
// text's letters taken away (an outlined text's letters painted in its outline colour, since the
// outline is what lies behind them). The pixels that differ are its letters; the ratio compares the
// two pictures there. A text counts as shown when at least half of its ink shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/GameBoot.h"
#include "game/i18n/I18N.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/ui/UIGameManager.h"
#include "game/ui/UIManager.h"
#include "game/units/UnitLevel.h"
#include "tests/render/OffscreenWindow.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr double MIN_CONTRAST = 4.5;

double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(glm::u8vec4 px) { return 0.2126 * Linear(px.r) + 0.7152 * Linear(px.g) + 0.0722 * Linear(px.b); }

double Contrast(glm::u8vec4 a, glm::u8vec4 b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int Difference(glm::u8vec4 a, glm::u8vec4 b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

struct Measured {
  std::string Text;
  int Letters = 0;        // pixels where the letters change the picture
  double Contrast = 0.0;  // the median over the letters' cores
};

class TextContrast : public testing_support::EngineTest {
 protected:
  TextContrast() {
    DesktopOpening opening = test::OpenOffscreenPlayer(WIDTH, HEIGHT);
    if (!opening.Player) return;
    player = std::move(opening.Player);
    EngineOptions options;
    options.HasScreen = true;
    Runtime.reset();  // the fixture's headless engine goes before the one that draws
    Runtime = std::make_unique<Engine>(options);
    player->Attach(*Runtime);
    BootOptions boot;
    boot.DataFolder = data.Path();
    boot.Lang = "en";
    BootGame(boot);
  }
  ~TextContrast() override {
    Runtime.reset();  // before the window it draws into
    player.reset();
    I18N::gameLang() = "";
  }

  static std::vector<Text*> AllTexts() {
    std::vector<Text*> out;
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
      for (GameObject* root : SceneManager::GetSceneAt(i)->GetRootGameObjects())
        for (Text* t : root->GetComponentsInChildren<Text>(true)) out.push_back(t);
    return out;
  }

  PixelImage Draw() {
    Runtime->Service<RenderSystem>().Render(*Runtime);
    return player->Renderer().ReadPixels();
  }

  // Every text drawn on the screen as it stands, with its measured contrast: the frame is drawn again
  // without that one text's letters, and the pixels that change are its letters. Texts that a veil (a
  // plain half-opaque layer drawn later, as behind a result screen) covers are not meant to be read and
  // are left out, as are texts that something opaque hides.
  std::vector<Measured> Measure() {
    const PixelImage shown = Draw();
    const RenderFrame frame = Runtime->Service<RenderSystem>().LastFrame();
    const std::vector<DrawnText> drawn = player->Renderer().DrawnTexts();

    std::vector<Measured> out;
    for (Text* t : AllTexts()) {
      if (!t->IsActiveAndEnabled() || t->GetText().empty()) continue;
      const Color colour = t->Tint;
      if (t->HasOutline())
        t->Tint = {t->OutlineColor.R, t->OutlineColor.G, t->OutlineColor.B, colour.A};
      else
        t->SetEnabled(false);
      const PixelImage bare = Draw();
      t->Tint = colour;
      t->SetEnabled(true);

      std::vector<std::pair<int, double>> letters;  // difference, contrast
      glm::ivec2 lo{WIDTH, HEIGHT}, hi{0, 0};
      for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
          const int diff = Difference(shown.At(x, y), bare.At(x, y));
          if (diff < 40) continue;
          letters.emplace_back(diff, Contrast(shown.At(x, y), bare.At(x, y)));
          lo = glm::min(lo, glm::ivec2(x, y));
          hi = glm::max(hi, glm::ivec2(x, y));
        }
      if (letters.size() < static_cast<std::size_t>(Ink(frame, drawn, *t, lo, hi)) / 2 ||
          Veiled(frame, drawn, *t, glm::vec2(lo + hi) * 0.5f))
        continue;
      // The cores of the letters: the half that differs most, away from their soft edges.
      std::sort(letters.begin(), letters.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      letters.resize(letters.size() / 2);
      std::vector<double> ratios;
      for (const auto& l : letters) ratios.push_back(l.second);
      std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
      out.push_back({t->GetText(), static_cast<int>(letters.size() * 2), ratios[ratios.size() / 2]});
    }
    return out;
  }

  // The pixels of solid ink in the lines of `text` drawn around the box lo..hi: how many letter pixels
  // show when nothing lies over them.
  int Ink(const RenderFrame& frame, const std::vector<DrawnText>& drawn, const Text& text, glm::ivec2 lo,
          glm::ivec2 hi) {
    int ink = 0;
    for (const DrawnText& d : drawn) {
      const UiText& line = frame.Ui[d.Item].Text;
      const bool meets =
          d.Rect.x <= hi.x && d.Rect.x + d.Rect.z >= lo.x && d.Rect.y <= hi.y && d.Rect.y + d.Rect.w >= lo.y;
      if (!meets || text.GetText().find(line.Text) == std::string::npos) continue;
      TextStyle style;
      style.Bold = line.Bold;
      const RasterisedText raster =
          player->Renderer().Fonts().Rasterise(line.Text, line.Language, line.SizePixels, style);
      for (std::size_t i = 3; i < raster.Rgba.size(); i += 4) ink += raster.Rgba[i] >= 128;
    }
    return std::max(ink, 24);
  }

  // Whether a plain layer of at least 30 % opacity is drawn over the text's line at `centre`.
  static bool Veiled(const RenderFrame& frame, const std::vector<DrawnText>& drawn, const Text& text,
                     glm::vec2 centre) {
    for (const DrawnText& d : drawn) {
      const bool here = centre.x >= d.Rect.x && centre.x <= d.Rect.x + d.Rect.z && centre.y >= d.Rect.y &&
                        centre.y <= d.Rect.y + d.Rect.w;
      if (!here || text.GetText().find(frame.Ui[d.Item].Text.Text) == std::string::npos) continue;
      for (std::size_t i = d.Item + 1; i < frame.Ui.size(); ++i) {
        const UiItem& later = frame.Ui[i];
        if (later.Type != UiItem::Kind::Quad || later.Quad.Texture || later.Quad.Colour.a < 0.3f) continue;
        const glm::vec2 lo = later.Quad.Position, hi = later.Quad.Position + later.Quad.Size;
        if (centre.x >= lo.x && centre.x <= hi.x && centre.y >= lo.y && centre.y <= hi.y) return true;
      }
    }
    return false;
  }

  void ExpectReadable(const char* screen, std::initializer_list<const char*> mustSee) {
    const std::vector<Measured> texts = Measure();
    for (const Measured& m : texts)
      EXPECT_GE(m.Contrast, MIN_CONTRAST) << screen << ": \"" << m.Text << "\" (" << m.Letters << " letter pixels)";
    for (const char* text : mustSee)
      EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const Measured& m) { return m.Text == text; }))
          << screen << ": \"" << text << "\" was not measured";
  }

  testing_support::TempDir data;
  std::unique_ptr<DesktopPlayer> player;
};

TEST_F(TextContrast, EveryTextOfTheHudTheCardsAndTheScreensStandsOutFromWhatLiesBehindIt) {
  ASSERT_TRUE(player) << "no offscreen window";
  Frames(30);
  ExpectReadable("loading", {"QUORVEL"});
  Seconds(2.2);
  UIManager& ui = *UIManager::Instance;
  ExpectReadable("between levels", {"LEVEL 1", "Next", "0"});

  ui.OnButtonSettingsClick();
  Seconds(0.5);
  ExpectReadable("settings", {"Settings", "Sound", "Reminders", "ON", "OFF"});
  ui.OnButtonCloseSettings();
  Seconds(0.5);

  ui.OnButtonNextLevelClick();
  Seconds(1.5);
  const std::string fighterCost =
      std::to_string(UnitsProgressionManager::Instance->GetUnitStats(UnitType::FIGHTER)->EnergyCost);
  ExpectReadable("the first level", {"HOW TO PLAY", "Tap a card to choose your unit", "100/100", fighterCost.c_str()});

  ui.WinLevelDisplay();
  ExpectReadable("won", {"GREAT!", "CLAIM"});
  ui.OnButtonClaimClick(true, 0);
  ui.FailLevelDisplay();
  ExpectReadable("lost", {"DEFEATED", "CLAIM", "RETRY"});
  ui.OnButtonClaimClick(false, 0);

  // Upgrade cards, one of them at its top level and one the player cannot pay for.
  for (int i = 0; i < 14; ++i) UnitsProgressionManager::Instance->LevelUpUnit(UnitType::FIGHTER);
  InventoryManager::Instance->GainResource(300, ResourceType::GOLD);
  UIGameManager::Instance->ShowUpgradeUnitsPanel();
  UIGameManager::Instance->Init();
  Frames(2);
  ExpectReadable("upgrade cards", {"LEVEL 15", "MAX", "LEVEL 1"});
}

}  // namespace
