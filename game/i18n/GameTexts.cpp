/*
 * Serves the game's own texts from a compiled-in table that is regrouped by language on first use.
 * Get looks a key up in I18N's current language, Format fills in a value, and Translate applies
 * Get to a whole object tree.
 */
#include "game/i18n/GameTexts.h"

#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/i18n/GameTextTable.h"
#include "game/i18n/I18N.h"

namespace quorvel {

struct GameTexts::State {
  std::map<std::string, LangMap, std::less<>> ByCode;
  std::vector<std::string> AllKeys;

  State() {
    const auto codes = GameTextCodes();
    for (const GameTextRow& row : GameTextRows()) {
      AllKeys.emplace_back(row.Key);
      // Column i of a row belongs to codes[i], so both must keep the same order.
      for (std::size_t i = 0; i < codes.size(); ++i) ByCode[codes[i]].Add(row.Key, row.Texts[i]);
    }
  }
};

const GameTexts::State& GameTexts::GetState() {
  static const State state;
  return state;
}

const LangMap* GameTexts::Find(std::string_view code) {
  const auto& all = GetState().ByCode;
  auto it = all.find(code);
  return it == all.end() ? nullptr : &it->second;
}

const std::vector<std::string>& GameTexts::Keys() { return GetState().AllKeys; }

std::string GameTexts::Get(std::string_view key) {
  // A text asked for before the game has translated its scene still comes in the device's language.
  if (I18N::gameLang().empty()) I18N::CheckAndSetUserLanguage();
  if (const LangMap* texts = Find(I18N::gameLang())) {
    const std::string* text = texts->Find(key);
    // An empty text counts as untranslated and gives the same message as an unknown key.
    if (text && !text->empty()) return *text;
  }
  return I18N::MissingTranslation(key);
}

std::string GameTexts::Format(std::string_view key, std::string_view value) {
  std::string text = Get(key);
  // Only the first "{0}" is replaced, and 3 is its length; a text without one is returned
  // unchanged.
  if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

void GameTexts::Translate(engine::GameObject& root) {
  for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(/*includeInactive=*/true))
    if (!text->TextKey.empty()) text->SetText(Get(text->TextKey));
}

}  // namespace quorvel
