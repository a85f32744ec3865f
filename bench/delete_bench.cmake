# The deletion through the real main window: include(delete_bench.cmake) from bench/CMakeLists.txt.
if(WIN32 AND TARGET kestrel_res)
  add_executable(delete_bench EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/delete_bench.cpp)
  target_link_libraries(delete_bench PRIVATE ${KESTREL_LIBS} kestrel_res)
  target_link_options(delete_bench PRIVATE -mconsole)
endif()
