# The program as a Windows screensaver: zindleclock.scr, a GUI-subsystem executable (no console
# window opens when the chooser starts it) with the saver's icon, its application manifest
# (per-monitor DPI awareness), its description (string 1, the name the screensaver chooser lists)
# and version information. Linked -static by the toolchain file, so it imports only system DLLs
# and is installed by copying the one file.
set_target_properties(zindleclock PROPERTIES OUTPUT_NAME zindleclock SUFFIX .scr)
# Stripped: the debugging information of the static libraries would make it twenty times larger.
target_link_options(zindleclock PRIVATE -mwindows -s)

# The icon file, made from the stored picture at build time.
set(zc_icon ${CMAKE_CURRENT_BINARY_DIR}/zindleclock.ico)
add_custom_command(
  OUTPUT ${zc_icon}
  COMMAND bash ${PROJECT_SOURCE_DIR}/tools/png-to-ico.sh ${PROJECT_SOURCE_DIR}/resources/zindleclock.png ${zc_icon}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/zindleclock.png ${PROJECT_SOURCE_DIR}/tools/png-to-ico.sh
  COMMENT "Making the program's icon"
  VERBATIM)

string(REPLACE "." "," zc_version_commas "${ZC_VERSION}")
set(ZC_VERSION_NUMBERS "${zc_version_commas},0,0")
set(ZC_ICON_FILE ${zc_icon})
set(ZC_MANIFEST_FILE ${CMAKE_CURRENT_SOURCE_DIR}/zindleclock.manifest)
configure_file(zindleclock.rc.in ${CMAKE_CURRENT_BINARY_DIR}/zindleclock.rc @ONLY)
target_sources(zindleclock PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/zindleclock.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/zindleclock.rc PROPERTIES OBJECT_DEPENDS "${zc_icon};${ZC_MANIFEST_FILE}")
