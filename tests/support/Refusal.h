#pragma once
#include <gtest/gtest.h>

#include "engine/assets/ContentError.h"

namespace testing_support {

// The refusal that `load` throws. A load that accepts fails the test and answers an empty refusal.
template <class Load>
engine::ContentError RefusalOf(Load load) {
  try {
    load();
  } catch (const engine::ContentError& e) {
    return e;
  }
  ADD_FAILURE() << "accepted";
  return engine::ContentError({}, {}, {});
}

}  // namespace testing_support
