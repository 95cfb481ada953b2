# Cross-compiles for 64-bit Windows with Debian's MinGW-w64, POSIX threads flavour
# (g++-mingw-w64-x86-64-posix). Programs link -static (libgcc, libstdc++, winpthread), so an
# executable imports only system DLLs. Cross-built programs run under Wine through
# tools/wine-run.sh: ctest and gtest_discover_tests call it as the emulator.
#
# Libraries of our own cross build (tools/build-windows-deps.sh) are found through
#   -DCMAKE_FIND_ROOT_PATH=<their prefix>
# which this file extends with the compiler's own folder; pkg-config looks only there too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(ZC_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZC_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZC_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZC_MINGW_TRIPLE}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${ZC_MINGW_TRIPLE})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The host's pkg-config must not hand out the host's libraries. (Not in the test projects of
# try_compile: they run in this process without our roots and would undo it.)
get_property(zc_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT zc_in_try_compile)
  set(zc_pkgconfig_dirs "")
  foreach(root IN LISTS CMAKE_FIND_ROOT_PATH)
    list(APPEND zc_pkgconfig_dirs ${root}/lib/pkgconfig ${root}/share/pkgconfig)
  endforeach()
  string(REPLACE ";" ":" zc_pkgconfig_dirs "${zc_pkgconfig_dirs}")
  set(ENV{PKG_CONFIG_LIBDIR} "${zc_pkgconfig_dirs}")
  set(ENV{PKG_CONFIG_PATH} "")
endif()

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

get_filename_component(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh ABSOLUTE)
