verimo_bench(bench_datamodule ${CMAKE_CURRENT_LIST_DIR}/BenchDataModule.cpp DEPS core schema)
