/*
 * Encodes float samples to a WAV or Ogg Vorbis file held in memory. EncodeSound checks the input,
 * lets libsndfile write through callbacks into a MemoryFile, and takes the bytes after the file is
 * closed. For Ogg, FixOggSerial then walks the finished pages, gives them a fixed stream serial
 * and recomputes their checksums. A refusal returns an empty vector, with the reason in `error`
 * when the caller passed one.
 */
#include "engine/audio/SoundEncoder.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace engine {
namespace {

// A growing file in memory behind libsndfile's virtual I/O.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    // Read and write position in bytes. A seek may put it past the end: reads there return 0, and
    // a write fills the gap with zeros.
    std::size_t at = 0;
};

MemoryFile& Of(void* user) { return *static_cast<MemoryFile*>(user); }

sf_count_t Length(void* user) { return static_cast<sf_count_t>(Of(user).bytes.size()); }

// Any `whence` other than current or end counts from the start. In a file of 100 bytes, -27 from
// the end gives 73. A target below zero returns -1 and leaves the position alone.
sf_count_t SeekTo(sf_count_t offset, int whence, void* user) {
    MemoryFile& f = Of(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<sf_count_t>(f.at);
    if (whence == SEEK_END) base = static_cast<sf_count_t>(f.bytes.size());
    const sf_count_t target = base + offset;
    if (target < 0) return -1;
    f.at = static_cast<std::size_t>(target);
    return target;
}

sf_count_t ReadInto(void* ptr, sf_count_t count, void* user) {
    MemoryFile& f = Of(user);
    if (count <= 0 || f.at >= f.bytes.size()) return 0;
    const std::size_t n = std::min(static_cast<std::size_t>(count), f.bytes.size() - f.at);
    std::memcpy(ptr, f.bytes.data() + f.at, n);
    f.at += n;
    return static_cast<sf_count_t>(n);
}

sf_count_t WriteFrom(const void* ptr, sf_count_t count, void* user) {
    MemoryFile& f = Of(user);
    if (count <= 0) return 0;
    const std::size_t n = static_cast<std::size_t>(count);
    // Grows the file only by what passes its end, so a header can be rewritten in place: with 100
    // bytes, writing 10 at 40 keeps the size, and writing 10 at 95 makes it 105.
    if (f.bytes.size() < f.at + n) f.bytes.resize(f.at + n);
    std::memcpy(f.bytes.data() + f.at, ptr, n);
    f.at += n;
    return count;
}

sf_count_t TellAt(void* user) { return static_cast<sf_count_t>(Of(user).at); }

// The order is fixed by SF_VIRTUAL_IO: length, seek, read, write, tell.
SF_VIRTUAL_IO kMemoryIo{Length, SeekTo, ReadInto, WriteFrom, TellAt};

// Ogg's page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting from zero.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            // Eight shifts, one per bit of the index. For i = 1 the bit reaches the top after
            // seven, and the eighth drops it and leaves 0x04C11DB7.
            for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

// The page's own checksum field must be zero during this sum, as Ogg defines it; FixOggSerial
// clears it first.
std::uint32_t PageCrc(const std::uint8_t* page, std::size_t size) {
    const auto& table = CrcTable();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ page[i]) & 0xFF];
    return crc;
}

void Put32(std::uint8_t* at, std::uint32_t v) {
    // Lowest byte first, as Ogg stores its numbers, whatever the machine's byte order: 0x01020304
    // becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t Get32(const std::uint8_t* at) {
    // Widened to unsigned before shifting, because a byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

// The fixed part of a page header; its last byte, at offset 26, counts the entries of the segment
// table that follows.
constexpr std::size_t kPageHeader = 27;

// Size of the whole page starting at `at`, or 0 when there is none.
std::size_t PageSize(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // `at` must not be past the end, or the unsigned subtraction would wrap round.
    if (bytes.size() - at < kPageHeader || std::memcmp(&bytes[at], "OggS", 4) != 0 || bytes[at + 4] != 0)
        return 0;
    const std::size_t segments = bytes[at + 26];
    if (bytes.size() - at < kPageHeader + segments) return 0;
    std::size_t size = kPageHeader + segments;
    // Each table entry is the length of one segment. Entries 255, 255 and 10 give 27 + 3 + 520 =
    // 550 bytes.
    for (std::size_t i = 0; i < segments; ++i) size += bytes[at + kPageHeader + i];
    return bytes.size() - at < size ? 0 : size;
}

std::vector<std::uint8_t> Refuse(const std::string& why, std::string* error) {
    if (error) *error = why;
    return {};
}

}  // namespace

