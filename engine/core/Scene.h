#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// A loaded scene: its root objects in order. Scenes are owned by the scene manager; a Ref<Scene>
// tests false once the scene has been unloaded.
class Scene final : public Object {
 public:
  Scene(std::string name, std::string path, int buildIndex);
  ~Scene() override;

  const std::string& Name() const { return SceneName; }
  const std::string& Path() const { return ScenePath; }
  int BuildIndex() const { return IndexInBuild; }
  bool IsLoaded() const { return Loaded; }

  std::vector<GameObject*> GetRootGameObjects() const;
  size_t RootCount() const { return Roots.size(); }
  // The object at a path of names ("Arena/Bomb"), or null.
  GameObject* Find(std::string_view path) const;

  // Takes a new root object (without running its lifecycle; see World::ObjectEnteredWorld).
  GameObject& AddRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> TakeRoot(GameObject& object);

 private:
  friend class SceneManager;
  friend class SceneManagerState;
  std::string SceneName;
  std::string ScenePath;
  int IndexInBuild;
  bool Loaded = true;
  std::vector<std::unique_ptr<GameObject>> Roots;
};

}  // namespace engine
