/*
 * Gives generators shared plumbing: a polled time budget, lookup of figure ids in the
 * configuration, and checked access to fallback links. Initialize must come before a lookup or
 * timeout check, which otherwise throw std::logic_error. Started must precede a request's first
 * CheckTimeout, and a generator has to keep polling, since nothing here interrupts it.
 */
#include "generation/BaseGenerator.h"

#include "engine/Log.h"
#include "generation/GeneratorClock.h"
#include "services/GameConfig.h"

#include <algorithm>
#include <stdexcept>

namespace bw {

bool IsThreeOfOneShape(const GeneratedFigures& figures)
{
    // An empty set fails on size before front() is read, and a null first entry fails its own
    // check before its ID is.
    return figures.size() == BaseGenerator::SET_SIZE
        && std::all_of(figures.begin(), figures.end(), [&figures](const FigureConfig* figure) {
               return figure != nullptr && figure->ID == figures.front()->ID;
           });
}

void BaseGenerator::Started()
{
    m_startedAt = GeneratorClock::Now();
}

void BaseGenerator::CheckTimeout() const
{
    if (GeneratorClock::Now() - m_startedAt >= static_cast<double>(RequireConfig().GeneratorTimeout()))
        throw Timeout();
}

void BaseGenerator::Log(std::string_view) const
{
}

std::vector<const FigureConfig*> BaseGenerator::Resolve(const std::vector<PredefinedFigure>& figures) const
{
    std::vector<const FigureConfig*> shapes;
    shapes.reserve(figures.size());
    for (const PredefinedFigure& figure : figures)
    {
        // Unknown ids are skipped, so the result can be shorter than the input and indexes may not
        // match.
        if (const FigureConfig* shape = Resolve(figure))
            shapes.push_back(shape);
    }
    return shapes;
}

const FigureConfig* BaseGenerator::Resolve(const PredefinedFigure& figure) const
{
    const FigureConfig* shape = RequireConfig().figuresConfig.GetByID(figure.id);
    if (shape == nullptr)
        ::bw::Log::Error("{0}: there is no figure with id = {1}", m_name, figure.id);
    return shape;
}

BaseGenerator& BaseGenerator::Fallback(BaseGenerator* link) const
{
    if (link == nullptr)
        throw std::logic_error(m_name + " has no fallback generator");
    return *link;
}

const ::bw::GameConfig& BaseGenerator::RequireConfig() const
{
    if (m_gameConfig == nullptr)
        throw std::logic_error(m_name + " is used before Initialize");
    return *m_gameConfig;
}

} // namespace bw
