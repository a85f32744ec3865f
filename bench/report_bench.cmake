# The clipboard reports' benchmark: include(report_bench.cmake) from bench/CMakeLists.txt.
add_executable(report_bench ${CMAKE_CURRENT_LIST_DIR}/report_bench.cpp)
target_link_libraries(report_bench PRIVATE kestrel_testing ${KESTREL_LIBS})
