#pragma once
#include <string_view>

#include <gtest/gtest.h>

namespace testing_support {

// Finds one designer field of a component by its name in the component's field list, as a content
// file names it; only a field whose type is `Value` is found.
template <class Value>
struct FieldFinder {
  std::string_view Name;
  Value* Found = nullptr;
  void operator()(const char* field, Value& slot) {
    if (!Found && Name == field) Found = &slot;
  }
  template <class Other>
  void operator()(const char*, Other&) {}
};
template <class Value, class C>
Value* FindField(C& component, std::string_view name) {
  FieldFinder<Value> finder{name};
  component.Fields(finder);
  if (!finder.Found) ADD_FAILURE() << "no field " << name << " of that type";
  return finder.Found;
}

// Sets one designer field of a component as a content file would.
template <class C, class Value>
void SetField(C& component, std::string_view name, Value value) {
  if (Value* field = FindField<Value>(component, name)) *field = value;
}

// Reads one designer field of a component; a default value when there is none of that name and type.
template <class Value, class C>
Value GetField(C& component, std::string_view name) {
  const Value* field = FindField<Value>(component, name);
  return field ? *field : Value{};
}

}  // namespace testing_support
