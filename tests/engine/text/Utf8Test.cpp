/*
 * Checks UTF-8 conversion both ways for valid text, and that decoding broken bytes yields
 * replacement characters and carries on instead of failing.
 */
#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

TEST(Utf8, RoundTripsEveryEncodedLength) {
    const std::u32string text = U"A\u00e9\u0645\uFBFF\U0001F600";
    const std::string bytes = EncodeUtf8(text);
    // A takes one byte, U+00E9 and U+0645 two each, U+FBFF three and U+1F600 four: 12 in all.
    EXPECT_EQ(bytes.size(), 1u + 2u + 2u + 3u + 4u);
    EXPECT_EQ(DecodeUtf8(bytes), text);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"a\x80z", U"a\uFFFDz"},  // stray continuation byte
        {"\xD9", U"\uFFFD"},      // truncated at the end
        {"\xD9"
         "a",
         U"\uFFFDa"},                             // lead byte without its continuation
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xFF", U"\uFFFD"},
    };
    // Each bad byte gives one U+FFFD, and the byte after it is read afresh, so D9 61 keeps its
    // letter a.
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.bytes;
}

}  // namespace
}  // namespace engine::text
