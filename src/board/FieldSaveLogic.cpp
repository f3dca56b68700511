/*
 * Mirrors the kinds of the items on the field into a flat list in the save record. ApplyField
 * sizes the list and subscribes to the slots, and later changes arrive in Write. The record is
 * held by pointer, so it must outlive the subscriptions.
 */
#include "board/FieldSaveLogic.h"

#include "board/FieldItem.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "persistence/SaveData.h"

namespace bw {

FieldSaveLogic::FieldSaveLogic(SaveData& saveData) : m_saveData(&saveData)
{
}

void FieldSaveLogic::ApplyField(FieldMatrix& fieldMatrix)
{
    const int sizeX = fieldMatrix.SizeX();
    const int sizeY = fieldMatrix.SizeY();
    m_saveData->SizeX = sizeX;
    m_saveData->SizeY = sizeY;
    const auto cellCount = static_cast<std::size_t>(sizeX) * static_cast<std::size_t>(sizeY);
    if (m_saveData->Field.size() < cellCount)
        m_saveData->Field.resize(cellCount, NO_RECT_TYPE);

    for (int x = 0; x < sizeX; ++x)
    {
        for (int y = 0; y < sizeY; ++y)
        {
            FieldSlot* slot = fieldMatrix(x, y);
            if (slot == nullptr)
                continue;
            // Entries run row by row: on a field 8 wide, slot (3, 2) has entry 3 + 2 * 8 = 19.
            const int index = x + y * sizeX;
            m_subscriptions.Add(slot->AttachedItem.Subscribe([this, index](FieldItem*, FieldItem* current) { Write(index, current); }));
        }
    }
}

void FieldSaveLogic::Write(int index, const FieldItem* item)
{
    std::vector<int>& field = m_saveData->Field;
    if (static_cast<std::size_t>(index) >= field.size())
        return;
    // An item without a kind is recorded just like an empty slot.
    const std::optional<RectType> kind = item != nullptr ? item->Kind() : std::nullopt;
    field[static_cast<std::size_t>(index)] = kind ? static_cast<int>(*kind) : NO_RECT_TYPE;
}

} // namespace bw
