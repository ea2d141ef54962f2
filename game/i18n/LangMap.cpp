/*
 * Finds texts by scanning a vector from the front, so a pointer returned by Find may dangle once a
 * later Add makes the vector grow.
 */
#include "game/i18n/LangMap.h"

#include <algorithm>
#include <utility>

namespace quorvel {

bool LangMap::Add(std::string key, std::string text) {
  if (Contains(key)) return false;
  Entries.push_back({std::move(key), std::move(text)});
  return true;
}

const std::string* LangMap::Find(std::string_view key) const {
  auto it = std::find_if(Entries.begin(), Entries.end(), [key](const Entry& e) { return e.Key == key; });
  return it == Entries.end() ? nullptr : &it->Text;
}

}  // namespace quorvel
