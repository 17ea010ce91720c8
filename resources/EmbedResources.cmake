# tiltwriter_embed_resources(<target> <NAME> <file> [<NAME> <file> ...])
#
# Compiles each file into <target> as a resource of that name, found at run time with
# FindResourceData(NAME). The bytes go into a generated source file that registers them before main
# runs; the file is made again whenever one of its inputs changes.
function(tiltwriter_embed_resources target)
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/GenerateResource.cmake")
  set(args ${ARGN})
  list(LENGTH args n)
  math(EXPR odd "${n} % 2")
  if(n EQUAL 0 OR odd)
    message(FATAL_ERROR "tiltwriter_embed_resources: give pairs of NAME and file")
  endif()
  while(args)
    list(POP_FRONT args name file)
    get_filename_component(file "${file}" ABSOLUTE)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/resource_${target}_${name}.cpp")
    add_custom_command(
      OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DINPUT=${file} -DOUTPUT=${out} -P "${script}"
      DEPENDS "${file}" "${script}"
      COMMENT "Embedding ${name}"
      VERBATIM)
    target_sources(${target} PRIVATE "${out}")
  endwhile()
endfunction()

# tiltwriter_windows_resources(<target> DESCRIPTION <text> [MANIFEST])
#
# Gives a Windows executable the icon MAINICON, a version resource with the description, and with
# MANIFEST the window program's manifest (resources/windows).
function(tiltwriter_windows_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 RC "MANIFEST" "DESCRIPTION" "")
  get_property(binary GLOBAL PROPERTY TILTWRITER_WINDOWS_RESOURCES_BINARY_DIR)
  get_target_property(RC_NAME ${target} OUTPUT_NAME)
  if(NOT RC_NAME)
    set(RC_NAME ${target})
  endif()
  set(RC_FILENAME ${RC_NAME}.exe)
  set(RC_ICON ${binary}/MAINICON.ico)
  set(RC_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  if(RC_MANIFEST)
    # CREATEPROCESS_MANIFEST_RESOURCE_ID (1) of type RT_MANIFEST (24).
    set(RC_MANIFEST_LINE "1 24 \"${binary}/Tiltwriter.manifest\"")
  else()
    set(RC_MANIFEST_LINE "")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/Resources.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${binary}/MAINICON.ico;${binary}/Tiltwriter.manifest")
  add_dependencies(${target} tiltwriter_windows_icon)
endfunction()
