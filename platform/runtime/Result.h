#pragma once

#include "AnsiString.h"

#include <string>
#include <utility>
#include <variant>

// How the core reports what went wrong: a [[nodiscard]] Status (or Result<T>, a value or a
// Status) with a code and the particulars, the words for each code in one table (Result.cpp).
// The core raises nothing itself; an Exception is raised only where the imitated API raises one
// (a canvas that cannot draw, a bitmap the system cannot make), by OrRaise.
namespace tw {

enum class Fault {
    None,
    // No face can draw a font record; the particulars say what is missing and what provides it.
    NoFace,
    // The memory or the system resources for a picture ran out.
    OutOfResources,
    // A file could not be written; the particulars give the system's reason.
    FileNotWritten,
    // A picture could not be made into a file; the particulars say which picture.
    PictureNotEncoded,
};

// The table's words for the code: the whole message where the particulars add nothing, else what
// comes before them.
const char *FaultText(Fault fault);

class [[nodiscard]] Status {
public:
    Status() = default;
    static Status Failed(Fault fault, std::string particulars = {}) { return Status(fault, std::move(particulars)); }

    bool Ok() const { return fault_ == Fault::None; }
    explicit operator bool() const { return Ok(); }
    Fault Code() const { return fault_; }
    const std::string &Particulars() const { return particulars_; }
    // The message for the user: the table's words with the particulars.
    AnsiString Message() const;
    // Raises what the imitated API raises for the fault (EOutOfResources for OutOfResources,
    // Exception for the others) with Message; nothing when Ok.
    void OrRaise() const;

private:
    Status(Fault fault, std::string particulars) : fault_(fault), particulars_(std::move(particulars)) {}

    Fault fault_ = Fault::None;
    std::string particulars_;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Status failure) : value_(std::move(failure)) {}

    bool Ok() const { return std::holds_alternative<T>(value_); }
    explicit operator bool() const { return Ok(); }
    // The failure; an Ok status when there is a value.
    Status Failure() const { return Ok() ? Status() : std::get<Status>(value_); }
    // The value, or what OrRaise raises.
    T &Value() & {
        if (!Ok()) std::get<Status>(value_).OrRaise();
        return std::get<T>(value_);
    }
    T Value() && {
        if (!Ok()) std::get<Status>(value_).OrRaise();
        return std::move(std::get<T>(value_));
    }

private:
    std::variant<T, Status> value_;
};

} // namespace tw
