/*
 * Checks the steps that turn a record's text into a save file's contents and back. Serialize wraps
 * the text in an XML string element, Encrypt enciphers that under a pass phrase and gives Base64,
 * and Decrypt and Deserialize undo the two in reverse order. Malformed input to the XML, Base64 or
 * cipher step has to end in SaveDecodeError, not in partial text.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/DataEncrypter.h"
#include "game/core/SaveError.h"

namespace tapway {
namespace {

constexpr const char* kPhrase = "A pass phrase for tests only, not the game's: 65 characters long.";

TEST(DataEncrypter, SerializeWritesTheUtf16DeclarationAndEscapes) {
    EXPECT_EQ(DataEncrypter::Serialize(R"({"a":1})"),
              "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<string>{\"a\":1}</string>");
    // The ampersand and both angle brackets are escaped; the double quote needs no escape in
    // element content and stays as it is.
    EXPECT_EQ(DataEncrypter::Serialize(R"(a&b<c>"d)"),
              "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<string>a&amp;b&lt;c&gt;\"d</string>");
}

TEST(DataEncrypter, DeserializeResolvesReferencesAndIgnoresTheDeclaration) {
    const std::string text = R"({"k":"a&b<c>"})";
    EXPECT_EQ(DataEncrypter::Deserialize(DataEncrypter::Serialize(text)), text);
    // Numeric references work in hexadecimal and decimal: &#x7B; is the opening brace and &#34;
    // the double quote.
    EXPECT_EQ(DataEncrypter::Deserialize("<string>&#x7B;&#34;x&#34;:1}</string>"), R"({"x":1})");
    // The bytes C3 A9 are one UTF-8 character. They come back unchanged although the declaration
    // says utf-16, so the input is read as UTF-8 whatever it declares.
    EXPECT_EQ(
        DataEncrypter::Deserialize("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<string>\xC3\xA9</string>"),
        "\xC3\xA9");
    EXPECT_EQ(DataEncrypter::Deserialize("<string><![CDATA[{}]]></string>"), "{}");
    EXPECT_EQ(DataEncrypter::Deserialize("<string/>"), "");
}

class DeserializeReject : public ::testing::TestWithParam<const char*> {};

TEST_P(DeserializeReject, Throws) { EXPECT_THROW(DataEncrypter::Deserialize(GetParam()), SaveDecodeError); }

// In order: no element, no XML, an unclosed element, another root name, a default namespace, a
// prefixed namespace, a second root and a nested element. A namespace makes it a different element
// even when its local name is "string".
INSTANTIATE_TEST_SUITE_P(Cases, DeserializeReject,
                         ::testing::Values("", "{\"SoundValue\":1}", "<string>{}", "<other>{}</other>",
                                           "<string xmlns=\"urn:x\">{}</string>",
                                           "<x:string xmlns:x=\"urn:x\">{}</x:string>",
                                           "<string>{}</string><string>{}</string>",
                                           "<string><b>{}</b></string>"));

TEST(DataEncrypter, EncryptDecryptRoundTripAndKeyMatters) {
    const std::string plain = DataEncrypter::Serialize(R"({"SoundValue":1})");
    const std::string cipher = DataEncrypter::Encrypt(plain, kPhrase);
    EXPECT_EQ(cipher.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // Padding fills up to the next multiple of 8, and a length already divisible by 8 gains a
    // whole block: 16 bytes become 24, as do 17.
    EXPECT_EQ(DataEncrypter::DecodeBase64(cipher).size(),
              (plain.size() / 8 + 1) * 8);  // padding always present
    EXPECT_EQ(DataEncrypter::Decrypt(cipher, kPhrase), plain);
    EXPECT_NE(DataEncrypter::Encrypt(plain), cipher);  // the build's own phrase gives another key
}

TEST(DataEncrypter, Base64DecodingSkipsWhiteSpace) {
    EXPECT_EQ(DataEncrypter::DecodeBase64("TWFu"), "Man");
    // White space may split a group of four. With it removed the input is TWFuTWE=, the same text
    // that encoding "ManMa" gives below.
    EXPECT_EQ(DataEncrypter::DecodeBase64(" TW\r\nFu\tTW E=\n"), "ManMa");
    EXPECT_EQ(DataEncrypter::DecodeBase64("TQ=="), "M");
    EXPECT_EQ(DataEncrypter::DecodeBase64(""), "");
    EXPECT_EQ(DataEncrypter::EncodeBase64("ManMa"), "TWFuTWE=");
}

class Base64Reject : public ::testing::TestWithParam<const char*> {};

TEST_P(Base64Reject, Throws) { EXPECT_THROW(DataEncrypter::DecodeBase64(GetParam()), SaveDecodeError); }

// The cases cover a short group, a foreign character, padding that is too long, misplaced or
// followed by more data, the URL-safe alphabet, and bytes outside ASCII after a good group.
INSTANTIATE_TEST_SUITE_P(Cases, Base64Reject,
                         ::testing::Values("TWF", "TW!u", "T===", "TW=u", "TQ==TWFu",
                                           "TWFu=", "TQ===", "TW-_", "TWFu\xC3\xA9"));

TEST(DataEncrypter, DecryptRejectsBadCiphertext) {
    EXPECT_THROW(DataEncrypter::Decrypt("", kPhrase), SaveDecodeError);
    // The Base64 here is valid, so the refusal comes from the length: 12 bytes are not a whole
    // number of 8-byte blocks.
    EXPECT_THROW(DataEncrypter::Decrypt(DataEncrypter::EncodeBase64("twelve bytes"), kPhrase),
                 SaveDecodeError);
    // An 8-byte block whose last plaintext byte is 0 can never carry valid padding.
    const std::string padded =
        DataEncrypter::DecodeBase64(DataEncrypter::Encrypt(std::string("abcdefg\0", 8), kPhrase));
    // Eight bytes of plaintext encrypt to two blocks, the second being padding alone. Keeping the
    // first 8 bytes cuts on a block boundary, so the length is valid and the padding check has to
    // refuse it.
    EXPECT_THROW(DataEncrypter::Decrypt(DataEncrypter::EncodeBase64(padded.substr(0, 8)), kPhrase),
                 SaveDecodeError);
}

}  // namespace
}  // namespace tapway
