// Name normalization, name tokens and key derivation.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "pack/secure_pack.hpp"

namespace vorlan::pack {
namespace {

// An input to normalize_name and its expected result; PrintTo labels the case by its input.
struct NormalizeCase {
    std::string name;
    std::string expected;
    friend void PrintTo(const NormalizeCase& c, std::ostream* os) { *os << c.name; }
};

class NormalizeName : public testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeName, GivesTheNormalizedForm) {
    EXPECT_EQ(SecurePack::normalize_name(GetParam().name), GetParam().expected);
}

// Separators become '/', and slashes at either end are removed. Inner spaces and dot segments are
// kept, and a name made only of slashes becomes empty.
INSTANTIATE_TEST_SUITE_P(
    Names, NormalizeName,
    testing::Values(NormalizeCase{"Sounds\\Tap.OGG", "sounds/tap.ogg"},
                    NormalizeCase{"/sounds/tap.ogg/", "sounds/tap.ogg"},
                    NormalizeCase{"//SOUNDS/TAP.OGG", "sounds/tap.ogg"},
                    NormalizeCase{"\\\\sounds\\tap.ogg\\", "sounds/tap.ogg"},
                    // Only the ends lose their slashes; everything inside stays as it is.
                    NormalizeCase{"sounds//tap.ogg", "sounds//tap.ogg"},
                    NormalizeCase{"a/../b/./c", "a/../b/./c"}, NormalizeCase{" A B ", " a b "},
                    NormalizeCase{"///", ""}, NormalizeCase{"\\/\\", ""}, NormalizeCase{"", ""},
                    // The full default mapping: one character may become several, and sigma takes
                    // its final form at the end of a word, whatever the process locale.
                    NormalizeCase{"\u0130", "i\u0307"}, NormalizeCase{"\u03A3", "\u03C3"},
                    NormalizeCase{"\u039F\u03A3", "\u03BF\u03C2"}, NormalizeCase{"I", "i"},
                    NormalizeCase{"\u1E9E\u00C9", "\u00DF\u00E9"}));

TEST(NormalizeName, RefusesTextThatIsNotUtf8) {
    // The byte 0xFF never occurs in UTF-8, so the name is refused rather than passed through.
    EXPECT_THROW(SecurePack::normalize_name("sounds/\xff.ogg"), std::invalid_argument);
    EXPECT_THROW(SecurePack::normalize_name("\xc0\xaf"), std::invalid_argument);  // overlong "/"
}

class Keys : public testing::Test {
  protected:
    // A fixed 16-byte salt, so derived keys repeat from test to test.
    static constexpr Salt salt{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
};

TEST_F(Keys, SameInputsGiveSameKeysAndAnotherSaltOthers) {
    const DerivedKeys first = SecurePack::derive_keys("x", salt);  // one character suffices
    const DerivedKeys again = SecurePack::derive_keys("x", salt);
    Salt other_salt = salt;
    // Flipping one bit of the salt must change both keys.
    other_salt[0] ^= 1;
    const DerivedKeys other = SecurePack::derive_keys("x", other_salt);

    EXPECT_EQ(first.enc_key, again.enc_key);
    EXPECT_EQ(first.index_key, again.index_key);
    // The two keys from a single derivation differ from each other.
    EXPECT_NE(first.enc_key, first.index_key);
    EXPECT_NE(first.enc_key, other.enc_key);
    EXPECT_NE(first.index_key, other.index_key);
}

TEST_F(Keys, MatchKnownScryptOutput) {
    // scrypt("pw", 16 zero bytes, N=16384, r=8, p=1, 64 bytes), computed independently.
    const DerivedKeys keys = SecurePack::derive_keys("pw", Salt{});
    // Pins derive_keys and name_token together: a change to the scrypt parameters, to how the
    // output becomes the index key, or to the token's construction changes this value.
    const std::string token = SecurePack::name_token("sounds/tap.ogg", keys.index_key);
    EXPECT_EQ(token, "b7786519907bc84674fb6e093299358b1c07661e1c12f8948de9927148ffde58");
}

TEST_F(Keys, EmptyPasswordIsRefused) {
    try {
        // derive_keys itself refuses the empty password, with the same message mkpack prints.
        SecurePack::derive_keys("", salt);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Password must be a non-empty string.");
    }
}

TEST_F(Keys, TokensAreLowercaseHexAndFollowTheNormalizedName) {
    const Key index_key = SecurePack::derive_keys("pw", salt).index_key;
    // Normalizes first, as lookups do, then computes the token.
    const auto token_of = [&](const std::string& name) {
        return SecurePack::name_token(SecurePack::normalize_name(name), index_key);
    };
    const std::string tap = token_of("sounds/tap.ogg");
    // Even the empty name and one with a doubled slash give 64 lowercase hex digits.
    for (const std::string& token : {tap, token_of(""), token_of("sounds//tap.ogg")}) {
        EXPECT_EQ(token.size(), 64u);
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    }
    EXPECT_EQ(token_of("Sounds\\Tap.OGG"), tap);
    EXPECT_EQ(token_of("//SOUNDS/TAP.OGG"), tap);
    // A doubled inner slash and an all-slash name normalize to something other than tap's name, so
    // their tokens differ.
    EXPECT_NE(token_of("sounds//tap.ogg"), tap);
    EXPECT_NE(token_of("///"), tap);
    // name_token itself does not normalize.
    EXPECT_NE(SecurePack::name_token("Sounds/Tap.ogg", index_key), tap);
}

}  // namespace
}  // namespace vorlan::pack
