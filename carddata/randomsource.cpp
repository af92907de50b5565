#include "carddata/randomsource.h"

#include <chrono>

namespace {

// The top 53 bits of a draw as a fraction: exactly uniform in [0, 1) and never 1.
double canonical(std::mt19937_64& engine)
{
    return double(engine() >> 11) * 0x1.0p-53;
}

} // namespace

void ClockRandom::reseed()
{
    m_engine.seed(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

double ClockRandom::uniform()
{
    return canonical(m_engine);
}

double SeededRandom::uniform()
{
    return canonical(m_engine);
}
