/*
 * Converts bytes to padded Base64 text and back, carrying three bytes or four characters at a time
 * through a 24-bit group. Both directions share one alphabet: encoding indexes it, and decoding
 * uses a reverse table built from it at compile time. Decoding gives up at the first fault, so a
 * caller gets all the bytes or none.
 */
#include "engine/base/Base64.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t NOT_IN_ALPHABET = 0xff;

constexpr std::array<std::uint8_t, 256> ValueTable() {
  std::array<std::uint8_t, 256> values{};
  // '=' keeps this mark too, so padding in the wrong place fails the lookup like a foreign
  // character.
  values.fill(NOT_IN_ALPHABET);
  for (std::size_t i = 0; i < ALPHABET.size(); ++i)
    values[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::uint8_t>(i);
  return values;
}
constexpr std::array<std::uint8_t, 256> VALUES = ValueTable();

}  // namespace

std::string EncodeBase64(std::span<const std::byte> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 3; ++j) group = group << 8 | (j < n ? static_cast<std::uint32_t>(bytes[i + j]) : 0u);
    // n bytes fill n + 1 characters: the single byte 0x4d makes group 0x4d0000, giving "TQ" and
    // then "==".
    for (std::size_t j = 0; j < 4; ++j) text += j <= n ? ALPHABET[group >> (18 - 6 * j) & 0x3f] : '=';
  }
  return text;
}

std::optional<std::vector<std::byte>> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<std::byte> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Only the last group may be padded: "TQ==" counts 2, but "TQ=A" counts 0 and its '=' is then
    // refused.
    const std::size_t padding = last ? (text[i + 3] == '=') + (text[i + 3] == '=' && text[i + 2] == '=') : 0;
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const std::uint8_t value = j < 4 - padding ? VALUES[static_cast<unsigned char>(text[i + j])] : 0;
      if (value == NOT_IN_ALPHABET) return std::nullopt;
      group = group << 6 | value;
    }
    // Bits the padding hides must be zero: every byte string has exactly one encoding.
    if ((padding == 1 && (group & 0xff)) || (padding == 2 && (group & 0xffff))) return std::nullopt;
    for (std::size_t j = 0; j < 3 - padding; ++j) bytes.push_back(static_cast<std::byte>(group >> (16 - 8 * j) & 0xff));
  }
  return bytes;
}

}  // namespace engine
