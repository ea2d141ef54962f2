#pragma once
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

// Every component and data-asset type declares its designer-set fields once:
//
//   template <class V> void Fields(V& v) { Base::Fields(v); v("MoveSpeed", MoveSpeed); ... }
//
// That one list loads the fields from content files, copies them (remapping references) in
// Instantiate, and names them in errors. Plain records (a sound entry in a list, say) declare
// Fields the same way and are read as nested objects.
template <class T>
concept HasFields = requires(T& t) {
  t.Fields(std::declval<struct FieldProbe&>());
};

struct FieldProbe {
  template <class T>
  void operator()(const char*, T&) {}
};

// Names of an enumeration's members, for content files. Specialise for every enum used in a field:
//   template <> struct EnumTraits<TEAM> { static std::span<const EnumEntry> Entries(); };
struct EnumEntry {
  std::string_view Name;
  int Value;
};
template <class E>
struct EnumTraits;

template <class E>
std::string_view EnumName(E value) {
  for (const EnumEntry& e : EnumTraits<E>::Entries())
    if (e.Value == static_cast<int>(value)) return e.Name;
  return {};
}

}  // namespace engine
