/*
 * Plays clips through OpenAL. Each source owns one voice for its clip and borrows further voices
 * from a pool for one-shots. A clip in memory is uploaded once to a buffer cached by its sample
 * data, while a streamed clip feeds a short queue from its own decoder. Update must run every
 * frame: it refills those queues, returns finished one-shot voices and frees buffers whose clips
 * are gone. An unknown handle changes nothing and reads as a default value.
 */
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/audio/OneShotPool.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// std::clamp would pass NaN through, so values that are not finite become silence first.
float ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// Zero and negative pitch rise to kMinPitch, since OpenAL takes only positive values; NaN and
// infinities fall back to normal speed.
float ClampPitch(float p) {
    return std::isfinite(p) ? std::clamp(p, AudioBackend::kMinPitch, AudioBackend::kMaxPitch) : 1.0f;
}

ALint State(ALuint source) {
    // Preset so that a failed query reads as stopped.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Paused counts too: the voice still holds a position that can be resumed or moved. A voice never
// started, or rewound, does not count.
bool Sounding(ALuint source) {
    const ALint state = State(source);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Plain, unpositioned playback: every source sits on the listener.
void MakeFlat(ALuint source) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
}

// A streamed clip plays from a short queue of buffers refilled once a frame: 4 x 8192 frames is
// 0.74 s at 44.1 kHz, far more than a frame's hitch.
constexpr int kStreamBuffers = 4;
// Counted per channel. Pitch shortens the reserve: at pitch 3 the full queue lasts about 0.25 s at
// 44.1 kHz.
constexpr std::size_t kStreamFrames = 8192;

// Decodes a streamed clip whole, for the rare one-shot of one.
std::vector<std::int16_t> DecodeStream(const AudioClip& clip) {
    std::vector<std::int16_t> pcm;
    std::string error;
    auto file = clip.OpenStream(&error);
    if (!file) {
        log::Error("Audio clip \"", clip.name(), "\" not played: ", error);
        return pcm;
    }
    pcm.resize(static_cast<std::size_t>(file->frames()) * static_cast<std::size_t>(file->channels()));
    // Shrinks to what was really decoded: a stereo file that claims 1000 frames but yields 900
    // goes from 2000 samples to 1800.
    pcm.resize(file->Read(pcm.data(), static_cast<std::size_t>(file->frames())) *
               static_cast<std::size_t>(file->channels()));
    return pcm;
}

}  // namespace

struct OpenALBackend::Impl {
    // The decoder and queue of a source playing a streamed clip.
    struct Stream {
        // One buffer on the voice, with the clip position of its first frame, from which
        // StreamTime works out the playback time.
        struct Queued {
            ALuint buffer = 0;
            std::int64_t startFrame = 0;
            std::int64_t frames = 0;
        };
        std::unique_ptr<SoundFile> file;
        // Together with `queued` this holds every buffer the stream made, so moving all of them
        // here is enough to delete them.
        std::vector<ALuint> freeBuffers;
        std::deque<Queued> queued;
        std::vector<std::int16_t> scratch;
        std::int64_t nextFrame = 0;  // where the decoder stands
        bool ended = false;          // the last frame is queued and the clip does not loop
    };
    // A weak link, so the cache does not keep a clip's samples alive by itself.
    struct Buffer {
        std::weak_ptr<const void> lifetime;
        ALuint id = 0;
    };
    struct OneShot {
        ALuint voice = 0;
        // Holding a copy keeps the clip's lifetime from expiring, and so its buffer from being
        // purged, while the voice uses it.
        AudioClip clip;
        float volumeScale = 1.0f;
        // Rises with each one-shot, so the smallest number is the oldest.
        std::uint64_t serial = 0;
    };
    struct Source {
        ALuint voice = 0;
        AudioClip clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool mute = false;
        // Where the next Play begins, in seconds. It is set while the voice is not sounding and
        // used up by Play.
        float startAt = 0.0f;
        std::vector<OneShot> oneShots;
        std::unique_ptr<Stream> stream;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Keyed by the address of the sample data. An address can be used again after a clip dies, so
    // an entry counts only while its lifetime holds.
    std::unordered_map<const void*, Buffer> buffers;
    std::unordered_map<std::uint32_t, Source> sources;
    // Stopped voices with no buffer attached, ready for the next one-shot.
    std::vector<ALuint> idleVoices;
    // Starts at 1 because 0 is SourceHandle::None.
    std::uint32_t nextId = 1;
    std::uint64_t nextSerial = 1;
    // The sum of all `oneShots` sizes, kept by hand: code that adds or removes a one-shot must
    // change it too, or the voice limit drifts.
    int oneShotCount = 0;
    float master = 1.0f;

