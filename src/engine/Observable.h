#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bw {

// Ends a subscription when disposed or destroyed. Move-only; keep it as long as the subscription should last.
class [[nodiscard]] Disposable
{
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> dispose) : m_dispose(std::move(dispose)) {}
    Disposable(Disposable&& other) noexcept : m_dispose(std::exchange(other.m_dispose, nullptr)) {}
    Disposable& operator=(Disposable&& other) noexcept
    {
        if (this != &other)
        {
            Dispose();
            m_dispose = std::exchange(other.m_dispose, nullptr);
        }
        return *this;
    }
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;
    ~Disposable() { Dispose(); }

    void Dispose()
    {
        if (auto dispose = std::exchange(m_dispose, nullptr))
            dispose();
    }
    bool IsDisposed() const { return !m_dispose; }

private:
    std::function<void()> m_dispose;
};

// Holds many subscriptions and ends them together.
class DisposableCollection
{
public:
    DisposableCollection() = default;
    DisposableCollection(const DisposableCollection&) = delete;
    DisposableCollection& operator=(const DisposableCollection&) = delete;
    ~DisposableCollection() { Clear(); }

    void Add(Disposable disposable) { m_items.push_back(std::move(disposable)); }
    // Disposes in reverse order of addition, so later subscriptions (which may rely on earlier ones) go first.
    void Clear()
    {
        auto items = std::move(m_items);
        m_items.clear();
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            it->Dispose();
    }
    std::size_t Count() const { return m_items.size(); }

private:
    std::vector<Disposable> m_items;
};

// A list of callbacks run in subscription order. Subscribing or unsubscribing from inside a callback is safe:
// a callback added during a run is first called on the next run, one removed is not called again.
template <class... Args>
class Event
{
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Disposable Subscribe(Callback callback)
    {
        const std::uint64_t id = m_state->NextId++;
        m_state->Slots.push_back({id, std::move(callback), true});
        std::weak_ptr<State> weak = m_state;
        return Disposable([weak, id] {
            if (auto state = weak.lock())
                state->Remove(id);
        });
    }

    void Invoke(Args... args) const
    {
        auto state = m_state; // keeps the list alive if a callback destroys the event's owner
        ++state->Depth;
        const std::size_t count = state->Slots.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            if (!state->Slots[i].Alive)
                continue;
            auto callback = state->Slots[i].Function; // the slot list may grow while it runs
            callback(args...);
        }
        if (--state->Depth == 0)
            state->Compact();
    }

    void Clear()
    {
        for (auto& slot : m_state->Slots)
            slot.Alive = false;
        if (m_state->Depth == 0)
            m_state->Compact();
    }
    std::size_t SubscriberCount() const
    {
        std::size_t count = 0;
        for (const auto& slot : m_state->Slots)
            count += slot.Alive ? 1 : 0;
        return count;
    }

private:
    struct Slot
    {
        std::uint64_t Id;
        Callback Function;
        bool Alive;
    };
    struct State
    {
        std::vector<Slot> Slots;
        std::uint64_t NextId = 1;
        int Depth = 0;

        void Remove(std::uint64_t id)
        {
            for (auto& slot : Slots)
                if (slot.Id == id)
                    slot.Alive = false;
            if (Depth == 0)
                Compact();
        }
        void Compact()
        {
            std::erase_if(Slots, [](const Slot& slot) { return !slot.Alive; });
        }
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// A value that tells its subscribers about real changes only, with the previous and the new value.
template <class T>
class ObservableProperty
{
public:
    using Callback = std::function<void(const T& previous, const T& current)>;

    ObservableProperty() = default;
    explicit ObservableProperty(T initial) : m_value(std::move(initial)) {}

    const T& Value() const { return m_value; }
    operator const T&() const { return m_value; }

    void SetValue(T value)
    {
        if (value == m_value)
            return;
        T previous = std::exchange(m_value, std::move(value));
        m_changed.Invoke(previous, m_value);
    }
    ObservableProperty& operator=(T value)
    {
        SetValue(std::move(value));
        return *this;
    }
    // Sets the value without telling anyone, for restoring state before subscribers exist.
    void SetSilently(T value) { m_value = std::move(value); }

    Disposable Subscribe(Callback callback) { return m_changed.Subscribe(std::move(callback)); }

private:
    T m_value{};
    Event<const T&, const T&> m_changed;
};

} // namespace bw
