verimo_bench(bench_report ${CMAKE_CURRENT_LIST_DIR}/BenchReport.cpp DEPS printforms)
