/*
 * Checks the table that maps layer names to numbers 0 to 31 and back, and that builds bit masks
 * from names. Some tests read the project's own layer file through an AssetDatabase at its default
 * root, others pass JSON text straight to LayerTable::Parse. For bad input, RefusalOf hands back
 * the ContentError, so that file, field and reason can be checked apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/LayerTable.h"
#include "engine/physics/LayerMask.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Refusal.h"

using engine::LayerBit;
using engine::LayerTable;
using testing_support::RefusalOf;

namespace {

// The project's own table, read as the engine reads it.
const LayerTable& ProjectTable() {
  // Static so that the database outlives the call, since the tests go on using the table it hands
  // out.
  static engine::AssetDatabase assets;
  return assets.Layers();
}

}  // namespace

TEST(LayerTable, ProjectFileNamesTheGameLayers) {
  const LayerTable* table = &ProjectTable();
  // Must be kept in step with the project's layer file. The numbers may have gaps: 3 is not listed
  // here, and a later test relies on it having no name.
  const std::pair<const char*, int> expected[] = {
      {"Default", 0},   {"TransparentFX", 1},   {"Ignore Raycast", 2}, {"UI", 5},        {"Player", 6},
      {"Stackable", 7}, {"StackableHolder", 8}, {"Unit", 9},           {"SpawnArea", 10}};
  for (const auto& [name, number] : expected) {
    EXPECT_EQ(table->NameToLayer(name), number) << name;
    EXPECT_EQ(table->LayerToName(number), name);
  }
}

TEST(LayerTable, UnknownNamesAndNumbersAnswerNone) {
  const LayerTable* table = &ProjectTable();
  // One letter more than "Unit": the whole name has to match.
  EXPECT_EQ(table->NameToLayer("Units"), -1);
  EXPECT_EQ(table->NameToLayer("unit"), -1) << "names are case-sensitive";
  EXPECT_EQ(table->NameToLayer(""), -1) << "an unnamed layer is not found by the empty name";
  EXPECT_EQ(table->LayerToName(3), "");
  EXPECT_EQ(table->LayerToName(-1), "");
  // The highest layer is 31, so 32 is the first number past the end, as -1 is the first below it.
  EXPECT_EQ(table->LayerToName(32), "");
}

TEST(LayerTable, GetMaskSetsTheBitOfEveryKnownName) {
  const LayerTable* table = &ProjectTable();
  EXPECT_EQ(table->GetMask("SpawnArea"), LayerBit(10));
  // Names combine with OR: Unit is 9 and SpawnArea is 10, so bits 9 and 10 are set.
  EXPECT_EQ(table->GetMask("Unit", "SpawnArea"), LayerBit(9) | LayerBit(10));
  EXPECT_EQ(table->GetMask("Unit", "NoSuchLayer"), LayerBit(9)) << "an unknown name adds nothing";
  EXPECT_EQ(table->GetMask(), engine::NO_LAYERS);
  // The project names layer 2 "Ignore Raycast", so the default mask has that one bit cleared.
  EXPECT_EQ(table->DefaultRaycastLayers(), engine::ALL_LAYERS & ~LayerBit(2));
}

TEST(LayerTable, LayerThirtyOneIsTheTopBit) {
  const auto table =
      std::make_unique<LayerTable>(LayerTable::Parse(R"({"layers": [{"name": "Top", "number": 31}]})", "top.json"));
  // Bit 31 is the sign bit of a 32-bit int, so the mask has to be unsigned.
  EXPECT_EQ(table->GetMask("Top"), 0x80000000u);
  EXPECT_EQ(table->DefaultRaycastLayers(), engine::ALL_LAYERS) << "no 'Ignore Raycast' layer, nothing left out";
}

TEST(LayerTable, MalformedFilesAreRefusedWithFieldAndReason) {
  struct Case {
    const char* text;
    const char* field;  // "" for the whole file
    const char* reason;
  };
  // A clash is reported at the later entry: when two entries both use number 1, the field is
  // layers[1].number and the reason names the earlier holder, 'A'.
  const Case cases[] = {
      {"", "", "does not parse"},
      {"{\"layers\": [", "", "does not parse"},
      {"{\"layers\": [{\"name\": \"Unit\", \"number\": 1e999}]}", "", "does not parse"},
      {"[]", "", "is not an object"},
      {"{}", "layers", "is missing"},
      {"{\"layers\": {}}", "layers", "is not an array"},
      {"{\"layers\": [], \"extra\": 1}", "extra", "is not a known field"},
      {"{\"layers\": [3]}", "layers[0]", "is not an object"},
      {"{\"layers\": [{\"name\": \"A\"}]}", "layers[0].number", "is missing"},
      {"{\"layers\": [{\"number\": 1}]}", "layers[0].name", "is missing"},
      {"{\"layers\": [{\"name\": \"\", \"number\": 1}]}", "layers[0].name", "must be a non-empty string"},
      {"{\"layers\": [{\"name\": 4, \"number\": 1}]}", "layers[0].name", "must be a non-empty string"},
      {"{\"layers\": [{\"name\": \"A\", \"number\": 1.5}]}", "layers[0].number", "must be an integer"},
      {"{\"layers\": [{\"name\": \"A\", \"number\": \"1\"}]}", "layers[0].number", "must be an integer"},
      {"{\"layers\": [{\"name\": \"A\", \"number\": 32}]}", "layers[0].number", "must be in 0..31"},
      {"{\"layers\": [{\"name\": \"A\", \"number\": -1}]}", "layers[0].number", "must be in 0..31"},
      {"{\"layers\": [{\"name\": \"A\", \"number\": 1, \"colour\": 2}]}", "layers[0].colour", "is not a known field"},
      {"{\"layers\": [{\"name\": \"A\", \"number\": 1}, {\"name\": \"B\", \"number\": 1}]}", "layers[1].number",
       "layer 1 is already named 'A'"},
      {"{\"layers\": [{\"name\": \"A\", \"number\": 1}, {\"name\": \"A\", \"number\": 2}]}", "layers[1].name",
       "'A' names two layers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const engine::ContentError e = RefusalOf([&] { LayerTable::Parse(c.text, "bad.json"); });
    EXPECT_EQ(e.File, "bad.json");
    // The field must match exactly, while the reason need only contain the expected words.
    EXPECT_EQ(e.Field, c.field) << e.what();
    EXPECT_NE(e.Reason.find(c.reason), std::string::npos) << e.what();
  }
}

TEST(LayerTable, MissingFileIsRefusedWithItsPath) {
  const testing_support::TempDir empty;
  engine::AssetDatabase assets;
  assets.SetRoot(empty.Path());
  // The file is read when the table is asked for, not in SetRoot, so this call is the one that
  // throws.
  const engine::ContentError e = RefusalOf([&] { assets.Layers(); });
  // The path is given relative to the root, without the temporary folder.
  EXPECT_EQ(e.File, "layers.json");
  EXPECT_NE(e.Reason.find("cannot be opened"), std::string::npos) << e.what();
}
