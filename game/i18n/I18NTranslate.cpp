#include "game/i18n/I18N.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/i18n/GameTexts.h"

namespace quorvel {

void I18N::TranslateAllText() {
  CheckAndSetUserLanguage();
  const Lang* table = FindLang(gameLang());
  if (!table) return;
  engine::Scene& scene = engine::SceneManager::GetActiveScene();
  for (engine::GameObject* root : scene.GetRootGameObjects()) {
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(/*includeInactive=*/true)) {
      const std::string& name = text->gameObject()->Name;
      if (table->lang().Contains(name)) text->SetText(Get(name));
    }
  }
  // The game's own texts are named by a field, not by the object's name, in whichever scene holds them.
  for (int i = 0; i < engine::SceneManager::SceneCount(); ++i)
    for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i)->GetRootGameObjects())
      GameTexts::Translate(*root);
  for (engine::GameObject* root : engine::SceneManager::KeptScene().GetRootGameObjects()) GameTexts::Translate(*root);
}

}  // namespace quorvel
