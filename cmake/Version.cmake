# The program's version, written once in the VERSION file (four numbers, as the version block holds
# them) and read here for the resources and the code; scripts/package.sh reads the same file.
set(QUILLBAY_VERSION_FILE "${PROJECT_SOURCE_DIR}/VERSION")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QUILLBAY_VERSION_FILE}")
file(STRINGS "${QUILLBAY_VERSION_FILE}" QUILLBAY_VERSION LIMIT_COUNT 1)
if(NOT QUILLBAY_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "VERSION must hold four numbers such as 1.0.0.1, not '${QUILLBAY_VERSION}'")
endif()
set(QUILLBAY_VERSION_MAJOR ${CMAKE_MATCH_1})
set(QUILLBAY_VERSION_MINOR ${CMAKE_MATCH_2})
set(QUILLBAY_VERSION_PATCH ${CMAKE_MATCH_3})
set(QUILLBAY_VERSION_BUILD ${CMAKE_MATCH_4})
