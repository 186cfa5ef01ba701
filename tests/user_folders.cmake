# The guard of the user's own folders around the test suite (CTest fixture): MODE=record writes
# a listing of the tool's folders in the user's configuration and data folders, with a checksum
# of every file, to STATE; MODE=compare makes it again and fails when anything differs (a test
# that wrote the user's settings or backups).
cmake_minimum_required(VERSION 3.25)

if(DEFINED ENV{XDG_CONFIG_HOME} AND NOT "$ENV{XDG_CONFIG_HOME}" STREQUAL "")
    set(config "$ENV{XDG_CONFIG_HOME}")
else()
    set(config "$ENV{HOME}/.config")
endif()
if(DEFINED ENV{XDG_DATA_HOME} AND NOT "$ENV{XDG_DATA_HOME}" STREQUAL "")
    set(data "$ENV{XDG_DATA_HOME}")
else()
    set(data "$ENV{HOME}/.local/share")
endif()

# What the tool keeps there (its settings and backups), and the names directly in the two
# folders, so a test writing anything else there shows too.
set(listing "")
foreach(top "${config}" "${data}")
    file(GLOB names LIST_DIRECTORIES true RELATIVE "${top}" "${top}/*")
    list(SORT names)
    foreach(name ${names})
        string(APPEND listing "${top}/${name}\n")
    endforeach()
    file(GLOB_RECURSE files LIST_DIRECTORIES false "${top}/vortana-morvex/*" "${top}/morvex*/*")
    list(SORT files)
    foreach(f ${files})
        file(SHA256 "${f}" sum)
        string(APPEND listing "${f} ${sum}\n")
    endforeach()
endforeach()

if(MODE STREQUAL "record")
    file(WRITE "${STATE}" "${listing}")
elseif(MODE STREQUAL "compare")
    if(NOT EXISTS "${STATE}")
        message(FATAL_ERROR "No record of the user's folders at ${STATE}")
    endif()
    file(READ "${STATE}" before)
    if(NOT before STREQUAL listing)
        file(WRITE "${STATE}.after" "${listing}")
        message(FATAL_ERROR "The test suite changed the user's own folders (${config}, ${data}):\n"
                            "before:\n${before}\nafter:\n${listing}")
    endif()
    message(STATUS "The user's folders are as they were: ${config}, ${data}")
else()
    message(FATAL_ERROR "MODE must be record or compare")
endif()
