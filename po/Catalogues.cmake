# The program's translations: one PO file per language in this folder (po/<language>.po, the
# languages listed in po/LINGUAS), the template po/tiltwriter.pot made by the build from the sources
# (see po/CMakeLists.txt), the catalogues compiled with msgfmt and compiled into the runtime library
# (tiltwriter_compile_catalogues), and the desktop entry and AppStream data merged from the same files.

find_program(TILTWRITER_MSGFMT msgfmt REQUIRED)
set(TILTWRITER_PO_DIR ${CMAKE_CURRENT_LIST_DIR})
file(STRINGS ${TILTWRITER_PO_DIR}/LINGUAS TILTWRITER_LANGUAGES REGEX "^[^#]")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TILTWRITER_PO_DIR}/LINGUAS)
set(TILTWRITER_PO_FILES)
foreach(language IN LISTS TILTWRITER_LANGUAGES)
  list(APPEND TILTWRITER_PO_FILES ${TILTWRITER_PO_DIR}/${language}.po)
endforeach()

# Compiles every language's catalogue twice, in UTF-8 (msgfmt --check: a translation whose
# placeholders differ from the English fails the build) and in code page 950, the program's ANSI
# code page (msgconv: a translation that code page cannot hold fails the build), and the table of
# them into <target>.
find_program(TILTWRITER_MSGCONV msgconv REQUIRED)
function(tiltwriter_compile_catalogues target)
  set(entries)
  set(compiled)
  foreach(language IN LISTS TILTWRITER_LANGUAGES)
    set(po ${TILTWRITER_PO_DIR}/${language}.po)
    set(mo ${CMAKE_CURRENT_BINARY_DIR}/${language}.mo)
    set(ansi_po ${CMAKE_CURRENT_BINARY_DIR}/${language}.cp950.po)
    set(ansi_mo ${CMAKE_CURRENT_BINARY_DIR}/${language}.cp950.mo)
    add_custom_command(
      OUTPUT ${mo}
      COMMAND ${TILTWRITER_MSGFMT} --check -o ${mo} ${po}
      DEPENDS ${po}
      COMMENT "Compiling the ${language} message catalogue"
      VERBATIM)
    # msgconv warns of every English text that is not ASCII; it is run again to show what fails.
    add_custom_command(
      OUTPUT ${ansi_mo}
      COMMAND sh -c "'${TILTWRITER_MSGCONV}' --to-code=CP950 -o '${ansi_po}' '${po}' 2>/dev/null || '${TILTWRITER_MSGCONV}' --to-code=CP950 -o '${ansi_po}' '${po}'"
      COMMAND ${TILTWRITER_MSGFMT} -o ${ansi_mo} ${ansi_po}
      DEPENDS ${po}
      COMMENT "Compiling the ${language} message catalogue in code page 950"
      VERBATIM)
    list(APPEND entries "${language}=${mo}=${ansi_mo}")
    list(APPEND compiled ${mo} ${ansi_mo})
  endforeach()
  # One argument: CMake would split a list at its semicolons.
  string(JOIN "|" entries ${entries})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/Catalogues.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} "-DCATALOGUES=${entries}" -DOUTPUT=${out} -P ${TILTWRITER_PO_DIR}/EmbedCatalogues.cmake
    DEPENDS ${compiled} ${TILTWRITER_PO_DIR}/EmbedCatalogues.cmake
    COMMENT "Embedding the message catalogues"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# Writes <output> from the template <input> with every language's translations merged in:
# msgfmt --desktop for a desktop entry, msgfmt --xml for AppStream data.
function(tiltwriter_merge_translations kind input output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${TILTWRITER_MSGFMT} --${kind} --template=${input} -d ${TILTWRITER_PO_DIR} -o ${output}
    DEPENDS ${input} ${TILTWRITER_PO_FILES} ${TILTWRITER_PO_DIR}/LINGUAS
    COMMENT "Merging the translations into ${output}"
    VERBATIM)
endfunction()
