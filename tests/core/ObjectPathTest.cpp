/*
 * Checks that ObjectPath joins the names from the root down with slashes, and that Scene::Find
 * leads from that path back to the object.
 */
#include "engine/core/ObjectPath.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

using ObjectPathOf = testing_support::EngineTest;

TEST_F(ObjectPathOf, AnObjectIsNamedFromItsRootDownAndFoundAgainByThatPath) {
  GameObject& root = GameObject::Create("Arena");
  GameObject& child = GameObject::Create("Ground", &root.transform());
  GameObject& grandchild = GameObject::Create("Tile 3", &child.transform());
  EXPECT_EQ(ObjectPath(root), "Arena");
  EXPECT_EQ(ObjectPath(grandchild), "Arena/Ground/Tile 3");
  EXPECT_EQ(SceneManager::GetActiveScene().Find(ObjectPath(grandchild)), &grandchild);

  // Ground becomes a root itself, so Arena drops off the front of the tile's path.
  child.transform().SetParent(nullptr);
  EXPECT_EQ(ObjectPath(grandchild), "Ground/Tile 3") << "the path follows the object when it moves";
}
