verimo_bench(bench_documentlists ${CMAKE_CURRENT_LIST_DIR}/BenchDocumentLists.cpp DEPS sales)
