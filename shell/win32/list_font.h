// The main list's font (setting Font) and the heights of the window's parts that follow
// from its metrics.
#pragma once

// Creates the list font from the setting Font; false when that fails.
bool CreateListFont();
// Deletes the list font and creates it again from the setting Font; false when that fails.
bool ReplaceListFont();
// Re-reads the list font's metrics and the heights of the toolbar and the status bar.
void UpdateFontMetrics();
