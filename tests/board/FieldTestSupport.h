/*
 * Gives board tests a ready field to work on: a headless app, a theme, an item provider, a matrix
 * of slots and a save record, all held by one fixture object. The constructor builds the nodes and
 * slots, and tests then place items through Put and the Fill methods, which make each item with
 * theme settings and attach it to its slot. The matrix and the provider member are plain pointers
 * to objects created through the app's nodes.
 */
#pragma once

#include "board/FieldItem.h"
#include "board/FieldItemsProvider.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/SettingConfig.h"
#include "engine/Node.h"
#include "persistence/SaveData.h"
#include "platform/headless/HeadlessApp.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace bw::testing {

// A theme with one tiny, distinct picture per kind, so that tests can tell which picture an item shows.
inline SettingConfig TestTheme()
{
    SettingConfig theme;
    const auto add = [&theme](RectType type) {
        RectSettings settings;
        settings.rectType = type;
        settings.sprite = std::make_shared<const Sprite>(std::string(RectTypeName(type)), 1, 1, std::vector<std::uint32_t>{0u});
        theme.rectSettingsList.push_back(settings);
    };
    for (int type = 0; type <= 6; ++type)
        add(static_cast<RectType>(type));
    for (RectType type : {RectType::GemRed, RectType::GemBlue, RectType::FieldCoin, RectType::DailyPictureItem})
        add(type);
    return theme;
}

// A live field of slots on the headless canvas, 120 units apart, with the items provider and a save record.
class FieldFixture
{
public:
    static constexpr float PITCH = 120.0f;

    explicit FieldFixture(int sizeX = 8, int sizeY = 8) : field(sizeX, sizeY)
    {
        provider = &app.Root().CreateChild("Items").AddComponent<FieldItemsProvider>();
        for (int x = 0; x < sizeX; ++x)
        {
            for (int y = 0; y < sizeY; ++y)
            {
                FieldSlot& slot = FieldSlot::Create(grid);
                // Rows run towards negative y, so slot (2, 3) sits at (240, -360).
                slot.Transform().SetAnchoredPosition({PITCH * static_cast<float>(x), -PITCH * static_cast<float>(y)});
                slot.Coord = {x, y};
                field(x, y) = &slot;
            }
        }
    }

    // The kind must be one that TestTheme adds, because the lookup result is dereferenced
    // unchecked.
    const RectSettings& Settings(RectType type) const { return *theme.GetByType(type); }
    FieldSlot& Slot(int x, int y) const { return *field(x, y); }

    // An item of the kind, made as a figure's item of the hover colour (its own kind when not given).
    FieldItem& MakeItem(RectType type, RectType hoverType)
    {
        FieldItem& item = provider->Instantiate(type, app.Root());
        // Both settings are pointers into this fixture's theme, not copies, so the theme's list
        // must stay unchanged while items use it.
        item.RectSettings = &Settings(type);
        item.HoverRectSettings = &Settings(hoverType);
        item.Image().Picture = item.RectSettings->sprite;
        return item;
    }
    FieldItem& MakeItem(RectType type) { return MakeItem(type, type); }

    FieldItem& Put(int x, int y, RectType type)
    {
        FieldItem& item = MakeItem(type);
        Slot(x, y).Attach(item, false);
        return item;
    }

    // Occupied slots are skipped, so items put down earlier keep their kind, and columns listed in
    // exceptColumns stay as they are.
    void FillRow(int y, RectType type, std::initializer_list<int> exceptColumns = {})
    {
        for (int x = 0; x < field.SizeX(); ++x)
            if (!Contains(exceptColumns, x) && Slot(x, y).IsEmpty())
                Put(x, y, type);
    }

    void FillColumn(int x, RectType type, std::initializer_list<int> exceptRows = {})
    {
        for (int y = 0; y < field.SizeY(); ++y)
            if (!Contains(exceptRows, y) && Slot(x, y).IsEmpty())
                Put(x, y, type);
    }

    void FillAll(RectType type)
    {
        for (int y = 0; y < field.SizeY(); ++y)
            FillRow(y, type);
    }

    // Declared before grid because grid's initialiser calls app.Root(), and members are
    // initialised in declaration order.
    HeadlessApp app;
    SettingConfig theme = TestTheme();
    Node& grid = app.Root().CreateChild("Grid");
    FieldItemsProvider* provider = nullptr;
    FieldMatrix field;
    SaveData save{"TestModeSaveData"};

private:
    static bool Contains(std::initializer_list<int> values, int value)
    {
        for (int candidate : values)
            if (candidate == value)
                return true;
        return false;
    }
};

} // namespace bw::testing
