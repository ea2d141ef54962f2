#include "game/i18n/Lang.h"

namespace quorvel {

// Pure so that only the language subclasses can be created, yet defined because they destroy through it.
Lang::~Lang() = default;

}  // namespace quorvel
