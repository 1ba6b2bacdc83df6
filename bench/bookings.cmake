verimo_bench(bench_bookings ${CMAKE_CURRENT_LIST_DIR}/BenchBookings.cpp DEPS core schema SQLite::SQLite3)
