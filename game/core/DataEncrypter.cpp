/*
 * Turns a text into the save file's outer form and back. Writing goes through Serialize, then
 * Encrypt, which ends in EncodeBase64; reading goes through Decrypt, which starts with
 * DecodeBase64, then Deserialize. The two halves do not call each other, so the caller must keep
 * that order. Input that cannot be decoded throws SaveDecodeError, whereas a cipher or digest that
 * cannot be set up throws std::runtime_error, which keeps a damaged save apart from a broken
 * environment.
 */
#include "game/core/DataEncrypter.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>

#include "game/core/BuildSettings.h"
#include "game/core/SaveError.h"

namespace tapway {
namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n";
constexpr int kBlockSize = 8;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// MD5 gives 16 bytes, exactly the two 8-byte keys that two-key Triple DES takes, so the digest is
// used whole. The length check guards the fixed-size array's meaning as a complete key.
std::array<unsigned char, 16> DeriveKey(std::string_view passPhrase) {
    std::array<unsigned char, 16> key{};
    unsigned int length = 0;
    if (EVP_Digest(passPhrase.data(), passPhrase.size(), key.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != key.size()) {
        throw std::runtime_error("MD5 is not available");
    }
    return key;
}

CipherContext MakeCipher(std::string_view passPhrase, bool encrypt) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto key = DeriveKey(passPhrase);
    // ECB has no initialisation vector, hence the null after the key. Padding stays at OpenSSL's
    // default, which is on, and Encrypt and Decrypt both count on it.
    if (!context || EVP_CipherInit_ex(context.get(), EVP_des_ede_ecb(), nullptr, key.data(), nullptr,
                                      encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("Triple DES is not available");
    }
    return context;
}

// Gives -1 for a character outside the alphabet. That includes '=', which DecodeBase64 must
// therefore handle before calling this.
int Base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsBase64Space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string DataEncrypter::Serialize(std::string_view text) {
    std::string document;
    // The two tags take 17 of the 32 spare bytes; the other 15 absorb a few escapes, each "&amp;"
    // adding 4. More escapes just make the string grow.
    document.reserve(kDeclaration.size() + text.size() + 32);
    document += kDeclaration;
    document += "<string>";
    // These three are enough for element content, where quotes need no escape: a<b becomes a&lt;b.
    // The other bytes are copied unchanged.
    for (char c : text) {
        switch (c) {
            case '&':
                document += "&amp;";
                break;
            case '<':
                document += "&lt;";
                break;
            case '>':
                document += "&gt;";
                break;
            default:
                document += c;
        }
    }
    document += "</string>";
    return document;
}

std::string DataEncrypter::Deserialize(std::string_view toDeserialize) {
    pugi::xml_document document;
    // The encoding is stated outright because the declaration written by Serialize says utf-16
    // while the text itself is stored byte for byte.
    const auto parsed = document.load_buffer(toDeserialize.data(), toDeserialize.size(), pugi::parse_default,
                                             pugi::encoding_utf8);
    if (!parsed) throw SaveDecodeError(std::string("the decrypted text is not XML: ") + parsed.description());

    pugi::xml_node root;
    // Comments and other non-element nodes beside the root are passed over; a second element is
    // refused.
    for (auto node : document.children()) {
        if (node.type() != pugi::node_element) continue;
        if (root) throw SaveDecodeError("the decrypted XML has more than one root element");
        root = node;
    }
    if (!root) throw SaveDecodeError("the decrypted XML has no root element");
    if (std::string_view(root.name()) != "string") {
        throw SaveDecodeError("the decrypted XML's root element is not <string>");
    }
    // Only namespace declarations are refused; other attributes are ignored.
    for (auto attribute : root.attributes()) {
        std::string_view name = attribute.name();
        if (name == "xmlns" || name.starts_with("xmlns:")) {
            throw SaveDecodeError("the decrypted XML's root element has a namespace");
        }
    }

    // A parser may split the content into several nodes, so the pieces are joined in order:
    // a<![CDATA[b]]>c gives abc. An empty <string> element gives an empty text, not an error.
    std::string text;
    for (auto node : root.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            text += node.value();
        } else if (node.type() == pugi::node_element) {
            throw SaveDecodeError("the decrypted XML's <string> element holds other elements");
        }
    }
    return text;
}

std::string DataEncrypter::Encrypt(std::string_view stringToEncrypt) {
    return Encrypt(stringToEncrypt, settings::HashKey());
}

std::string DataEncrypter::Decrypt(std::string_view stringToDecrypt) {
    return Decrypt(stringToDecrypt, settings::HashKey());
}

std::string DataEncrypter::Encrypt(std::string_view stringToEncrypt, std::string_view passPhrase) {
    auto context = MakeCipher(passPhrase, true);
    // Padding adds 1 to 8 bytes, so one extra block is enough: 5 bytes become 8, and 8 become 16.
    // Even an empty text yields one full block.
    std::string cipher(stringToEncrypt.size() + kBlockSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), out, &written,
                         reinterpret_cast<const unsigned char*>(stringToEncrypt.data()),
                         static_cast<int>(stringToEncrypt.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        throw std::runtime_error("Triple DES encryption failed");
    }
    cipher.resize(static_cast<size_t>(written + finalWritten));
    return EncodeBase64(cipher);
}

std::string DataEncrypter::Decrypt(std::string_view stringToDecrypt, std::string_view passPhrase) {
    const std::string cipher = DecodeBase64(stringToDecrypt);
    if (cipher.empty()) throw SaveDecodeError("the save text is empty");
    // Padded ciphertext is made of whole blocks, so another length means lost or added bytes.
    // Testing it here gives a clearer message than the padding failure further down.
    if (cipher.size() % kBlockSize != 0) {
        throw SaveDecodeError("the ciphertext length is not a multiple of 8 bytes");
    }
    auto context = MakeCipher(passPhrase, false);
    // OpenSSL asks for a block of room beyond the input when decrypting with padding; the resize
    // at the end drops it along with the removed padding.
    std::string plain(cipher.size() + kBlockSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(cipher.data()),
                         static_cast<int>(cipher.size())) != 1) {
        throw SaveDecodeError("Triple DES decryption failed");
    }
    // The last step checks and strips the padding. A wrong key can pass by chance, for instance
    // when the last byte happens to decrypt to 01, so success here does not prove the text is
    // right; Deserialize still checks its structure.
    if (EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        throw SaveDecodeError("the decrypted padding is wrong (a damaged file or another pass phrase)");
    }
    plain.resize(static_cast<size_t>(written + finalWritten));
    return plain;
}

