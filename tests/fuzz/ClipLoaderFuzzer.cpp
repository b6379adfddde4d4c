// Fuzzes the clip loader with whole sound files (WAV, FLAC, AU, Ogg and the rest libsndfile reads),
// handed over as a file in memory. Whatever loads must be a usable clip within the loader's caps; the
// run script sets a malloc limit, so a buffer sized from a header's claim is a finding too.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

// Looser than the loader's own caps, which only have to stay within these.
constexpr int kRateCap = 384000;
constexpr std::size_t kSecondsCap = 120;

int MemoryFile() {
    static const int fd = [] {
        engine::log::SetEchoToStderr(false);
        return ::memfd_create("clip", MFD_CLOEXEC);
    }();
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = MemoryFile();
    if (fd < 0 || ::ftruncate(fd, 0) != 0) std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, off_t(done));
        if (n <= 0) std::abort();
        done += size_t(n);
    }
    const engine::AudioClip clip = engine::AudioClip::Load("/proc/self/fd/" + std::to_string(fd));
    if (clip.empty()) return 0;
    if (clip.channels() < 1 || clip.channels() > 2) std::abort();
    if (clip.sampleRate() <= 0 || clip.sampleRate() > kRateCap) std::abort();
    if (clip.samples() == 0 || clip.samples() > size_t(clip.sampleRate()) * kSecondsCap) std::abort();
    if (clip.data().size() != clip.samples() * size_t(clip.channels())) std::abort();
    for (float s : clip.data())
        if (!std::isfinite(s)) std::abort();
    return 0;
}
