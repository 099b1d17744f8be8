# Tests of the windows part of the platform layer.
