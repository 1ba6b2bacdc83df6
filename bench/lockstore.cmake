find_package(Qt6 REQUIRED COMPONENTS Test)
verimo_bench(bench_lockstore ${CMAKE_CURRENT_LIST_DIR}/BenchLockStore.cpp DEPS sales Qt6::Test)
target_include_directories(bench_lockstore PRIVATE ${CMAKE_SOURCE_DIR}/tests)
