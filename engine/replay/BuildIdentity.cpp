/*
 * Both strings come from macros in the BuildIdentityValue.h header, so the views last the whole
 * run.
 */
#include "engine/replay/BuildIdentity.h"

#include "engine/replay/BuildIdentityValue.h"

namespace engine {

std::string_view BuildIdentity::Value() { return QUORVEL_BUILD_IDENTITY; }
std::string_view BuildIdentity::Label() { return QUORVEL_BUILD_LABEL; }

}  // namespace engine
