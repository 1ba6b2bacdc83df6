#pragma once

#include <span>

class DbGrid;

// One read-only column of a grid of the control-report windows.
struct BerichtColumn {
    const char* field;
    const char* title;
    int width;
};

void SetBerichtColumns(DbGrid* grid, std::span<const BerichtColumn> columns);
