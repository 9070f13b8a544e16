// Saved-settings keys; filled in by the game core.
