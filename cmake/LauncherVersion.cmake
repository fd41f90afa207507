# korvane_version(VERSION): the launcher's version as maintainers write it in project(), two to
# four numbers of 0 to 65535, as four (the missing ones 0), which the version resource and the
# manifest take: LAUNCHER_VERSION ("1.1.0.0") and LAUNCHER_VERSION_NUMBERS ("1, 1, 0, 0") in the
# caller's scope. Any other version stops the configure with a message that says what it must be.
function(korvane_version version)
    if(NOT version MATCHES "^[0-9]+\\.[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?$")
        message(FATAL_ERROR "The launcher's version is \"${version}\": it must be two, three or four numbers "
                            "(1.1, 1.1.2 or 1.1.2.3), each from 0 to 65535")
    endif()
    string(REPLACE "." ";" numbers "${version}")
    list(LENGTH numbers count)
    while(count LESS 4)
        list(APPEND numbers 0)
        math(EXPR count "${count} + 1")
    endwhile()
    set(plain "")
    foreach(number IN LISTS numbers)
        if(number GREATER 65535)
            message(FATAL_ERROR "The launcher's version is \"${version}\": each of its numbers must be from 0 to "
                                "65535, as a Windows file version holds them")
        endif()
        # Without leading zeros, which the resource compiler would read as octal.
        math(EXPR number "${number} + 0")
        list(APPEND plain ${number})
    endforeach()
    list(JOIN plain "." dotted)
    list(JOIN plain ", " listed)
    set(LAUNCHER_VERSION "${dotted}" PARENT_SCOPE)
    set(LAUNCHER_VERSION_NUMBERS "${listed}" PARENT_SCOPE)
endfunction()

# In script mode, for the tests: cmake -DVERSION=1.1 -P LauncherVersion.cmake prints what it makes.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    korvane_version("${VERSION}")
    message(STATUS "version ${LAUNCHER_VERSION}, numbers ${LAUNCHER_VERSION_NUMBERS}")
endif()
