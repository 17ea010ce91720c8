#pragma once

#include "TStrings.h"
#include "TWinControl.h"
#include "graphics/TColor.h"

#include <memory>

// A drop-down list of the named colours (the 16 standard, 4 extended and 30 system colours, by
// their identifiers), each entry drawn as a colour swatch and its text, and described to assistive
// tools in words ("money green"). The user can only pick an entry, by the list or by typing the
// beginning of an identifier, and never clear the selection.
// The list is built when the box is first shown; a Selected set before that is remembered and
// selected then.
class TColorBox : public TWinControl, private tw::ColorBoxEvents {
public:
    static constexpr const char *StaticClassName = "TColorBox";

    explicit TColorBox(TComponent *owner);
    ~TColorBox() override;

    AnsiString ClassName() const override { return StaticClassName; }
    // The properties a form's layout may store for this class (StoredProperties.h).
    static const tw::StoredProperties &StoredTable();
    const tw::StoredProperties &Stored() const override;

    // The colour of the selected entry (the remembered one before the list exists).
    TColor GetSelected() const;
    // Selects the first entry of that colour; a colour the list does not hold changes nothing.
    void SetSelected(TColor value);
    int GetItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value);
    // The identifiers of the entries: empty until the list has been built.
    TStrings *GetItems() const { return items_.get(); }
    TColor GetColorAt(int index) const;
    int GetItemIndex() const;
    int GetDropDownCount() const;
    bool ListBuilt() const { return built_; }

    Property<&TColorBox::GetSelected, &TColorBox::SetSelected> Selected{this};
    Property<&TColorBox::GetItemHeight, &TColorBox::SetItemHeight> ItemHeight{this};
    Property<&TColorBox::GetItems> Items{this};
    IndexedProperty<&TColorBox::GetColorAt> Colors{this};
    Property<&TColorBox::GetItemIndex> ItemIndex{this};
    Property<&TColorBox::GetDropDownCount> DropDownCount{this};

    void ScaleBy(int numerator, int denominator) override;
    void SysColorsChanged() override;

    // Builds the list now if it has not been built yet; the box does it itself when first shown.
    void BuildList();

private:
    tw::ColorBoxPeer &Box() const { return PeerAs<tw::ColorBoxPeer>(); }
    void FirstShown() override { BuildList(); }

    std::unique_ptr<TStrings> items_;
    TColor pending_ = clBlack;
    int itemHeight_ = 16;
    bool built_ = false;
};
