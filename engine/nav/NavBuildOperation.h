#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

namespace engine {

struct NavTileBuild;

// Building: the worker thread is still building. Ready: built, waiting for the mesh's owner
// to swap it in at a frame boundary (NavMesh::ApplyPendingUpdate). Applied: the mesh now
// holds it. Superseded: a newer build replaced it before it was applied; its result was
// thrown away. Refused: the geometry or settings were refused (reported on stderr); the mesh
// kept what it had.
enum class NavBuildState { Building, Ready, Applied, Superseded, Refused };

// One asynchronous mesh update, as started by NavMesh::UpdateAsync. The operation may outlive
// its mesh; it then reports Superseded.
class NavBuildOperation {
 public:
  ~NavBuildOperation();
  NavBuildOperation(const NavBuildOperation&) = delete;
  NavBuildOperation& operator=(const NavBuildOperation&) = delete;

  // True once nothing more will happen: Applied, Superseded or Refused.
  bool IsDone() const;
  NavBuildState State() const;

 private:
  friend class NavMesh;
  NavBuildOperation();

  // Worker side: stores the result unless the operation was superseded meanwhile.
  void Finish(std::unique_ptr<NavTileBuild> result);
  // Blocks while Building; answers the state reached.
  NavBuildState WaitWhileBuilding() const;
  // Takes the result of a Ready operation, or null; the state stays Ready until Settle.
  std::unique_ptr<NavTileBuild> TakeResult();
  // Ends a Ready operation as Applied or Refused.
  void Settle(NavBuildState final);
  // Marks a Building or Ready operation Superseded and drops its result.
  void Supersede();

  mutable std::mutex Lock;
  mutable std::condition_variable Changed;
  NavBuildState Current = NavBuildState::Building;
  std::unique_ptr<NavTileBuild> Result;
};

}  // namespace engine
