/*
 * Defines the pack error constructors, each fixing its std::errc code and keeping the message so
 * that what() returns it alone. AssetNotFoundError and InvalidPackError go through
 * SecurePackError, while FileExistsError derives from CodedError directly.
 */
#include "pack/errors.hpp"

namespace vorlan::pack {

CodedError::CodedError(std::errc code, const std::string& message)
    : std::system_error(std::make_error_code(code), message), message_(message) {}

const char* CodedError::what() const noexcept { return message_.what(); }

AssetNotFoundError::AssetNotFoundError(const std::string& message)
    : SecurePackError(std::errc::no_such_file_or_directory, message) {}

InvalidPackError::InvalidPackError(const std::string& message)
    : SecurePackError(std::errc::bad_message, message) {}

FileExistsError::FileExistsError(const std::string& message)
    : CodedError(std::errc::file_exists, message) {}

}  // namespace vorlan::pack
