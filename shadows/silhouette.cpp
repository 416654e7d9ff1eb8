// Silhouette extraction; filled in by its owner.
