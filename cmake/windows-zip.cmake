# The Windows programs with what they read, in one zip:
# DOROMOKA_WINDOWS_OUTPUT/doromoka-VERSION-windows-x64.zip, a folder of the
# same name inside, with doromoka.exe, doromoka-sim.exe, File/, fonts/ (the glyphs and the
# brush font with its licence), locale/, LICENSE.txt and README.txt.
set(DOROMOKA_WINDOWS_OUTPUT ${CMAKE_BINARY_DIR}/zip CACHE PATH "Where the Windows zip is written")
set(zip_name doromoka-${PROJECT_VERSION}-windows-x64)
set(zip_stage ${CMAKE_BINARY_DIR}/zip-stage)
set(zip_file ${DOROMOKA_WINDOWS_OUTPUT}/${zip_name}.zip)
set(VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/data/windows/README.txt ${CMAKE_BINARY_DIR}/README.txt @ONLY
               NEWLINE_STYLE CRLF)
file(GLOB_RECURSE zip_game_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/File/*)
add_custom_command(OUTPUT ${zip_file}
                   COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_stage}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_stage}/${zip_name}
                           ${DOROMOKA_WINDOWS_OUTPUT}
                   COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:doromoka> $<TARGET_FILE:doromoka-sim>
                           ${CMAKE_BINARY_DIR}/README.txt
                           ${zip_stage}/${zip_name}
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE
                           ${zip_stage}/${zip_name}/LICENSE.txt
                   COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/File
                           ${zip_stage}/${zip_name}/File
                   COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/fonts
                           ${zip_stage}/${zip_name}/fonts
                   COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/locale
                           ${zip_stage}/${zip_name}/locale
                   COMMAND ${CMAKE_COMMAND} -E rm -f ${zip_file}
                   COMMAND ${CMAKE_COMMAND} -E chdir ${zip_stage}
                           ${CMAKE_COMMAND} -E tar cf ${zip_file} --format=zip ${zip_name}
                   DEPENDS doromoka doromoka-sim doromoka_windows_fonts translations ${zip_game_files}
                           ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/README.txt
                   COMMENT "Packing ${zip_name}.zip" VERBATIM)
add_custom_target(doromoka_windows_zip ALL DEPENDS ${zip_file})
