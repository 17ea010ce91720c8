# Run as a script: writes OUTPUT, a C++ file that holds the bytes of INPUT and registers them as the
# resource NAME.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" len)
math(EXPR size "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
string(MAKE_C_IDENTIFIER "${NAME}" id)
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.
#include \"win32/Resources.h\"

namespace {
const unsigned char resource_${id}[] = {
    ${bytes}0x00};
[[maybe_unused]] const bool registered_${id} = RegisterResourceData(\"${NAME}\", resource_${id}, ${size});
} // namespace
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