// Checks the whole file before changing anything, so on false the bytes are as they were. It
// accepts whole pages laid end to end that share one serial, which sits at offset 14 of each.
bool FixOggSerial(std::vector<std::uint8_t>& bytes, std::uint32_t serial) {
    std::vector<std::size_t> pages;
    std::optional<std::uint32_t> stream;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t size = PageSize(bytes, at);
        if (size == 0) return false;
        const std::uint32_t own = Get32(&bytes[at + 14]);
        if (stream && *stream != own) return false;
        stream = own;
        pages.push_back(at);
        at += size;
    }
    if (pages.empty()) return false;
    for (std::size_t at : pages) {
        Put32(&bytes[at + 14], serial);
        // The checksum at offset 22 covers the serial, so the new serial goes in first, then the
        // field is cleared, then the sum is taken and stored.
        Put32(&bytes[at + 22], 0);
        Put32(&bytes[at + 22], PageCrc(&bytes[at], PageSize(bytes, at)));
    }
    return true;
}

std::vector<std::uint8_t> EncodeSound(std::span<const float> interleaved, int channels, int sampleRate,
                                      const SoundEncodeOptions& options, std::string* error) {
    if (channels < 1 || channels > 2) return Refuse(std::to_string(channels) + " channels", error);
    if (interleaved.empty() || interleaved.size() % static_cast<std::size_t>(channels) != 0)
        return Refuse("no whole frames to write", error);
    if (sampleRate <= 0 || sampleRate > 384000) return Refuse("no usable sample rate", error);
    const bool vorbis = options.encoding == SoundEncoding::OggVorbis;
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = vorbis ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    if (!sf_format_check(&info)) return Refuse("libsndfile cannot write this format", error);

    MemoryFile memory;
    // libsndfile keeps the pointer to `memory` and uses it in the callbacks until sf_close.
    SNDFILE* file = sf_open_virtual(&kMemoryIo, SFM_WRITE, &info, &memory);
    if (!file) return Refuse(sf_strerror(nullptr), error);
    if (vorbis) {
        // libsndfile's compression level runs the other way: 0 is the best quality.
        double level = 1.0 - std::clamp(options.quality, 0.0, 1.0);
        // Set before the first samples are written, since the encoder needs it from the start. A
        // quality of 0.75 gives level 0.25.
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    } else {
        // Samples beyond full scale are clipped, not wrapped.
        sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    }
    std::vector<float> clean(interleaved.begin(), interleaved.end());
    // clamp passes NaN through, so non-finite samples are turned into silence first.
    for (float& v : clean) v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    const sf_count_t frames = static_cast<sf_count_t>(clean.size()) / channels;
    // In blocks: libvorbis moves all it holds after each block it takes, so one big write is quadratic.
    constexpr sf_count_t kBlock = 4096;
    sf_count_t written = 0;
    while (written < frames) {
        // 10000 frames go out as 4096, 4096 and 1808. Counts are in frames, hence the factor
        // `channels` in the sample offset.
        const sf_count_t want = std::min(kBlock, frames - written);
        const sf_count_t got = sf_writef_float(file, clean.data() + written * channels, want);
        // A negative result must not move the count back; a short block ends the loop and fails
        // the check after closing.
        written += std::max<sf_count_t>(got, 0);
        if (got != want) break;
    }
    // Read before closing, because sf_close frees the handle the text is asked from.
    const std::string writeError = sf_strerror(file);
    // sf_close stands first so that it runs even after a short write. It also writes out what the
    // encoder still holds, so the bytes are complete only from here on.
    if (sf_close(file) != 0 || written != frames) return Refuse("encoding failed: " + writeError, error);
    // Replaces the serial libsndfile gave the stream with a constant, so it does not differ
    // between runs.
    if (vorbis && !FixOggSerial(memory.bytes, 0x54617077u))
        return Refuse("the encoder wrote no whole Ogg pages", error);
    // A member of a local is not moved by a plain return, so without std::move the whole file
    // would be copied.
    return std::move(memory.bytes);
}

}  // namespace engine
