# Run as a script: writes OUTPUT, a C++ file that holds the compiled message catalogues given in
# CATALOGUES (language=utf-8.mo=cp950.mo entries, separated by "|") as the table the translation lookup reads.
set(sources "")
set(table "")
set(count 0)
string(REPLACE "|" ";" CATALOGUES "${CATALOGUES}")
foreach(entry IN LISTS CATALOGUES)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 language)
  string(MAKE_C_IDENTIFIER "${language}" id)
  set(fields "")
  set(indices 1 2)
  set(names catalogue_${id} catalogue_${id}_cp950)
  foreach(index name IN ZIP_LISTS indices names)
    list(GET pair ${index} file)
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" len)
    math(EXPR size "${len} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
    string(APPEND sources "const unsigned char ${name}[] = {\n    ${bytes}0x00};\n")
    string(APPEND fields ", ${name}, ${size}")
  endforeach()
  string(APPEND table "    {\"${language}\"${fields}},\n")
  math(EXPR count "${count} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from the po folder's catalogues; do not edit.
#include \"runtime/Translation.h\"

namespace tw {
namespace {
${sources}} // namespace

extern const CompiledCatalogue CompiledCatalogues[] = {
${table}    {\"\", nullptr, 0, nullptr, 0}};
extern const std::size_t CompiledCatalogueCount = ${count};
} // namespace tw
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
