/*
 * Tests for MakePasswordHash and PasswordMatches. The hash is a salted yescrypt string made from
 * at most the first twelve characters, and matching fails for any stored text that is empty or not
 * such a hash.
 */
#include "frame/password_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace qx {
namespace {

TEST(PasswordHashTest, HashIsYescryptAndMatchesOnlyThePassword) {
  const auto hash = MakePasswordHash("sesame");
  ASSERT_TRUE(hash);
  // The hash begins with the "$y$" prefix and does not contain the plain password.
  EXPECT_EQ(hash->rfind("$y$", 0), 0u);
  EXPECT_EQ(hash->find("sesame"), std::string::npos);
  EXPECT_TRUE(PasswordMatches("sesame", *hash));
  for (const char* wrong : {"Sesame", "sesam", "sesame ", ""})
    EXPECT_FALSE(PasswordMatches(wrong, *hash)) << wrong;
}

TEST(PasswordHashTest, EachHashHasItsOwnSalt) {
  const auto first = MakePasswordHash("twice");
  const auto second = MakePasswordHash("twice");
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_TRUE(PasswordMatches("twice", *second));
}

TEST(PasswordHashTest, OnlyTheFirstTwelveCharactersCount) {
  const auto hash = MakePasswordHash("abcdefghijklmnop");
  ASSERT_TRUE(hash);
  // Making a hash keeps only twelve characters, but matching uses the given text whole, so the
  // long original no longer matches.
  EXPECT_TRUE(PasswordMatches("abcdefghijkl", *hash));
  EXPECT_FALSE(PasswordMatches("abcdefghijklmnop", *hash));
}

TEST(PasswordHashTest, EmptyOrForeignStoredTextMatchesNothing) {
  // An empty password gives an empty hash rather than a failure.
  EXPECT_EQ(MakePasswordHash(""), std::string());
  EXPECT_FALSE(PasswordMatches("", ""));
  EXPECT_FALSE(PasswordMatches("secret", ""));
  // A password written into the profile by hand in the clear never opens.
  EXPECT_FALSE(PasswordMatches("secret", "secret"));
  EXPECT_FALSE(PasswordMatches("secret", "$y$broken"));
}

}  // namespace
}  // namespace qx
