// Tests of the decal code; filled in by its owner.
