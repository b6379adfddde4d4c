#pragma once

#include <stdexcept>

namespace tapway {

// A save file, or one of its layers, that cannot be decoded; the message says which layer failed.
class SaveDecodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace tapway
