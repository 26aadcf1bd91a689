# The program's own code (commands, script runner, tour) as the library waterpark_app, so the
# tests and the web page reach it: app/*.cpp but the files whose names match `leave_out`, with
# the tour, a script like any other kept as a file, carried inside it.
function(waterpark_app_library leave_out)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
  list(FILTER sources EXCLUDE REGEX "${leave_out}")
  set(tour ${CMAKE_BINARY_DIR}/generated/tour_script.cpp)
  add_custom_command(OUTPUT ${tour}
                     COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/app/tour.txt -DOUTPUT=${tour}
                             -DNAMESPACE=app -DFUNCTION=tourScript -P ${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake
                     DEPENDS ${CMAKE_SOURCE_DIR}/app/tour.txt ${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake
                     COMMENT "Embedding the tour")
  add_library(waterpark_app STATIC ${sources} ${tour})
  target_include_directories(waterpark_app PUBLIC ${CMAKE_SOURCE_DIR}/app)
  target_link_libraries(waterpark_app PUBLIC waterpark_lib)
endfunction()
