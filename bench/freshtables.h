#pragma once

#include "bench/benchfigure.h"

#include <QApplication>

#include <functional>
#include <memory>
#include <vector>

// Seconds per card of one step that changes the table, the fastest of `runs`: each run works
// on a table of its own, made beforehand by `make`, so every run finds the table it expects
// and the making is not measured. Whatever the step leaves for the event loop is included.
template <class Table>
double perCardOnFreshTables(int runs, int count,
                            const std::function<std::unique_ptr<Table>()>& make,
                            const std::function<void(Table& table)>& step)
{
    std::vector<std::unique_ptr<Table>> tables;
    for (int run = 0; run < runs; ++run)
        tables.push_back(make());
    int run = 0;
    return bestSeconds(runs,
                       [&] {
                           step(*tables[run++]);
                           QApplication::processEvents();
                       }) /
           count;
}
