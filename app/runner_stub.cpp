// Program options; filled in by the runner.
