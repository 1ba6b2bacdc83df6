verimo_bench(bench_montour ${CMAKE_CURRENT_LIST_DIR}/BenchMonTour.cpp DEPS planning)
