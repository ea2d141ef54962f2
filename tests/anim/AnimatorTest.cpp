/*
 * Drives animators inside a running engine and checks the state they are in, what their parameters
 * read and how far the state has played. Controllers come from the asset root the fixture starts
 * with or, after UseFolder, from JSON that the test writes into its own folder. A test sets
 * parameters, lets Frames advance the engine and then compares the state. Frame counts stand for
 * time at 60 frames a second, so 30 frames are half a second. Malformed controllers go through the
 * same Load call and must end in a ContentError.
 */
#include "engine/anim/Animator.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Make loads by a path under the current root, so a test with its own files calls UseFolder first,
// then WriteFile, then Make.
class AnimatorTest : public testing_support::EngineTest {
 protected:
  // An animator on a new object, running the controller at `path` (under the assets folder in use).
  Animator& Make(const std::string& path, GameObject** object = nullptr) {
    GameObject& g = GameObject::Create("unit");
    if (object) *object = &g;
    Animator& a = g.AddComponent<Animator>();
    // Only the address of the loaded controller is handed over, so the loaded object has to stay
    // valid for as long as the animator runs.
    a.Controller = &Runtime->Service<AssetDatabase>().Load<AnimatorController>(path);
    return a;
  }
  // The path is looked up under the root in use, so this belongs in tests that have not called
  // UseFolder.
  Animator& Unit() { return Make("animators/unit.controller"); }

  // Serves controllers and clips written by the test.
  void UseFolder() { Runtime->Service<AssetDatabase>().SetRoot(dir.Path()); }
  // gtest builds a new fixture for each test, so each test has a folder of its own and names like
  // "a.controller" cannot clash between tests.
  TempDir dir;
};

// The copy into a string makes EXPECT_EQ compare text with a literal instead of comparing two
// addresses.
std::string State(const Animator& a) { return std::string(a.CurrentStateName()); }

// What a step does before its frames run, how many frames, and the state expected after them.
struct Step {
  // Called once, ahead of the step's first frame and not before each one. It must hold a callable,
  // since calling an empty std::function throws; a step with nothing to set uses Nothing.
  std::function<void(Animator&)> Set;
  int Frames;
  const char* State;
};

// The steps of a case share one animator, so each begins in the state and with the parameters the
// previous one left.
struct Case {
  std::string Name;
  std::vector<Step> Steps;
};

void Nothing(Animator&) {}
void Walk(Animator& a) { a.SetFloat("Velocity", 3.0f); }
void Stand(Animator& a) { a.SetFloat("Velocity", 0.0f); }
void Strike(Animator& a) { a.SetTrigger("Attack"); }
// The index is captured by value because the returned function runs long after this call has
// ended. Both parameters are set between frames, so the controller meets them together.
std::function<void(Animator&)> Die(int index) {
  return [index](Animator& a) {
    a.SetInteger("DeathAnimationIndex", index);
    a.SetTrigger("Death");
  };
}

