#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The texts of one language, keyed by translation key. Keys are exact and case-sensitive, and the
// entries keep the order in which they were added, so a table reads in the same order as it was written.
class LangMap {
 public:
  struct Entry {
    std::string Key;
    std::string Text;
  };

  // Adds `text` under `key`. A key that is already present is refused (returns false) and keeps its
  // first text, so a table never holds two texts for one key.
  bool Add(std::string key, std::string text);

  // The text stored under `key`, or nullptr when the table has no such key. An entry may hold an empty
  // text; that is still an entry.
  const std::string* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  std::size_t size() const { return Entries.size(); }
  bool empty() const { return Entries.empty(); }
  std::vector<Entry>::const_iterator begin() const { return Entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return Entries.end(); }

 private:
  // Sixteen entries per table: a scan is as quick as any index and keeps the order for free.
  std::vector<Entry> Entries;
};

}  // namespace quorvel
