# kestrel-report /CSV beside a bare walk: include(report_cli_bench.cmake) from bench/CMakeLists.txt.
if(WIN32)
  add_executable(report_cli_bench EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/report_cli_bench.cpp)
  target_link_libraries(report_cli_bench PRIVATE psapi)
  target_link_options(report_cli_bench PRIVATE -mconsole)
  if(TARGET kestrel-report)
    add_dependencies(report_cli_bench kestrel-report)
  endif()
endif()
