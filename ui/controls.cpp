// List box, check box and column break of controls.h, as ImGui widgets.
#include "ui/controls.h"

#include <imgui.h>

#include <algorithm>

listMenuState list_menu;

stripListbox::stripListbox(stripPanel* parent, const char* label, int* live_)
    : stripControl(parent), name(label), live(live_) {}

void stripListbox::add_item(int id, const char* text) {
    items.push_back(item{id, text});
}

void stripListbox::do_selection(int id) {
    *live = id;
}

const char* stripListbox::shownText() const {
    for (const item& i : items)
        if (i.id == *live)
            return i.text.c_str();
    return "";
}

float stripListbox::height() const {
    return stripFrameHeight();
}

float stripListbox::width() const {
    return listComboWidth(name.c_str(), items);
}

void stripListbox::draw() {
    ImGui::PushID(this);
    if (listCombo(name.c_str(), live, items))
        parent->changed();
    ImGui::PopID();
}

std::vector<stripListbox::item> listItems(const char* const* names) {
    std::vector<stripListbox::item> items;
    for (int i = 0; names[i]; i++)
        items.push_back(stripListbox::item{i, names[i]});
    return items;
}

// The drop-down's width: as wide as the longest item, with room for the arrow.
static float dropDownWidth(const std::vector<stripListbox::item>& items) {
    float widest = 0;
    for (const stripListbox::item& i : items)
        widest = std::max(widest, stripTextWidth(i.text.c_str()));
    return widest + ImGui::GetStyle().FramePadding.x * 2 + stripFrameHeight();
}

float listComboWidth(const char* label, const std::vector<stripListbox::item>& items) {
    return stripTextWidth(label) + ImGui::GetStyle().ItemSpacing.x + dropDownWidth(items);
}

bool listCombo(const char* label, int* live, const std::vector<stripListbox::item>& items) {
    bool picked = false;
    const char* shown = "";
    for (const stripListbox::item& i : items)
        if (i.id == *live)
            shown = i.text.c_str();
    ImGui::PushID(label);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(dropDownWidth(items));
    if (ImGui::BeginCombo("##items", shown)) {
        if (list_menu.close)
            ImGui::CloseCurrentPopup();
        for (size_t n = 0; n < items.size(); n++) {
            ImGui::PushID(int(n));
            bool selected = items[n].id == *live;
            const std::string& refusal = items[n].refusal;
            bool chosen = ImGui::Selectable(items[n].text.c_str(), selected,
                                            refusal.empty() ? 0 : ImGuiSelectableFlags_Disabled);
            if (!refusal.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
                ImGui::SetTooltip("%s", refusal.c_str());
            // As in desktop menus, a release picks the item under the pointer
            // even when the press was on another one, which still holds the
            // pointer for ImGui.
            if (!chosen && refusal.empty() && ImGui::IsMouseReleased(ImGuiMouseButton_Left) &&
                ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem)) {
                chosen = true;
                ImGui::CloseCurrentPopup();
            }
            if (chosen && !selected) {
                *live = items[n].id;
                picked = true;
            }
            if (selected)
                ImGui::SetItemDefaultFocus();
            ImGui::PopID();
        }
        const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        list_menu.area = windowRect{pos.x, pos.y, size.x, size.y};
        ImGui::EndCombo();
    }
    ImGui::PopID();
    return picked;
}

stripCheckbox::stripCheckbox(stripPanel* parent, const char* label, int* live_)
    : stripControl(parent), live(live_) {
    set_name(label);
}

void stripCheckbox::set_name(const char* text) {
    name = text;
    // ImGui shows what precedes "###" and takes the widget's id from the
    // rest only, so relabelling never makes it a different widget.
    widgetLabel = name + "###box";
    // The strip is part of the main window's picture.
    parent->changed();
}

float stripCheckbox::height() const {
    return stripFrameHeight();
}

float stripCheckbox::width() const {
    // ImGui's check box: the square, and the label after a gap if there is one.
    return stripFrameHeight() +
           (name.empty() ? 0 : ImGui::GetStyle().ItemInnerSpacing.x + stripTextWidth(name.c_str()));
}

void stripCheckbox::draw() {
    ImGui::PushID(this);
    if (ImGui::CheckboxFlags(widgetLabel.c_str(), live, 1))
        parent->changed();
    ImGui::PopID();
}

stripColumn::stripColumn(stripPanel* parent, bool separator_)
    : stripControl(parent), separator(separator_) {}

void stripColumn::draw() {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The bar spans its row of columns.
    float h = parent->rowHeight;
    ImVec2 top = ImGui::GetCursorScreenPos();
    if (separator) {
        float x = top.x + style.ItemSpacing.x;
        ImGui::GetWindowDrawList()->AddLine(ImVec2(x, top.y), ImVec2(x, top.y + h),
                                            ImGui::GetColorU32(ImGuiCol_Separator));
    }
    ImGui::Dummy(ImVec2(style.ItemSpacing.x * 2, h));
}