// Returns the cases written out by hand, then adds nine built in a loop: three deaths, each from
// three starting states.
std::vector<Case> UnitCases() {
  std::vector<Case> cases = {
      {"starts idle", {{Nothing, 1, "Idle"}}},
      {"velocity 3 walks and 0 idles again", {{Walk, 1, "Walk"}, {Nothing, 30, "Walk"}, {Stand, 1, "Idle"}}},
      {"velocity at the threshold stays where it is",
       {{[](Animator& a) { a.SetFloat("Velocity", 0.1f); }, 1, "Idle"},
        {Walk, 1, "Walk"},
        {[](Animator& a) { a.SetFloat("Velocity", 0.1f); }, 1, "Walk"}}},
      {"trigger Attack enters the attack", {{Strike, 1, "Attack"}}},
      {"a reset before the step keeps the trigger from acting",
       {{[](Animator& a) {
           // Set and reset fall between two frames, so no step of the animator sees the trigger.
           // The ten further frames would show an attack that came late.
           a.SetTrigger("Attack");
           a.ResetTrigger("Attack");
         },
         1, "Idle"},
        {Nothing, 10, "Idle"}}},
      {"an attack while walking goes back through idle to walking after one pass",
       {{Walk, 1, "Walk"}, {Strike, 1, "Attack"}, {Nothing, 50, "Attack"}, {Nothing, 20, "Walk"}}},
      {"bool Attack keeps the attack looping until it is cleared",
       {{[](Animator& a) {
           // The trigger enters the attack and the bool of the same name holds it there. A pass
           // lasts about 60 frames, so the 150 frames end in the middle of the third pass.
           // Clearing the bool does not cut that pass short: the next frame still shows Attack,
           // and the 40 after it cover the half pass that remains.
           a.SetTrigger("Attack");
           a.SetBool("Attack", true);
         },
         1, "Attack"},
        {Nothing, 150, "Attack"},
        {[](Animator& a) { a.SetBool("Attack", false); }, 1, "Attack"},
        {Nothing, 40, "Idle"}}},
      {"a death trigger waits for its index",
       {{[](Animator& a) { a.SetTrigger("Death"); }, 5, "Idle"},
        {[](Animator& a) { a.SetInteger("DeathAnimationIndex", 2); }, 1, "Death2"}}},
      {"death wins over an attack in the same frame",
       {{[](Animator& a) {
           // The attack is set first, so the result cannot come from death merely having been
           // asked for earlier.
           Strike(a);
           Die(3)(a);
         },
         1, "Death3"}}},
      {"unknown names and types are ignored",
       {{[](Animator& a) {
           // Each call names a parameter that is absent or has another type. The integer 5 for
           // Velocity, for example, would start the walk if it reached the float of that name.
           a.SetFloat("Speed", 3.0f);
           a.SetTrigger("Jump");
           a.SetFloat("Attack", 1.0f);
           a.SetInteger("Velocity", 5);
           a.ResetTrigger("Nothing");
           a.SetBool("Death", true);
         },
         5, "Idle"}}},
  };
  // Each start is given as the steps that lead to it. Idle needs none, as a new animator enters it
  // by itself.
  const std::pair<const char*, std::vector<Step>> from[] = {
      {"idle", {}}, {"walk", {{Walk, 1, "Walk"}}}, {"attack", {{Strike, 1, "Attack"}}}};
  const char* deaths[] = {"Death1", "Death2", "Death3"};
  for (int index = 1; index <= 3; ++index) {
    for (const auto& [name, steps] : from) {
      // The steps are copied into the case, so the table can serve the next index unchanged.
      Case c{std::string("death ") + std::to_string(index) + " from " + name + " stays", steps};
      // The death has to follow from a single frame, whatever the start; deaths counts from 0 and
      // the index from 1.
      c.Steps.push_back({Die(index), 1, deaths[index - 1]});
      // Once dead, the unit is offered a walk, an attack and a different death, and must ignore
      // all three for two seconds. index % 3 + 1 turns 1, 2, 3 into 2, 3, 1, so the second death
      // is never the one already shown. The index is captured by value because the loop is over
      // when this runs.
      c.Steps.push_back({[index](Animator& a) {
                           Walk(a);
                           Strike(a);
                           Die(index % 3 + 1)(a);
                         },
                         120, deaths[index - 1]});
      cases.push_back(std::move(c));
    }
  }
  return cases;
}

TEST_F(AnimatorTest, UnitControllerFollowsItsParameters) {
  for (const Case& c : UnitCases()) {
    SCOPED_TRACE(c.Name);
    Animator& a = Unit();
    for (size_t i = 0; i < c.Steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      c.Steps[i].Set(a);
      Frames(c.Steps[i].Frames);
      // A failed step does not end the case, so failures reported after the first one may only be
      // its consequence.
      EXPECT_EQ(State(a), c.Steps[i].State);
    }
    // The cases share one engine, so each unit is removed before the next case makes its own;
    // otherwise they would pile up and be stepped together.
    Destroy(a.gameObject());
  }
}

