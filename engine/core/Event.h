#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A multicast event held by the object that raises it. Listeners are called in the order they were
// added. Adding or removing listeners while the event is being raised is safe: a listener removed
// during the call is not called afterwards, one added during the call waits for the next raise.
// Copying an event gives an empty one: listeners belong to the object they were added on.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = uint64_t;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  ListenerId AddListener(Listener listener) {
    ListenerId id = ++LastId;
    Listeners.push_back(Entry{id, std::make_unique<Listener>(std::move(listener))});
    return id;
  }

  void RemoveListener(ListenerId id) {
    for (Entry& e : Listeners)
      if (e.Id == id) e.Id = 0;
    Compact();
  }

  void RemoveAllListeners() {
    for (Entry& e : Listeners) e.Id = 0;
    Compact();
  }

  size_t ListenerCount() const {
    size_t n = 0;
    for (const Entry& e : Listeners) n += e.Id != 0;
    return n;
  }

  // For a walk that raises the events of many objects: ask ahead for the list a raise reads, and
  // once that is in, for the first listener's callable.
  void PrefetchList() const {
    if (!Listeners.empty()) __builtin_prefetch(Listeners.data());
  }
  void PrefetchFirstListener() const {
    if (!Listeners.empty()) __builtin_prefetch(Listeners.front().Call.get());
  }

  void Invoke(Args... args) {
    ++Raising;
    const size_t count = Listeners.size();
    for (size_t i = 0; i < count; ++i) {
      if (Listeners[i].Id == 0) continue;
      // A listener may add others (reallocating the list), but the callable stays where it is on the
      // heap, and no entry is dropped before the last raise is over (Compact waits for it).
      const Listener& call = *Listeners[i].Call;
      call(args...);
    }
    --Raising;
    Compact();
  }

 private:
  struct Entry {
    ListenerId Id;
    std::unique_ptr<Listener> Call;
  };

  void Compact() {
    if (Raising) return;
    std::erase_if(Listeners, [](const Entry& e) { return e.Id == 0; });
  }

  std::vector<Entry> Listeners;
  ListenerId LastId = 0;
  int Raising = 0;
};

}  // namespace engine
