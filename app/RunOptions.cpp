// The command line and the run loops live here.