TEST_F(AnimatorTest, TransitionUsesUpItsTriggerOnly) {
  Animator& a = Unit();
  a.SetTrigger("Attack");
  a.SetTrigger("Death");  // index 0: no death transition can use it yet
  Frames(1);
  // The checks below read the attack's trigger and time, so they mean nothing in another state and
  // the test stops here.
  ASSERT_EQ(State(a), "Attack");
  EXPECT_FALSE(a.GetTrigger("Attack"));
  EXPECT_TRUE(a.GetTrigger("Death"));
  // The attack was entered in the first frame, and 30 more make half of its one-second pass. A
  // trigger left standing could enter it again and set the time back towards 0. The tolerance of
  // 0.02 is a little over one frame, 1/60 or about 0.017.
  Frames(30);
  EXPECT_NEAR(a.NormalizedTime(), 0.5f, 0.02f) << "the attack was not entered again";
}

TEST_F(AnimatorTest, ParametersReadTheirDefaultsAndUnknownNamesReadZero) {
  Animator& a = Unit();
  // Read before any frame has run, so the defaults must be available as soon as the animator has
  // its controller.
  EXPECT_EQ(a.GetFloat("Velocity"), 0.0f);
  a.SetFloat("Velocity", 3.0f);
  a.SetInteger("DeathAnimationIndex", 2);
  a.SetBool("Attack", true);
  EXPECT_EQ(a.GetFloat("Velocity"), 3.0f);
  EXPECT_EQ(a.GetInteger("DeathAnimationIndex"), 2);
  EXPECT_TRUE(a.GetBool("Attack"));
  EXPECT_FALSE(a.GetTrigger("Attack")) << "the bool and the trigger of one name are two parameters";
  EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
  // The float Velocity holds 3 at this point, so reading 0 shows that a getter of another type
  // does not convert the value.
  EXPECT_EQ(a.GetInteger("Velocity"), 0);
  EXPECT_FALSE(a.GetBool("Jump"));

  // Without a controller there are no parameters to hold a value: the setter does nothing, the
  // state name is empty and stepping the animator must do no harm.
  Animator& none = GameObject::Create("bare").AddComponent<Animator>();
  none.SetFloat("Velocity", 3.0f);
  Frames(2);
  EXPECT_EQ(State(none), "");
  EXPECT_EQ(none.GetFloat("Velocity"), 0.0f);
}

// An id finds its parameter again in each controller it meets: the same name sits at another index
// in the second, is missing from the third, and the first, met again, takes it back.
TEST_F(AnimatorTest, ParameterIdFollowsTheControllerItIsUsedWith) {
  UseFolder();
  WriteFile(dir / "first.controller", R"({"parameters": [{"name": "Speed", "type": "Float"},
    {"name": "Hit", "type": "Trigger"}], "states": [{"name": "A"}], "defaultState": "A"})");
  // Speed moves from index 0 to 2 and the trigger Hit from 1 to 3. Index 1, where the first
  // controller has Hit, is now Lean, and a bool also named Hit comes first, so an id has to match
  // name and type.
  WriteFile(dir / "second.controller", R"({"parameters": [{"name": "Hit", "type": "Bool"},
    {"name": "Lean", "type": "Float"}, {"name": "Speed", "type": "Float"}, {"name": "Hit", "type": "Trigger"}],
    "states": [{"name": "A"}], "defaultState": "A"})");
  // Lean sits at index 0, the place Speed has in the first controller, so an id that kept that
  // index would write the 5 into Lean.
  WriteFile(dir / "third.controller", R"({"parameters": [{"name": "Lean", "type": "Float"}],
    "states": [{"name": "A"}], "defaultState": "A"})");
  Animator& a = Make("first.controller");
  // The ids are made from a name and a type alone, and the same two objects serve all the
  // animators below. Values set through them are read back by name, which shows that both ways
  // reach one parameter.
  AnimatorParameterId speed{"Speed", AnimatorParameterType::Float};
  AnimatorParameterId hit{"Hit", AnimatorParameterType::Trigger};
  a.SetFloat(speed, 2.0f);
  a.SetTrigger(hit);
  EXPECT_EQ(a.GetFloat("Speed"), 2.0f);
  EXPECT_TRUE(a.GetTrigger("Hit"));
  a.ResetTrigger(hit);
  EXPECT_FALSE(a.GetTrigger("Hit"));

  Animator& b = Make("second.controller");
  b.SetFloat(speed, 4.0f);
  b.SetTrigger(hit);
  EXPECT_EQ(b.GetFloat("Speed"), 4.0f);
  EXPECT_EQ(b.GetFloat("Lean"), 0.0f) << "the index of the first controller is not reused";
  EXPECT_TRUE(b.GetTrigger("Hit"));
  EXPECT_FALSE(b.GetBool("Hit")) << "the trigger, not the bool of the same name";

  Animator& c = Make("third.controller");
  c.SetFloat(speed, 5.0f);
  EXPECT_EQ(c.GetFloat("Lean"), 0.0f) << "a name the controller lacks sets nothing";

  a.SetFloat(speed, 6.0f);
  EXPECT_EQ(a.GetFloat("Speed"), 6.0f);
  // Here the animator stays and its controller changes, with no frame in between. Speed must be
  // found at index 2 at once.
  a.Controller = &Runtime->Service<AssetDatabase>().Load<AnimatorController>("second.controller");
  a.SetFloat(speed, 7.0f);
  EXPECT_EQ(a.GetFloat("Speed"), 7.0f) << "an animator given another controller";
  EXPECT_EQ(a.GetFloat("Lean"), 0.0f);
}

