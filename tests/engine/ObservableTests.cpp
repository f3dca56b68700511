/*
 * Checks when property and event subscribers are called and when those calls end. Subscribe
 * returns a Disposable that controls the subscription, which ends when that handle or the
 * collection holding it goes away. The callbacks append to a vector, so the expectations cover
 * order as well as number of calls.
 */
#include "engine/Observable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

TEST(ObservableProperty, NotifiesRealChangesOnlyWithPreviousAndNewValueInSubscriptionOrder)
{
    ObservableProperty<int> property(1);
    std::vector<std::string> calls;
    Disposable first = property.Subscribe([&](const int& previous, const int& current) {
        calls.push_back("first " + std::to_string(previous) + "->" + std::to_string(current));
    });
    Disposable second = property.Subscribe([&](const int& previous, const int& current) {
        calls.push_back("second " + std::to_string(previous) + "->" + std::to_string(current));
    });

    property = 1; // same value: silence
    property = 2;
    property.SetSilently(5);
    // The silent set has already stored 5, so this assignment is no change either and adds no
    // call.
    property = 5;
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1->2", "second 1->2"}));
}

TEST(Event, DisposingEndsTheSubscriptionEvenFromInsideACallback)
{
    Event<int> event;
    std::vector<int> seen;
    // Both handles are declared before subscribing because the callback uses them by reference.
    Disposable late;
    Disposable self;
    self = event.Subscribe([&](int value) {
        seen.push_back(value);
        self.Dispose();
        late = event.Subscribe([&](int v) { seen.push_back(100 + v); }); // joins from the next run on
    });
    event.Invoke(1);
    event.Invoke(2);
    // The second run gives 102 and no plain 2: the first subscription has ended and the new one
    // has joined.
    EXPECT_EQ(seen, (std::vector<int>{1, 102}));
}

TEST(Event, OutlivingSubscriptionsAndCollections)
{
    std::vector<int> seen;
    Disposable orphan;
    {
        Event<> event;
        orphan = event.Subscribe([&] { seen.push_back(0); });
    }
    orphan.Dispose(); // the event is gone: disposing is harmless

    Event<int> event;
    {
        DisposableCollection subscriptions;
        subscriptions.Add(event.Subscribe([&](int v) { seen.push_back(v); }));
        subscriptions.Add(event.Subscribe([&](int v) { seen.push_back(v * 10); }));
        event.Invoke(1);
        EXPECT_EQ(event.SubscriberCount(), 2u);
    }
    // Leaving the scope ended both subscriptions, so this adds neither 2 nor 20.
    event.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10}));
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

} // namespace
} // namespace bw
