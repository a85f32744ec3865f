# The scan through the real main window: include(window_bench.cmake) from bench/CMakeLists.txt.
if(WIN32 AND TARGET kestrel_res)
  add_executable(window_bench EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp)
  target_link_libraries(window_bench PRIVATE ${KESTREL_LIBS} kestrel_res)
  target_link_options(window_bench PRIVATE -mconsole)
endif()