// Two states A -> B on an exit time of 0.5; "loop" and the bool Go vary.
std::string ExitController(bool loop) {
  // Neither state has a clip, so a pass of A takes one second and its exit point lies at 0.5 s.
  // Leaving needs both the exit time and Go. B has no transition out, so an animator that reaches
  // it stays.
  return std::string(R"({"parameters": [{"name": "Go", "type": "Bool"}],
    "states": [{"name": "A", "loop": )") +
         (loop ? "true" : "false") + R"(}, {"name": "B"}], "defaultState": "A",
    "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.5,
                     "conditions": [{"parameter": "Go", "mode": "True"}]}]})";
}

TEST_F(AnimatorTest, ExitTimeWaitsForItsPointInNormalisedTime) {
  UseFolder();
  WriteFile(dir / "a.controller", R"({"states": [{"name": "A"}, {"name": "B"}], "defaultState": "A",
    "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.5}]})");
  Animator& a = Make("a.controller");
  Frames(27);  // 0.45 s
  EXPECT_EQ(State(a), "A");
  EXPECT_NEAR(a.NormalizedTime(), 0.45f, 1e-3f) << "a state without a clip lasts one second";
  int frames = 27;
  // Steps one frame at a time to find the frame of the change; the limit of 40 ends the loop if
  // the change never comes.
  while (State(a) == "A" && frames < 40) {
    Frames(1);
    ++frames;
  }
  // Half a second is 30 frames, but summed frame times may fall just short of 0.5 or just past it,
  // hence the margin of one.
  EXPECT_NEAR(frames, 30, 1);
  EXPECT_EQ(State(a), "B");
  EXPECT_EQ(a.NormalizedTime(), 0.0f) << "the new state starts at its beginning";

  // The clock's scale slows the animator like everything else.
  Animator& slow = Make("a.controller");
  // At half scale a frame adds 1/120 s: 54 frames make 0.45 s, short of the exit point, and 62
  // make about 0.52 s, past it.
  Time::SetTimeScale(0.5f);
  Frames(54);
  EXPECT_EQ(State(slow), "A");
  Frames(8);
  EXPECT_EQ(State(slow), "B");
}

