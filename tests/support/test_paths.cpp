// Test helpers are header-first; this unit keeps the support library non-empty.
