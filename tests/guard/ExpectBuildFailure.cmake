# Builds TARGET in BUILD_DIR and succeeds only when that build fails with every text in EXPECTED
# (a list) in its output. Its OBJECTS ("|"-separated) are removed first: an object left by a build
# that once succeeded would otherwise hide its file from the check.
string(REPLACE "|" ";" objects "${OBJECTS}")
if(objects)
  file(REMOVE ${objects})
endif()
# Keep going after the first file fails, so that every file reports its error.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET} -- -k 0
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} built, but it must not")
endif()
foreach(text IN LISTS EXPECTED)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TARGET} failed without saying \"${text}\":\n${output}")
  endif()
endforeach()
