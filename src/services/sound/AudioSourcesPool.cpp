/*
 * Hands out sound sources by their enabled flag: Get switches a source on and Release switches it
 * off again, with no separate list of free ones. Initialize fills the pool up front, and Get grows
 * it through the same copying step. A source that is not released stays busy, and later calls to
 * Get add copies instead.
 */
#include "services/sound/AudioSourcesPool.h"

#include "engine/Audio.h"
#include "engine/Node.h"

#include <stdexcept>
#include <string>

namespace bw {

AudioSourcesPool::AudioSourcesPool(AudioSource& defaultSourcePrototype, int defaultSourcesCount)
    : m_defaultSourcePrototype(&defaultSourcePrototype)
    , m_defaultSourcesCount(defaultSourcesCount)
{
    if (defaultSourcePrototype.GetNode().Parent() == nullptr)
        throw std::logic_error("The template sound source needs a parent to place its copies under");
}

void AudioSourcesPool::Initialize()
{
    m_defaultSourcePrototype->GetNode().SetActive(false);
    for (int i = 0; i < m_defaultSourcesCount; ++i)
    {
        AudioSource& source = MakeCopy();
        source.SetEnabled(false);
        source.GetNode().SetActive(false);
    }
}

AudioSource& AudioSourcesPool::Get()
{
    for (AudioSource* source : m_sources)
    {
        if (!source->Enabled())
        {
            source->GetNode().SetActive(true);
            source->SetEnabled(true);
            return *source;
        }
    }
    AudioSource& added = MakeCopy();
    added.GetNode().SetActive(true);
    added.SetEnabled(true);
    return added;
}

void AudioSourcesPool::Release(AudioSource& source)
{
    source.SetEnabled(false);
    source.GetNode().SetActive(false);
}

AudioSource& AudioSourcesPool::MakeCopy()
{
    const AudioSource& prototype = *m_defaultSourcePrototype;
    // Copies are siblings of the template, so deactivating it leaves them usable. The index is
    // taken before the push, so the first copy is AudioSource_0.
    Node& node = prototype.GetNode().Parent()->CreateChild(SOURCE_NAME_PREFIX + std::to_string(m_sources.size()));
    AudioSource& copy = node.AddComponent<AudioSource>();
    copy.Clip = prototype.Clip;
    copy.Loop = prototype.Loop;
    copy.SetVolume(prototype.Volume());
    copy.SetPitch(prototype.Pitch());
    copy.SetMute(prototype.Mute());
    m_sources.push_back(&copy);
    return copy;
}

} // namespace bw
