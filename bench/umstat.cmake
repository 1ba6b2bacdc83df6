verimo_bench(bench_umstat ${CMAKE_CURRENT_LIST_DIR}/BenchUmStat.cpp DEPS masterdata)
