/*
 * Checks that I18N::TranslateAllText takes its language from a replaceable device-language source
 * and rewrites Text components whose object is named exactly like a translation key. Each test
 * installs a source, builds named objects, makes the call, then reads back the language and the
 * shown texts.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/i18n/I18N.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using quorvel::I18N;

namespace {

class TranslateAllText : public testing_support::EngineTest {
 protected:
  ~TranslateAllText() override {
    // Language and source are static state, so without this reset the next test would inherit
    // them.
    I18N::gameLang() = "";
    I18N::SetDeviceLanguageSource({});
  }
  Text& MakeText(const char* name, Transform* parent, const char* shown) {
    Text& t = GameObject::Create(name, parent).AddComponent<Text>();
    t.SetText(shown);
    return t;
  }
};

}  // namespace

TEST_F(TranslateAllText, TextsNamedAfterKeysTakeTheDeviceLanguageInactiveOnesIncluded) {
  I18N::SetDeviceLanguageSource([] { return SystemLanguage::French; });
  GameObject& hud = GameObject::Create("HUD", nullptr);
  Text& next = MakeText("TextNext", &hud.transform(), "Next");
  GameObject& panel = GameObject::Create("Panel", &hud.transform());
  Text& settings = MakeText("TextSettings", &panel.transform(), "Settings");
  // Inactive before the call, which makes its child TextSettings inactive in the hierarchy too.
  panel.SetActive(false);
  Text& gold = MakeText("GoldAmount", &hud.transform(), "120");
  Text& lowercase = MakeText("textnext", nullptr, "next");

  I18N::TranslateAllText();

  EXPECT_EQ(I18N::gameLang(), "fr");
  EXPECT_EQ(next.GetText(), "Suivant");
  EXPECT_EQ(settings.GetText(), "Paramètres");
  EXPECT_EQ(gold.GetText(), "120");        // not a key: left as it is
  EXPECT_EQ(lowercase.GetText(), "next");  // keys are exact
}

TEST_F(TranslateAllText, UnmappedDeviceFallsBackToEnglishTexts) {
  I18N::SetDeviceLanguageSource([] { return SystemLanguage::Finnish; });
  Text& next = MakeText("TextNext", nullptr, "?");
  I18N::TranslateAllText();
  EXPECT_EQ(I18N::gameLang(), "en");
  EXPECT_EQ(next.GetText(), I18N::Get("TextNext"));
  // rfind from position 0 matches only at the start. The comparison with Get above would also pass
  // if both sides held the missing-key message.
  EXPECT_NE(next.GetText().rfind("Translation missing for ", 0), 0u);
}
