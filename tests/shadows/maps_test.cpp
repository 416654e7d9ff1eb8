// Tests of the maps code; filled in by its owner.
