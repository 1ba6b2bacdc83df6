verimo_bench(bench_calc ${CMAKE_CURRENT_LIST_DIR}/BenchCalc.cpp DEPS core schema)
