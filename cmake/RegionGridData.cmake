# Turns data/regions/region_grid.txt (180 rows of 360 region letters after '#' header lines)
# into a C++ source holding the rows. Run as a build step:
#   cmake -DIN=region_grid.txt -DOUT=RegionGridData.cpp -P RegionGridData.cmake
file(STRINGS "${IN}" lines)
set(rows "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(LENGTH "${line}" n)
  if(NOT n EQUAL 360 OR NOT line MATCHES "^[A-Za-z]+$")
    message(FATAL_ERROR "${IN}: row ${count} is not 360 region letters")
  endif()
  string(APPEND rows "    \"${line}\",\n")
  math(EXPR count "${count} + 1")
endforeach()
if(NOT count EQUAL 180)
  message(FATAL_ERROR "${IN}: ${count} rows, expected 180")
endif()
file(WRITE "${OUT}" "// Generated from data/regions/region_grid.txt by cmake/RegionGridData.cmake.
#include \"server/domain/RegionGrid.h\"

namespace agente::server {

const char* const RegionGrid::kRows[RegionGrid::kRowCount] = {
${rows}};

}  // namespace agente::server
")
