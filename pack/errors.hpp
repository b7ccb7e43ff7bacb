// Errors of the asset pack.
#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace vorlan::pack {

// A system error whose what() is its message alone, without the code's own text appended,
// so that handlers that look at the error code treat it like the platform's errors.
class CodedError : public std::system_error {
  public:
    CodedError(std::errc code, const std::string& message);
    const char* what() const noexcept override;

  private:
    std::runtime_error message_;  // copies without throwing, unlike std::string
};

// Base of the pack's own errors; never thrown by itself.
class SecurePackError : public CodedError {
  protected:
    using CodedError::CodedError;
};

// A logical name that the pack does not hold. It carries the code of a missing file, so a
// handler for missing files catches it as well.
class AssetNotFoundError : public SecurePackError {
  public:
    explicit AssetNotFoundError(const std::string& message);
};

// A file that is not a valid pack, or an asset that cannot be read whole or opened.
class InvalidPackError : public SecurePackError {
  public:
    explicit InvalidPackError(const std::string& message);
};

// An output file that exists already where replacing it was not allowed.
class FileExistsError : public CodedError {
  public:
    explicit FileExistsError(const std::string& message);
};

}  // namespace vorlan::pack
