#pragma once

#include <random>

// The one source of chance of both programs: shuffles, dice and the coin. The program reseeds it
// from the clock before each use; tests give it a fixed seed so they can state the outcome.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    // Uniform in [0, 1).
    virtual double uniform() = 0;
};

class ClockRandom : public RandomSource
{
public:
    void reseed() override;
    double uniform() override;

private:
    std::mt19937_64 m_engine;
};

// Fixed seed; reseeding keeps the sequence going, so each shuffle of a test still differs.
class SeededRandom : public RandomSource
{
public:
    explicit SeededRandom(unsigned long long seed) : m_engine(seed) {}
    void reseed() override {}
    double uniform() override;

private:
    std::mt19937_64 m_engine;
};
