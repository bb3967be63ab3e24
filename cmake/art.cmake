# The artwork: data/art's pictures and curtain edge packed into ZANDART.RSC with
# the PictureTable that locates them, and the sprite bank drawn for both screens
# in the program's own font.
# The glyph tables come from font.cmake, included before this file.

# The packer checks every plane against the program's own decoder.
add_executable(rscpack ${CMAKE_CURRENT_SOURCE_DIR}/tools/rscpack.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/plane_codec.cpp)
target_include_directories(rscpack PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(rscpack PRIVATE PkgConfig::PNG zandorium_warnings)

add_executable(spritegen ${CMAKE_CURRENT_SOURCE_DIR}/tools/spritegen.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/sprite_tables.cpp)
target_include_directories(spritegen PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(spritegen PRIVATE PkgConfig::PNG zandorium_warnings)

set(ZANDORIUM_ART_DIR ${CMAKE_CURRENT_SOURCE_DIR}/data/art)
set(ZANDORIUM_ART_FILES
  ${ZANDORIUM_ART_DIR}/title.png ${ZANDORIUM_ART_DIR}/dialog.png ${ZANDORIUM_ART_DIR}/question.png
  ${ZANDORIUM_ART_DIR}/guidance.png ${ZANDORIUM_ART_DIR}/guidance2.png ${ZANDORIUM_ART_DIR}/reading.png
  ${ZANDORIUM_ART_DIR}/curtain.png)

# The resource file lands beside the executables, so that a run from the build
# directory finds it.
set(ZANDORIUM_RSC ${CMAKE_CURRENT_BINARY_DIR}/ZANDART.RSC)
add_custom_command(
  OUTPUT ${ZANDORIUM_RSC} ${GEN}/picture_table.cpp ${GEN}/rscpack-report.txt
  COMMAND rscpack ${ZANDORIUM_ART_DIR} ${ZANDORIUM_RSC} ${GEN}/picture_table.cpp ${GEN}/rscpack-report.txt
  DEPENDS rscpack ${ZANDORIUM_ART_FILES}
  COMMENT "Packing the pictures into ZANDART.RSC")

add_custom_command(
  OUTPUT ${GEN}/sprite_bitmaps.cpp ${GEN}/ega350_data.cpp ${GEN}/sprites-preview.png
  COMMAND spritegen ${GEN}/font480.bin ${GEN}/font350.bin ${GEN}/sprite_bitmaps.cpp ${GEN}/ega350_data.cpp
    ${GEN}/sprites-preview.png
  DEPENDS spritegen ${GEN}/font480.bin ${GEN}/font350.bin
  COMMENT "Drawing the sprites")

# For the program's core library (the resource file comes with the picture table).
set(ZANDORIUM_ART_SOURCES ${GEN}/picture_table.cpp ${GEN}/sprite_bitmaps.cpp ${GEN}/ega350_data.cpp)

install(FILES ${ZANDORIUM_RSC} DESTINATION ${ZANDORIUM_DATADIR})
