#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;
struct MethodArgument;

// What the object model asks of the registered types: a component's name as content gives it (for
// messages), and the method an editor-bound event (ActionEvent) calls by name. The content layer's
// registry (engine/assets/TypeRegistry) answers, and installs itself here when its first type or
// method is registered; before that no type is known, which is also what an empty registry says.
class TypeCatalog {
 public:
  using Method = std::function<void(Object& target, const MethodArgument& argument)>;

  // The registered name of the object's type; "Component" for a type never registered.
  virtual const std::string& NameOf(const Object& object) const = 0;
  // The method registered for the target's type or for a type it derives from; null when unknown.
  virtual const Method* FindMethod(const Object& target, std::string_view method, int& argumentKind) const = 0;

  // The catalog in use, or null while none is installed. Installing again replaces it.
  static const TypeCatalog* Installed();
  static void Install(const TypeCatalog& catalog);

 protected:
  ~TypeCatalog() = default;
};

}  // namespace engine
