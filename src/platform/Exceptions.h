#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pelmora {

// Every failure of the program is an exception carrying the text shown to the user.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

#define PELMORA_EXCEPTION(Name, Base)                                                              \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
    };

// Platform-level errors (graphics, memory, lists, files, streams, registry).
PELMORA_EXCEPTION(EInvalidGraphic, Exception)
PELMORA_EXCEPTION(EInvalidGraphicOperation, Exception)
PELMORA_EXCEPTION(EOutOfMemory, Exception)
PELMORA_EXCEPTION(EListError, Exception)
PELMORA_EXCEPTION(EFOpenError, Exception)
PELMORA_EXCEPTION(EFCreateError, Exception)
PELMORA_EXCEPTION(EReadError, Exception)
PELMORA_EXCEPTION(EWriteError, Exception)
PELMORA_EXCEPTION(EZlibError, Exception)
PELMORA_EXCEPTION(ERegistryException, Exception)

// The program's own error classes.
PELMORA_EXCEPTION(GIFException, Exception)
PELMORA_EXCEPTION(ERM2kInvalidPath, Exception)
PELMORA_EXCEPTION(EXYZHeaderError, Exception)
PELMORA_EXCEPTION(EXYZPaletteError, Exception)
PELMORA_EXCEPTION(EXYZFileSizeError, Exception)
PELMORA_EXCEPTION(EXYZWriteError, Exception)

#undef PELMORA_EXCEPTION

// An image whose header asks for more pixels than the program holds in memory. Such an
// image is always larger than any category allows, so the size is kept for the message.
class EImageTooLarge : public EInvalidGraphic {
public:
    EImageTooLarge(const std::string& message, std::int64_t width, std::int64_t height)
        : EInvalidGraphic(message), width(width), height(height) {}
    std::int64_t width;
    std::int64_t height;
};

// Says that `path` cannot be written, and why (an errno value).
std::string writeErrorMessage(const std::string& path, int error);
// Throws EWriteError with that message.
[[noreturn]] void throwWriteError(const std::string& path, int error);

} // namespace pelmora
