verimo_bench(bench_objekt ${CMAKE_CURRENT_LIST_DIR}/BenchObjekt.cpp DEPS masterdata)
