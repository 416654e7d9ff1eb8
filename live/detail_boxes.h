// The strip's three "Detail" check boxes, which set_shadow_detail_names
// (settings.h) relabels for the technique in use. Start-up makes them as it
// builds the strip and the tests read their labels; the techniques never see
// them. They live here, below the techniques, because the relabelling the
// techniques call needs them.
#pragma once

class stripCheckbox;

// Set once, as start-up builds the strip.
extern stripCheckbox* check_detail1;
extern stripCheckbox* check_detail2;
extern stripCheckbox* check_detail3;

// Relabels box, only if the text differs from its current label (a new label
// redraws the strip).
void setname(stripCheckbox* box, const char* text);
