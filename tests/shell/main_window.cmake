# Main window tests link the whole shell.
