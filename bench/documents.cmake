verimo_bench(bench_documents ${CMAKE_CURRENT_LIST_DIR}/BenchDocuments.cpp DEPS core schema)
