#pragma once

#include "AnsiString.h"

#include <exception>

// The base of every error the program reports: a message for the error box.
class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : Message(std::move(message)) {}
    const char *what() const noexcept override { return Message.c_str(); }

    AnsiString Message;
};

// The silent error: handlers may raise it to stop without a report.
class EAbort : public Exception {
public:
    using Exception::Exception;
};

// A text that is not what a conversion expects.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A drawing resource (a bitmap, a font) that the system could not provide.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// Raises EAbort with the message "Operation aborted".
[[noreturn]] void Abort();
