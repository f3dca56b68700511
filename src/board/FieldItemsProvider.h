#pragma once

#include "board/RectType.h"
#include "engine/Component.h"
#include "engine/Resources.h"

namespace bw {

class FieldItem;
class Node;

// Supplies the templates every field and figure item is made from: the picture item for daily-picture cells,
// the default item for every other kind.
class FieldItemsProvider : public Component
{
public:
    // With the standard templates.
    FieldItemsProvider();
    FieldItemsProvider(TemplateFactory defaultItem, TemplateFactory pictureItem);

    const TemplateFactory& GetPrototype(RectType rectType) const;
    // An item made from the template of the kind, under parent. Its settings and picture are the caller's.
    FieldItem& Instantiate(RectType rectType, Node& parent) const;

    // A block item: its picture, a hidden shadow below it and an attach pop.
    static Node& BuildDefaultItem(Node& parent);
    // A picture cell: its picture only, kept in proportion.
    static Node& BuildPictureItem(Node& parent);

private:
    TemplateFactory m_defaultItem;
    TemplateFactory m_pictureItem;
};

} // namespace bw
