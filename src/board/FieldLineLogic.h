#pragma once

#include "engine/Observable.h"

#include <memory>
#include <vector>

namespace bw {

class FieldSlot;

// A watcher of one row or column of the field. Changes of its slots schedule one evaluation at the end of the
// frame in which they happen, however many there are.
class FieldLineLogic
{
public:
    virtual ~FieldLineLogic() = default;
    FieldLineLogic(const FieldLineLogic&) = delete;
    FieldLineLogic& operator=(const FieldLineLogic&) = delete;

    // Appends a slot and watches it.
    void Add(FieldSlot& slot);
    // In line order: a row from left to right, a column from top to bottom.
    const std::vector<FieldSlot*>& Slots() const { return m_slots; }
    bool CanCollapse() const { return m_canCollapse; }
    // Ends the subscriptions and drops a pending evaluation.
    void Dispose();

protected:
    FieldLineLogic() = default;

    virtual Disposable Subscribe(FieldSlot& slot) = 0;
    virtual void Evaluate() = 0;

    void ScheduleEvaluation();
    bool IsEvaluationScheduled() const { return m_dirty; }
    void SetCanCollapse(bool canCollapse) { m_canCollapse = canCollapse; }

private:
    void RunEvaluation();

    std::vector<FieldSlot*> m_slots;
    bool m_canCollapse = false;
    bool m_dirty = false;
    DisposableCollection m_subscriptions;
    // A scheduled evaluation runs only while the watcher that scheduled it is alive and not disposed.
    std::shared_ptr<FieldLineLogic*> m_lifetime = std::make_shared<FieldLineLogic*>(this);
};

} // namespace bw
