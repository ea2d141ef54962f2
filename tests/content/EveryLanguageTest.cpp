// The real game booted headless in each of its thirty languages and walked through its screens: every
// text a player can see must come from that language's tables (or hold no words at all), no key may
// be missing, every glyph must have a font, and every line must fit inside the object that holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/LocalNotification.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Platform.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameBoot.h"
#include "game/i18n/GameTexts.h"
#include "game/i18n/I18N.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/services/NotificationManager.h"
#include "game/ui/LoadingScreenManager.h"
#include "game/ui/UIGameManager.h"
#include "game/ui/UIManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;

namespace {

bool HasLetters(const std::string& text) {
  for (std::uint32_t cp : DecodeUtf8(text).value_or(std::vector<std::uint32_t>{}))
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || cp >= 0x00C0) return true;
  return false;
}

std::string RegexQuote(const std::string& text) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(text, special, R"(\$&)");
}

// What a text of `code` may show: its own tables' texts, a game text with a number in its "{0}", or a
// gold amount in the short form of the counters and prices.
class LanguageTexts {
 public:
  explicit LanguageTexts(const std::string& code) {
    for (const LangMap::Entry& e : I18N::FindLang(code)->lang()) exact.insert(e.Text);
    for (const LangMap::Entry& e : *GameTexts::Find(code)) {
      const std::size_t at = e.Text.find("{0}");
      if (at == std::string::npos)
        exact.insert(e.Text);
      else
        patterns.emplace_back(RegexQuote(e.Text.substr(0, at)) + "[0-9]+" + RegexQuote(e.Text.substr(at + 3)));
    }
  }

  bool Allows(const std::string& text) const {
    if (exact.count(text) || !HasLetters(text)) return true;
    static const std::regex gold("[0-9]+(\\.[0-9])?[KM]");
    if (std::regex_match(text, gold)) return true;
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::regex& p) { return std::regex_match(text, p); });
  }

 private:
  std::set<std::string> exact;
  std::vector<std::regex> patterns;
};

class EveryLanguage : public testing_support::EngineTest, public testing::WithParamInterface<const char*> {
 protected:
  EveryLanguage() {
    BootOptions options;
    options.DataFolder = data.Path();
    options.Lang = GetParam();
    BootGame(options);
  }
  ~EveryLanguage() override {
    Runtime.reset();
    I18N::gameLang() = "";
  }

  // Every text of the loaded scenes, those on inactive objects too when `hidden` is true.
  void Look(const char* moment, bool hidden = false) {
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
      for (GameObject* root : SceneManager::GetSceneAt(i)->GetRootGameObjects())
        for (Text* text : root->GetComponentsInChildren<Text>(true))
          if (hidden || text->IsActiveAndEnabled()) Check(moment, *text);
  }

  void Check(const char* moment, const Text& text) {
    const std::string& shown = text.GetText();
    if (shown.empty()) return;
    const std::string where = std::string(moment) + ": " + ObjectPath(*text.gameObject()) + " shows \"" + shown + "\"";
    if (!seen.insert(where).second) return;
    ExpectSpoken(where, shown);
    ExpectFits(where, text);
  }

  void ExpectSpoken(const std::string& where, const std::string& shown) {
    EXPECT_EQ(shown.rfind(I18N::MissingTranslation(""), 0), std::string::npos) << where;
    EXPECT_TRUE(allowed.Allows(shown)) << where << ", which is not a text of the " << GetParam() << " tables";
    EXPECT_EQ(fonts.Coverage(shown, FontLibrary::LanguageForText(shown)), GlyphCoverage::Complete)
        << where << ": a character no font draws";
  }

  // Each line, drawn at the text's size, stays inside the rectangle of the object that holds the text.
  void ExpectFits(const std::string& where, const Text& text) {
    const auto* rect = dynamic_cast<const RectTransform*>(&text.transform());
    const GameObject* holder = text.gameObject()->Parent();
    const auto* outer = holder ? dynamic_cast<const RectTransform*>(&holder->transform()) : nullptr;
    if (!rect || !outer || outer->LocalRect().z <= 0.0f) return;
    glm::vec3 box[4];
    outer->WorldCorners(box);
    const glm::mat4& m = rect->LocalToWorldMatrix();
    const glm::vec4 local = rect->LocalRect();
    const float centre = (m * glm::vec4(local.x + 0.5f * local.z, 0, 0, 1)).x;
    const float unit = glm::length(glm::vec3(m[0]));
    const std::string& shown = text.GetText();
    std::size_t begin = 0;
    while (begin <= shown.size()) {
      const std::size_t end = std::min(shown.find('\n', begin), shown.size());
      TextStyle style;
      style.Bold = text.Bold;
      const RasterisedText line = fonts.Rasterise(shown.substr(begin, end - begin), FontLibrary::LanguageForText(shown),
                                                  static_cast<int>(std::lround(text.FontSize)), style);
      const float half = 0.5f * static_cast<float>(line.Width) * unit;
      EXPECT_GE(centre - half, box[0].x - 1.0f) << where << " runs out of " << holder->Name << " on the left";
      EXPECT_LE(centre + half, box[2].x + 1.0f) << where << " runs out of " << holder->Name << " on the right";
      begin = end + 1;
    }
  }

  testing_support::TempDir data;
  FontLibrary fonts;
  LanguageTexts allowed{GetParam()};
  std::set<std::string> seen;
};

TEST_P(EveryLanguage, EveryScreenSpeaksItAndEveryGlyphDraws) {
  Seconds(2.2);
  ASSERT_TRUE(LoadingScreenManager::Instance && LoadingScreenManager::Instance->Hidden());
  ASSERT_EQ(I18N::gameLang(), GetParam());
  UIManager& ui = *UIManager::Instance;
  UIGameManager& panels = *UIGameManager::Instance;
  Look("between levels");

  // A fighter at its top level, gold to spend: the upgrade cards show levels, prices and MAX.
  for (int i = 0; i < 14; ++i) UnitsProgressionManager::Instance->LevelUpUnit(UnitType::FIGHTER);
  InventoryManager::Instance->GainResource(2500, ResourceType::GOLD);
  panels.ShowUpgradeUnitsPanel();
  panels.Init();
  Look("upgrade cards");

  ui.OnButtonSettingsClick();
  Look("settings");
  ui.OnButtonCloseSettings();

  ui.OnButtonNextLevelClick();
  Seconds(1);
  Look("the first level");
  ui.WinLevelDisplay();
  Look("won");
  ui.FailLevelDisplay();
  Look("lost");
  Look("anywhere, shown later", true);

  // The reminder and its channel, as the phone's settings list it.
  ExpectSpoken("reminder", NotificationManager::Instance->NotificationText);
  const NotificationChannel* channel = Platform::Notifications().FindChannel(NotificationManager::ChannelId);
  ASSERT_NE(channel, nullptr);
  ExpectSpoken("reminder channel", channel->Name);
  ExpectSpoken("reminder channel", channel->Description);
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguage,
                         testing::Values("en", "fr", "ar", "bg", "zh", "cs", "da", "nl", "et", "de", "is", "id", "it",
                                         "ja", "ko", "lv", "lt", "pl", "pt", "ro", "ru", "sk", "es", "sv", "th", "tr",
                                         "vi", "zh_Hans", "zh_Hant", "hu"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
