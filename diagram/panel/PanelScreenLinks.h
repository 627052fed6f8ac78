#pragma once
// The few functions one screen family of the panel calls on another. A family is built
// with references to these (or to the one family it drives) instead of the whole panel,
// so that what it can reach is what it uses.
namespace dorvik {

class CItemBase;

// The main menu and the home screen, which every screen leaves to (the menu screens).
class MenuNavigation {
public:
    // The main menu from its first line, as the relay shows it when the menu opens.
    virtual void OpenMainMenu() = 0;
    // Back from an item's screen to the main menu, the cursor on the item's line.
    virtual void BackToMainMenu(int line) = 0;
    virtual void ShowHomeScreen() = 0;

protected:
    ~MenuNavigation() = default;
};

// The text displays' screens (the text displays).
class TextDisplayScreens {
public:
    // Builds display n (1..15) into the LCD buffer.
    virtual void BuildTextDisplayScreen(int n) = 0;
    // Counts the active displays and picks the one of the highest number to show.
    virtual void PickTextDisplay() = 0;
    // Shows display n, or the next one not hidden in the direction `up` (none: the
    // text display mode ends).
    virtual void ShowTextDisplay(int n, bool up) = 0;

protected:
    ~TextDisplayScreens() = default;
};

// The block page of the program browser that a parameter page was opened from (the
// program browser).
class BlockEditPages {
public:
    // The block the browser's page shows, or nullptr.
    virtual const CItemBase* PanelBrowserBlock() const = 0;
    virtual void ShowBlockEditPage(const CItemBase& block) = 0;

protected:
    ~BlockEditPages() = default;
};

// Presets that read another block's value (the text display editor): whether a reference
// exists, and the link from it to a block's preset input.
class PresetReferences {
public:
    virtual bool ReferenceExists(int type, int number) const = 0;
    virtual void LinkPresetToReference(const CItemBase& block, int pin, int type, int number) = 0;

protected:
    ~PresetReferences() = default;
};

} // namespace dorvik
