/*
 * Tests how the localization picks its current language and looks texts up in it. A replaceable
 * device source reports a language, detection turns that into a code and keeps it if a table
 * exists, and otherwise uses English. Get then reads the table of the current code. All of this is
 * static state, so each test clears it before and after.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/i18n/I18N.h"

namespace quorvel {
namespace {

using engine::SystemLanguage;

// Every test starts before any detection, with a device that reports English, and leaves it so.
class I18NTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    I18N::gameLang() = "";
    I18N::SetDeviceLanguageSource({});
  }
  static void DeviceReports(SystemLanguage language) {
    // The language is captured by value because the source is called later, after this function
    // has returned.
    I18N::SetDeviceLanguageSource([language] { return language; });
  }
};

// One device language with the code it maps to (passed) and the code that is current after
// detection (shown). Afrikaans maps to "af", but no such table exists, so English is shown.
struct DeviceCase {
  SystemLanguage device;
  const char* passed;
  const char* shown;
};

// Holds a row for each SystemLanguage value, which a test below enforces. Where passed and shown
// differ, shown is "en".
const DeviceCase DEVICE_CASES[] = {
    {SystemLanguage::Afrikaans, "af", "en"},
    {SystemLanguage::Arabic, "ar", "ar"},
    {SystemLanguage::Basque, "eu", "en"},
    {SystemLanguage::Belarusian, "be", "en"},
    {SystemLanguage::Bulgarian, "bg", "bg"},
    {SystemLanguage::Catalan, "ca", "en"},
    {SystemLanguage::Chinese, "zh", "zh"},
    {SystemLanguage::Czech, "cs", "cs"},
    {SystemLanguage::Danish, "da", "da"},
    {SystemLanguage::Dutch, "nl", "nl"},
    {SystemLanguage::English, "en", "en"},
    {SystemLanguage::Estonian, "et", "et"},
    {SystemLanguage::Faroese, "fo", "en"},
    {SystemLanguage::Finnish, "fi", "en"},
    {SystemLanguage::French, "fr", "fr"},
    {SystemLanguage::German, "de", "de"},
    {SystemLanguage::Greek, "el", "en"},
    {SystemLanguage::Hebrew, "he", "en"},
    {SystemLanguage::Hungarian, "hu", "hu"},
    {SystemLanguage::Icelandic, "is", "is"},
    {SystemLanguage::Indonesian, "id", "id"},
    {SystemLanguage::Italian, "it", "it"},
    {SystemLanguage::Japanese, "ja", "ja"},
    {SystemLanguage::Korean, "ko", "ko"},
    {SystemLanguage::Latvian, "lv", "lv"},
    {SystemLanguage::Lithuanian, "lt", "lt"},
    {SystemLanguage::Norwegian, "nn", "en"},
    {SystemLanguage::Polish, "pl", "pl"},
    {SystemLanguage::Portuguese, "pt", "pt"},
    {SystemLanguage::Romanian, "ro", "ro"},
    {SystemLanguage::Russian, "ru", "ru"},
    {SystemLanguage::SerboCroatian, "sr", "en"},
    {SystemLanguage::Slovak, "sk", "sk"},
    {SystemLanguage::Slovenian, "sl", "en"},
    {SystemLanguage::Spanish, "es", "es"},
    {SystemLanguage::Swedish, "sv", "sv"},
    {SystemLanguage::Thai, "th", "th"},
    {SystemLanguage::Turkish, "tr", "tr"},
    {SystemLanguage::Ukrainian, "uk", "en"},
    {SystemLanguage::Vietnamese, "vi", "vi"},
    {SystemLanguage::ChineseSimplified, "zh_Hans", "zh_Hans"},
    {SystemLanguage::ChineseTraditional, "zh_Hant", "zh_Hant"},
    {SystemLanguage::Unknown, "en", "en"},
};

TEST_F(I18NTest, EveryDeviceLanguageSelectsItsTableOrEnglish) {
  for (const DeviceCase& c : DEVICE_CASES) {
    SCOPED_TRACE(c.passed);
    EXPECT_EQ(I18N::DeviceLanguageCode(c.device), c.passed);
    // Clears the previous row's result, so that each row has to be detected afresh.
    I18N::gameLang() = "";
    DeviceReports(c.device);
    EXPECT_TRUE(I18N::CheckAndSetUserLanguage());
    EXPECT_EQ(I18N::gameLang(), c.shown);
  }
}

TEST_F(I18NTest, DeviceTableCoversEveryDeviceLanguage) {
  std::set<int> seen;
  for (const DeviceCase& c : DEVICE_CASES) seen.insert(static_cast<int>(c.device));
  // Relies on the enum running without gaps from 0 to Unknown as its last value. A language added
  // before Unknown fails here until it gets a row in DEVICE_CASES.
  for (int value = 0; value <= static_cast<int>(SystemLanguage::Unknown); ++value)
    EXPECT_TRUE(seen.count(value)) << value;
}

TEST_F(I18NTest, DetectionFollowsTheDeviceEachTime) {
  DeviceReports(SystemLanguage::French);
  ASSERT_TRUE(I18N::CheckAndSetUserLanguage());
  EXPECT_EQ(I18N::Get("TextNext"), "Suivant");
  // A language is already set at this point, and a new detection still replaces it with what the
  // device now reports.
  DeviceReports(SystemLanguage::ChineseTraditional);
  ASSERT_TRUE(I18N::CheckAndSetUserLanguage());
  EXPECT_EQ(I18N::Get("TextNext"), "下一個");
}

TEST_F(I18NTest, DeviceValueOutsideTheListLeavesTheLanguageUnchanged) {
  // 999 matches no enumerator, so there is no code to select.
  DeviceReports(static_cast<SystemLanguage>(999));
  EXPECT_EQ(I18N::DeviceLanguageCode(static_cast<SystemLanguage>(999)), std::nullopt);
  EXPECT_FALSE(I18N::CheckAndSetUserLanguage());
  EXPECT_EQ(I18N::gameLang(), "");

  I18N::SetLang("fr");
  // The device value is still unusable, yet the result is now true because French is already set.
  // True therefore does not mean that the device's language was recognised.
  EXPECT_TRUE(I18N::CheckAndSetUserLanguage());
  EXPECT_EQ(I18N::gameLang(), "fr");
}

TEST_F(I18NTest, DeviceSourceDefaultsToEnglish) {
  // Starting from French shows that "en" comes from the default device source and is not a
  // leftover.
  I18N::SetLang("fr");
  I18N::SetDeviceLanguageSource({});
  EXPECT_TRUE(I18N::CheckAndSetUserLanguage());
  EXPECT_EQ(I18N::gameLang(), "en");
}

TEST_F(I18NTest, SetLangKeepsOnlyCodesWithATableComparedExactly) {
  struct Case {
    const char* given;
    const char* current;
  } cases[] = {
      {"fr", "fr"},      {"zh_Hant", "zh_Hant"}, {"zh", "zh"}, {"FR", "en"}, {"fr ", "en"},
      {"zh_hans", "en"}, {"zh-Hans", "en"},      {"fi", "en"}, {"", "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    // Arabic is set first so that a rejected code can be told apart: the result is "en", so
    // SetLang falls back to English and does not keep the previous language.
    I18N::SetLang("ar");
    I18N::SetLang(c.given);
    EXPECT_EQ(I18N::gameLang(), c.current);
  }
}

TEST_F(I18NTest, FrenchTextsComeFromTheFrenchTable) {
  I18N::SetLang("fr");
  EXPECT_EQ(I18N::Get("TextWin"), "GÉNIAL!");
  EXPECT_EQ(I18N::Get("TextSound"), "Sonner");
}

TEST_F(I18NTest, MissingTranslationNamesTheKey) {
  I18N::SetLang("fr");
  // A missing key yields a message that contains the key, not an error or an empty text.
  EXPECT_EQ(I18N::Get("TextNotificationMessage5"), "Translation missing for TextNotificationMessage5");
  EXPECT_EQ(I18N::Get(""), "Translation missing for ");

  // Before any detection there is no current table; nor is there for a code written by hand.
  I18N::gameLang() = "";
  EXPECT_EQ(I18N::Get("TextWin"), "Translation missing for TextWin");
  // Assigning through the reference skips the check in SetLang, so a code without a table can
  // become current; Get must cope with it.
  I18N::gameLang() = "xx";
  EXPECT_EQ(I18N::Get("TextWin"), "Translation missing for TextWin");
}

TEST_F(I18NTest, KeysAreCaseSensitive) {
  I18N::SetLang("en");
  EXPECT_EQ(I18N::Get("TextNext"), "Next");
  EXPECT_EQ(I18N::Get("textnext"), "Translation missing for textnext");
  EXPECT_EQ(I18N::Get("TEXTNEXT"), "Translation missing for TEXTNEXT");
  // The trailing space makes this a different key, since lookup does not trim.
  EXPECT_EQ(I18N::Get("TextNext "), "Translation missing for TextNext ");
}

}  // namespace
}  // namespace quorvel
