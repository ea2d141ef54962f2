#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Binary data inside text content (JSON strings): the standard alphabet (RFC 4648), padded with
// '=' to whole groups of four characters, no line breaks.
std::string EncodeBase64(std::span<const std::byte> bytes);
// None when `text` is not such an encoding: a character outside the alphabet, a length that is
// not a multiple of four, padding anywhere but at the end, or bits left over in the last group.
std::optional<std::vector<std::byte>> DecodeBase64(std::string_view text);

}  // namespace engine
