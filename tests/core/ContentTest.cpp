/*
 * Checks how JSON text becomes live objects: scenes, templates, assets, layer names, resource
 * folders and loading through SceneManager. A local asset type and a local behaviour are
 * registered by name before the tests run, so that content can name them and their bindable
 * methods. The fixture points the engine's AssetDatabase at a temporary folder and writes a few
 * files there. A test then adds files or passes scene text, and looks at the objects that come out
 * or at the error text.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Content gives a side by name, so these values have to agree with the pairs in EnumTraits<Side>
// below.
enum class Side { LEFT = 0, RIGHT = 1 };

struct Stats : Asset {
  int health = 10;
  float speed = 1.0f;
  // Hands the visitor each field by reference under its JSON key. The key is part of the file
  // format, so renaming it breaks content that uses it.
  template <class V>
  void Fields(V& v) {
    v("health", health);
    v("speed", speed);
  }
};

// A plain value, not an asset: it has no file of its own and is read in place as an element of
// Holder's entries array.
struct Entry {
  std::string name;
  float volume = 0.75f;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("volume", volume);
  }
};

// Has one field for each kind of value the scene test resolves: an enum name, object, component
// and asset references, a template, a list of nested values and bound calls.
class Holder : public Behaviour {
 public:
  Side side = Side::LEFT;
  Ref<GameObject> other;
  Ref<Transform> anchor;
  Ref<Holder> peer;
  Ref<Stats> stats;
  Ref<GameObject> prefab;
  std::vector<Entry> entries;
  ActionEvent onPoke;
  // Not listed in Fields, so content cannot set it. It counts from 0 through Poke and PokeBy,
  // which shows which bound calls ran.
  int poked = 0;
  template <class V>
  void Fields(V& v) {
    v("side", side);
    v("other", other);
    v("anchor", anchor);
    v("peer", peer);
    v("stats", stats);
    v("prefab", prefab);
    v("entries", entries);
    v("onPoke", onPoke);
  }
  void Poke() { ++poked; }
  void PokeBy(int n) { poked += n; }
};

// The constructor does the work: the registerTypes object below is built during static
// initialization, so the names are known before a test loads content.
struct Register {
  Register() {
    TypeRegistry::Register<Stats>("TestStats");
    TypeRegistry::Register<Holder>("TestHolder");
    // Binding goes by text, so the type name here must match the one registered above. A method
    // left out, such as "Explode" in a case below, is refused when content names it.
    TypeRegistry::RegisterMethod<Holder>("TestHolder", "Poke", &Holder::Poke);
    // The extra int is the type of the argument that content supplies, as in "argument": 4.
    TypeRegistry::RegisterMethod<Holder, int>("TestHolder", "PokeBy", &Holder::PokeBy);
  }
} registerTypes;

}  // namespace

// Lets content write "RIGHT" for Side::RIGHT. The same names, in this order, appear in the refusal
// "is not one of LEFT, RIGHT".
template <>
struct engine::EnumTraits<Side> {
  static std::span<const EnumEntry> Entries() {
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
    static const EnumEntry e[] = {{"LEFT", 0}, {"RIGHT", 1}};
    return e;
  }
};

namespace {

class Content : public testing_support::EngineTest {
 protected:
  // The base class is already built here, so Runtime can be used. The root is set before anything
  // loads, because asset paths such as stats/strong.json are looked up under it.
  Content() {
    Runtime->Service<AssetDatabase>().SetRoot(dir.Path());
    WriteFile(dir / "layers.json", R"({"layers": [{"name": "Default", "number": 0}, {"name": "Shore", "number": 4}]})");
    WriteFile(dir / "stats/strong.json", R"({"type": "TestStats", "health": 99})");
    // Paths inside a template start at its root's own name, hence "Thing/Part".
    WriteFile(dir / "templates/thing.json", R"({"type": "Template", "root": {"name": "Thing",
      "children": [{"name": "Part"}],
      "components": [{"type": "TestHolder", "other": "Thing/Part"}]}})");
  }
  Scene& LoadScene(const std::string& text) { return testing_support::LoadSceneText(dir.Path(), text); }
  // The error a scene gives, or "" when it loads.
  std::string SceneError(const std::string& text) { return testing_support::SceneTextError(dir.Path(), text); }
  // As a member it is built before the constructor body, which already writes into it.
  TempDir dir;
};

}  // namespace

// Object A comes first in the text yet refers to B/C, so references can be resolved only once the
// later objects exist.
TEST_F(Content, SceneResolvesPathsAssetsTemplatesAndBoundCalls) {
  Scene& s = LoadScene(R"({"type": "Scene", "objects": [
    {"name": "A", "position": [1, 2, 3], "components": [{"type": "TestHolder", "side": "RIGHT",
      "other": "B/C", "anchor": "B", "peer": "B/C", "stats": "@stats/strong.json", "prefab": "@templates/thing.json",
      "entries": [{"name": "x"}, {"name": "y", "volume": 0.5}],
      "onPoke": [{"target": "B/C", "component": "TestHolder", "method": "Poke"},
                 {"target": "B/C", "component": "TestHolder", "method": "PokeBy", "argument": 4}]}]},
    {"name": "B", "children": [{"name": "C", "components": [{"type": "TestHolder"}]}]},
    {"name": "T", "instance": "@templates/thing.json", "position": [0, 0, 9]}]})");
  GameObject* a = s.Find("A");
  ASSERT_TRUE(a);
  Holder* h = a->GetComponent<Holder>();
  EXPECT_EQ(h->side, Side::RIGHT);
  EXPECT_EQ(h->other.Get(), s.Find("B/C"));
  EXPECT_EQ(h->anchor.Get(), &s.Find("B")->transform());
  EXPECT_EQ(h->peer.Get(), s.Find("B/C")->GetComponent<Holder>());
  EXPECT_EQ(h->stats->health, 99);
  // An asset is named after its file, without folder or extension: stats/strong.json gives
  // "strong".
  EXPECT_EQ(h->stats->Name, "strong");
  // A template reference leads to the template's root object, so the name comes from the JSON
  // root, "Thing", and not from the file name.
  EXPECT_EQ(h->prefab->Name, "Thing");
  ASSERT_EQ(h->entries.size(), 2u);
  EXPECT_EQ(h->entries[1].volume, 0.5f);
  // Entry x gives no volume, so the member's initializer stands.
  EXPECT_EQ(h->entries[0].volume, 0.75f);
  // Both calls land on the holder of B/C: Poke adds 1 and PokeBy adds its argument 4, giving the 5
  // expected below.
  h->onPoke.Invoke();
  EXPECT_EQ(h->peer->poked, 5);
  // A template instance in the scene has its own copies, with references remapped.
  GameObject* t = s.Find("T");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->transform().Position().z, 9.0f);
  // The template says "Thing/Part", but this instance is named T, so its copy must point at T/Part
  // and not at the template's own part.
  EXPECT_EQ(t->GetComponent<Holder>()->other.Get(), s.Find("T/Part"));
}

// An error reads as file, then place, then reason. In "scenes/s.json: A:TestHolder.sid: unknown
// field", A is the object, TestHolder the component and sid the field; list elements add an index,
// as in onPoke[0].method.
TEST_F(Content, BadContentNamesTheFileTheFieldAndTheReason) {
  struct Case {
    const char* scene;
    // Looked for anywhere in the error, so a case may leave out the leading file name.
    const char* expected;
  };
  // The number 1e999 is well-formed JSON but too large for a double. The JSON library reports that
  // as an out_of_range error, and it must still come out as a content error that names the file.
  const Case cases[] = {
      {R"({"type": "Scene", "objects": [ )", "scenes/s.json: does not parse"},
      {R"({"type": "Scene", "objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
       "scenes/s.json: does not parse: [json.exception.out_of_range.406] number overflow"},
      {R"({"type": ["Scene"], "objects": []})", "scenes/s.json: type: expected \"type\": \"Scene\""},
      {R"({"type": "Scene", "objects": [{"name": "A", "components": [{"type": "TestHolder", "sid": 1}]}]})",
       "scenes/s.json: A:TestHolder.sid: unknown field of TestHolder"},
      {R"({"type": "Scene", "objects": [{"name": "A", "components": [{"type": "TestHolder", "other": "Nope"}]}]})",
       "scenes/s.json: A:TestHolder.other: no object at \"Nope\" in this file"},
      {R"({"type": "Scene", "objects": [{"name": "A", "components": [{"type": "TestHolder", "stats": "@../etc/passwd"}]}]})",
       "scenes/s.json: A:TestHolder.stats: content path \"../etc/passwd\" leaves assets/"},
      {R"({"type": "Scene", "objects": [{"name": "A", "components": [{"type": "TestHolder", "stats": "@/etc/passwd"}]}]})",
       "must be relative to assets/"},
      {R"({"type": "Scene", "objects": [{"name": "A", "components": [{"type": "TestHolder", "side": "UP"}]}]})",
       "A:TestHolder.side: \"UP\" is not one of LEFT, RIGHT"},
      {R"({"type": "Scene", "objects": [{"name": "A", "components": [{"type": "Nothing"}]}]})",
       "A.components[0].type: unknown component type \"Nothing\""},
      {R"({"type": "Scene", "objects": [{"name": "A", "components": [{"type": "TestHolder", "stats": "@stats/missing.json"}]}]})",
       "\"stats/missing.json\" cannot be opened"},
      {R"({"type": "Scene", "objects": [{"name": "A", "components": [{"type": "TestHolder",
         "onPoke": [{"target": "A", "component": "TestHolder", "method": "Explode"}]}]}]})",
       "A:TestHolder.onPoke[0].method: TestHolder has no bindable method \"Explode\""},
      {R"({"type": "Scene", "objects": [{"name": "A", "layer": "Sky"}]})", "A.layer: unknown layer \"Sky\""},
  };
  for (const Case& c : cases) {
    const std::string error = SceneError(c.scene);
    // A scene that loads after all gives "", in which no expected text is found, so that fails the
    // case too.
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
  }
}

// Layer names are the content's, not the engine's: each engine reads its own project's file, and
// nothing of one engine's table is left for the next.
TEST_F(Content, LayerNamesComeFromEachEnginesOwnLayerFile) {
  EXPECT_EQ(LoadScene(R"({"type": "Scene", "objects": [{"name": "A", "layer": "Shore"}]})").Find("A")->Layer(), 4);

  // The old engine goes first. Assigning directly would build the new engine while the old one was
  // still alive.
  Runtime.reset();
  Runtime = std::make_unique<Engine>(EngineOptions{});
  TempDir other;
  Runtime->Service<AssetDatabase>().SetRoot(other.Path());
  // Written after SetRoot and still seen, so the layer file is read later than the call that sets
  // the root.
  WriteFile(other / "layers.json", R"({"layers": [{"name": "Shore", "number": 7}]})");
  const std::string scene = R"({"type": "Scene", "objects": [{"name": "A", "layer": "Shore"}]})";
  EXPECT_EQ(testing_support::LoadSceneText(other.Path(), scene).Find("A")->Layer(), 7);

  // Same folder, but Shore is gone from the file. If the 7 from the previous engine survived
  // anywhere, the scene would load instead of being refused.
  WriteFile(other / "layers.json", R"({"layers": [{"name": "Default", "number": 0}]})");
  Runtime.reset();
  Runtime = std::make_unique<Engine>(EngineOptions{});
  Runtime->Service<AssetDatabase>().SetRoot(other.Path());
  EXPECT_NE(testing_support::SceneTextError(other.Path(), scene).find("A.layer: unknown layer \"Shore\""),
            std::string::npos);
}

// Each case would otherwise read on until the stack runs out.
TEST_F(Content, EndlessTreesAreRefusedWithoutOverflowingTheStack) {
  // Builds a chain of objects, each the single child of the one before. With 2 levels, two
  // openings are followed by two closings "]}", so the brackets balance.
  auto nested = [](int levels) {
    std::string open, close;
    for (int i = 0; i < levels; ++i) open += R"({"name": "n", "children": [)", close += "]}";
    return R"({"type": "Scene", "objects": [)" + open + close + "]}";
  };
  // 256 is the deepest tree accepted and 257 the first refused, so the pair fixes the limit
  // exactly.
  EXPECT_EQ(SceneError(nested(256)), "");
  EXPECT_NE(SceneError(nested(257)).find("objects nest more than 256 levels deep"), std::string::npos);
  // Far past the limit: the refusal must come on the way down, not after the whole tree has been
  // walked.
  EXPECT_NE(SceneError(nested(100000)).find("objects nest more than 256 levels deep"), std::string::npos);

  // Files a and b contain each other, so the cycle shows only after going through a second file;
  // self closes the loop directly.
  WriteFile(dir / "templates/a.json",
            R"({"type": "Template", "root": {"name": "A", "children": [{"instance": "@templates/b.json"}]}})");
  WriteFile(dir / "templates/b.json",
            R"({"type": "Template", "root": {"name": "B", "children": [{"instance": "@templates/a.json"}]}})");
  WriteFile(dir / "templates/self.json",
            R"({"type": "Template", "root": {"name": "S", "children": [{"instance": "@templates/self.json"}]}})");
  for (const char* scene : {R"({"type": "Scene", "objects": [{"instance": "@templates/a.json"}]})",
                            R"({"type": "Scene", "objects": [{"instance": "@templates/self.json"}]})"})
    EXPECT_NE(SceneError(scene).find("contains an instance of itself"), std::string::npos) << scene;
  // A template may still refer to itself: a reference is resolved once the file has been read.
  WriteFile(dir / "templates/ring.json", R"({"type": "Template", "root": {"name": "R",
    "components": [{"type": "TestHolder", "prefab": "@templates/ring.json"}]}})");
  // Here the template is named in a prefab field and not as an "instance", so reading it does not
  // call for another copy of itself.
  EXPECT_EQ(SceneError(R"({"type": "Scene", "objects": [{"instance": "@templates/ring.json"}]})"), "");
}

TEST_F(Content, ResourcesLoadAllReadsAFolderInNameOrder) {
  // File 2 is written before file 1, so the order of writing cannot pass for name order.
  WriteFile(dir / "Resources/Levels/2.json", R"({"type": "TestStats", "health": 2})");
  WriteFile(dir / "Resources/Levels/1.json", R"({"type": "TestStats", "health": 1})");
  auto all = Resources::LoadAll<Stats>("Levels");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->Name, "1");
  EXPECT_EQ(all[1]->health, 2);
  // A folder that does not exist is an empty result, whereas a path that climbs out of the content
  // folder throws.
  EXPECT_TRUE(Resources::LoadAll<Stats>("Nothing").empty());
  EXPECT_THROW(Resources::LoadAll<Stats>("../../x"), ContentError);
}

TEST_F(Content, AdditiveAsyncLoadArrivesAtTheNextFrameBoundary) {
  WriteFile(dir / "scenes/first.json", R"({"type": "Scene", "objects": [{"name": "Main"}]})");
  WriteFile(dir / "scenes/battle.json", R"({"type": "Scene", "objects": [{"name": "Arena"}]})");
  SceneManager::SetBuildList({"scenes/first.json", "scenes/battle.json"});
  // Takes effect at once: the count is already 1 before a frame has run.
  SceneManager::LoadScene(0);
  auto op = SceneManager::LoadSceneAsync(1);
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->IsDone());
  // The request alone changes nothing; the scene appears when the next frame is run.
  EXPECT_EQ(SceneManager::SceneCount(), 1);
  Frames(1);
  EXPECT_TRUE(op->IsDone());
  ASSERT_EQ(SceneManager::SceneCount(), 2);
  // No mode is passed, and the load adds to the open scenes without taking over as the active one.
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "first");
  Scene* battle = SceneManager::GetSceneByBuildIndex(1);
  ASSERT_TRUE(battle);
  EXPECT_TRUE(battle->Find("Arena"));
  auto unload = SceneManager::UnloadSceneAsync(battle);
  Frames(1);
  EXPECT_TRUE(unload->IsDone());
  EXPECT_EQ(SceneManager::SceneCount(), 1);
  // Asked by index and not through battle, which no longer stands for a loaded scene after the
  // unload.
  EXPECT_FALSE(SceneManager::GetSceneByBuildIndex(1));
}

TEST_F(Content, SceneFileLoadsByPathInsideOrOutsideTheBuildList) {
  WriteFile(dir / "scenes/first.json", R"({"type": "Scene", "objects": [{"name": "Main"}]})");
  WriteFile(dir / "scenes/demo.json", R"({"type": "Scene", "objects": [{"name": "Stand"}]})");
  SceneManager::SetBuildList({"scenes/first.json"});

  Scene& demo = SceneManager::LoadSceneFile("scenes/demo.json");
  // The file is not in the build list, so it has no index, and -1 says so.
  EXPECT_EQ(demo.BuildIndex(), -1);
  EXPECT_EQ(demo.Name(), "demo");
  EXPECT_EQ(&SceneManager::GetActiveScene(), &demo);
  EXPECT_TRUE(demo.Find("Stand"));

  // Additive keeps demo loaded and active. The call above gave no mode, and its scene became the
  // active one.
  Scene& first = SceneManager::LoadSceneFile("scenes/first.json", SceneManager::LoadMode::Additive);
  // Loaded by path, yet it still gets its position in the build list.
  EXPECT_EQ(first.BuildIndex(), 0);
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  EXPECT_EQ(&SceneManager::GetActiveScene(), &demo);

  for (const char* bad : {"scenes/missing.json", "../outside.json"}) {
    SCOPED_TRACE(bad);
    // One file is missing and the other path leaves the content folder; both must fail before the
    // open scenes are touched.
    EXPECT_THROW(SceneManager::LoadSceneFile(bad), ContentError);
    EXPECT_EQ(SceneManager::SceneCount(), 2) << "a refused file leaves the loaded scenes alone";
  }
}
