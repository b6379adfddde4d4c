// Resources through SDL_RWops: on Android SDL_RWFromFile reads the packaged assets of the APK.
#include <SDL.h>

#include "engine/platform/Files.h"
#include "engine/platform/SizedStream.h"

namespace engine::files {
namespace {

// unique_ptr never calls its deleter on null, so a failed SDL_RWFromFile needs no check here. An
// opened handle is closed when its RWPtr dies, including on the early return in Open for an
// unknown size.
struct RWCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RWPtr = std::unique_ptr<SDL_RWops, RWCloser>;

class RWStream final : public SizedStream {
  public:
    RWStream(RWPtr rw, std::uint64_t size, std::string name)
        : SizedStream(size, std::move(name)), rw_(std::move(rw)) {}

  private:
    std::size_t ReadChunk(char* into, std::size_t size) override {
        // With an item size of 1 the returned item count is also the byte count, which
        // SizedStream::Read adds to its position.
        const std::size_t got = SDL_RWread(rw_.get(), into, 1, size);
        // SDL reports an error and the end alike; a short read before the known size is an error.
        if (got == 0 && position() < this->size()) SetError("cannot read " + name() + ": " + SDL_GetError());
        return got;
    }
    // Seek has already rejected positions beyond the size and records the new one only when this
    // returns true, so a failed SDL seek leaves Tell() unchanged.
    bool MoveTo(std::uint64_t position) override {
        return SDL_RWseek(rw_.get(), static_cast<Sint64>(position), RW_SEEK_SET) >= 0;
    }

    RWPtr rw_;
};

class PackageResources final : public ResourceBackend {
  public:
    explicit PackageResources(std::string prefix) : prefix_(std::move(prefix)) {
        // A prefix "data" becomes "data/", so names join as "data/Levels/...". An empty prefix
        // stays empty, since a lone slash would turn the relative path into an absolute one.
        if (!prefix_.empty() && prefix_.back() != '/') prefix_ += '/';
    }

    std::unique_ptr<Stream> Open(std::string_view path, std::string* error) override {
        const std::string name = prefix_ + std::string(path);
        RWPtr rw(SDL_RWFromFile(name.c_str(), "rb"));
        if (!rw) {
            if (error) *error = Describe(path) + " not found: " + SDL_GetError();
            return nullptr;
        }
        const Sint64 size = SDL_RWsize(rw.get());
        if (size < 0) {
            if (error) *error = Describe(path) + " has no known size: " + SDL_GetError();
            return nullptr;
        }
        return std::make_unique<RWStream>(std::move(rw), static_cast<std::uint64_t>(size), Describe(path));
    }

    bool IsFile(std::string_view path) override {
        RWPtr rw(SDL_RWFromFile((prefix_ + std::string(path)).c_str(), "rb"));
        // Opening is the test, and the handle closes on return. The null check must come before
        // SDL_RWsize.
        return rw && SDL_RWsize(rw.get()) >= 0;
    }

    std::string Describe(std::string_view path) const override {
        return "package:" + prefix_ + std::string(path);
    }

  private:
    std::string prefix_;
};

}  // namespace

std::unique_ptr<ResourceBackend> PackageBackend(std::string prefix) {
    return std::make_unique<PackageResources>(std::move(prefix));
}

}  // namespace engine::files
