// Tests of the map_params code; filled in by its owner.
