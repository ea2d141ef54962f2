#pragma once
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace engine {

// A table of values named by an index and a generation, for every handle that must notice that its
// value is gone: objects behind a Ref, colliders, meshes and textures, navigation agents, sequences.
// A handle remembers the index and the generation it was given; once the slot is freed the slot's
// generation moves on, and the old handle finds nothing, even after the slot holds a new value.
//
// Why it is built this way:
// - One wrap-around rule for every table. A slot's generation starts at 1 and moves on by one each
//   time the slot is freed; after the largest value it comes back to 1, never to 0. So 0 is never
//   live and a default handle (generation 0) never matches. A handle kept through a full turn of
//   the counter of one slot (four billion frees with 32 bits) would match again; no table here
//   comes near that.
// - The most recently freed slot is given out first, so a table that creates and frees at the same
//   rate stays within the slots it has: a steady frame allocates nothing.
// - Values stay in one vector by index, so a caller may walk every slot (live or not) in order, and
//   a freed slot holds a default value: whatever it owned is released when it is freed.
// - A caller whose indices are chosen elsewhere (a crowd that picks its agent's index, the meshes
//   every renderer has at fixed indices) fills a given slot with InsertAt.
//
// `Generation` is the counter's type; handles store 32 bits, tests use a narrow one to reach the wrap.
template <class T, class Generation = std::uint32_t>
class SlotMap {
 public:
  // `reserved`: the number of leading slots never given out, for tables whose handles use index 0
  // as "none".
  explicit SlotMap(std::uint32_t reserved = 0) : Slots(reserved) {}

  // Fills the most recently freed slot, or a new one at the end; answers its index. The value is a
  // default one until the caller sets it.
  std::uint32_t Insert() {
    std::uint32_t index;
    if (!Freed.empty()) {
      index = Freed.back();
      Freed.pop_back();
    } else {
      index = static_cast<std::uint32_t>(Slots.size());
      Slots.emplace_back();
      // Room to free every slot, made as slots are made: freeing one never allocates.
      Freed.reserve(Slots.capacity());
    }
    Slots[index].Live = true;
    ++LiveSlots;
    return index;
  }

  // Fills the slot at `index`, which must not be live; the table grows to hold it, and the slots it
  // grows by are free.
  void InsertAt(std::uint32_t index) {
    if (index >= Slots.size()) {
      for (auto i = static_cast<std::uint32_t>(Slots.size()); i < index; ++i) Freed.push_back(i);
      Slots.resize(index + 1);
    } else {
      assert(!Slots[index].Live && "InsertAt on a live slot");
      const auto at = std::find(Freed.begin(), Freed.end(), index);
      if (at != Freed.end()) Freed.erase(at);
    }
    Slots[index].Live = true;
    ++LiveSlots;
  }

  // Frees the live slot at `index`: its value is reset to a default one and its generation moves on.
  void Erase(std::uint32_t index) {
    assert(IsLive(index) && "Erase of a slot that is not live");
    Slot& slot = Slots[index];
    slot.Value = T{};
    slot.Live = false;
    slot.Stamp = NextGeneration(slot.Stamp);
    Freed.push_back(index);
    --LiveSlots;
  }

  // The live value named by the pair, or null when the slot was freed since, was never filled, or
  // does not exist.
  T* Find(std::uint32_t index, Generation generation) {
    return const_cast<T*>(std::as_const(*this).Find(index, generation));
  }
  const T* Find(std::uint32_t index, Generation generation) const {
    if (index >= Slots.size()) return nullptr;
    const Slot& slot = Slots[index];
    return slot.Live && slot.Stamp == generation ? &slot.Value : nullptr;
  }
  bool Contains(std::uint32_t index, Generation generation) const { return Find(index, generation) != nullptr; }

  // The generation of the slot: that of its value while live, the one its next value gets while free.
  Generation GenerationAt(std::uint32_t index) const { return Slots[index].Stamp; }
  bool IsLive(std::uint32_t index) const { return index < Slots.size() && Slots[index].Live; }

  // The value at an index below SlotCount(), live or not.
  T& operator[](std::uint32_t index) {
    assert(index < Slots.size());
    return Slots[index].Value;
  }
  const T& operator[](std::uint32_t index) const {
    assert(index < Slots.size());
    return Slots[index].Value;
  }

  // Every slot, live, free or reserved; indices run from 0 to SlotCount() - 1.
  std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(Slots.size()); }
  std::uint32_t LiveCount() const { return LiveSlots; }

  // Room for `count` slots without growing; a table that knows its peak calls this once.
  void Reserve(std::uint32_t count) {
    Slots.reserve(count);
    Freed.reserve(count);
  }

  // The generation a slot's counter moves on to from `generation`.
  static constexpr Generation NextGeneration(Generation generation) {
    return generation == std::numeric_limits<Generation>::max() ? Generation{1}
                                                                : static_cast<Generation>(generation + 1);
  }

 private:
  struct Slot {
    T Value{};
    Generation Stamp = 1;
    bool Live = false;
  };

  std::vector<Slot> Slots;
  std::vector<std::uint32_t> Freed;  // most recently freed last
  std::uint32_t LiveSlots = 0;
};

}  // namespace engine
