// Never built: the guard project is only configured.
