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
    ListenerId id = ++lastId;
    listeners.push_back(Entry{id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }

  void RemoveListener(ListenerId id) {
    for (Entry& e : listeners)
      if (e.id == id) e.id = 0;
    Compact();
  }

  void RemoveAllListeners() {
    for (Entry& e : listeners) e.id = 0;
    Compact();
  }

  size_t ListenerCount() const {
    size_t n = 0;
    for (const Entry& e : listeners) n += e.id != 0;
    return n;
  }

  void Invoke(Args... args) {
    ++raising;
    const size_t count = listeners.size();
    for (size_t i = 0; i < count; ++i) {
      if (listeners[i].id == 0) continue;
      // A listener may add others (reallocating the list): hold the callable while it runs.
      std::shared_ptr<Listener> call = listeners[i].call;
      (*call)(args...);
    }
    --raising;
    Compact();
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Listener> call;
  };

  void Compact() {
    if (raising) return;
    std::erase_if(listeners, [](const Entry& e) { return e.id == 0; });
  }

  std::vector<Entry> listeners;
  ListenerId lastId = 0;
  int raising = 0;
};

}  // namespace engine
