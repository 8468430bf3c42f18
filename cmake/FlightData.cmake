# Turns data/flight.txt ("name = value" lines, '#' comments) into a header of constexpr floats in
# the namespace given. Run as a build step:
#   cmake -DIN=data/flight.txt -DOUT=FlightData.h -DNAMESPACE=agente::voo -P FlightData.cmake
file(STRINGS "${IN}" lines)
set(body "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^([A-Za-z][A-Za-z0-9]*)[ \t]*=[ \t]*(-?[0-9]+(\\.[0-9]+)?)$")
    message(FATAL_ERROR "${IN}: not a \"name = number\" line: ${line}")
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(value "${CMAKE_MATCH_2}")
  if(NOT value MATCHES "\\.")
    string(APPEND value ".0")
  endif()
  string(APPEND body "inline constexpr float ${name} = ${value}f;\n")
endforeach()
set(text "// Generated from data/flight.txt by cmake/FlightData.cmake: edit that file, not this one.
#pragma once

namespace ${NAMESPACE} {

${body}
}  // namespace ${NAMESPACE}
")
# Written only when it changed, so a rebuild does not recompile what includes it.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
