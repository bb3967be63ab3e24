# The font: glyph art in data/font turned into the two glyph tables (640x480 and
# 640x350 sets), and the 640x480 set built into the program as its GlyphTable.
add_executable(fontgen ${CMAKE_CURRENT_SOURCE_DIR}/tools/fontgen.cpp)
target_link_libraries(fontgen PRIVATE PkgConfig::PNG zandorium_warnings)
file(GLOB ZANDORIUM_FONT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/font/*.txt)
add_custom_command(
  OUTPUT ${GEN}/font480.bin ${GEN}/font350.bin
  COMMAND fontgen ${CMAKE_CURRENT_SOURCE_DIR}/data/font ${GEN}/font480.bin ${GEN}/font350.bin
  DEPENDS fontgen ${ZANDORIUM_FONT_SOURCES}
  COMMENT "Building the glyph tables")
add_custom_command(
  OUTPUT ${GEN}/glyph_table.cpp
  COMMAND embed --glyph-table ${GEN}/font480.bin ${GEN}/glyph_table.cpp
  DEPENDS embed ${GEN}/font480.bin)
set(ZANDORIUM_FONT_SOURCES_GENERATED ${GEN}/glyph_table.cpp)