TEST_F(AnimatorTest, ExitTimeOfALoopingStateComesOncePerPass) {
  UseFolder();
  struct Row {
    bool Loop;
    const char* At0_8;  // state 0.1 s after Go is set at 0.7
    const char* At1_4;
    const char* At1_6;
  };
  // Go is set at 0.7 s, after the exit point of the first pass. Without looping that point counts
  // as passed, so A is left at once. With looping the next one comes at 1.5 s: A still holds at
  // 0.8 and 1.4 s and has given way to B by 1.6 s.
  const Row rows[] = {{false, "B", "B", "B"}, {true, "A", "A", "B"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Loop ? "looping" : "not looping");
    // Each row has its own file name, so the second row cannot be served the controller loaded for
    // the first.
    const std::string path = row.Loop ? "loop.controller" : "once.controller";
    WriteFile(dir / path, ExitController(row.Loop));
    Animator& a = Make(path);
    Frames(42);
    EXPECT_EQ(State(a), "A") << "past the exit point, but Go is not set";
    a.SetBool("Go", true);
    Frames(6);
    EXPECT_EQ(State(a), row.At0_8);
    Frames(36);
    EXPECT_EQ(State(a), row.At1_4);
    Frames(12);
    EXPECT_EQ(State(a), row.At1_6);
  }
}

TEST_F(AnimatorTest, StateWithAClipPosesTheTreeAndOneWithoutLeavesItAlone) {
  UseFolder();
  // The track finds its object by name, so the child made below must be called "arm". Its y runs
  // from 0 to 2 over the clip, which makes y twice the normalised time.
  WriteFile(dir / "clips/raise.clip", R"({"length": 1, "tracks": [{"part": "arm",
    "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]}]})");
  WriteFile(dir / "raise.controller", R"({"parameters": [{"name": "Stop", "type": "Trigger"}],
    "states": [{"name": "Raise", "clip": "@clips/raise.clip", "speed": 2}, {"name": "Still"}],
    "defaultState": "Raise",
    "transitions": [{"from": "Raise", "to": "Still", "conditions": [{"parameter": "Stop", "mode": "Trigger"}]}]})");
  GameObject* unit = nullptr;
  Animator& a = Make("raise.controller", &unit);
  GameObject& arm = GameObject::Create("arm", &unit->transform());
  Frames(15);  // 0.25 s at speed 2: half the clip
  EXPECT_NEAR(arm.transform().LocalPosition().y, 1.0f, 1e-3f);
  EXPECT_NEAR(a.NormalizedTime(), 0.5f, 1e-3f);
  // 45 frames in all are 0.75 s, or 1.5 clip lengths at speed 2, so the clip is well past its end.
  Frames(30);
  EXPECT_NEAR(arm.transform().LocalPosition().y, 2.0f, 1e-3f) << "a state that does not loop holds the end";
  a.SetTrigger("Stop");
  // This frame moves the animator to Still before the arm is placed by hand; while Raise is
  // playing, its pose would overwrite the position.
  Frames(1);
  arm.transform().SetLocalPosition({0, 5, 0});
  Frames(10);
  EXPECT_EQ(State(a), "Still");
  // Compared exactly, because a state without a clip must not write to the arm at all.
  EXPECT_EQ(arm.transform().LocalPosition().y, 5.0f);
}

TEST_F(AnimatorTest, ControllerNamedInATemplateGivesEveryCopyItsOwnValues) {
  UseFolder();
  WriteFile(dir / "mini.controller", R"({"parameters": [{"name": "Velocity", "type": "Float", "default": 1.5}],
    "states": [{"name": "Idle"}, {"name": "Walk"}], "defaultState": "Idle",
    "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Velocity", "mode": "Greater", "threshold": 2}]}]})");
  WriteFile(dir / "unit.json", R"({"type": "Template", "root": {"name": "Unit",
    "components": [{"type": "Animator", "controller": "@mini.controller"}]}})");
  GameObject& tmpl = Runtime->Service<AssetDatabase>().LoadTemplate("unit.json");
  Animator& one = *Instantiate(tmpl).GetComponent<Animator>();
  Animator& two = *Instantiate(tmpl).GetComponent<Animator>();
  // Only one copy is changed. Its 3 passes the threshold of 2 while the default of 1.5 does not,
  // so values shared between the copies would send both to Walk.
  one.SetFloat("Velocity", 3.0f);
  Frames(1);
  EXPECT_EQ(State(one), "Walk");
  EXPECT_EQ(State(two), "Idle");
  EXPECT_EQ(two.GetFloat("Velocity"), 1.5f);
}

struct BadController {
  std::string Json;
  // The path of the field at fault, compared in full; empty when the text as a whole cannot be
  // parsed.
  const char* Field;
  const char* Reason;  // a part of the reason
};

