// Fuzzes the whole decoding chain of a save file. The first byte picks where the input enters:
// as the file's text, as the decrypted plaintext, or as the record's JSON text, so that the inner
// layers are reached without having to guess a valid ciphertext.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/DataEncrypter.h"
#include "game/core/GlobalData.h"
#include "game/core/SaveError.h"
#include "game/core/SaveGame.h"

using namespace tapway;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 1:
            input = DataEncrypter::Encrypt(input);
            break;
        case 2:
            input = DataEncrypter::Encrypt(DataEncrypter::Serialize(input));
            break;
        default:
            break;
    }
    std::vector<std::string> notes;
    GlobalData record;
    try {
        record = save_game::Decode(input, notes);
    } catch (const SaveDecodeError&) {
        return 0;
    }
    // Whatever loads must be a valid record that survives its own save unchanged.
    if (record.LanguageIndex < 0 || record.LanguageIndex >= GlobalData::kLanguageCount) std::abort();
    if (record.SelectedCharacter < 0 || record.SelectedCharacter >= GlobalData::kCharacterCount) std::abort();
    for (int stars : record.AllLevelStars)
        if (stars < 0 || stars > GlobalData::kMaxStars) std::abort();
    std::vector<std::string> again;
    if (save_game::Decode(save_game::Encode(record), again) != record || !again.empty()) std::abort();
    return 0;
}
