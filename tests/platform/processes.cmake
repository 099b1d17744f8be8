# Tests of the processes part of the platform layer.
