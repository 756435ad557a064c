/*
 * Tests for AccessToken: generated tokens are lowercase hex and distinct across a hundred draws.
 * Matches accepts only an exact, case-sensitive copy of a non-empty token. Presented takes a
 * Bearer header over the query value.
 */
#include "control/AccessToken.h"

#include <gtest/gtest.h>

#include <set>

namespace qv::control {
namespace {

TEST(AccessTokenTest, TokensAreLongHexAndNeverRepeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string token = AccessToken::Generate();
    // Each hex digit carries four bits, so a kBits-bit token has kBits/4 characters.
    EXPECT_EQ(token.size(), AccessToken::kBits / 4u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    seen.insert(token);
  }
  // The set keeps one copy of each token, so a size of 100 means no draw repeated.
  EXPECT_EQ(seen.size(), 100u);
}

TEST(AccessTokenTest, OnlyTheWholeTokenMatches) {
  const std::string token = "0123456789abcdef";
  struct Case {
    std::string presented;
    bool matches;
  } cases[] = {{token, true},
               {"", false},
               {"0123456789abcde", false},
               {token + "0", false},
               {"0123456789abcdeF", false},
               {token + token, false}};
  for (const Case& c : cases)
    EXPECT_EQ(AccessToken::Matches(token, c.presented), c.matches) << c.presented;
  // An API without a token admits no one, an empty guess included.
  EXPECT_FALSE(AccessToken::Matches("", ""));
}

TEST(AccessTokenTest, TheHeaderGoesBeforeTheQuery) {
  EXPECT_EQ(AccessToken::Presented("Bearer abc", "def"), "abc");
  EXPECT_EQ(AccessToken::Presented("", "def"), "def");
  // A header without the Bearer prefix counts as absent, so the query value wins.
  EXPECT_EQ(AccessToken::Presented("Basic abc", "def"), "def");
  EXPECT_EQ(AccessToken::Presented("", ""), "");
}

}  // namespace
}  // namespace qv::control
