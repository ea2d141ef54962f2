#pragma once

namespace engine {

// The kinds of vibration the game asks for.
enum class HapticPulse { Light, Medium, Success, Failure };

}  // namespace engine
