#pragma once

#include <string>
#include <string_view>

namespace tapway {

// The save file's outer layers: an XML document wrapping the record's JSON, encrypted with two-key
// Triple DES (ECB, PKCS #7) under the MD5 of the pass phrase, then Base64. Decoding failures throw
// SaveDecodeError. The overloads without a pass phrase use the build's own.
class DataEncrypter {
  public:
    DataEncrypter() = delete;

    static std::string Serialize(std::string_view text);
    static std::string Deserialize(std::string_view toDeserialize);

    static std::string Encrypt(std::string_view stringToEncrypt);
    static std::string Decrypt(std::string_view stringToDecrypt);
    static std::string Encrypt(std::string_view stringToEncrypt, std::string_view passPhrase);
    static std::string Decrypt(std::string_view stringToDecrypt, std::string_view passPhrase);

    // Standard Base64 without line breaks; decoding skips white space and rejects anything else
    // outside the alphabet, misplaced padding and lengths that are not a multiple of 4.
    static std::string EncodeBase64(std::string_view bytes);
    static std::string DecodeBase64(std::string_view text);
};

}  // namespace tapway
