verimo_bench(bench_replace ${CMAKE_CURRENT_LIST_DIR}/BenchReplace.cpp DEPS shell)
