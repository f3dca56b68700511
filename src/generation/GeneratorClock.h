#pragma once

#include "engine/Time.h"

#include <functional>
#include <utility>

namespace bw {

// The real time, in seconds since start, against which the generators measure their budget. The engine's real
// time unless another source is put in: tests and the simulator use one that advances by rule, so that a search is
// cut short at the same point on every run.
class GeneratorClock
{
public:
    using Source = std::function<double()>;

    static double Now() { return s_source ? s_source() : Time::RealtimeSinceStartup(); }

    // An empty source brings back the engine's real time.
    static void SetSource(Source source) { s_source = std::move(source); }

private:
    static inline Source s_source;
};

} // namespace bw