    // OpenAL calls act on the current context, so each method that touches a voice or buffer comes
    // through here first.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    Source* Find(SourceHandle handle) {
        auto it = sources.find(static_cast<std::uint32_t>(handle));
        return it == sources.end() ? nullptr : &it->second;
    }
    const Source* Find(SourceHandle handle) const {
        auto it = sources.find(static_cast<std::uint32_t>(handle));
        return it == sources.end() ? nullptr : &it->second;
    }

    // Returns the clip's device buffer, uploading it on first use, or 0 when there are no samples
    // or OpenAL refuses. A streamed clip is decoded whole, which happens only for one-shots
    // because SetClip keeps streamed clips away from here.
    ALuint BufferFor(const AudioClip& clip) {
        auto it = buffers.find(clip.key());
        if (it != buffers.end()) {
            if (!it->second.lifetime.expired()) return it->second.id;
            // The address was reused by a new clip: the old buffer has no users left.
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        std::vector<std::int16_t> decoded;
        std::span<const std::int16_t> pcm = clip.pcm();
        if (clip.streamed()) {
            decoded = DecodeStream(clip);
            pcm = decoded;
        }
        if (pcm.empty()) return 0;
        // Clears an older error, so the checks below see only errors from this upload.
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        alBufferData(id, Format(clip), pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     clip.sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        // Cached only after a successful upload, so a failed one is tried again next time.
        buffers.emplace(clip.key(), Buffer{clip.lifetime(), id});
        return id;
    }

    static ALenum Format(const AudioClip& clip) {
        return clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    }

    // Takes every buffer off the voice and stops it; the decoder stays open.
    void StopStream(Source& s) {
        // The order matters: OpenAL refuses to change the buffer of a playing or paused voice, and
        // setting buffer 0 on a stopped one releases its whole queue.
        alSourceStop(s.voice);
        alSourcei(s.voice, AL_BUFFER, 0);
        if (!s.stream) return;
        for (const Stream::Queued& q : s.stream->queued) s.stream->freeBuffers.push_back(q.buffer);
        s.stream->queued.clear();
    }

    // StopStream first moves the queued buffers to the free list, so the loop below deletes them
    // all; the decoder closes with the stream.
    void DropStream(Source& s) {
        if (!s.stream) return;
        StopStream(s);
        for (ALuint b : s.stream->freeBuffers) alDeleteBuffers(1, &b);
        s.stream.reset();
    }

    // Decodes into free buffers and queues them; at the end a looping clip starts over.
    void FillStream(Source& s) {
        Stream& st = *s.stream;
        const std::size_t channels = static_cast<std::size_t>(s.clip.channels());
        const std::int64_t length = st.file->frames();
        // For a clip of 10000 frames, the first buffer takes 8192. Without looping the second
        // takes the last 1808 and the stream is ended; with looping it goes on with 6384 frames
        // from the start.
        while (!st.ended && !st.freeBuffers.empty()) {
            st.scratch.resize(kStreamFrames * channels);
            const std::int64_t start = st.nextFrame;
            std::size_t filled = 0;
            while (filled < kStreamFrames) {
                const std::size_t got =
                    st.file->Read(st.scratch.data() + filled * channels, kStreamFrames - filled);
                filled += got;
                st.nextFrame += static_cast<std::int64_t>(got);
                // Past this line the clip is at its end. Reading nothing even from frame 0 ends
                // the stream, because a looping clip would otherwise spin here forever.
                if (got > 0 && st.nextFrame < length) continue;
                // The end (or a file shorter than it claimed).
                if (!s.loop || (got == 0 && st.nextFrame == 0) || !st.file->Seek(0)) {
                    st.ended = true;
                    break;
                }
                st.nextFrame = 0;
            }
            // Nothing was decoded, so no empty buffer is queued and the free one stays free.
            if (filled == 0) break;
            const ALuint buffer = st.freeBuffers.back();
            st.freeBuffers.pop_back();
            alBufferData(buffer, Format(s.clip), st.scratch.data(),
                         static_cast<ALsizei>(filled * channels * sizeof(std::int16_t)), s.clip.sampleRate());
            alSourceQueueBuffers(s.voice, 1, &buffer);
            st.queued.push_back({buffer, start, static_cast<std::int64_t>(filled)});
        }
    }

    // Starts the streamed clip at `seconds`; false when its file cannot be opened.
    bool StartStream(Source& s, float seconds) {
        // The decoder and its buffers survive a Stop, so playing the same clip again only seeks.
        if (!s.stream) {
            std::string error;
            auto file = s.clip.OpenStream(&error);
            if (!file) {
                log::Error("Audio clip \"", s.clip.name(), "\" not played: ", error);
                return false;
            }
            auto st = std::make_unique<Stream>();
            st->file = std::move(file);
            st->freeBuffers.resize(kStreamBuffers);
            alGenBuffers(kStreamBuffers, st->freeBuffers.data());
            s.stream = std::move(st);
        }
        // Brings every buffer back to the free list, so that the refill below starts with an empty
        // queue.
        StopStream(s);
        // Starting at 1.5 s in a 44100 Hz clip means frame 66150; a time beyond the end lands on
        // the last frame.
        const std::int64_t frame = std::clamp<std::int64_t>(
            std::llround(double(seconds) * s.clip.sampleRate()), 0, s.stream->file->frames() - 1);
        s.stream->ended = false;
        // If the seek fails, playback falls back to the start, and the recorded position must
        // match for StreamTime to be right.
        s.stream->nextFrame = s.stream->file->Seek(frame) ? frame : 0;
        if (s.stream->nextFrame == 0) s.stream->file->Seek(0);
        FillStream(s);
        // The voice ends up playing even if it was paused before, so callers that want it paused
        // must pause it again.
        alSourcePlay(s.voice);
        return true;
    }

    // Once a frame: recycles played buffers, refills them and restarts a voice that ran dry.
    void PumpStream(Source& s) {
        // An empty queue means stopped or played out, so a stopped stream is not started again
        // from here.
        if (!s.stream || s.stream->queued.empty()) return;
        ALint processed = 0;
        alGetSourcei(s.voice, AL_BUFFERS_PROCESSED, &processed);
        // Read before the refill: stopped here means the voice ran through its queue, while a
        // paused voice must stay paused.
        const ALint state = State(s.voice);
        for (; processed > 0 && !s.stream->queued.empty(); --processed) {
            ALuint buffer = s.stream->queued.front().buffer;
            alSourceUnqueueBuffers(s.voice, 1, &buffer);
            s.stream->queued.pop_front();
            s.stream->freeBuffers.push_back(buffer);
        }
        FillStream(s);
        // If a long frame let the queue run dry, playback picks up with the new buffers. After the
        // clip's real end nothing is queued, and the voice stays stopped.
        if (state == AL_STOPPED && !s.stream->queued.empty()) alSourcePlay(s.voice);
    }

    // OpenAL counts the offset from the first buffer still queued, so the walk subtracts whole
    // buffers until it finds the one playing. With starts 0 and 8192, offset 10000 leaves 1808 in
    // the second buffer, which is frame 10000. The remainder handles a buffer that runs over a
    // loop: frame 11192 of a 10000-frame clip is 1192.
    float StreamTime(const Source& s) const {
        if (!s.stream || s.stream->queued.empty()) return s.startAt;
        ALint offset = 0;
        alGetSourcei(s.voice, AL_SAMPLE_OFFSET, &offset);
        std::int64_t left = offset;
        for (const Stream::Queued& q : s.stream->queued) {
            if (left < q.frames) {
                const std::int64_t frame =
                    (q.startFrame + left) % std::max<std::int64_t>(1, s.stream->file->frames());
                return static_cast<float>(double(frame) / s.clip.sampleRate());
            }
            left -= q.frames;
        }
        return s.clip.length();
    }

    // Voices hold their buffer beside a copy of its clip, so an expired lifetime means that no
    // voice still uses the buffer. OpenAL would refuse to delete one still attached.
    void PurgeBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.lifetime.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Reuses a pooled voice before asking OpenAL for a new one, and returns 0 when none can be
    // made. Pooled voices are still flat, since MakeFlat ran when they were made.
    ALuint TakeVoice() {
        if (!idleVoices.empty()) {
            const ALuint v = idleVoices.back();
            idleVoices.pop_back();
            return v;
        }
        alGetError();
        ALuint v = 0;
        alGenSources(1, &v);
        if (alGetError() != AL_NO_ERROR) return 0;
        MakeFlat(v);
        return v;
    }

    // Detaching the buffer lets PurgeBuffers delete it while the voice waits in the pool.
    void ReleaseVoice(ALuint v) {
        alSourceStop(v);
        alSourcei(v, AL_BUFFER, 0);
        idleVoices.push_back(v);
    }

    // Every one-shot keeps its own scale under the source's volume: volume 0.5 with scale 0.8
    // gives gain 0.4. Muting changes only the gain, so the voices run on and come back at the
    // right place.
    void ApplyGain(const Source& s) const {
        alSourcef(s.voice, AL_GAIN, s.mute ? 0.0f : s.volume);
        for (const OneShot& o : s.oneShots)
            alSourcef(o.voice, AL_GAIN, s.mute ? 0.0f : s.volume * o.volumeScale);
    }

    void ApplyPitch(const Source& s) const {
        alSourcef(s.voice, AL_PITCH, s.pitch);
        for (const OneShot& o : s.oneShots) alSourcef(o.voice, AL_PITCH, s.pitch);
    }

    void DropOneShots(Source& s) {
        for (OneShot& o : s.oneShots) ReleaseVoice(o.voice);
        oneShotCount -= static_cast<int>(s.oneShots.size());
        s.oneShots.clear();
    }

    // Looks across all sources, so a one-shot on one source can silence an older one on another.
    // Its voice goes to the pool, where the caller's TakeVoice finds it.
    void StealOldestOneShot() {
        Source* owner = nullptr;
        std::size_t index = 0;
        if (!audio_detail::FindOldestOneShot(sources, owner, index)) return;
        ReleaseVoice(owner->oneShots[index].voice);
        owner->oneShots.erase(owner->oneShots.begin() + static_cast<std::ptrdiff_t>(index));
        --oneShotCount;
    }

    // Takes things down from the users inward: voices before the buffers they hold, then the
    // context, then the device. DropOneShots puts its voices in the pool, so the pool is emptied
    // only after the loop over the sources.
    ~Impl() {
        if (!context) return;
        MakeCurrent();
        for (auto& [id, s] : sources) {
            DropOneShots(s);
            DropStream(s);
            alSourceStop(s.voice);
            alDeleteSources(1, &s.voice);
        }
        sources.clear();
        for (ALuint v : idleVoices) alDeleteSources(1, &v);
        for (auto& [key, b] : buffers) alDeleteBuffers(1, &b.id);
        // A context must not be current when it is destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }
};

// Opens the named device, or the system's default for an empty name. On failure it returns null,
// fills `error` if given, and closes whatever was already opened.
std::unique_ptr<OpenALBackend> OpenALBackend::Open(const std::string& device, std::string* error) {
    ALCdevice* dev = alcOpenDevice(device.empty() ? nullptr : device.c_str());
    if (!dev) {
        if (error) {
            // There is no device to ask yet, so the error is read with a null one.
            const ALCenum code = alcGetError(nullptr);
            *error = "no sound device" + (device.empty() ? std::string() : " \"" + device + "\"") +
                     " (ALC error " + std::to_string(code) + ")";
        }
        return nullptr;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || alcMakeContextCurrent(ctx) != ALC_TRUE) {
        if (error) *error = "the sound device opened but no audio context could be made";
        // The context goes before its device, because a device with a live context cannot be
        // closed.
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->device = dev;
    impl->context = ctx;
    alListenerf(AL_GAIN, 1.0f);
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because deleting Impl needs its full definition.
OpenALBackend::~OpenALBackend() = default;

std::string OpenALBackend::deviceName() const {
    const ALCchar* n = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
    return n ? n : "";
}

SourceHandle OpenALBackend::CreateSource() {
    impl_->MakeCurrent();
    alGetError();
    ALuint voice = 0;
    alGenSources(1, &voice);
    // Nothing is recorded on failure, and None tells the caller that there is no voice to use.
    if (alGetError() != AL_NO_ERROR) return SourceHandle::None;
    MakeFlat(voice);
    const std::uint32_t id = impl_->nextId++;
    Impl::Source s;
    s.voice = voice;
    impl_->sources.emplace(id, std::move(s));
    return SourceHandle{id};
}

void OpenALBackend::DestroySource(SourceHandle source) {
    impl_->MakeCurrent();
    auto it = impl_->sources.find(static_cast<std::uint32_t>(source));
    if (it == impl_->sources.end()) return;
    // One-shot voices return to the pool for other sources; only the source's own voice is
    // deleted.
    impl_->DropOneShots(it->second);
    impl_->DropStream(it->second);
    alSourceStop(it->second.voice);
    alSourcei(it->second.voice, AL_BUFFER, 0);
    alDeleteSources(1, &it->second.voice);
    impl_->sources.erase(it);
}

bool OpenALBackend::IsValid(SourceHandle source) const { return impl_->Find(source) != nullptr; }

// Stops and rewinds even when the clip is the same one, so callers should compare first. One-shots
// are left alone.
void OpenALBackend::SetClip(SourceHandle source, const AudioClip& clip) {
    impl_->MakeCurrent();
    Impl::Source* s = impl_->Find(source);
    if (!s) return;
    impl_->DropStream(*s);
    alSourceStop(s->voice);
    alSourcei(s->voice, AL_BUFFER, 0);
    // Replaced only after the voice let go of the old buffer, since this may drop the last copy of
    // the old clip.
    s->clip = clip;
    s->startAt = 0.0f;
    // A streamed clip loops by starting its decoder over, never by looping the queue.
    alSourcei(s->voice, AL_LOOPING, s->loop && !clip.streamed() ? AL_TRUE : AL_FALSE);
    // A streamed clip gets no buffer until Play. If the upload fails, buffer 0 leaves the voice
    // empty and Play makes no sound.
    if (!clip.empty() && !clip.streamed())
        alSourcei(s->voice, AL_BUFFER, static_cast<ALint>(impl_->BufferFor(clip)));
}

AudioClip OpenALBackend::clip(SourceHandle source) const {
    const Impl::Source* s = impl_->Find(source);
    return s ? s->clip : AudioClip{};
}

void OpenALBackend::SetVolume(SourceHandle source, float volume) {
    impl_->MakeCurrent();
    if (Impl::Source* s = impl_->Find(source)) {
        s->volume = ClampVolume(volume);
        impl_->ApplyGain(*s);
    }
}

float OpenALBackend::volume(SourceHandle source) const {
    const Impl::Source* s = impl_->Find(source);
    return s ? s->volume : 0.0f;
}

void OpenALBackend::SetPitch(SourceHandle source, float pitch) {
    impl_->MakeCurrent();
    if (Impl::Source* s = impl_->Find(source)) {
        s->pitch = ClampPitch(pitch);
        impl_->ApplyPitch(*s);
    }
}

float OpenALBackend::pitch(SourceHandle source) const {
    const Impl::Source* s = impl_->Find(source);
    return s ? s->pitch : 1.0f;
}

void OpenALBackend::SetLoop(SourceHandle source, bool loop) {
    impl_->MakeCurrent();
    if (Impl::Source* s = impl_->Find(source)) {
        s->loop = loop;
        alSourcei(s->voice, AL_LOOPING, loop && !s->clip.streamed() ? AL_TRUE : AL_FALSE);
        if (s->stream && loop && s->stream->ended && !s->stream->queued.empty()) {
            // Looping switched on near the end: carry on decoding from the start.
            s->stream->ended = false;
            s->stream->nextFrame = 0;
            s->stream->file->Seek(0);
        } else if (s->stream && !loop && !s->stream->queued.empty() && Sounding(s->voice)) {
            // The queue may hold passes beyond this one: queue again from here without them.
            const bool paused = State(s->voice) == AL_PAUSED;
            if (impl_->StartStream(*s, impl_->StreamTime(*s)) && paused) alSourcePause(s->voice);
        }
    }
}

bool OpenALBackend::loop(SourceHandle source) const {
    const Impl::Source* s = impl_->Find(source);
    return s && s->loop;
}

void OpenALBackend::SetMute(SourceHandle source, bool mute) {
    impl_->MakeCurrent();
    if (Impl::Source* s = impl_->Find(source)) {
        s->mute = mute;
        impl_->ApplyGain(*s);
    }
}

bool OpenALBackend::mute(SourceHandle source) const {
    const Impl::Source* s = impl_->Find(source);
    return s && s->mute;
}

// Restarts a clip that is already playing or paused, and also resumes the source's paused
// one-shots.
void OpenALBackend::Play(SourceHandle source) {
    impl_->MakeCurrent();
    Impl::Source* s = impl_->Find(source);
    if (!s || s->clip.empty()) return;
    if (s->clip.streamed()) {
        impl_->StartStream(*s, s->startAt);
    } else {
        // Puts the voice back at its beginning first; an offset set on a voice that is not playing
        // takes effect at the next play.
        alSourceRewind(s->voice);
        if (s->startAt > 0.0f) alSourcef(s->voice, AL_SEC_OFFSET, s->startAt);
        alSourcePlay(s->voice);
    }
    // Used once: the Play after this one begins at 0 unless a time is set again.
    s->startAt = 0.0f;
    for (const Impl::OneShot& o : s->oneShots) {
        if (State(o.voice) == AL_PAUSED) alSourcePlay(o.voice);
    }
}

// The buffer of a clip in memory stays attached, so Play can start it again without a new upload.
// One-shots are dropped for good, not merely stopped.
void OpenALBackend::Stop(SourceHandle source) {
    impl_->MakeCurrent();
    Impl::Source* s = impl_->Find(source);
    if (!s) return;
    if (s->clip.streamed()) impl_->StopStream(*s);
    alSourceStop(s->voice);
    alSourceRewind(s->voice);
    s->startAt = 0.0f;
    impl_->DropOneShots(*s);
}

void OpenALBackend::Pause(SourceHandle source) {
    impl_->MakeCurrent();
    Impl::Source* s = impl_->Find(source);
    if (!s) return;
    // Only a playing voice is paused, so a later UnPause brings back just what was sounding.
    if (State(s->voice) == AL_PLAYING) alSourcePause(s->voice);
    for (const Impl::OneShot& o : s->oneShots) {
        if (State(o.voice) == AL_PLAYING) alSourcePause(o.voice);
    }
}

void OpenALBackend::UnPause(SourceHandle source) {
    impl_->MakeCurrent();
    Impl::Source* s = impl_->Find(source);
    if (!s) return;
    // Playing a voice that is not paused would start or restart it, hence the check.
    if (State(s->voice) == AL_PAUSED) alSourcePlay(s->voice);
    for (const Impl::OneShot& o : s->oneShots) {
        if (State(o.voice) == AL_PAUSED) alSourcePlay(o.voice);
    }
}

void OpenALBackend::PlayOneShot(SourceHandle source, const AudioClip& clip, float volumeScale) {
    impl_->MakeCurrent();
    Impl::Source* s = impl_->Find(source);
    if (!s || clip.empty()) return;
    // Makes room before asking for a voice: with 32 one-shots sounding, the 33rd takes over the
    // oldest one's voice.
    if (impl_->oneShotCount >= kMaxOneShotVoices) impl_->StealOldestOneShot();
    const ALuint buffer = impl_->BufferFor(clip);
    if (buffer == 0) return;
    const ALuint voice = impl_->TakeVoice();
    if (voice == 0) return;
    // Only the lower end is limited, so a scale above 1 is kept and can lift a source with a low
    // volume; a scale that is not finite means silence.
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    // Pooled voices carry the pitch and gain of their last use, so all settings are written anew
    // before playing.
    alSourcei(voice, AL_LOOPING, AL_FALSE);
    alSourcef(voice, AL_PITCH, s->pitch);
    alSourcef(voice, AL_GAIN, s->mute ? 0.0f : s->volume * scale);
    alSourcePlay(voice);
    s->oneShots.push_back(Impl::OneShot{voice, clip, scale, impl_->nextSerial++});
    ++impl_->oneShotCount;
}

// True as soon as any voice plays, so a paused clip with a one-shot still sounding reports both
// playing and paused.
bool OpenALBackend::IsPlaying(SourceHandle source) const {
    impl_->MakeCurrent();
    const Impl::Source* s = impl_->Find(source);
    if (!s) return false;
    if (State(s->voice) == AL_PLAYING) return true;
    return std::any_of(s->oneShots.begin(), s->oneShots.end(),
                       [](const Impl::OneShot& o) { return State(o.voice) == AL_PLAYING; });
}

bool OpenALBackend::IsPaused(SourceHandle source) const {
    impl_->MakeCurrent();
    const Impl::Source* s = impl_->Find(source);
    if (!s) return false;
    if (State(s->voice) == AL_PAUSED) return true;
    return std::any_of(s->oneShots.begin(), s->oneShots.end(),
                       [](const Impl::OneShot& o) { return State(o.voice) == AL_PAUSED; });
}

int OpenALBackend::voiceCount(SourceHandle source) const {
    impl_->MakeCurrent();
    const Impl::Source* s = impl_->Find(source);
    if (!s) return 0;
    int count = Sounding(s->voice) ? 1 : 0;
    for (const Impl::OneShot& o : s->oneShots) count += Sounding(o.voice) ? 1 : 0;
    return count;
}

float OpenALBackend::time(SourceHandle source) const {
    impl_->MakeCurrent();
    const Impl::Source* s = impl_->Find(source);
    if (!s) return 0.0f;
    // A stopped voice reports the start time waiting for the next Play, which is 0 unless SetTime
    // gave one.
    if (!Sounding(s->voice)) return s->startAt;
    if (s->clip.streamed()) return impl_->StreamTime(*s);
    ALfloat offset = 0.0f;
    alGetSourcef(s->voice, AL_SEC_OFFSET, &offset);
    return offset;
}

// Moves a playing or paused clip at once and otherwise keeps the time for the next Play. In a clip
// of 2 s, -1 becomes 0 and 5 becomes 1.9999; a time that is not finite is ignored.
void OpenALBackend::SetTime(SourceHandle source, float seconds) {
    impl_->MakeCurrent();
    Impl::Source* s = impl_->Find(source);
    if (!s || s->clip.empty() || !std::isfinite(seconds)) return;
    // A little short of the end so that OpenAL accepts the offset.
    const float t = std::clamp(seconds, 0.0f, std::max(0.0f, s->clip.length() - 1e-4f));
    if (Sounding(s->voice) && s->clip.streamed()) {
        // Seeking a stream queues it afresh and starts it, so a paused one is put back to paused.
        const bool paused = State(s->voice) == AL_PAUSED;
        if (impl_->StartStream(*s, t) && paused) alSourcePause(s->voice);
    } else if (Sounding(s->voice)) {
        alSourcef(s->voice, AL_SEC_OFFSET, t);
    } else {
        s->startAt = t;
    }
}

// Set on the listener, so it scales every voice without touching the volumes of the sources.
void OpenALBackend::SetMasterVolume(float volume) {
    impl_->MakeCurrent();
    impl_->master = ClampVolume(volume);
    alListenerf(AL_GAIN, impl_->master);
}

float OpenALBackend::masterVolume() const { return impl_->master; }

// The frame time is unused because the device keeps its own clock.
void OpenALBackend::Update(float) {
    impl_->MakeCurrent();
    for (auto& [id, s] : impl_->sources) {
        // Voices are released inside the test because remove_if leaves the removed entries with
        // unspecified contents. Paused one-shots are not stopped and so keep their voices.
        const auto done = std::remove_if(s.oneShots.begin(), s.oneShots.end(), [&](const Impl::OneShot& o) {
            if (State(o.voice) != AL_STOPPED) return false;
            impl_->ReleaseVoice(o.voice);
            return true;
        });
        impl_->oneShotCount -= static_cast<int>(s.oneShots.end() - done);
        s.oneShots.erase(done, s.oneShots.end());
        impl_->PumpStream(s);
    }
    // Comes last, so buffers whose final clip copy was just dropped with a finished one-shot are
    // freed in the same frame.
    impl_->PurgeBuffers();
}

}  // namespace engine
