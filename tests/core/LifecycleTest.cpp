#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/sequence/Sequence.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

std::vector<std::string> journal;

// Writes every lifecycle call it gets into the journal, tagged with its name.
class Recorder : public Behaviour {
 public:
  std::string tag = "r";
  Ref<GameObject> spawnOnUpdate;  // a template to instantiate in the first Update
  template <class V>
  void Fields(V& v) {
    v("tag", tag);
    v("spawnOnUpdate", spawnOnUpdate);
  }
  void Awake() override { journal.push_back(tag + ".Awake"); }
  void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
  void Start() override { journal.push_back(tag + ".Start"); }
  void Update() override {
    journal.push_back(tag + ".Update");
    // Instantiate runs the copy's Awake and OnEnable before it returns, so those are recorded
    // under the template's tag "r"; the name "child" shows from Start on. Clearing the reference
    // afterwards keeps a second copy from being made in the next frame.
    if (spawnOnUpdate) {
      GameObject& copy = Instantiate(*spawnOnUpdate);
      copy.GetComponent<Recorder>()->tag = "child";
      spawnOnUpdate = nullptr;
    }
  }
  void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

// Records where in the frame its waits end.
class Waiter : public Behaviour {
 public:
  void Update() override { journal.push_back("Update"); }
  void LateUpdate() override { journal.push_back("LateUpdate"); }
  // Calling this only makes the sequence; its first line runs when StartSequence takes it. Each
  // line after a wait marks the point in the frame where that wait ended.
  Sequence Run() {
    journal.push_back("seq.begin");
    co_await NextFrame();
    journal.push_back("seq.nextFrame");
    co_await EndOfFrame();
    journal.push_back("seq.endOfFrame");
  }
};

// Twenty numbers and three references: a longer field list than a copy keeps on the stack.
class Wide : public Behaviour {
 public:
  std::array<int, 20> Numbers{};
  Ref<GameObject> Part;
  Ref<Wide> Self;
  Ref<GameObject> Outside;
  template <class V>
  void Fields(V& v) {
    static constexpr const char* NAMES[] = {"n0",  "n1",  "n2",  "n3",  "n4",  "n5",  "n6",  "n7",  "n8",  "n9",
                                            "n10", "n11", "n12", "n13", "n14", "n15", "n16", "n17", "n18", "n19"};
    for (size_t i = 0; i < Numbers.size(); ++i) v(NAMES[i], Numbers[i]);
    v("part", Part);
    v("self", Self);
    v("outside", Outside);
  }
};

struct Register {
  Register() {
    TypeRegistry::Register<Recorder>("Recorder");
    TypeRegistry::Register<Wide>("Wide");
  }
} registerTypes;

class Lifecycle : public EngineTest {
 protected:
  void SetUp() override { journal.clear(); }
};

}  // namespace

TEST_F(Lifecycle, CreatedObjectAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
  GameObject& g = GameObject::Create("g");
  g.AddComponent<Recorder>();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Frames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate",
                                               "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, BehaviourInstantiatedDuringUpdateStartsInTheNextFrame) {
  GameObject tmpl("template");
  tmpl.AddComponent<Recorder>();  // a template: nothing runs
  GameObject& spawner = GameObject::Create("spawner");
  spawner.AddComponent<Recorder>().spawnOnUpdate = Ref<GameObject>(tmpl);
  EXPECT_EQ(journal.size(), 2u);
  journal.clear();
  Frames(1);
  // The copy awakes inside Instantiate (during Update) and gets no Update in that frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.Update", "r.Awake", "r.OnEnable", "r.LateUpdate"}));
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"child.Start", "r.Update", "child.Update", "r.LateUpdate", "child.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedObjectStaysUntilTheEndOfTheFrame) {
  GameObject& g = GameObject::Create("g");
  GameObject& child = GameObject::Create("child", &g.transform());
  child.AddComponent<Recorder>().tag = "c";
  Ref<GameObject> parentRef(g), childRef(child);
  Frames(1);
  journal.clear();
  // Only the parent is destroyed, but the mark covers its child too.
  Destroy(&g);
  EXPECT_TRUE(parentRef);  // still there until the frame ends
  EXPECT_TRUE(childRef->IsDestroyPending());
  Frames(1);
  // No further Update for a marked object; it is disabled and destroyed at the end of the frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
  // A Ref to a destroyed object tests false, so it can be checked where a raw pointer could not.
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
}

// The lists of behaviours close up behind each removal; every later removal, before or after the
// earlier ones, still takes out its own behaviour, and the rest keep their order.
TEST_F(Lifecycle, RemovalsInTurnLeaveTheOthersRunningInTheirOrder) {
  std::vector<GameObject*> objects;
  for (const char* tag : {"a", "b", "c", "d", "e", "f"}) {
    objects.push_back(&GameObject::Create(tag));
    objects.back()->AddComponent<Recorder>().tag = tag;
  }
  Frames(1);
  const auto updates = [] {
    std::string order;
    for (const std::string& line : journal)
      if (line.ends_with(".Update")) order += line.front();
    return order;
  };
  struct Turn {
    std::vector<int> Destroyed;
    const char* Left;
  };
  const Turn turns[] = {{{3}, "abcef"}, {{1, 5}, "ace"}, {{0}, "ce"}, {{4, 2}, ""}};
  for (const Turn& turn : turns) {
    for (int i : turn.Destroyed) Destroy(objects[static_cast<size_t>(i)]);
    Frames(1);
    journal.clear();
    Frames(1);
    EXPECT_EQ(updates(), turn.Left);
  }
  EXPECT_EQ(World::Current().BehaviourCount(), 0u);
}

