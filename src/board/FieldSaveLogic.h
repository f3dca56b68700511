#pragma once

#include "engine/Observable.h"

namespace bw {

class FieldItem;
class FieldMatrix;
class SaveData;

// Keeps the field of a mode's save record in step with every change of the live field, in memory; storing the
// record is its owner's business.
class FieldSaveLogic
{
public:
    explicit FieldSaveLogic(SaveData& saveData);
    FieldSaveLogic(const FieldSaveLogic&) = delete;
    FieldSaveLogic& operator=(const FieldSaveLogic&) = delete;

    // Sizes the record for the field (padding it with empty cells, keeping extra entries) and from then on
    // writes the kind of each slot's new item, or -1, into the slot's entry. Writes no cell at once. Entries the
    // record no longer has (it was cleared meanwhile) are not written.
    void ApplyField(FieldMatrix& fieldMatrix);
    void Dispose() { m_subscriptions.Clear(); }

private:
    void Write(int index, const FieldItem* item);

    SaveData* m_saveData;
    DisposableCollection m_subscriptions;
};

} // namespace bw
