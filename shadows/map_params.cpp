// Shadow-map light view; filled in by its owner.
