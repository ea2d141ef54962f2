/*
 * Checks the layer table by itself, without an engine: looking layers up by name and by number,
 * building masks from names, and refusing bad input. Load reads a file, while Parse takes the text
 * together with a name to use in messages. Both give a result that tests false on refusal and can
 * write the reason to an error string the caller may leave out. Tests on valid input assert the
 * table before using it, since a refused one has nothing to look into.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/physics/LayerTable.h"

using engine::LayerBit;
using engine::LayerTable;

namespace {

// This is the project's real file and not a test copy, so renaming or renumbering a layer there
// can break the tests that use it.
std::filesystem::path ProjectLayersFile() {
  return std::filesystem::path(QUORVEL_ASSETS_DIR) / "layers.json";
}

}  // namespace

TEST(LayerTable, ProjectFileNamesTheGameLayers) {
  std::string error;
  const auto table = LayerTable::Load(ProjectLayersFile(), &error);
  ASSERT_TRUE(table) << error;
  const std::pair<const char*, int> expected[] = {
      {"Default", 0},   {"TransparentFX", 1},   {"Ignore Raycast", 2}, {"UI", 5},        {"Player", 6},
      {"Stackable", 7}, {"StackableHolder", 8}, {"Unit", 9},           {"SpawnArea", 10}};
  // Each pair is looked up in both directions, so a table that fills only one of them fails here.
  for (const auto& [name, number] : expected) {
    EXPECT_EQ(table->NameToLayer(name), number) << name;
    EXPECT_EQ(table->LayerToName(number), name);
  }
}

TEST(LayerTable, UnknownNamesAndNumbersAnswerNone) {
  const auto table = LayerTable::Load(ProjectLayersFile());
  ASSERT_TRUE(table);
  EXPECT_EQ(table->NameToLayer("Units"), -1);
  EXPECT_EQ(table->NameToLayer("unit"), -1) << "names are case-sensitive";
  EXPECT_EQ(table->NameToLayer(""), -1) << "an unnamed layer is not found by the empty name";
  // Layer 3 is in range but has no name, while -1 and 32 lie outside 0..31. All three give an
  // empty name, so a caller cannot tell the cases apart by it.
  EXPECT_EQ(table->LayerToName(3), "");
  EXPECT_EQ(table->LayerToName(-1), "");
  EXPECT_EQ(table->LayerToName(32), "");
}

TEST(LayerTable, GetMaskSetsTheBitOfEveryKnownName) {
  const auto table = LayerTable::Load(ProjectLayersFile());
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetMask("SpawnArea"), LayerBit(10));
  EXPECT_EQ(table->GetMask("Unit", "SpawnArea"), LayerBit(9) | LayerBit(10));
  EXPECT_EQ(table->GetMask("Unit", "NoSuchLayer"), LayerBit(9)) << "an unknown name adds nothing";
  EXPECT_EQ(table->GetMask(), engine::NO_LAYERS);
  // Layer 2 is "Ignore Raycast" in the project file, so the default mask is every layer except
  // that bit.
  EXPECT_EQ(table->DefaultRaycastLayers(), engine::ALL_LAYERS & ~LayerBit(2));
}

// Layer 31 is the edge of a 32-bit mask: its bit is 0x80000000, the sign bit if the value were
// held as a signed int. The same table shows that the default raycast mask depends on the name
// "Ignore Raycast" being present, not on the number 2.
TEST(LayerTable, LayerThirtyOneIsTheTopBit) {
  const auto table = LayerTable::Parse(R"({"layers": [{"name": "Top", "number": 31}]})", "top.json");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetMask("Top"), 0x80000000u);
  EXPECT_EQ(table->DefaultRaycastLayers(), engine::ALL_LAYERS)
      << "no 'Ignore Raycast' layer, nothing left out";
}

TEST(LayerTable, MalformedFilesAreRefusedWithFieldAndReason) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // The cases go from text that is not JSON, through wrong outer shapes, to single bad entries and
  // clashes between two. 1e999 is too large for a double and already fails as a parse error. For a
  // repeated number or name, the message points at the later entry, index 1.
  const Case cases[] = {
      {"", "does not parse"},
      {"{\"layers\": [", "does not parse"},
      {"{\"layers\": [{\"name\": \"Unit\", \"number\": 1e999}]}", "does not parse"},
      {"[]", "is not an object"},
      {"{}", "'layers': missing"},
      {"{\"layers\": {}}", "'layers': is not an array"},
      {"{\"layers\": [], \"extra\": 1}", "'extra': unknown field"},
      {"{\"layers\": [3]}", "'layers[0]': is not an object"},
      {"{\"layers\": [{\"name\": \"A\"}]}", "'layers[0].number': missing"},
      {"{\"layers\": [{\"number\": 1}]}", "'layers[0].name': missing"},
      {"{\"layers\": [{\"name\": \"\", \"number\": 1}]}", "'layers[0].name': must be a non-empty string"},
      {"{\"layers\": [{\"name\": 4, \"number\": 1}]}", "'layers[0].name': must be a non-empty string"},
      {"{\"layers\": [{\"name\": \"A\", \"number\": 1.5}]}", "'layers[0].number': must be an integer"},
      {"{\"layers\": [{\"name\": \"A\", \"number\": \"1\"}]}", "'layers[0].number': must be an integer"},
      {"{\"layers\": [{\"name\": \"A\", \"number\": 32}]}", "'layers[0].number': must be in 0..31"},
      {"{\"layers\": [{\"name\": \"A\", \"number\": -1}]}", "'layers[0].number': must be in 0..31"},
      {"{\"layers\": [{\"name\": \"A\", \"number\": 1, \"colour\": 2}]}",
       "'layers[0].colour': unknown field"},
      {"{\"layers\": [{\"name\": \"A\", \"number\": 1}, {\"name\": \"B\", \"number\": 1}]}",
       "'layers[1].number': layer 1 is already named 'A'"},
      {"{\"layers\": [{\"name\": \"A\", \"number\": 1}, {\"name\": \"A\", \"number\": 2}]}",
       "'layers[1].name': 'A' names two layers"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(LayerTable::Parse(c.text, "bad.json", &error)) << c.text;
    // The source name passed to Parse has to appear in the message, so that whoever edits the file
    // knows which one to open.
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << "text: " << c.text << "\nerror: " << error;
  }
}

TEST(LayerTable, MissingFileIsRefusedWithItsPath) {
  std::string error;
  // The path is only put together and no file is created there, so Load fails at opening and never
  // reaches parsing.
  const auto path = std::filesystem::temp_directory_path() / "quorvel-no-such-layers.json";
  EXPECT_FALSE(LayerTable::Load(path, &error));
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}
