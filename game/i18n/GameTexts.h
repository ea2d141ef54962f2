#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/i18n/LangMap.h"

namespace engine {
class GameObject;
}

namespace quorvel {

// The game's own texts (hints, result screens, buttons, switch labels, "LEVEL", the loading screen,
// the reminder) in the same thirty languages as the localization tables and in the same language:
// I18N's current one. They live beside those tables, never in them, and are edited in
// tools/i18n/texts.tsv like them. A text component shows one by naming its key in its `textKey`
// field; code asks Get or Format. All state is static, built on first use and never changed.
class GameTexts {
 public:
  // The texts of the language `code` by key, or nullptr when there is none.
  static const LangMap* Find(std::string_view code);
  // Every key, in the order of the table.
  static const std::vector<std::string>& Keys();

  // The current language's text for `key`; the language is detected first when none is chosen yet.
  // When the current language has no texts or the key none, answers "Translation missing for " + key,
  // as I18N::Get does.
  static std::string Get(std::string_view key);
  // Get, with the text's "{0}" replaced by `value` ("LEVEL {0}" with 3 gives "LEVEL 3").
  static std::string Format(std::string_view key, std::string_view value);

  // Gives every text component under `root` (itself, its descendants, inactive ones included) that
  // names a key in its `textKey` field the current language's text for it.
  static void Translate(engine::GameObject& root);

 private:
  struct State;
  static const State& GetState();
};

}  // namespace quorvel
