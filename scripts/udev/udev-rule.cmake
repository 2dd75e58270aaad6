# The udev rule of the USB devices the program drives itself: where it is
# installed, and how it is written from its template. The maker's own USB
# devices are in it only once the maker's USB vendor id is set: the setting
# ZUZI_MAKER_USB_VENDOR_ID of the administrator's settings file, else of
# Support/en-US/UserSettings.txt (empty there by default), which the
# program reads too.
#
# The build includes this file and writes the rule from the support folder's
# setting; scripts/setup runs it as a script:
#   cmake -DDUNMAR_SOURCE_DIR=<checkout> -DDUNMAR_UDEV_RULE_OUT=<file>
#         [-DDUNMAR_ADMIN_SETTINGS=<ini file>] [-DDUNMAR_USER_SETTINGS=<file>]
#         -P udev-rule.cmake
# which writes the rule to the file and prints the path to install it at
# (the administrator's settings file is the machine-wide one unless named).

# The one place the installed rule's path is named: the program's
# network-installation check looks for it there.
set(DUNMAR_UDEV_RULE_PATH "/etc/udev/rules.d/60-dunmar-rozo.rules")
set(DUNMAR_ADMIN_SETTINGS_PATH "/etc/xdg/Halvorn Software/Dunmar Rozo.ini")
set(DUNMAR_VENDOR_KEY "ZUZI_MAKER_USB_VENDOR_ID")

# The vendor id a setting's text names, as udev compares it (four lower-case
# hexadecimal digits), or empty: one to four hexadecimal digits, "0x" before
# them allowed, blanks around them ignored, 0 no vendor; the program reads
# the setting by the same rule.
function(dunmar_vendor_of_text text out)
  string(STRIP "${text}" text)
  string(REGEX REPLACE "^0[xX]" "" digits "${text}")
  set(vendor "")
  if(digits MATCHES "^[0-9A-Fa-f]+$" AND NOT digits MATCHES "^0+$")
    string(LENGTH "${digits}" length)
    if(length LESS_EQUAL 4)
      string(TOLOWER "${digits}" vendor)
      while(length LESS 4)
        string(PREPEND vendor "0")
        math(EXPR length "${length} + 1")
      endwhile()
    endif()
  endif()
  set(${out} "${vendor}" PARENT_SCOPE)
endfunction()

# The setting's text in the support folder's settings file (a key, blanks,
# the text in double quotes); empty when it is not there.
function(dunmar_vendor_setting_of_table file out)
  set(text "")
  if(EXISTS "${file}")
    file(STRINGS "${file}" lines REGEX "^[ \t]*${DUNMAR_VENDOR_KEY}[ \t]")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*${DUNMAR_VENDOR_KEY}[ \t]+\"([^\"]*)\"")
        set(text "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The setting's text in an administrator's settings file: the value of the
# key in the section of the program's key path; empty when it is not there.
function(dunmar_vendor_setting_of_ini file out)
  set(text "")
  if(EXISTS "${file}")
    file(STRINGS "${file}" lines)
    set(in_section FALSE)
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      if(line MATCHES "^\\[(.*)\\]$")
        string(REGEX REPLACE "[ \t]*/[ \t]*" "/" section "${CMAKE_MATCH_1}")
        string(STRIP "${section}" section)
        string(REGEX REPLACE "/+$" "" section "${section}")
        string(TOLOWER "${section}" section)
        if(section STREQUAL "software/halvorn software/dunmar rozo")
          set(in_section TRUE)
        else()
          set(in_section FALSE)
        endif()
      elseif(in_section AND line MATCHES "^([^=]+)=(.*)$")
        string(STRIP "${CMAKE_MATCH_1}" name)
        string(TOUPPER "${name}" name)
        if(name STREQUAL "${DUNMAR_VENDOR_KEY}")
          set(text "${CMAKE_MATCH_2}")
        endif()
      endif()
    endforeach()
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Writes the rule. admin_settings may be empty (no administrator's file).
function(dunmar_write_udev_rule source_dir output admin_settings user_settings)
  set(text "")
  if(admin_settings)
    dunmar_vendor_setting_of_ini("${admin_settings}" text)
  endif()
  string(STRIP "${text}" stripped)
  if(stripped STREQUAL "")
    dunmar_vendor_setting_of_table("${user_settings}" text)
  endif()
  dunmar_vendor_of_text("${text}" vendor)
  if(vendor)
    set(DUNMAR_MAKER_USB_RULES
"SUBSYSTEM==\"usb\", ATTR{idVendor}==\"${vendor}\", TAG+=\"uaccess\"
SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"${vendor}\", TAG+=\"uaccess\"")
  else()
    set(DUNMAR_MAKER_USB_RULES
"# The maker's USB vendor id is not set (${DUNMAR_VENDOR_KEY}): its devices are left out.")
    # A script's standard output is the path it prints.
    if(CMAKE_SCRIPT_MODE_FILE)
      set(level NOTICE)
    else()
      set(level STATUS)
    endif()
    message(${level} "udev rule: the maker's USB vendor id is not set (${DUNMAR_VENDOR_KEY}); "
                     "the rule leaves the maker's USB devices out")
  endif()
  configure_file("${source_dir}/scripts/udev/60-dunmar-rozo.rules.in" "${output}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DUNMAR_UDEV_RULE_OUT)
  if(NOT DEFINED DUNMAR_ADMIN_SETTINGS)
    set(DUNMAR_ADMIN_SETTINGS "${DUNMAR_ADMIN_SETTINGS_PATH}")
  endif()
  if(NOT DEFINED DUNMAR_USER_SETTINGS)
    set(DUNMAR_USER_SETTINGS "${DUNMAR_SOURCE_DIR}/Support/en-US/UserSettings.txt")
  endif()
  dunmar_write_udev_rule("${DUNMAR_SOURCE_DIR}" "${DUNMAR_UDEV_RULE_OUT}" "${DUNMAR_ADMIN_SETTINGS}"
                         "${DUNMAR_USER_SETTINGS}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${DUNMAR_UDEV_RULE_PATH}")
endif()
