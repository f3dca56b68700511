#pragma once

#include <vector>

namespace bw {

class AudioSource;

// The sources that play sound effects: copies of a template source made next to it. A source is free while it
// is disabled. When every source is busy another copy is made; sources are never destroyed, so the pool only
// ever grows to the most sounds heard at once.
class AudioSourcesPool
{
public:
    static constexpr int DEFAULT_SOURCES_COUNT = 3;
    // Copies are named by this prefix and their index; the names serve no lookup.
    static constexpr const char* SOURCE_NAME_PREFIX = "AudioSource_";

    explicit AudioSourcesPool(AudioSource& defaultSourcePrototype, int defaultSourcesCount = DEFAULT_SOURCES_COUNT);

    // Hides the template and makes the first copies, inactive and disabled.
    void Initialize();
    // A free source, activated and enabled; a new copy when none is free.
    AudioSource& Get();
    void Release(AudioSource& source);

    const std::vector<AudioSource*>& Sources() const { return m_sources; }

private:
    AudioSource& MakeCopy();

    AudioSource* m_defaultSourcePrototype;
    int m_defaultSourcesCount;
    std::vector<AudioSource*> m_sources;
};

} // namespace bw
