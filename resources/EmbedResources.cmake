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
