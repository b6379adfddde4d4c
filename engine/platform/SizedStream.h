#pragma once
// The part every stream over a file of known size shares: reads are repeated until the request is filled
// or the source stops, the position is kept here and seeks stay within the size. A source reads one
// chunk at the current position. For the file backends of this folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/platform/Files.h"

namespace engine::files {

class SizedStream : public Stream {
  public:
    std::size_t Read(void* into, std::size_t size) final {
        std::size_t done = 0;
        auto* out = static_cast<char*>(into);
        while (done < size) {
            const std::size_t got = ReadChunk(out + done, size - done);
            if (got == 0) break;
            done += got;
            position_ += got;
        }
        return done;
    }
    bool Seek(std::uint64_t position) final {
        if (position > size_ || !MoveTo(position)) return false;
        position_ = position;
        return true;
    }
    std::uint64_t Tell() const final { return position_; }
    std::uint64_t Size() const final { return size_; }

  protected:
    SizedStream(std::uint64_t size, std::string name) : size_(size), name_(std::move(name)) {}
    // Up to `size` bytes at position(); 0 at the end or on an error (then SetError has told).
    virtual std::size_t ReadChunk(char* into, std::size_t size) = 0;
    // Moves the source to `position` (within the size) where it keeps a position of its own.
    virtual bool MoveTo(std::uint64_t) { return true; }

    std::uint64_t position() const { return position_; }
    std::uint64_t size() const { return size_; }
    const std::string& name() const { return name_; }

  private:
    std::uint64_t size_;
    std::uint64_t position_ = 0;
    std::string name_;
};

}  // namespace engine::files
