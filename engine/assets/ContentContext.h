#pragma once
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class GameObject;
class Object;

// The file being read: where its objects are found and where deferred references wait. One context
// per content file; references are resolved when the whole file has been read.
class ContentContext {
 public:
  explicit ContentContext(std::string file) : FilePath(std::move(file)) {}
  virtual ~ContentContext() = default;

  const std::string& File() const { return FilePath; }

  // A reference to a scene object: "Root/Child" (a path in this file), or "@path.json" (the root of a
  // template asset). Fails with a ContentError when there is none.
  GameObject* FindObject(const std::string& reference, const std::string& field);
  // A reference to an asset: "@path" under assets/.
  Object* LoadAsset(const std::string& reference, const std::type_info& type, const std::string& field);
  [[noreturn]] void Fail(const std::string& field, const std::string& reason) const;

  void Defer(std::function<void(ContentContext&)> fixup) { Fixups.push_back(std::move(fixup)); }
  // Runs the deferred references (in the order they were read).
  void ResolveAll();

  // The objects that paths in this file start from.
  std::vector<GameObject*> Roots;

 private:
  std::string FilePath;
  std::vector<std::function<void(ContentContext&)>> Fixups;
};

}  // namespace engine
