# Project-wide compile flags: warnings for our own targets, sanitizers for everything we build.
function(shardfall_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(SHARDFALL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(SHARDFALL_SANITIZE)
  add_compile_options(-fsanitize=${SHARDFALL_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${SHARDFALL_SANITIZE})
  if(SHARDFALL_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
  # Keep sanitised debug builds quick enough to run the whole suite on two cores.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_options(${SHARDFALL_DEBUG_OPT})
  endif()
endif()

# The heavy outside headers are parsed once per target instead of once per file: this halves a
# clean build, which is what CI and a fresh checkout pay.
function(shardfall_precompile target)
  target_precompile_headers(${target} PRIVATE
    <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <vector>
    <nlohmann/json.hpp> <spdlog/spdlog.h> ${ARGN})
endfunction()
