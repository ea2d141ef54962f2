#pragma once
// Internal to engine/platform: the pending local notifications as rows of the table "notifications"
// in the preference database. Every call commits before it returns. A database that cannot be used
// (the store lives in memory, a foreign table of that name, a failing write) is reported once on
// stderr; the service then goes on from memory. Rows the game cannot have written (an id past a
// billion, a time the wall clock cannot hold) are passed over.
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/LocalNotification.h"

struct sqlite3;

namespace engine {

class PrefStore;

class NotificationTable {
 public:
  explicit NotificationTable(std::function<PrefStore*()> store);

  struct Contents {
    std::vector<ScheduledNotification> Pending;  // by id
    int HighestId = 0;                           // the largest id ever stored, pending or not
  };
  Contents Load();
  void Insert(const ScheduledNotification& notification);
  void Remove(int id);
  void RemoveAll();

 private:
  // Runs `work` on the database with the table in place; `work` answers an error text, or "" when done.
  void Run(const char* what, const std::function<std::string(sqlite3& db)>& work);

  std::function<PrefStore*()> Store;
  bool FailureReported = false;
};

}  // namespace engine
