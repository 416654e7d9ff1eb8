// Tests of the volumes code; filled in by its owner.
