#pragma once

#include "TWinControl.h"

// A raised panel that holds other controls: a 1-pixel outer bevel, no inner bevel, no border.
// Assistive tools know it by its caption; without one it is left out of what they are shown.
class TPanel : public TWinControl {
public:
    static constexpr const char *StaticClassName = "TPanel";

    explicit TPanel(TComponent *owner);
    ~TPanel() override;

    bool AcceptsControls() const override { return true; }
    AnsiString ClassName() const override { return StaticClassName; }
    // The properties a form's layout may store for this class (StoredProperties.h).
    static const tw::StoredProperties &StoredTable();
    const tw::StoredProperties &Stored() const override;
    void SetText(const AnsiString &value) override;

    TBevelCut GetBevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut value);
    // Painting off-screen and showing the result in one step. The toolkit already paints every
    // widget of a window into an off-screen store that reaches the screen in one piece, so the
    // panel and its children never flicker; the flag records what the program asked for.
    bool GetDoubleBuffered() const { return doubleBuffered_; }
    void SetDoubleBuffered(bool value) { doubleBuffered_ = value; }

    Property<&TPanel::GetBevelOuter, &TPanel::SetBevelOuter> BevelOuter{this};
    Property<&TPanel::GetDoubleBuffered, &TPanel::SetDoubleBuffered> DoubleBuffered{this};

private:
    TBevelCut bevelOuter_ = bvRaised;
    bool doubleBuffered_ = false;
};
