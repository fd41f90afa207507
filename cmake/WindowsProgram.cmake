# korvane_program(NAME WINDOW|CONSOLE SOURCES...): a Windows program whose entry point takes
# wide-character arguments (wWinMain for a window program, wmain for a console one).
function(korvane_program name kind)
    if(kind STREQUAL WINDOW)
        add_executable(${name} WIN32 ${ARGN})
    elseif(kind STREQUAL CONSOLE)
        add_executable(${name} ${ARGN})
    else()
        message(FATAL_ERROR "korvane_program: ${name} is neither WINDOW nor CONSOLE")
    endif()
    target_link_options(${name} PRIVATE -municode)
endfunction()
