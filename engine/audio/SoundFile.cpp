/*
 * Decodes sound files to 16-bit interleaved samples with libsndfile, which gets its bytes through
 * callbacks over a files::Stream. Open takes over the stream and checks the header before it hands
 * out an object, and OpenResource goes through the same checks. Read and Seek share the one
 * position of the open file, so each Read goes on where the last call left off.
 */
#include "engine/audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Resources.h"

namespace engine {
namespace {

// The most samples one byte of the file can hold in each encoding; compressed ones get a wide margin
// (FLAC whatever its sample width, since silence packs very tightly).
double SamplesPerByte(int format) {
    // Tested before the subtypes, because a FLAC file also carries a PCM subtype and would
    // otherwise get a limit such as 0.5, which well-packed audio exceeds.
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC) return 1024.0;
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_ULAW:
        case SF_FORMAT_ALAW:
        case SF_FORMAT_DPCM_8:
            return 1.0;
        case SF_FORMAT_PCM_16:
        case SF_FORMAT_DPCM_16:
            return 0.5;
        case SF_FORMAT_PCM_24:
            return 1.0 / 3.0;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
            return 0.25;
        case SF_FORMAT_DOUBLE:
            return 0.125;
        case SF_FORMAT_IMA_ADPCM:
        case SF_FORMAT_MS_ADPCM:
        case SF_FORMAT_VOX_ADPCM:
        case SF_FORMAT_G721_32:
            // These codecs store about 4 bits per sample, so two per byte, with some margin.
            return 2.5;
        case SF_FORMAT_GSM610:
            return 5.0;
        default:
            return 64.0;
    }
}

sf_count_t Length(void* user) { return static_cast<sf_count_t>(static_cast<files::Stream*>(user)->Size()); }

sf_count_t SeekTo(sf_count_t offset, int whence, void* user) {
    // With SEEK_SET the base stays 0. The offset may be negative for the other two, so the sum is
    // checked before it is cast to unsigned.
    auto* s = static_cast<files::Stream*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<sf_count_t>(s->Tell());
    if (whence == SEEK_END) base = static_cast<sf_count_t>(s->Size());
    const sf_count_t target = base + offset;
    if (target < 0 || !s->Seek(static_cast<std::uint64_t>(target))) return -1;
    return target;
}

sf_count_t ReadInto(void* ptr, sf_count_t count, void* user) {
    // A negative count would turn into a huge size_t in the cast below.
    if (count <= 0) return 0;
    return static_cast<sf_count_t>(
        static_cast<files::Stream*>(user)->Read(ptr, static_cast<std::size_t>(count)));
}

sf_count_t NoWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t TellAt(void* user) { return static_cast<sf_count_t>(static_cast<files::Stream*>(user)->Tell()); }

SF_VIRTUAL_IO kVirtualIo{Length, SeekTo, ReadInto, NoWrite, TellAt};

}  // namespace

struct SoundFile::Impl {
    std::unique_ptr<files::Stream> stream;
    SNDFILE* file = nullptr;
    // The body runs before the members are destroyed, so the stream still exists while sf_close
    // runs.
    ~Impl() {
        if (file) sf_close(file);
    }
};

SoundFile::SoundFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SoundFile::~SoundFile() = default;

std::unique_ptr<SoundFile> SoundFile::Open(std::unique_ptr<files::Stream> stream, std::string name,
                                           std::string* error) {
    // Reads `name` when called, so `name` may be moved from only after the last check.
    auto fail = [&](const std::string& why) -> std::unique_ptr<SoundFile> {
        if (error) *error = name + ": " + why;
        return nullptr;
    };
    if (!stream) return fail("no data");
    // Taken now because the stream is moved away just below.
    const std::uint64_t bytes = stream->Size();
    auto impl = std::make_unique<Impl>();
    impl->stream = std::move(stream);
    SF_INFO info{};
    // libsndfile keeps this raw stream pointer for its callbacks; Impl owns both, so they live
    // equally long.
    impl->file = sf_open_virtual(&kVirtualIo, SFM_READ, &info, impl->stream.get());
    // With no handle to ask, a null argument gives the error of the failed open.
    if (!impl->file) return fail(sf_strerror(nullptr));
    if (info.channels < 1 || info.channels > 2)
        return fail(std::to_string(info.channels) + " channels (only mono or stereo)");
    if (info.samplerate <= 0 || info.samplerate > kMaxSampleRate) return fail("no usable sample rate");
    if (info.frames <= 0) return fail("no audio data");
    // At 48000 Hz the limit is 5,760,000 frames.
    if (info.frames > sf_count_t(info.samplerate) * kMaxClipSeconds)
        return fail("longer than " + std::to_string(kMaxClipSeconds) + " seconds");
    // A crafted header can claim far more frames than the file holds; never size anything from it.
    const double claimedSamples = double(info.frames) * info.channels;
    // For example, 1000 bytes of 16-bit PCM allow 500 samples, or 250 stereo frames. The whole
    // file size is used, header included, so the test errs on the generous side.
    if (claimedSamples > double(bytes) * SamplesPerByte(info.format))
        return fail("the header claims " + std::to_string(info.frames) + " frames, more than its " +
                    std::to_string(bytes) + " bytes can hold");
    std::unique_ptr<SoundFile> out(new SoundFile(std::move(impl)));
    out->name_ = std::move(name);
    out->channels_ = info.channels;
    out->sampleRate_ = info.samplerate;
    out->frames_ = info.frames;
    return out;
}

std::unique_ptr<SoundFile> SoundFile::OpenResource(std::string_view resourcePath, std::string* error) {
    std::string why;
    auto stream = Resources::Open(resourcePath, &why);
    if (!stream) {
        if (error) *error = why;
        return nullptr;
    }
    return Open(std::move(stream), Resources::PathOf(resourcePath), error);
}

std::size_t SoundFile::Read(std::int16_t* out, std::size_t frames) {
    // Through floats: libsndfile's own float-to-short reading drops float files to silence.
    const std::size_t channels = static_cast<std::size_t>(channels_);
    float chunk[2048];
    // Whole frames only: 2048 floats make 1024 stereo frames. Open's channel check rules out a
    // division by zero.
    const std::size_t chunkFrames = sizeof chunk / sizeof chunk[0] / channels;
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t want = std::min(chunkFrames, frames - done);
        const sf_count_t got = sf_readf_float(impl_->file, chunk, static_cast<sf_count_t>(want));
        if (got <= 0) break;
        const std::size_t n = static_cast<std::size_t>(got) * channels;
        for (std::size_t i = 0; i < n; ++i) {
            // NaN and infinity become silence, and clamping keeps the result inside 16 bits: 0.5
            // gives 16384, and -1 gives -32767.
            const float v = std::isfinite(chunk[i]) ? std::clamp(chunk[i], -1.0f, 1.0f) : 0.0f;
            out[done * channels + i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
        }
        done += static_cast<std::size_t>(got);
        // A short read is taken as the end, without another call to confirm it.
        if (static_cast<std::size_t>(got) < want) break;
    }
    return done;
}

bool SoundFile::Seek(std::int64_t frame) {
    // A frame equal to frames_, the end, is accepted. Out-of-range values fail before sf_seek, so
    // they leave the position alone.
    return frame >= 0 && frame <= frames_ && sf_seek(impl_->file, frame, SEEK_SET) == frame;
}

}  // namespace engine
