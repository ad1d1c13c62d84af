#pragma once
// A durable store that cannot be opened, read or written. The message names the file.
#include "platform/core/errors.hpp"

namespace Platform {

class StorageError : public Error {
    using Error::Error;
};

}  // namespace Platform
