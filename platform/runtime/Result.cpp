#include "Result.h"

#include "Exception.h"
#include "Translation.h"

#include <array>

namespace tw {

namespace {

struct FaultEntry {
    Fault Code;
    const char *Text;
};

// Every code and its words, in one place; shown in the user's language.
constexpr std::array<FaultEntry, 5> FaultTable = {{
    {Fault::None, ""},
    {Fault::NoFace, TrNoop("No font can draw the text")},
    {Fault::OutOfResources, TrNoop("Out of system resources")},
    {Fault::FileNotWritten, TrNoop("The file could not be written")},
    {Fault::PictureNotEncoded, TrNoop("The picture could not be made into a PNG file")},
}};

} // namespace

const char *FaultText(Fault fault) {
    for (const FaultEntry &entry : FaultTable)
        if (entry.Code == fault) return entry.Text;
    return TrNoop("An unexpected error occurred.");
}

AnsiString Status::Message() const {
    if (Ok()) return {};
    // The particulars of a missing face, of a file and of a picture are whole sentences or the
    // system's reason.
    if (!particulars_.empty()) return particulars_;
    return AnsiTr(FaultText(fault_));
}

void Status::OrRaise() const {
    if (Ok()) return;
    if (fault_ == Fault::OutOfResources) throw EOutOfResources(Message());
    throw Exception(Message());
}

} // namespace tw
