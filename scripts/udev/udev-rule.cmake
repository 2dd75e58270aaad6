# The udev rule of the maker's USB interfaces: where it is installed, and how
# it is written from its template with the maker's USB vendor id of
# Source/Transports/GDeviceIDs.h.
#
# The build includes this file; scripts/setup runs it as a script:
#   cmake -DDUNMAR_SOURCE_DIR=<checkout> -DDUNMAR_UDEV_RULE_OUT=<file> -P udev-rule.cmake
# which writes the rule to the file and prints the path to install it at.

# The one place the installed rule's path is named: the program's
# network-installation check looks for it there.
set(DUNMAR_UDEV_RULE_PATH "/etc/udev/rules.d/60-dunmar-rozo.rules")

function(dunmar_write_udev_rule source_dir output)
  file(STRINGS "${source_dir}/Source/Transports/GDeviceIDs.h" vendor_line
       REGEX "kMakerUSBVendorID = 0x[0-9A-Fa-f]+")
  if(NOT vendor_line MATCHES "kMakerUSBVendorID = 0x([0-9A-Fa-f]+)")
    message(FATAL_ERROR "udev rule: no maker's USB vendor id in GDeviceIDs.h")
  endif()
  # udev compares the sysfs text: four lower-case hexadecimal digits.
  string(TOLOWER "${CMAKE_MATCH_1}" vendor)
  string(LENGTH "${vendor}" digits)
  while(digits LESS 4)
    string(PREPEND vendor "0")
    math(EXPR digits "${digits} + 1")
  endwhile()
  set(DUNMAR_USB_VENDOR_ID "${vendor}")
  configure_file("${source_dir}/scripts/udev/60-dunmar-rozo.rules.in" "${output}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DUNMAR_UDEV_RULE_OUT)
  dunmar_write_udev_rule("${DUNMAR_SOURCE_DIR}" "${DUNMAR_UDEV_RULE_OUT}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${DUNMAR_UDEV_RULE_PATH}")
endif()
