#pragma once
// The failure family. `what()` is always the exact message the caller must see.
#include <stdexcept>
#include <string>

namespace Platform {

class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// A named member or asset that should exist does not (a missing pool, a missing weapon).
class MissingMemberError : public Error {
    using Error::Error;
};
// Authored data lacks a field it needs (navigation data of a level, a template reference).
class MissingFieldError : public Error {
    using Error::Error;
};
// A reference that is none or destroyed was used.
class NullReferenceError : public Error {
    using Error::Error;
};
class IndexOutOfRangeError : public Error {
    using Error::Error;
};
class ArgumentOutOfRangeError : public Error {
    using Error::Error;
};
// Invalid state for the requested operation (a full pool, reentrancy that is not allowed).
class InvalidOperationError : public Error {
    using Error::Error;
};

}  // namespace Platform
