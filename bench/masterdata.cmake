verimo_bench(bench_masterdata ${CMAKE_CURRENT_LIST_DIR}/BenchMasterData.cpp DEPS masterdata)
