# The windows part of the platform layer; listed here so that work on it stays apart.
