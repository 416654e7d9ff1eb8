// The Explore window's "Accuracy" section, showing the figures of the
// accuracy measure (measures/accuracy.h).
#pragma once

class exploreWindow;

// The "Accuracy" section of the Explore window (closed at first).
void addAccuracySection(exploreWindow& window);
