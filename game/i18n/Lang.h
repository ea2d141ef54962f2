#pragma once
#include <utility>

#include "game/i18n/LangMap.h"

namespace quorvel {

// One language's table of interface texts. Each language is a subclass whose constructor fills the
// table once; nothing changes it afterwards, so a `Lang` can be shared and read from anywhere.
class Lang {
 public:
  virtual ~Lang() = 0;
  Lang(const Lang&) = delete;
  Lang& operator=(const Lang&) = delete;

  // The language's texts by key, in the order the table was written.
  const LangMap& lang() const { return Table; }

 protected:
  Lang() = default;
  void SetLang(LangMap map) { Table = std::move(map); }

 private:
  LangMap Table;
};

}  // namespace quorvel
