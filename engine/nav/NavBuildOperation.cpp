/*
 * Carries one build's result from a worker thread to the mesh's owner, with state and result
 * guarded by one mutex. Finish leads from Building to Ready or Refused, TakeResult and then Settle
 * end a Ready operation, and Supersede ends it from Building or Ready.
 */
#include "engine/nav/NavBuildOperation.h"

#include "engine/nav/internal/NavTileBuilder.h"

namespace engine {

// Defined here because deleting Result needs the full NavTileBuild, which the header only
// declares.
NavBuildOperation::NavBuildOperation() = default;
NavBuildOperation::~NavBuildOperation() = default;

bool NavBuildOperation::IsDone() const {
  const NavBuildState state = State();
  return state != NavBuildState::Building && state != NavBuildState::Ready;
}

NavBuildState NavBuildOperation::State() const {
  std::lock_guard guard(Lock);
  return Current;
}

void NavBuildOperation::Finish(std::unique_ptr<NavTileBuild> result) {
  {
    std::lock_guard guard(Lock);
    // After Supersede a late result is dropped here, and the final state stays.
    if (Current != NavBuildState::Building) return;
    Current = result->Outcome == NavBuildOutcome::Refused ? NavBuildState::Refused : NavBuildState::Ready;
    if (Current == NavBuildState::Ready) Result = std::move(result);
  }
  Changed.notify_all();
}

NavBuildState NavBuildOperation::WaitWhileBuilding() const {
  std::unique_lock guard(Lock);
  // The condition is tested before sleeping too, so a finished build returns at once.
  Changed.wait(guard, [this] { return Current != NavBuildState::Building; });
  return Current;
}

std::unique_ptr<NavTileBuild> NavBuildOperation::TakeResult() {
  std::lock_guard guard(Lock);
  if (Current != NavBuildState::Ready) return nullptr;
  return std::move(Result);
}

void NavBuildOperation::Settle(NavBuildState final) {
  {
    std::lock_guard guard(Lock);
    if (Current != NavBuildState::Ready) return;
    Current = final;
    Result.reset();
  }
  Changed.notify_all();
}

void NavBuildOperation::Supersede() {
  {
    std::lock_guard guard(Lock);
    if (Current != NavBuildState::Building && Current != NavBuildState::Ready) return;
    Current = NavBuildState::Superseded;
    Result.reset();
  }
  Changed.notify_all();
}

}  // namespace engine
