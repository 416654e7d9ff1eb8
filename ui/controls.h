// The strip's plain controls: the list box (a drop-down of items with ids,
// showing the item whose id its variable holds), the check box (an int that
// is 0 or 1, with a replaceable label) and the column break (optionally drawn
// as a vertical separator bar). add_item, do_selection and set_name keep the
// older toolkit's snake case (see panel.h).
#pragma once

#include "ui/panel.h"

#include <string>
#include <vector>

class stripListbox : public stripControl {
public:
    struct item {
        int id;
        std::string text;
        // Why it cannot be chosen here, or "": such an item is greyed, with
        // the reason in its tooltip.
        std::string refusal = "";
    };

    std::string name; // the label left of the box
    int* live;
    std::vector<item> items;

    stripListbox(stripPanel* parent, const char* label, int* live);
    void add_item(int id, const char* text);
    // Stores id in the live variable, so the box shows the item with that id.
    void do_selection(int id);
    // The text of the item whose id the live variable holds; "" if none has.
    const char* shownText() const;

    float height() const override;
    float width() const override;
    void draw() override;
};

// The list menu open in the last frame, wherever its list box is (the strip
// or the Explore window): ImGui keeps at most one open.
struct listMenuState {
    windowRect area;    // where it was drawn; empty while none is open
    bool close = false; // close it in the next frame (a press elsewhere in the 3D view)
};
extern listMenuState list_menu;

// The items of a null-terminated name table, each with its index as id.
std::vector<stripListbox::item> listItems(const char* const* names);
// A label and, right of it, a drop-down of items as wide as the longest,
// showing the item whose id *live holds; true when the user picked another
// item, whose id is then in *live. The list boxes of the strip and of the
// Explore window are drawn with it.
bool listCombo(const char* label, int* live, const std::vector<stripListbox::item>& items);
// The width listCombo takes with this label and these items.
float listComboWidth(const char* label, const std::vector<stripListbox::item>& items);

class stripCheckbox : public stripControl {
public:
    std::string name; // the label right of the box; may be empty
    int* live;        // 0 or 1

    stripCheckbox(stripPanel* parent, const char* label, int* live);
    // Replaces the label and has the strip redrawn; the box keeps its state
    // and its identity.
    void set_name(const char* text);

    float height() const override;
    float width() const override;
    void draw() override;

private:
    std::string widgetLabel; // name plus an id suffix that does not depend on it
};

class stripColumn : public stripControl {
public:
    bool separator; // draw a vertical bar between the columns

    stripColumn(stripPanel* parent, bool separator);

    float height() const override { return 0; }
    float width() const override { return 0; }
    void draw() override;
    bool isColumn() const override { return true; }
};
