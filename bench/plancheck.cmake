verimo_bench(bench_plancheck ${CMAKE_CURRENT_LIST_DIR}/BenchPlanCheck.cpp DEPS planning)
