/*
 * Checks Base64 encoding and strict decoding against known pairs, a binary round trip and
 * malformed texts.
 */
#include "engine/base/Base64.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::byte> Bytes(std::string_view text) {
  std::vector<std::byte> bytes;
  for (char c : text) bytes.push_back(static_cast<std::byte>(c));
  return bytes;
}

}  // namespace

TEST(Base64, EncodesTheStandardVectorsAndDecodesThemBack) {
  const struct {
    std::string_view Plain, Encoded;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(engine::EncodeBase64(Bytes(c.Plain)), c.Encoded) << c.Plain;
    EXPECT_EQ(engine::DecodeBase64(c.Encoded), Bytes(c.Plain)) << c.Encoded;
  }
  // Every byte value, across group boundaries: tile data is binary.
  std::vector<std::byte> all;
  // 769 bytes leave one over after 256 groups of three, so the end is padded; steps of 7 reach
  // every byte value.
  for (int i = 0; i < 256 * 3 + 1; ++i) all.push_back(static_cast<std::byte>(i * 7 % 256));
  EXPECT_EQ(engine::DecodeBase64(engine::EncodeBase64(all)), all);
}

TEST(Base64, RefusesWhatNoByteStringEncodesTo) {
  // Wrong lengths, misplaced padding, foreign characters and stray bits: in "Zh==" the h is 33, or
  // 100001, whose last four bits should be zero.
  for (std::string_view text : {"Zg=", "Zm9vY", "Z===", "====", "Zh==", "Zm9=", "Zm9v!A==", "Zm 9", "Zg==Zm9v", "Zm=v"})
    EXPECT_FALSE(engine::DecodeBase64(text)) << text;
}
