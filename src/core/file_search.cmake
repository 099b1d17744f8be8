# Sources of the file search part of the core; listed here so that work on it stays apart.
target_sources(norva_core PRIVATE
)