// A controller with parameters Velocity (float), Go (bool), Hit (trigger) and states A, then B
// (terminal), with the given transitions.
std::string WithTransitions(const std::string& transitions) {
  // The argument goes in as it is between the brackets, so it must be complete JSON objects,
  // separated by commas if there are several. B is terminal so that a transition leaving it can be
  // tested as an error.
  return R"({"parameters": [{"name": "Velocity", "type": "Float"}, {"name": "Go", "type": "Bool"},
                            {"name": "Hit", "type": "Trigger"}],
             "states": [{"name": "A"}, {"name": "B", "terminal": true}], "defaultState": "A",
             "transitions": [)" +
         transitions + "]}";
}

std::string WithCondition(const std::string& condition) {
  // The condition is the only one of the only transition, so errors about it are expected under
  // transitions[0].conditions[0].
  return WithTransitions(R"({"from": "A", "to": "B", "conditions": [)" + condition + "]}");
}

TEST_F(AnimatorTest, MalformedControllerIsRefusedWithFileFieldAndReason) {
  UseFolder();
  // A row may break two rules, such as an empty state list whose default state names nothing. The
  // expected field then also settles which one is reported.
  const BadController cases[] = {
      {"{", "", "does not parse"},
      {R"({"states": [{"name": "A"}], "defaultState": "A", "layers": []})", "layers", "is not a known field"},
      {R"({"defaultState": "A"})", "states", "is missing"},
      {R"({"states": [], "defaultState": "A"})", "states", "at least one state"},
      {R"({"states": [{"name": "A"}]})", "defaultState", "is missing"},
      {R"({"states": [{"name": "A"}], "defaultState": "Z"})", "defaultState", "no state named \"Z\""},
      {R"({"parameters": [{"name": "V", "type": "Vector"}], "states": [{"name": "A"}], "defaultState": "A"})",
       "parameters[0].type", "not one of"},
      {R"({"parameters": [{"name": "V", "type": "Float"}, {"name": "V", "type": "Float"}],
           "states": [{"name": "A"}], "defaultState": "A"})",
       "parameters[1].name", "declared already"},
      {R"({"parameters": [{"name": "T", "type": "Trigger", "default": true}], "states": [{"name": "A"}],
           "defaultState": "A"})",
       "parameters[0].default", "no default"},
      {R"({"parameters": [{"name": "I", "type": "Int", "default": 1.5}], "states": [{"name": "A"}],
           "defaultState": "A"})",
       "parameters[0].default", "integer"},
      {R"({"states": [{"name": "A"}, {"name": "A"}], "defaultState": "A"})", "states[1].name", "listed already"},
      {R"({"states": [{"name": "Any State"}], "defaultState": "Any State"})", "states[0].name", "Any State"},
      {R"({"states": [{"name": "A", "speed": -1}], "defaultState": "A"})", "states[0].speed", "0 or more"},
      {R"({"states": [{"name": "A", "loop": 1}], "defaultState": "A"})", "states[0].loop", "true or false"},
      {R"({"states": [{"name": "A", "clip": "clips/a.clip"}], "defaultState": "A"})", "states[0].clip", "'@'"},
      {R"({"states": [{"name": "A", "clip": "@clips/none.clip"}], "defaultState": "A"})", "states[0].clip",
       "missing file"},
      {WithTransitions(R"({"from": "A", "to": "C"})"), "transitions[0].to", "no state named \"C\""},
      {WithTransitions(R"({"from": "Q", "to": "A"})"), "transitions[0].from", "no state named \"Q\""},
      {WithTransitions(R"({"from": "B", "to": "A"})"), "transitions[0].from", "terminal"},
      {WithTransitions(R"({"from": "Any State", "to": "B"})"), "transitions[0].conditions", "at least one condition"},
      {WithTransitions(R"({"from": "A", "to": "B", "exitTime": "soon"})"), "transitions[0].exitTime",
       "must be a number"},
      {WithCondition(R"({"parameter": "Speed", "mode": "Greater", "threshold": 1})"),
       "transitions[0].conditions[0].parameter", "no float parameter named \"Speed\""},
      {WithCondition(R"({"parameter": "Go", "mode": "Greater", "threshold": 1})"),
       "transitions[0].conditions[0].parameter", "no float parameter named \"Go\""},
      {WithCondition(R"({"parameter": "Velocity", "mode": "Equals", "threshold": 1})"),
       "transitions[0].conditions[0].parameter", "no int parameter"},
      {WithCondition(R"({"parameter": "Velocity", "mode": "Above", "threshold": 1})"),
       "transitions[0].conditions[0].mode", "not one of"},
      {WithCondition(R"({"parameter": "Velocity", "mode": "Less"})"), "transitions[0].conditions[0].threshold",
       "is missing"},
      {WithCondition(R"({"parameter": "Hit", "mode": "Trigger", "threshold": 1})"),
       "transitions[0].conditions[0].threshold", "takes no threshold"},
      {WithCondition(R"({"parameter": "Go", "mode": "True", "value": true})"), "transitions[0].conditions[0].value",
       "is not a known field"},
  };
  int n = 0;
  for (const BadController& bad : cases) {
    SCOPED_TRACE(bad.Json);
    const std::string path = "bad" + std::to_string(n++) + ".controller";
    WriteFile(dir / path, bad.Json);
    // Caught by hand because the parts of the error are checked. An exception of another type
    // passes this handler and fails the test through gtest.
    try {
      Runtime->Service<AssetDatabase>().Load<AnimatorController>(path);
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File, path);
      EXPECT_EQ(e.Field, bad.Field);
      EXPECT_NE(e.Reason.find(bad.Reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace

TEST_F(AnimatorTest, EveryParameterOfASmallOrLargeControllerKeepsItsOwnValue) {
  UseFolder();
  // Float parameters P0..Pn-1 with defaults 0.5, 1.5, ...; the last one above 100 walks.
  for (int count : {1, 6, 7, 9}) {
    SCOPED_TRACE(count);
    std::string parameters;
    // The comma goes before each item except the first. std::to_string writes the default 0.5 as
    // 0.500000, which is valid JSON.
    for (int i = 0; i < count; ++i)
      parameters += std::string(i ? ", " : "") + R"({"name": "P)" + std::to_string(i) +
                    R"(", "type": "Float", "default": )" + std::to_string(i + 0.5) + "}";
    // The transition watches the last parameter, so it fires only if the value written under the
    // highest index is found there. The largest default is 8.5, with nine parameters, far below
    // the threshold of 100.
    const std::string last = "P" + std::to_string(count - 1);
    const std::string name = "many" + std::to_string(count);
    WriteFile(dir / (name + ".controller"), R"({"parameters": [)" + parameters + R"(],
      "states": [{"name": "Idle"}, {"name": "Walk"}], "defaultState": "Idle",
      "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": ")" +
                                                last + R"(", "mode": "Greater", "threshold": 100}]}]})");
    WriteFile(dir / (name + ".json"), R"({"type": "Template", "root": {"name": "Unit",
      "components": [{"type": "Animator", "controller": "@)" +
                                          name + R"(.controller"}]}})");
    GameObject& tmpl = Runtime->Service<AssetDatabase>().LoadTemplate(name + ".json");
    Animator& one = *Instantiate(tmpl).GetComponent<Animator>();
    Animator& two = *Instantiate(tmpl).GetComponent<Animator>();
    // Each parameter gets a different number, 200, 201 and so on, so two that share or swap places
    // are noticed. These values and the defaults ending in .5 are exact in a float, which allows
    // exact comparison below.
    for (int i = 0; i < count; ++i) one.SetFloat("P" + std::to_string(i), 200.0f + static_cast<float>(i));
    Frames(1);
    EXPECT_EQ(State(one), "Walk");
    EXPECT_EQ(State(two), "Idle");
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(one.GetFloat("P" + std::to_string(i)), 200.0f + static_cast<float>(i));
      EXPECT_EQ(two.GetFloat("P" + std::to_string(i)), static_cast<float>(i) + 0.5f);
    }
  }
}
