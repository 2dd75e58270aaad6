# Run by `cmake --install <build> --component desktop`: writes the desktop
# entry into <prefix>/share/applications, its Exec line naming the program
# (the environment's DUNMAR_DESKTOP_EXEC, else the program installed under
# the prefix), and, installing for real (no DESTDIR), has the desktop read
# the new entry, icons and file type: update-mime-database (shared-mime-info)
# and update-desktop-database (desktop-file-utils) where they are installed.
# DUNMAR_DESKTOP_SOURCE (this folder) and DUNMAR_PROGRAM_DIR (the program's
# folder under the prefix) are set by the build's install code.
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(program "$ENV{DUNMAR_DESKTOP_EXEC}")
if(program STREQUAL "")
  set(program "${CMAKE_INSTALL_PREFIX}/${DUNMAR_PROGRAM_DIR}/dunmar-rozo")
endif()
# The Exec line quotes the path; inside the quotes ", `, $ and \ are
# escaped with a backslash, and the file escapes that backslash again.
string(REPLACE "\\" "\\\\\\\\" program "${program}")
foreach(character "\"" "`" "$")
  string(REPLACE "${character}" "\\\\${character}" program "${program}")
endforeach()
set(DUNMAR_DESKTOP_EXEC "\"${program}\"")
configure_file("${DUNMAR_DESKTOP_SOURCE}/dunmar-rozo.desktop.in" "${prefix}/share/applications/dunmar-rozo.desktop"
  @ONLY)
message(STATUS "Installing: ${prefix}/share/applications/dunmar-rozo.desktop")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${prefix}/share/applications/dunmar-rozo.desktop")

if("$ENV{DESTDIR}" STREQUAL "")
  find_program(DUNMAR_UPDATE_MIME update-mime-database)
  find_program(DUNMAR_UPDATE_DESKTOP update-desktop-database)
  if(DUNMAR_UPDATE_MIME)
    execute_process(COMMAND "${DUNMAR_UPDATE_MIME}" "${prefix}/share/mime" RESULT_VARIABLE failed)
    if(failed)
      message(WARNING "update-mime-database failed: .tvrk files may not be known as documents yet")
    endif()
  else()
    message(WARNING "update-mime-database (shared-mime-info) is missing: .tvrk files are not known as documents")
  endif()
  if(DUNMAR_UPDATE_DESKTOP)
    execute_process(COMMAND "${DUNMAR_UPDATE_DESKTOP}" -q "${prefix}/share/applications")
  endif()
endif()
