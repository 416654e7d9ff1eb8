// Tests of the silhouette code; filled in by its owner.
