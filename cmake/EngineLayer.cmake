# The engine's layers (base, pictures, pdf, convert, the command line) have no window: their code
# is compiled without the window declarations, and a library of theirs that still calls into a
# window DLL fails the build, naming the calls.
# shlwapi counts among them: loading it loads user32 and gdi32.
set(QUILLBAY_WINDOW_DLLS user32 gdi32 comctl32 comdlg32 shell32 shlwapi)
set(QUILLBAY_WINDOW_SYMBOLS "${CMAKE_BINARY_DIR}/window-dll-symbols.txt")
set(QUILLBAY_WINDOW_IMPORT_LIBS)
foreach(dll ${QUILLBAY_WINDOW_DLLS})
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=lib${dll}.a
    OUTPUT_VARIABLE import_lib OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND QUILLBAY_WINDOW_IMPORT_LIBS "${import_lib}")
endforeach()
execute_process(
  COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/window_dll_symbols.sh" "${CMAKE_NM}" ${QUILLBAY_WINDOW_IMPORT_LIBS}
  OUTPUT_FILE "${QUILLBAY_WINDOW_SYMBOLS}"
  RESULT_VARIABLE symbols_result)
if(NOT symbols_result EQUAL 0)
  message(FATAL_ERROR "The window DLLs' symbols could not be listed from ${QUILLBAY_WINDOW_IMPORT_LIBS}")
endif()

function(quillbay_engine_layer target)
  target_compile_definitions(${target} PRIVATE NOGDI)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND bash "${PROJECT_SOURCE_DIR}/cmake/check_windowless.sh" "${CMAKE_NM}"
            "$<TARGET_FILE:${target}>" "${QUILLBAY_WINDOW_SYMBOLS}"
    VERBATIM)
endfunction()
