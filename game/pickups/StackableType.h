#pragma once
#include <span>

#include "engine/assets/Fields.h"

namespace quorvel {

// What kind of carryable item a Stackable is; a holder accepts the kinds it lists.
enum class StackableType { INGOT = 0, OTHER = 1 };

}  // namespace quorvel

template <>
struct engine::EnumTraits<quorvel::StackableType> {
  static std::span<const EnumEntry> Entries() {
    static const EnumEntry e[] = {{"INGOT", 0}, {"OTHER", 1}};
    return e;
  }
};
