#pragma once

// The layout description of a form: a UTF-8 text file, compiled into the program as the form's
// resource, that lists the form's own properties and its tree of controls.
//
//     # A comment runs to the end of the line.
//     Form1: TForm1 {                      # the form: its name and its class
//         Caption = "Tiltwriter"           # a string: any Unicode character; \" \\ \n escapes
//         Left = 192                       # an integer
//         BorderStyle = bsSingle           # an identifier: a named value, a colour, a handler
//         BorderIcons = [biSystemMenu, biMinimize]   # a set of identifiers, maybe empty: []
//         Font.Name = "MS Sans Serif"      # a property of a property
//         OnCreate = FormCreate            # an event, bound to the form's handler of that name
//         Button1: TButton {               # a control; the block it stands in is its parent
//             Caption = "Rotate"
//         }
//         Panel1: TPanel {
//             Image1: TImage { Left = 8 }  # line breaks are optional
//         }
//         ComboBox1: TComboBox {
//             Items = ("0" "30" "45")      # a list of strings, maybe over several lines
//         }
//     }
//
// Controls are created in the order they appear, each parent before its children. Strings become
// 8-bit text in the ANSI code page when they are applied. This reader only checks the syntax; which
// classes, properties and values exist is the form's business (LayoutClasses). Every error is an
// Exception whose message names the resource and the line.

#include "runtime/AnsiString.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct LayoutValue {
    enum Kind { Integer, String, Identifier, Set, List };
    Kind kind = Integer;
    std::int64_t integer = 0;
    std::string text;               // a String (UTF-8) or an Identifier
    std::vector<std::string> items; // the identifiers of a Set or the UTF-8 strings of a List
};

struct LayoutProperty {
    std::string name;
    LayoutValue value;
    int line = 0;
};

struct LayoutObject {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<LayoutProperty> properties;
    std::vector<LayoutObject> children;
};

// Parses a whole layout; the resource name goes into the messages of its errors.
LayoutObject ParseLayout(std::string_view text, std::string_view resourceName);

// "TFORM1, line 12: <what>" (or "TFORM1: <what>" for line 0), the text of layout errors.
AnsiString LayoutError(std::string_view resourceName, int line, std::string_view what);

} // namespace tw
