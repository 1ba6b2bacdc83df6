verimo_bench(bench_picker ${CMAKE_CURRENT_LIST_DIR}/BenchPicker.cpp DEPS shell schema)
