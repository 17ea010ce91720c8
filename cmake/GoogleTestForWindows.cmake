# GoogleTest built for Windows with this build's compiler, from the sources Debian's googletest
# package installs; its targets are named GTest::gtest, GTest::gtest_main and GTest::gmock, as
# the installed package names them.
set(TILTWRITER_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for the Windows build")
if(NOT EXISTS ${TILTWRITER_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${TILTWRITER_GTEST_SOURCE}: install googletest (bash scripts/install-deps.sh test)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${TILTWRITER_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Listing a test program's tests runs it under Wine: at test time, not at every build.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
