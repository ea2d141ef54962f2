/*
 * Tests the game's own text tables, which sit beside the localization tables and share their
 * current language. Some tests look straight into a table by language code, others go through Get,
 * Format and Translate after choosing a language. The language and the device source are static
 * state in I18N, so the fixture resets both around each test. The last test runs the generator
 * script in check mode to compare the committed tables with their source.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/i18n/GameTexts.h"
#include "game/i18n/I18N.h"
#include "tests/support/EngineFixture.h"

namespace quorvel {
namespace {

using engine::SystemLanguage;

// Every test starts before any detection, with a device that reports English, and leaves it so.
class GameTextsTest : public testing_support::EngineTest {
 protected:
  GameTextsTest() { Reset(); }
  ~GameTextsTest() override { Reset(); }
  // Writes the current code through the reference that gameLang() returns, which bypasses SetLang
  // and its fallback to English. An empty device source stands for the default one, which reports
  // English.
  static void Reset() {
    I18N::gameLang() = "";
    I18N::SetDeviceLanguageSource({});
  }
  // Looks in one language's table whatever the current language is. A missing table or key gives a
  // marker string, so a comparison fails with a readable message and no null is dereferenced.
  static std::string Text(const std::string& code, const std::string& key) {
    const LangMap* texts = GameTexts::Find(code);
    const std::string* text = texts ? texts->Find(key) : nullptr;
    return text ? *text : "<no texts or key>";
  }
};

TEST_F(GameTextsTest, EveryLanguageOfTheLocalizationHasEveryGameTextAndNoTableHoldsTheOthersKeys) {
  ASSERT_FALSE(GameTexts::Keys().empty());
  for (const std::string& code : I18N::LangCodes()) {
    SCOPED_TRACE(code);
    const LangMap* texts = GameTexts::Find(code);
    ASSERT_NE(texts, nullptr);
    std::vector<std::string> keys;
    for (const LangMap::Entry& e : *texts) {
      keys.push_back(e.Key);
      EXPECT_FALSE(e.Text.empty()) << e.Key;
      EXPECT_FALSE(e.Text.front() == ' ' || e.Text.back() == ' ') << e.Key;
      // The two sets of tables must not share keys, so that a key belongs to exactly one of them.
      EXPECT_FALSE(I18N::FindLang(code)->lang().Contains(e.Key)) << e.Key << " is in both tables";
      // A text must have the {0} placeholder exactly when the English one does; a translation that
      // lost it would silently drop the level number.
      EXPECT_EQ(e.Text.find("{0}") != std::string::npos, Text("en", e.Key).find("{0}") != std::string::npos) << e.Key;
    }
    // Compares whole sequences, so a missing, extra or reordered key fails.
    EXPECT_EQ(keys, GameTexts::Keys());
  }
  EXPECT_EQ(GameTexts::Find("fi"), nullptr);
}

TEST_F(GameTextsTest, TextsFollowTheLocalizationsLanguage) {
  struct Case {
    const char* code;
    const char* key;
    const char* value;  // for Format; empty for Get
    const char* text;
  };
  const Case cases[] = {
      {"en", "TextFail", "", "DEFEATED"},        {"en", "TextLevel", "1", "LEVEL 1"},
      {"en", "TextUnitLevel", "15", "LEVEL 15"}, {"en", "TextPaused", "", "PAUSED"},
      {"fr", "TextClaim", "", "RÉCUPÉRER"},      {"fr", "TextLevel", "3", "NIVEAU 3"},
      {"hu", "TextLevel", "3", "3. SZINT"},      {"zh", "TextLevel", "12", "第12关"},
      {"zh_Hant", "TextLevel", "12", "第12關"},  {"ja", "TextLevel", "2", "ステージ 2"},
      {"ja", "TextUnitLevel", "2", "レベル 2"},  {"th", "TextMax", "", "สูงสุด"},
      {"ar", "TextLevel", "4", "المستوى 4"},     {"de", "TextOff", "", "AUS"},
  };
  for (const Case& c : cases) {
    I18N::SetLang(c.code);
    // A case with a value goes through Format and one without goes through Get. Hungarian with 3
    // gives "3. SZINT", which shows that the value lands where the placeholder stands and is not
    // just appended.
    const std::string got = *c.value ? GameTexts::Format(c.key, c.value) : GameTexts::Get(c.key);
    EXPECT_EQ(got, c.text) << c.code << " " << c.key;
  }
  I18N::SetLang("fr");
  EXPECT_EQ(GameTexts::Get("TextNext"), "Translation missing for TextNext") << "a key of the localization tables";
  EXPECT_EQ(GameTexts::Format("TextNoSuchText", "3"), "Translation missing for TextNoSuchText");
  EXPECT_EQ(GameTexts::Format("TextFail", "3"), "DÉFAITE") << "a text without {0} ignores the value";
  // This code has no table and is written past SetLang, which would have replaced it by English.
  I18N::gameLang() = "xx";
  EXPECT_EQ(GameTexts::Get("TextFail"), "Translation missing for TextFail");
}

TEST_F(GameTextsTest, ATextAskedForBeforeAnyDetectionComesInTheDevicesLanguage) {
  I18N::SetDeviceLanguageSource([] { return SystemLanguage::Russian; });
  // Get itself triggers the detection when no language is set, unlike I18N::Get, which reports the
  // key as missing in that state.
  EXPECT_EQ(GameTexts::Get("TextRetry"), "ЕЩЁ РАЗ");
  EXPECT_EQ(I18N::gameLang(), "ru");
}

TEST_F(GameTextsTest, ChineseWithoutScriptEqualsSimplifiedChinese) {
  for (const std::string& key : GameTexts::Keys()) EXPECT_EQ(Text("zh", key), Text("zh_Hans", key)) << key;
  // Guards the loop above: it would also pass if all the Chinese tables held the same texts, so
  // one text must differ in Traditional Chinese.
  EXPECT_NE(Text("zh", "TextClaim"), Text("zh_Hant", "TextClaim"));
}

TEST_F(GameTextsTest, ReminderMessagesAreDistinctAndTranslated) {
  const std::string english[] = {
      "Your army is waiting! Come back and push the bomb.",
      "The enemy is getting stronger. Time to upgrade your units!",
      "A new battle is ready. Draw your troops and win!",
      "Ready for another round? Your fighters miss you!",
  };
  // Keys are numbered from 1 and the array from 0, so english[0] belongs to
  // TextNotificationMessage1.
  for (int n = 0; n < 4; ++n) EXPECT_EQ(Text("en", "TextNotificationMessage" + std::to_string(n + 1)), english[n]);
  for (const std::string& code : I18N::LangCodes()) {
    SCOPED_TRACE(code);
    std::vector<std::string> messages;
    for (int n = 1; n <= 4; ++n) messages.push_back(Text(code, "TextNotificationMessage" + std::to_string(n)));
    for (std::size_t a = 0; a < messages.size(); ++a) {
      // Starting b at a + 1 compares each pair once, six pairs for four messages.
      for (std::size_t b = a + 1; b < messages.size(); ++b) EXPECT_NE(messages[a], messages[b]);
      // Catches messages left in English in another language's table; English itself would always
      // match.
      if (code != "en") {
        EXPECT_NE(messages[a], english[a]);
      }
    }
  }
  EXPECT_EQ(Text("fr", "TextNotificationMessage1"), "Ton armée t'attend\u00A0! Reviens et pousse la bombe.");
  EXPECT_EQ(Text("ja", "TextNotificationMessage2"), "敵はどんどん強くなっています。ユニットを強化しましょう！");
}

TEST_F(GameTextsTest, ATextComponentShowsTheTextItsKeyFieldNamesInactiveOnesIncluded) {
  I18N::SetLang("de");
  engine::GameObject& root = engine::GameObject::Create("HUD", nullptr);
  engine::GameObject& panel = engine::GameObject::Create("Panel", &root.transform());
  engine::Text& keyed = engine::GameObject::Create("Caption", &panel.transform()).AddComponent<engine::Text>();
  keyed.SetText("RETRY");
  keyed.TextKey = "TextRetry";
  // The object is named like a real key but its TextKey is not set, so its "7" must survive the
  // translation.
  engine::Text& plain = engine::GameObject::Create("TextRetry", &root.transform()).AddComponent<engine::Text>();
  plain.SetText("7");
  // Deactivating the parent makes the keyed text inactive in the hierarchy, and Translate must
  // still reach it.
  panel.SetActive(false);

  GameTexts::Translate(root);
  EXPECT_EQ(keyed.GetText(), "NOCHMAL");
  EXPECT_EQ(plain.GetText(), "7") << "an object's name does not name a game text";

  // The scene's translation pass gives them too, in the language it detects.
  I18N::SetDeviceLanguageSource([] { return SystemLanguage::Polish; });
  // Detects again before translating, so Polish replaces the German chosen at the start.
  I18N::TranslateAllText();
  EXPECT_EQ(keyed.GetText(), "PONÓW");
}

// The generated C++ is committed: it must say what the one source of texts says.
TEST_F(GameTextsTest, TheGeneratedTablesMatchTheSourceOfTexts) {
  // The shell lookup returns non-zero where python3 is absent, and the test is then skipped, since
  // the script cannot run.
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  // Going two directories up from the test data directory gives the root that holds tools/.
  const std::filesystem::path root = std::filesystem::path(QUORVEL_TEST_DATA_DIR).parent_path().parent_path();
  const std::string command = "python3 " + (root / "tools/i18n/GenerateLangs.py").string() + " --check";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
}  // namespace quorvel