std::string DataEncrypter::EncodeBase64(std::string_view bytes) {
    // EVP_EncodeBlock also writes a terminating zero that its return value leaves out, hence the +
    // 1. Ten bytes need 4 * 4 = 16 characters, so 17 are reserved and 16 kept.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string DataEncrypter::DecodeBase64(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    unsigned int group = 0;
    int groupLength = 0;
    int padding = 0;
    for (unsigned char c : text) {
        if (IsBase64Space(c)) continue;
        if (c == '=') {
            // One character carries 6 bits, less than a byte, so padding can start no earlier than
            // the third place of a group.
            if (groupLength < 2 || ++padding > 2)
                throw SaveDecodeError("the save text has misplaced Base64 padding");
            ++groupLength;
        } else {
            const int value = Base64Value(c);
            if (value < 0) throw SaveDecodeError("the save text is not Base64");
            if (padding != 0) throw SaveDecodeError("the save text has Base64 data after its padding");
            group = (group << 6) | static_cast<unsigned int>(value);
            ++groupLength;
        }
        if (groupLength == 4) {
            // Shifts a short group up as if the padding were zero bits. For "TQ==" the values 19
            // and 16 make 1232, which shifted by 12 is 0x4D0000, and only the top byte, 'M', is
            // written.
            group <<= 6 * padding;
            bytes += static_cast<char>((group >> 16) & 0xFF);
            if (padding < 2) bytes += static_cast<char>((group >> 8) & 0xFF);
            if (padding < 1) bytes += static_cast<char>(group & 0xFF);
            group = 0;
            groupLength = 0;
            if (padding != 0) padding = 3;  // any further character is an error
        }
    }
    if (groupLength != 0) throw SaveDecodeError("the save text's Base64 length is not a multiple of 4");
    return bytes;
}

}  // namespace tapway
