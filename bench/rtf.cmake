verimo_bench(bench_rtf ${CMAKE_CURRENT_LIST_DIR}/BenchRtf.cpp DEPS platform_rtf)
