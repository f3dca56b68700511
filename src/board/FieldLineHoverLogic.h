#pragma once

#include "board/FieldLineLogic.h"

namespace bw {

class FieldItem;

// Previews, while a figure is dragged, whether the drop would complete its line: the line's items then show the
// dragged figure's picture until the preview ends.
class FieldLineHoverLogic final : public FieldLineLogic
{
protected:
    Disposable Subscribe(FieldSlot& slot) override;
    void Evaluate() override;

private:
    void OnHoverChanged(const FieldItem* previous, const FieldItem* current);
    void Recolour(const FieldItem* preview) const;
};

} // namespace bw
