"""The benchmark drivers' shared parts."""
