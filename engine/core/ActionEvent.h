#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

// The argument a content file gives to a bound method call.
struct MethodArgument {
  enum Kind { None = 0, Bool, Int, Float, String };
  int ValueKind = None;
  bool B = false;
  int I = 0;
  float F = 0.0f;
  std::string S;

  template <class A>
  static constexpr int KindOf() {
    if constexpr (std::is_same_v<A, bool>)
      return Bool;
    else if constexpr (std::is_same_v<A, int> || std::is_enum_v<A>)
      return Int;
    else if constexpr (std::is_same_v<A, float>)
      return Float;
    else {
      static_assert(std::is_same_v<A, std::string>, "bound methods take bool, int (or an enum), float or std::string");
      return String;
    }
  }
  template <class A>
  A As() const {
    if constexpr (std::is_same_v<A, bool>)
      return B;
    else if constexpr (std::is_same_v<A, int>)
      return I;
    else if constexpr (std::is_enum_v<A>)
      return static_cast<A>(I);
    else if constexpr (std::is_same_v<A, float>)
      return F;
    else
      return S;
  }
};

// An event whose calls are bound in content (a button's click, a switch's on and off events) and that
// code can also listen to. Invoke runs the bound calls in order, then the code listeners.
// RemoveAllListeners removes only what code added; the bound calls stay, as a designer set them.
class ActionEvent {
 public:
  struct Call {
    Ref<Object> Target;
    std::string Method;
    MethodArgument Argument;
  };

  std::vector<Call> Calls;

  Event<>::ListenerId AddListener(Event<>::Listener listener) { return Listeners.AddListener(std::move(listener)); }
  void RemoveListener(Event<>::ListenerId id) { Listeners.RemoveListener(id); }
  void RemoveAllListeners() { Listeners.RemoveAllListeners(); }
  size_t ListenerCount() const { return Listeners.ListenerCount(); }
  void Invoke();

 private:
  Event<> Listeners;
};

}  // namespace engine