TEST_F(Lifecycle, DeactivatingStopsSequencesAndReactivatingEnablesAgain) {
  GameObject& g = GameObject::Create("g");
  auto& w = g.AddComponent<Waiter>();
  w.StartSequence(w.Run());
  EXPECT_EQ(w.RunningSequenceCount(), 1);
  g.SetActive(false);
  EXPECT_EQ(w.RunningSequenceCount(), 0);
  EXPECT_FALSE(w.StartSequence(w.Run()).Slot) << "an inactive object runs no sequence";
  g.SetActive(true);
  auto& r = g.AddComponent<Recorder>();
  g.SetActive(false);
  g.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"seq.begin", "r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
  (void)r;
}

// Adding a component to an inactive object defers even Awake, so code must not count on Awake
// having run until the object is activated.
TEST_F(Lifecycle, InactiveObjectAwakesOnlyWhenFirstActivated) {
  GameObject& g = GameObject::Create("g");
  g.SetActive(false);
  g.AddComponent<Recorder>();
  Frames(1);
  EXPECT_TRUE(journal.empty());
  g.SetActive(true);
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, SequencesResumeAfterUpdatesAndEndOfFrameWaitsAfterLateUpdate) {
  GameObject& g = GameObject::Create("g");
  auto& w = g.AddComponent<Waiter>();
  Frames(1);
  journal.clear();
  w.StartSequence(w.Run());
  Frames(1);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"seq.begin", "Update", "seq.nextFrame", "LateUpdate", "seq.endOfFrame"}));
}

TEST_F(Lifecycle, InstantiateRemapsReferencesInsideTheTemplate) {
  GameObject tmpl("unit");
  GameObject& bar = *new GameObject("bar");
  // The parent takes ownership here; bar stays usable as a plain reference while the template
  // lives.
  tmpl.AddChild(std::unique_ptr<GameObject>(&bar));
  auto& rec = tmpl.AddComponent<Recorder>();
  rec.spawnOnUpdate = Ref<GameObject>(bar);  // points inside the template
  GameObject outside("outside");
  GameObject& copy = Instantiate(tmpl, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
  auto* copied = copy.GetComponent<Recorder>();
  ASSERT_TRUE(copied->spawnOnUpdate);
  // The reference followed the copy to its own child instead of still pointing at the template's
  // bar. No frame is run, so the field serves here only as a reference and nothing is spawned from
  // it.
  EXPECT_EQ(copied->spawnOnUpdate.Get(), copy.Child(0));
  EXPECT_NE(copied->spawnOnUpdate.Get(), &bar);
  EXPECT_EQ(copy.transform().Position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(copied->tag, "r");
}

// The part is made before the object it ends up under, so the copy meets the template's objects out
// of the order they were made in; every reference still finds its copy, and all twenty numbers come.
TEST_F(Lifecycle, InstantiateRemapsWhateverOrderTheTemplatesObjectsWereMadeIn) {
  auto part = std::make_unique<GameObject>("part");
  auto grandchild = std::make_unique<GameObject>("grandchild");
  GameObject tmpl("unit");
  GameObject& partRef = *part;
  partRef.AddChild(std::move(grandchild));
  tmpl.AddChild(std::move(part));
  GameObject outside("outside");
  auto& wide = tmpl.AddComponent<Wide>();
  for (size_t i = 0; i < wide.Numbers.size(); ++i) wide.Numbers[i] = static_cast<int>(i) + 1;
  wide.Part = Ref<GameObject>(*partRef.Child(0));
  wide.Self = Ref<Wide>(wide);
  wide.Outside = Ref<GameObject>(outside);
  GameObject& copy = Instantiate(tmpl);
  const Wide* copied = copy.GetComponent<Wide>();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->Numbers, wide.Numbers);
  EXPECT_EQ(copied->Part.Get(), copy.Child(0)->Child(0));
  EXPECT_EQ(copied->Self.Get(), copied);
  EXPECT_EQ(copied->Outside.Get(), &outside);
}

namespace {

// A kind whose Update comes from its base, and kinds with only one of the two passes.
class Inherits : public Recorder {};
class OnlyLate : public Behaviour {
 public:
  void Start() override { journal.push_back("late.Start"); }
  void LateUpdate() override { journal.push_back("late.LateUpdate"); }
};
class Neither : public Behaviour {
 public:
  void Start() override { journal.push_back("neither.Start"); }
};

}  // namespace

TEST_F(Lifecycle, OnlyBehavioursWithAnUpdateOrLateUpdateOfTheirOwnAreCalledInThosePasses) {
  static_assert(Behaviour::HasOwnUpdate<Inherits> && Behaviour::HasOwnLateUpdate<Inherits>);
  static_assert(!Behaviour::HasOwnUpdate<OnlyLate> && Behaviour::HasOwnLateUpdate<OnlyLate>);
  static_assert(!Behaviour::HasOwnUpdate<Neither> && !Behaviour::HasOwnLateUpdate<Neither>);
  GameObject::Create("a").AddComponent<Neither>();
  GameObject::Create("b").AddComponent<OnlyLate>();
  GameObject::Create("c").AddComponent<Inherits>().tag = "inherits";
  Frames(2);
  // Each pass keeps the order of creation among those it calls.
  const std::vector<std::string> expected = {"r.Awake",         "r.OnEnable",          "neither.Start",
                                             "late.Start",      "inherits.Start",      "inherits.Update",
                                             "late.LateUpdate", "inherits.LateUpdate", "inherits.Update",
                                             "late.LateUpdate", "inherits.LateUpdate"};
  EXPECT_EQ(journal, expected);
}
