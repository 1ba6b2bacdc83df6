verimo_bench(bench_rechnung ${CMAKE_CURRENT_LIST_DIR}/BenchRechnung.cpp DEPS sales)
