// Tests of the projected code; filled in by its owner.
