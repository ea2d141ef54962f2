#include "game/i18n/I18N.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"

namespace quorvel {

void I18N::TranslateAllText() {
  CheckAndSetUserLanguage();
  const Lang* table = FindLang(gameLang());
  if (!table) return;
  engine::Scene& scene = engine::SceneManager::GetActiveScene();
  for (engine::GameObject* root : scene.GetRootGameObjects()) {
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(/*includeInactive=*/true)) {
      const std::string& name = text->gameObject()->name;
      if (table->lang().Contains(name)) text->SetText(Get(name));
    }
  }
}

}  // namespace quorvel
