#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

// A timed sequence: a coroutine that a behaviour runs over several frames.
//
//   Sequence LevelManager::SpawnWaves() {
//     co_await WaitSeconds(DELAY_BEFORE_FIRST_SPAWN);
//     co_await WaitUntil([this] { return BombLeader() == TEAM::PLAYER; });
//   }
//
// A Sequence is move-only and lazy: nothing runs until Behaviour::StartSequence hands it to the
// scheduler, which then owns the coroutine frame and destroys it when the sequence ends or is
// stopped. Write sequences as member functions or free functions taking their arguments by value,
// never as capturing lambdas (the captures die before the coroutine does).
class [[nodiscard]] Sequence {
 public:
  enum class Wait : uint8_t { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

  struct promise_type {
    Wait Waiting = Wait::None;
    double ResumeAt = 0.0;     // clock value at which a seconds wait ends
    uint64_t IssuedFrame = 0;  // frame in which the wait began
    std::function<bool()> Condition;
    uint32_t Slot = 0;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { throw; }
    // Coroutine frames come from a pool of recycled blocks: a behaviour that starts a sequence per
    // strike or per shot allocates nothing on the heap once the pool has warmed up.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : Coroutine(std::exchange(other.Coroutine, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      Coroutine = std::exchange(other.Coroutine, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  // Gives up the coroutine frame to the scheduler.
  Handle Release() { return std::exchange(Coroutine, {}); }

 private:
  explicit Sequence(Handle h) : Coroutine(h) {}
  void Reset() {
    if (Coroutine) Coroutine.destroy();
    Coroutine = {};
  }
  Handle Coroutine;
};

// Waits a number of seconds of game time (scaled by the time scale). Ends in the first frame, after
// the one in which it began, whose clock has reached the start time plus the seconds.
struct WaitSeconds {
  float Seconds;
  explicit WaitSeconds(float s) : Seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits a number of seconds of real time, unaffected by the time scale.
struct WaitSecondsRealtime {
  float Seconds;
  explicit WaitSecondsRealtime(float s) : Seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until the next frame's sequence phase (after that frame's Update).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until the end of the current frame, after it has been drawn.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until a condition holds. A condition that holds already does not wait at all; otherwise it
// is tested once per frame in the sequence phase, for every waiting sequence before any of them
// resumes, so sequences resumed in a frame cannot satisfy each other's conditions in that same frame.
// GCC 12 destroys a temporary lambda inside a co_await expression twice, so a condition that owns
// something (a shared_ptr, a string) must be a named local: `auto done = [op] {...};
// co_await WaitUntil(done);`. The constructor refuses such temporaries at compile time; conditions
// that capture only pointers or references (`[this]`) may stay inline.
struct WaitUntil {
  std::function<bool()> Condition;
  // clang-format 14 cannot lay out a requires clause:
  // clang-format off
  template <class F>
    requires(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>)
  explicit WaitUntil(F&& c) : Condition(std::forward<F>(c)) {}
  // clang-format on
  bool await_ready() const { return Condition(); }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace engine
